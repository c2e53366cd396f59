// The C++ language support's per-thread state.
#ifndef VRX_CXX_CXX_STATE_H
#define VRX_CXX_CXX_STATE_H

#include "runtime/runtime_data.h"

namespace vrx {

// The calling thread's slot for its CxxThreadState (null until the C++
// support first needs one), in the thread's runtime record.
CxxThreadState **__cppstore();

}  // namespace vrx

#endif
