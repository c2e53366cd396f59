// The common path of the spawn and exec functions.
#include "heap/heap.h"
#include "process/child_processes.h"
#include "runtime/deferral.h"
#include "runtime/runtime_data.h"

namespace vrx {

int spawn_program(int mode, const char *path, NameSearch search, const char *const *arguments,
                  const char *const *environment) {
    DeferralScope deferral;  // asynchronous signals wait until the child is started
    if (mode != kSpawnWait && mode != kSpawnNoWait && mode != kSpawnOverlay) {
        set_errno(kErrnoInvalid);
        return -1;
    }
    char *name = nullptr;
    if (!resolve_program_name(path, search, &name)) return -1;
    char *block = build_argument_block(arguments, name);
    if (block == nullptr) {
        free(name);
        return -1;
    }
    return _execpgm(mode, name, block, environment);
}

}  // namespace vrx
