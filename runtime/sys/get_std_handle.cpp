// _SysGetStdHandle: kept for programs that call it; it does nothing.
#include "runtime/sys/sys.h"

namespace vrx {

void _SysGetStdHandle() {}

}  // namespace vrx
