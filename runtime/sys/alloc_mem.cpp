// _SysAllocMem, _SysSetMem, _SysFreeMem and _SysQueryMem: system memory
// (allocation, commitment, release and queries).
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

static_assert(kSysMemRead == PLAT_PAG_READ && kSysMemWrite == PLAT_PAG_WRITE && kSysMemCommit == PLAT_PAG_COMMIT &&
              kSysMemTiled == PLAT_OBJ_TILE);
static_assert(sys::mem_state(0xFFFFFFFFu) == 0x70 && sys::mem_access(0xFFFFFFFFu) == 0x40F);
// A committed read/write page of the default kind: commit is state, the rest access.
static_assert(sys::mem_state(PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE | PLAT_PAG_DEFAULT) == PLAT_PAG_COMMIT);
static_assert(sys::mem_access(PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE | PLAT_PAG_DEFAULT) ==
              (PLAT_PAG_READ | PLAT_PAG_WRITE | PLAT_PAG_DEFAULT));
static_assert(sys::mem_state(PLAT_PAG_FREE | PLAT_PAG_SHARED) == 0);

std::uint32_t _SysAllocMem(void **base, std::uint32_t size, std::uint32_t flags_a, std::uint32_t flags_b) {
    return DosAllocMem(base, size, flags_a | flags_b);
}

std::uint32_t _SysSetMem(void *address, std::uint32_t size, std::uint32_t flags_a, std::uint32_t flags_b) {
    return DosSetMem(address, size, flags_a | flags_b);
}

std::uint32_t _SysFreeMem(void *address) { return DosFreeMem(address); }

std::uint32_t _SysQueryMem(void *address, std::uint32_t *size, std::uint32_t *state, std::uint32_t *access) {
    return sys::query_mem(address, size, state, access, DosQueryMem);
}

}  // namespace vrx
