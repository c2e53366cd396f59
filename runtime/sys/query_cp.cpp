// _SysQueryCp and _SysQueryDBCSEnv: the process's code pages and the lead-byte
// ranges of a country's code page.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

std::uint32_t _SysQueryCp(std::uint32_t *code_page) { return sys::query_cp(code_page, DosQueryCp); }

std::uint32_t _SysQueryDBCSEnv(std::uint32_t size, const SysCountryCode *country, char *buffer) {
    return DosQueryDBCSEnv(size, reinterpret_cast<const plat_countrycode *>(country), buffer);
}

}  // namespace vrx
