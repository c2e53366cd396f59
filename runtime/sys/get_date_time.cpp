// _SysGetDateTime: the date and time of day.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

SysDateTime *_SysGetDateTime(SysDateTime *now) { return sys::get_date_time(now, DosGetDateTime); }

}  // namespace vrx
