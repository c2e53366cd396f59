// localdtconv: the date conventions record of the current time data.
#include "time/time_functions.h"
#include "time/time_items.h"

namespace vrx {

DateConventions *localdtconv() { return current_time_items().conventions; }

}  // namespace vrx
