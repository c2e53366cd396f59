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

// The block copy pointers start at the resolvers; the debug hook is null
// until a program installs one.
#include "string/string_functions.h"

VRX_EXPORTED_DATA_BEGIN
vrx::MemcpyFunction _pfmemcpy = &vrx::memcpy_resolver;
vrx::MemcpyFunction _pfmemmove = &vrx::memmove_resolver;
vrx::DebugMemHook _debug_mem_ptr = nullptr;
VRX_EXPORTED_DATA_END

namespace vrx::xdata {
vrx::MemcpyFunction *const _pfmemcpy = &VRX_EXPORTED(_pfmemcpy);
vrx::MemcpyFunction *const _pfmemmove = &VRX_EXPORTED(_pfmemmove);
vrx::DebugMemHook *const _debug_mem_ptr = &VRX_EXPORTED(_debug_mem_ptr);
}  // namespace vrx::xdata

// The runtime heap (null outside start-up and termination) and the heap
// function pointers that the standard allocation functions call through.
#include "heap/heap_internal.h"

VRX_EXPORTED_DATA_BEGIN
vrx::HeapRecord *_reg_heap = nullptr;
vrx::UmallocFunction _umalloc_ptr = &vrx::_umalloc;
vrx::UcallocFunction _ucalloc_ptr = &vrx::_ucalloc;
vrx::UreallocFunction _urealloc_ptr = &vrx::_urealloc;
vrx::UfreeFunction _ufree_ptr = &vrx::_ufree;
vrx::UheapminFunction _uheapmin_ptr = &vrx::_uheapmin;
VRX_EXPORTED_DATA_END

namespace vrx::xdata {
vrx::HeapRecord **const _reg_heap = &VRX_EXPORTED(_reg_heap);
vrx::UmallocFunction *const _umalloc_ptr = &VRX_EXPORTED(_umalloc_ptr);
vrx::UcallocFunction *const _ucalloc_ptr = &VRX_EXPORTED(_ucalloc_ptr);
vrx::UreallocFunction *const _urealloc_ptr = &VRX_EXPORTED(_urealloc_ptr);
vrx::UfreeFunction *const _ufree_ptr = &VRX_EXPORTED(_ufree_ptr);
vrx::UheapminFunction *const _uheapmin_ptr = &VRX_EXPORTED(_uheapmin_ptr);
}  // namespace vrx::xdata

// The character tables start at the C locale's; setlocale rewrites them.
#include "nls/char_tables.h"

VRX_EXPORTED_DATA_BEGIN
const std::uint16_t *_ctype = vrx::c_locale_tables.ctype + 1;
const std::int16_t *_toupptbl = vrx::c_locale_tables.upper + 1;
const std::int16_t *_tolowtbl = vrx::c_locale_tables.lower + 1;
const std::uint16_t *_ctype_cmask = nullptr;
const std::uint8_t *_ctype_ctypeidx = nullptr;
const std::uint32_t *_ctype_mask = nullptr;
const std::uint8_t *_ctype_upperidx = nullptr;
const std::uint16_t *_ctype_upper = nullptr;
const std::uint8_t *_ctype_loweridx = nullptr;
const std::uint16_t *_ctype_lower = nullptr;
int _mb_cur_max = 2;
VRX_EXPORTED_DATA_END

namespace vrx::xdata {
const std::uint16_t **const _ctype = &VRX_EXPORTED(_ctype);
const std::int16_t **const _toupptbl = &VRX_EXPORTED(_toupptbl);
const std::int16_t **const _tolowtbl = &VRX_EXPORTED(_tolowtbl);
const std::uint16_t **const _ctype_cmask = &VRX_EXPORTED(_ctype_cmask);
const std::uint8_t **const _ctype_ctypeidx = &VRX_EXPORTED(_ctype_ctypeidx);
const std::uint32_t **const _ctype_mask = &VRX_EXPORTED(_ctype_mask);
const std::uint8_t **const _ctype_upperidx = &VRX_EXPORTED(_ctype_upperidx);
const std::uint16_t **const _ctype_upper = &VRX_EXPORTED(_ctype_upper);
const std::uint8_t **const _ctype_loweridx = &VRX_EXPORTED(_ctype_loweridx);
const std::uint16_t **const _ctype_lower = &VRX_EXPORTED(_ctype_lower);
int *const _mb_cur_max = &VRX_EXPORTED(_mb_cur_max);
}  // namespace vrx::xdata
