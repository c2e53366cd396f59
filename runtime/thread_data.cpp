// Per-thread runtime records and the error number accessors.
#include "heap/heap.h"
#include "runtime/exported_data.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"
#include "runtime/thread_data.h"

namespace vrx {

namespace {

// Zeroes the record word by word: memset would end with the debugging
// hook, which must not run while a thread gets its first record.
void clear_record(ThreadData *td) {
    auto *words = reinterpret_cast<volatile std::uint32_t *>(td);
    for (unsigned i = 0; i < sizeof(ThreadData) / 4; ++i) words[i] = 0;
}

}  // namespace

// The calling thread's copy of the thread slot.  The slot's address in the
// runtime block names the word; each thread has its own copy of it.
static std::uint32_t *current_slot() {
    std::uint32_t *slot = runtime_globals.thread_slot;
    return slot == nullptr ? nullptr : DosPlatThreadLocalWords(slot);
}

ThreadData *thread_data_if_present() {
    std::uint32_t *slot = current_slot();
    if (slot == nullptr) return nullptr;
    return reinterpret_cast<ThreadData *>(*slot);
}

ThreadData *_CrtGetLocalData() {
    std::uint32_t *slot = current_slot();
    if (slot != nullptr && *slot != 0) return reinterpret_cast<ThreadData *>(*slot);
    if (slot == nullptr) {
        // Before start-up made the slot (or after termination released it)
        // the fallback record keeps errno somewhere safe.
        return &fallback_thread_data;
    }
    auto *td = static_cast<ThreadData *>(heap_alloc_general(sizeof(ThreadData)));
    if (td == nullptr) internal_error(FatalSite::kThreadData);
    clear_record(td);
    td->random_seed = 1;
    td->default_heap = *xdata::_reg_heap;
    *slot = reinterpret_cast<std::uint32_t>(td);
    return td;
}

ThreadData fallback_thread_data = {};

int *_errno() { return &_CrtGetLocalData()->errno_value; }

unsigned long *__doserrno() { return &_CrtGetLocalData()->doserrno_value; }

void set_errno(int value) { _CrtGetLocalData()->errno_value = value; }

void set_os_error(std::uint32_t rc) {
    ThreadData *td = _CrtGetLocalData();
    td->errno_value = kErrnoOsError;
    td->doserrno_value = rc;
}

void _freeThreadStorage(ThreadData *td) {
    void **buffers[] = {
        reinterpret_cast<void **>(&td->date_text),    &td->tm_buffer,
        reinterpret_cast<void **>(&td->temp_name),    reinterpret_cast<void **>(&td->error_text_a),
        reinterpret_cast<void **>(&td->error_text_b), reinterpret_cast<void **>(&td->digit_buffer),
        &td->spare_buffer,                            &td->signal_actions,
    };
    for (void **buffer : buffers) {
        free(*buffer);
        *buffer = nullptr;
    }
    if (td->stream_scratch != nullptr) {
        _SysFreeMem(td->stream_scratch);
        td->stream_scratch = nullptr;
    }
}

void thread_data_release_current() {
    std::uint32_t *slot = current_slot();
    if (slot == nullptr || *slot == 0) return;
    auto *td = reinterpret_cast<ThreadData *>(*slot);
    _freeThreadStorage(td);
    // The slot is cleared before the record goes, so that a later failure on
    // this thread cannot store errno into freed memory.
    *slot = 0;
    free(td);
}

}  // namespace vrx
