// __cppstore: the slot of the calling thread's C++ state in its runtime
// record.
#include "cxx/cxx_state.h"

namespace vrx {

CxxThreadState **__cppstore() { return &_CrtGetLocalData()->cxx_state; }

}  // namespace vrx
