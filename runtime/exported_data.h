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

#include <cstdint>

namespace vrx {
struct RuntimeGlobals;
}

namespace vrx::xdata {

extern vrx::RuntimeGlobals **const _PGLOBAL_PTR;
extern char ***const _environ;
extern unsigned char *const _osmajor;
extern unsigned char *const _osminor;
extern unsigned char *const _osmode;
extern char *(*const _tzname)[2];

}  // namespace vrx::xdata

#endif
