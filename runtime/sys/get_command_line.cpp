// _SysGetCommandLine: the process's command line (program\0arguments\0\0),
// as start-up recorded it.
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"

namespace vrx {

char *_SysGetCommandLine() { return process_info.command_line; }

}  // namespace vrx
