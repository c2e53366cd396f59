// The runtime's public records (include/_vrx/runtime_records.h, which the
// public header vrx_runtime.h includes too) under the library's names.  The
// pointer fields that programs see as void * (the default heap, the C++
// state) and unsigned long * (the thread slot) get the library's types.
// Layouts are checked in runtime/runtime_lock.h and runtime/runtime_data.h.
#ifndef VRX_RUNTIME_RUNTIME_RECORDS_H
#define VRX_RUNTIME_RUNTIME_RECORDS_H

namespace vrx {
struct HeapRecord;      // the heap manager's control record
struct CxxThreadState;  // a thread's C++ state
}  // namespace vrx

#define __VRX_HEAP_RECORD ::vrx::HeapRecord
#define __VRX_CXX_THREAD_STATE ::vrx::CxxThreadState
#define __VRX_THREAD_SLOT_WORD unsigned int  // std::uint32_t, the platform's thread-local word
#include "include/_vrx/runtime_records.h"

namespace vrx {
using RuntimeLock = ::_RuntimeLock;
using ExitList = ::_ExitList;
using ProcessInfo = ::_ProcessInfo;
using RuntimeGlobals = ::_RuntimeGlobals;
using ThreadData = ::_ThreadData;
}  // namespace vrx

#endif
