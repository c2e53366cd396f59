// localtime, gmtime and their double forms: calendar time to broken-down
// time in the calling thread's buffer.
#include "heap/heap.h"
#include "runtime/runtime_data.h"
#include "time/calendar.h"
#include "time/time_functions.h"

namespace vrx {

// The buffer is allocated on a thread's first conversion and then reused by localtime, gmtime and
// their double forms, so each successful call overwrites the thread's earlier result.
Tm *thread_tm_buffer() {
    ThreadData *td = _CrtGetLocalData();
    if (td->tm_buffer == nullptr) td->tm_buffer = malloc(sizeof(Tm));
    return static_cast<Tm *>(td->tm_buffer);
}

Tm *__localtime(const double *t) {
    if (t == nullptr) return nullptr;
    Tm out;
    // The conversion fills a local record first, so a refused time such as -1 leaves the previous
    // result in the thread's buffer untouched.
    if (!calendar::local_time_of(*current_time_zone(), *t, &out)) return nullptr;
    Tm *buffer = thread_tm_buffer();
    if (buffer != nullptr) *buffer = out;
    return buffer;
}

Tm *__gmtime(const double *t) {
    if (t == nullptr) return nullptr;
    Tm out;
    if (!calendar::universal_time_of(*t, &out)) return nullptr;
    Tm *buffer = thread_tm_buffer();
    if (buffer != nullptr) *buffer = out;
    return buffer;
}

Tm *localtime(const time_t *t) {
    if (t == nullptr) return nullptr;
    double d = static_cast<double>(*t);
    return __localtime(&d);
}

Tm *gmtime(const time_t *t) {
    if (t == nullptr) return nullptr;
    // -1 becomes exactly -1.0, which the conversion refuses.
    double d = static_cast<double>(*t);
    return __gmtime(&d);
}

}  // namespace vrx
