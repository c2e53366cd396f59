// _SysScanEnv: the value of a variable in the process's start-up environment
// block (null when it has none).
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

const char *_SysScanEnv(const char *name) {
    const char *value = nullptr;
    if (DosScanEnv(name, &value) != 0) return nullptr;
    return value;
}

}  // namespace vrx
