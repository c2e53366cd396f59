// _SysDeleteFile and _SysForceDelete: deleting a file (the forced form
// without keeping it for recovery).
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t _SysDeleteFile(const char *path) { return DosDelete(path); }

std::uint32_t _SysForceDelete(const char *path) { return DosForceDelete(path); }

}  // namespace vrx
