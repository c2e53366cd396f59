// _getpid: the process identifier start-up recorded.
#include "process/child_processes.h"
#include "runtime/runtime_data.h"

namespace vrx {

int _getpid() { return static_cast<int>(process_info.pid); }

}  // namespace vrx
