// Exported data items.
//
// A program that references an exported data item may hold its own copy of
// it (a copy relocation, for programs that are not position independent);
// the dynamic loader then makes every reference in the process use that
// copy.  The library must therefore reach each item through its exported
// symbol, never through a private name: each item is reached through a
// constant pointer below, which the loader binds to the one object of the
// process.  exports/exported_data.cpp defines the items and these pointers.
#ifndef VRX_RUNTIME_EXPORTED_DATA_H
#define VRX_RUNTIME_EXPORTED_DATA_H

#include <cstddef>
#include <cstdint>

namespace vrx {
struct RuntimeGlobals;
struct HeapRecord;
using UmallocFunction = void *(*)(HeapRecord *, std::size_t);
using UcallocFunction = void *(*)(HeapRecord *, std::size_t, std::size_t);
using UreallocFunction = void *(*)(void *, std::size_t);
using UfreeFunction = void (*)(void *);
using UheapminFunction = int (*)(HeapRecord *);
}

namespace vrx::xdata {

extern vrx::RuntimeGlobals **const _PGLOBAL_PTR;
extern char ***const _environ;
extern unsigned char *const _osmajor;
extern unsigned char *const _osminor;
extern unsigned char *const _osmode;
extern char *(*const _tzname)[2];
// The block copy routines the library uses (string/), and the debug hook
// that some string functions call after writing.
extern void *(**const _pfmemcpy)(void *, const void *, std::size_t);
extern void *(**const _pfmemmove)(void *, const void *, std::size_t);
extern void *(**const _debug_mem_ptr)(void *, std::size_t);
// The runtime heap and the heap function pointers.
extern vrx::HeapRecord **const _reg_heap;
extern vrx::UmallocFunction *const _umalloc_ptr;
extern vrx::UcallocFunction *const _ucalloc_ptr;
extern vrx::UreallocFunction *const _urealloc_ptr;
extern vrx::UfreeFunction *const _ufree_ptr;
extern vrx::UheapminFunction *const _uheapmin_ptr;

// The classification and case tables of the current locale and MB_CUR_MAX
// (nls/): each table pointer addresses the entry of 0 of a table valid from
// -1 (EOF) to 255; the wide tables are null where the locale has none.
extern const std::uint16_t **const _ctype;
extern const std::int16_t **const _toupptbl;
extern const std::int16_t **const _tolowtbl;
extern const std::uint16_t **const _ctype_cmask;
extern const std::uint8_t **const _ctype_ctypeidx;
extern const std::uint32_t **const _ctype_mask;
extern const std::uint8_t **const _ctype_upperidx;
extern const std::uint16_t **const _ctype_upper;
extern const std::uint8_t **const _ctype_loweridx;
extern const std::uint16_t **const _ctype_lower;
extern int *const _mb_cur_max;

}  // namespace vrx::xdata

#endif
