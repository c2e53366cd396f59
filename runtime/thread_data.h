// Per-thread runtime record helpers.
#ifndef VRX_RUNTIME_THREAD_DATA_H
#define VRX_RUNTIME_THREAD_DATA_H

#include <cstdint>

#include <vrxplat/vrxplat.h>

#include "runtime/runtime_data.h"

namespace vrx {

// The calling thread's record, or null when it has none yet.
ThreadData *thread_data_if_present();

// Errors stored while the runtime has no thread slot (before start-up and
// after termination) land here instead of in freed or missing memory.
extern ThreadData fallback_thread_data;

int *_errno();
unsigned long *__doserrno();
void _freeThreadStorage(ThreadData *td);

// Frees the calling thread's record and clears its slot (termination).
void thread_data_release_current();

}  // namespace vrx

#endif
