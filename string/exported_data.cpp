// Exported data of the string functions (runtime/exported_data.h says how
// these are built and reached).
#include "string/string_functions.h"

// The block copy pointers start at the resolvers; the debug hook is null
// until a program installs one.
VRX_EXPORTED_DATA(vrx::MemcpyFunction, _pfmemcpy) = &memcpy_resolver;
VRX_EXPORTED_DATA(vrx::MemcpyFunction, _pfmemmove) = &memmove_resolver;
VRX_EXPORTED_DATA(vrx::DebugMemHook, _debug_mem_ptr) = nullptr;
