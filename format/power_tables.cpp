// The powers of ten and their reciprocals, each the extended value nearest
// to the exact one (tools/gen_power_tables.py writes them).
#include "format/power_tables.h"

namespace vrx::fmt {

#include "format/power_tables.inc"

}  // namespace vrx::fmt
