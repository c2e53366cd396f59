// Exported data of the process environment (runtime/exported_data.h says how
// these are built and reached).
#include "process/environment.h"

// Set when start-up builds the environment array.
VRX_EXPORTED_DATA(char **, _environ) = nullptr;
