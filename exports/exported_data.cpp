// Definitions of the exported data items.
//
// Built twice: into the shared library with the items' plain names (they are
// what programs bind to), and for the unit tests with private names, so that
// nothing clashes with the host C library the tests also use.
#include "runtime/exported_data.h"
#include "runtime/runtime_data.h"

#ifdef VRX_SHARED_BUILD
#define VRX_EXPORTED_DATA_BEGIN extern "C" {
#define VRX_EXPORTED_DATA_END }
#define VRX_EXPORTED(name) ::name
#else
#define VRX_EXPORTED_DATA_BEGIN namespace vrx::test_exported_data {
#define VRX_EXPORTED_DATA_END }
#define VRX_EXPORTED(name) ::vrx::test_exported_data::name
#endif

namespace {
char three_blanks[] = "   ";
}

VRX_EXPORTED_DATA_BEGIN
vrx::RuntimeGlobals *_PGLOBAL_PTR = &vrx::runtime_globals;
char **_environ = nullptr;
unsigned char _osmajor = 0;
unsigned char _osminor = 0;
unsigned char _osmode = 0;
char *_tzname[2] = {three_blanks, three_blanks};
VRX_EXPORTED_DATA_END

namespace vrx::xdata {
vrx::RuntimeGlobals **const _PGLOBAL_PTR = &VRX_EXPORTED(_PGLOBAL_PTR);
char ***const _environ = &VRX_EXPORTED(_environ);
unsigned char *const _osmajor = &VRX_EXPORTED(_osmajor);
unsigned char *const _osminor = &VRX_EXPORTED(_osminor);
unsigned char *const _osmode = &VRX_EXPORTED(_osmode);
char *(*const _tzname)[2] = &VRX_EXPORTED(_tzname);
}  // namespace vrx::xdata
