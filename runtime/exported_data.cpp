// Exported data of the runtime (runtime/exported_data.h says how these are
// built and reached).
#include "runtime/runtime_data.h"

VRX_EXPORTED_DATA(vrx::RuntimeGlobals *, _PGLOBAL_PTR) = &runtime_globals;
VRX_EXPORTED_DATA(unsigned char, _osmajor) = 0;
VRX_EXPORTED_DATA(unsigned char, _osminor) = 0;
VRX_EXPORTED_DATA(unsigned char, _osmode) = 0;
