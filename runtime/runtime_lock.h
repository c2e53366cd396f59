// RuntimeLock: a counter changed without a system call when nobody contends,
// backed by an event semaphore on which contending threads sleep.
#ifndef VRX_RUNTIME_RUNTIME_LOCK_H
#define VRX_RUNTIME_RUNTIME_LOCK_H

#include <cstddef>
#include <cstdint>

#include "runtime/deferral.h"
#include "runtime/runtime_records.h"

namespace vrx {

static_assert(sizeof(RuntimeLock) == 20);
static_assert(offsetof(RuntimeLock, wake_flag) == 4 && offsetof(RuntimeLock, event) == 8 &&
              offsetof(RuntimeLock, shared) == 12 && offsetof(RuntimeLock, is_private) == 16);

// Results of the _Sem functions.
inline constexpr int kSemOk = 0;
inline constexpr int kSemOsError = 1;
inline constexpr int kSemTimeout = 2;

int _SemCreate(RuntimeLock *lock, int holders);
int _SemSharedCreate(RuntimeLock *lock, int holders);
int _SemOpen(RuntimeLock *lock);
int _SemRequest(RuntimeLock *lock, int timeout_ms);
int _SemRelease(RuntimeLock *lock);
// The second half of a release whose decrement of the count (done by the
// caller with a bus-locked instruction) left it at 0 or more: wakes a waiter.
__attribute__((visibility("hidden"))) int sem_release_wake(RuntimeLock *lock);
int _SemClose(RuntimeLock *lock);

// How the counters are changed.  A lock's count is changed with a plain
// read-modify-write instruction (indivisible for the thread that runs it and
// for a signal that interrupts it) while no other processor can touch it:
// on a machine with one processor, and for a lock of this process while the
// process has one thread.  Otherwise the `lock`-prefixed forms are used.
// Start-up tells whether the machine has more than one processor (until
// then it is assumed to); the module's initialisation entry starts the
// one-thread mode, and the platform ends it before a second thread runs.
void sem_set_multiprocessor(bool several_processors);
void sem_set_one_thread_mode(bool one_thread);
// For the end of the process, once its other threads are stopped for good:
// a request without a time-out that would wait for a holder is granted at
// once, since that holder will never let go.  A request with a time-out
// still times out (its caller has a way on without the lock's data).
void sem_set_sole_thread();

// Written only by the functions above.
extern bool sem_private_bus_locked __attribute__((visibility("hidden")));
extern bool sem_shared_bus_locked __attribute__((visibility("hidden")));
// True while the process has one thread (the one-thread mode above).
extern bool sem_one_thread __attribute__((visibility("hidden")));

inline bool sem_bus_locked(const RuntimeLock *lock) {
    return sem_private_bus_locked || (lock->shared != 0 && sem_shared_bus_locked);
}

// Takes a free lock of one holder (count -1) with one compare-and-exchange;
// false, with nothing changed, when it is held.
inline bool sem_take_if_free(RuntimeLock *lock) {
    std::int32_t seen = -1;
    bool taken;
    if (sem_bus_locked(lock))
        asm volatile("lock cmpxchgl %3, %1" : "+a"(seen), "+m"(lock->count), "=@ccz"(taken) : "r"(0) : "memory");
    else
        asm volatile("cmpxchgl %3, %1" : "+a"(seen), "+m"(lock->count), "=@ccz"(taken) : "r"(0) : "memory");
    return taken;
}

// Gives up one holder place; true when the new count is 0 or more (a waiter
// must be woken with sem_release_wake).
inline bool sem_count_decrement(RuntimeLock *lock) {
    bool must_wake;
    if (sem_bus_locked(lock))
        asm volatile("lock decl %0\n\tsetns %1" : "+m"(lock->count), "=q"(must_wake) : : "memory", "cc");
    else
        asm volatile("decl %0\n\tsetns %1" : "+m"(lock->count), "=q"(must_wake) : : "memory", "cc");
    return must_wake;
}

// Taking a single-holder lock of this process while the process has one
// thread (LockGuard gives it up the same way).  Nobody else can touch the
// count then: no other thread exists, and an asynchronous signal waits for
// the caller's deferral scope to end (a handler that runs in between ends
// before the interrupted code goes on, and gives up what it took), so a
// plain read and a plain store do the work of the read-modify-write
// instructions.  The stores do not depend on the count read before them, so
// a loop of calls that take and release one lock never waits for the
// previous call's store to reach the next call's read.  False, with nothing
// changed, for any other lock or state; the caller then takes the ordinary
// way.
inline bool sem_sole_thread_lock(const RuntimeLock *lock) {
    return __atomic_load_n(&sem_one_thread, __ATOMIC_RELAXED) && lock->shared == 0;
}
inline bool sem_take_as_sole_thread(RuntimeLock *lock) {
    if (!sem_sole_thread_lock(lock) || __atomic_load_n(&lock->count, __ATOMIC_RELAXED) != -1) return false;
    __atomic_store_n(&lock->count, 0, __ATOMIC_RELAXED);
    __atomic_signal_fence(__ATOMIC_SEQ_CST);
    return true;
}

// The places where the library gives up with the fatal internal error
// (runtime message 99): each names the operation and the number the message
// shows.  Most are a lock that could not be taken or released; the others
// are memory or a registration the runtime itself needs.
enum class FatalSite : std::uint8_t {
    kAtexitRelease,
    kRunExitListRequest,
    kRunExitListRelease,
    kSignalTable,
    kThreadData,
    kGetenvRelease,
    kHandleTableRequest,
    kHandleTableRelease,
    kEhAddRelease,
    kEhDelRelease,
    kUaddmemRequest,
    kUaddmemRelease,
    kMallocRelease,
    kGeneralAllocRelease,
    kFreePoolRequest,
    kFreePoolRelease,
    kFreeRequest,
    kFreeRelease,
    kReallocRelease,
    kHeapminRelease,
    kUstatsRelease,
    kUpoolRelease,
    kTraverseHeapRequest,
    kTraverseRequest,
    kTraverseRelease,
    kTraverseHeapRelease,
    kTraverseRecoverySet,
    kTraverseRecoveryUnset,
    kSetlocaleRelease,
    // The stream layer and the handle layer.
    kFcloseRelease,
    kFcloseallRelease,
    kFcloseListRelease,
    kFcloseallListRelease,
    kFdopenListRelease,
    kClearerrRelease,
    kFeofRelease,
    kFerrorRelease,
    kFflushRelease,
    kFflushEachRelease,
    kFlushallRelease,
    kFflushListRelease,
    kFlushallListRelease,
    kFgetcRelease,
    kFgetsRelease,
    kGetsRelease,
    kFgetwcRelease,
    kFgetwsRelease,
    kUngetwcRelease,
    kFwideRelease,
    kFilenoRelease,
    kFopenListRelease,
    kFputcRelease,
    kFputsRelease,
    kPutsRelease,
    kFputwcRelease,
    kFputwsRelease,
    kFreadRelease,
    kFwriteRelease,
    kFreopenRelease,
    kFreopenListRelease,
    kFseekRelease,
    kFsetposRelease,
    kRewindRelease,
    kFtellRelease,
    kFgetposRelease,
    // Memory files, remove and rename.
    kOpenMemoryListRelease,
    kOpenMemoryRelease,
    kCloseMemoryListRelease,
    kCloseMemoryRelease,
    kReadMemRelease,
    kWriteMemRelease,
    kSeekMemRelease,
    kTellMemRelease,
    kRewindMemRelease,
    kRemoveListRelease,
    kRemoveRelease,
    kRenameListRelease,
    kRenameRelease,
    kPerrorRelease,
    kSetvbufRelease,
    kUngetcRelease,
    kConversionBuffer,
    kUmaskRelease,
    kBeginthreadRecord,
    kPutenvReplaceRelease,
    kPutenvRemoveRelease,
    kPutenvAppendRelease,
    kPutenvUnchangedRelease,
    kExecpgmRelease,
    kDofmtoRelease,
    kWdofmtoRelease,
    kGoscanRelease,
    kWgoscanRelease,
    // Temporary files and the console.
    kTmpfileListRelease,
    kTempnamRelease,
    kTempnamCounterRelease,
    kNewNameRelease,
    kRmtmpListRelease,
    kRmtmpRelease,
    kGetchRelease,
    kKbhitRelease,
    kUngetchRelease,
    kCgetsRelease,
    kPutchRelease,
    kCputsRelease,
    kCprintfRelease,
    kCount,
};

struct FatalSiteInfo {
    const char *operation;
    std::uint16_t number;
};

// Indexed by FatalSite.
inline constexpr FatalSiteInfo kFatalSites[] = {
    {"_atexit", 224},
    {"_run_exit_list", 172},
    {"_run_exit_list", 178},
    {"signal", 139},
    {"_CrtGetLocalData", 605},
    {"getenv", 199},
    {"\"commit_to_handle\"", 201},
    {"\"commit_to_handle\"", 226},
    {"_eh_add", 301},
    {"_eh_del", 302},
    {"_uaddmem", 3001},
    {"_uaddmem", 3002},
    {"malloc", 3101},
    {"malloc", 4001},
    {"free", 2101},
    {"free", 2103},
    {"free", 3201},
    {"free", 3202},
    {"realloc", 3302},
    {"_heapmin", 3401},
    {"_ustats", 3501},
    {"_upool", 3601},
    {"traverse", 5001},
    {"traverse", 5002},
    {"traverse", 5003},
    {"traverse", 5004},
    {"traverse", 5005},
    {"traverse", 5006},
    {"setlocale", 6101},
    {"fclose", 50},
    {"_fcloseall", 74},
    {"fclose", 58},
    {"_fcloseall", 92},
    {"fdopen", 60},
    {"clearerr", 10},
    {"feof", 19},
    {"ferror", 26},
    {"fflush", 64},
    {"fflush", 70},
    {"_flushall", 84},
    {"fflush", 74},
    {"_flushall", 88},
    {"fgetc", 11},
    {"fgets", 40},
    {"gets", 60},
    {"fgetwc", 44},
    {"fgetws", 55},
    {"ungetwc", 81},
    {"fwide", 105},
    {"fileno", 12},
    {"fopen", 131},
    {"fputc", 11},
    {"fputs", 10},
    {"puts", 20},
    {"fputwc", 35},
    {"fputws", 48},
    {"fread", 28},
    {"fwrite", 38},
    {"freopen", 87},
    {"freopen", 119},
    {"fseek", 86},
    {"fsetpos", 116},
    {"rewind", 141},
    {"ftell", 62},
    {"fgetpos", 70},
    {"_OpenMemory", 40},
    {"_OpenMemory", 62},
    {"fclose", 120},
    {"fclose", 126},
    {"fread", 60},
    {"fwrite", 70},
    {"_SeekMem", 57},
    {"_tellMem", 33},
    {"_rewindMem", 21},
    {"remove", 44},
    {"remove", 52},
    {"rename", 61},
    {"rename", 70},
    {"perror", 17},
    {"setvbuf", 22},
    {"ungetc", 10},
    {"__conv_buf", 41},
    {"umask", 106},
    {"_beginthread", 238},
    {"_putenv", 245},
    {"_putenv", 254},
    {"_putenv", 271},
    {"_putenv", 289},
    {"_execpgm", 152},
    {"__dofmto", 61},
    {"__wdofmto", 58},
    {"__goscan", 29},
    {"__wgoscan", 47},
    {"tmpfile", 44},
    {"_tempnam", 118},
    {"_tempnam", 97},
    {"_NewName", 180},
    {"_rmtmp", 30},
    {"_rmtmp", 36},
    {"_getch", 77},
    {"_kbhit", 118},
    {"_ungetch", 140},
    {"cgets", 52},
    {"putch", 27},
    {"cputs", 30},
    {"_cprintf", 44},
};
static_assert(sizeof kFatalSites / sizeof kFatalSites[0] == static_cast<unsigned>(FatalSite::kCount));

// Ends the process with runtime message 99 naming the site, exit code 99.
[[noreturn]] void internal_error(FatalSite site);

// How a lock is taken: the only way the library's code takes a runtime lock.
//
// The guard holds a deferral scope for its whole life (opened before the
// request, ended after the release), so that an asynchronous signal never
// reaches a handler while the lock is held.  A release that fails is the
// fatal internal error of its site; a request that fails is too when the
// guard is given a request site, and otherwise leaves the guard not held
// (`held()` false), for functions that report the failure by their result.
// A null lock (a heap made without one) is taken and released as nothing.
//
// Where an entry point takes a lock for part of its length only, or more
// than one lock, it opens a DeferralScope of its own at its start: the
// guards' scopes inside it are then the outer scope's, at the cost of a
// look at the thread's information block each.
class LockGuard {
public:
    // A request that fails leaves the guard not held.
    LockGuard(RuntimeLock *lock, FatalSite release_site) : lock_(lock), release_site_(release_site) {
        if (lock != nullptr) {
            how_ = request(lock);
            if (how_ == How::kNotTaken) lock_ = nullptr;
        }
    }
    // A request that fails is the fatal internal error of `request_site`.
    LockGuard(RuntimeLock *lock, FatalSite request_site, FatalSite release_site)
        : lock_(lock), release_site_(release_site) {
        if (lock != nullptr) {
            how_ = request(lock);
            if (how_ == How::kNotTaken) internal_error(request_site);
        }
    }
    ~LockGuard() {
        if (lock_ != nullptr) give_up(lock_);
    }
    LockGuard(const LockGuard &) = delete;
    LockGuard &operator=(const LockGuard &) = delete;

    bool held() const { return how_ != How::kNotTaken; }

    // The short form, for a stretch of code that starts no thread (a stream
    // function's work on one stream).  While the process has one thread,
    // the thread has no deferral scope active and the lock (of one holder,
    // this process's own) is free, `body` runs with the lock taken by a
    // plain store inside a deferral scope, the plain store of -1 gives the
    // lock up, and the answer is true.  In every other case `body` does not
    // run and the answer is false: the caller then takes the lock with an
    // ordinary guard.  It saves the ordinary guard's bookkeeping (the way
    // the lock was taken, the release site, the scope's state kept in the
    // guard) where nothing needs it.
    //
    // Nothing between the plain stores can start a thread or reach a
    // handler of an asynchronous signal (the scope defers it), so the
    // one-thread mode seen after the scope opened still holds at the
    // release and the count is still the 0 the take stored.  Guards that
    // `body` opens inside are nested in the scope as they are in an
    // ordinary guard's.
    template <typename Body>
    static bool run_short(RuntimeLock *lock, Body &&body) {
        plat_tib *tib = DeferralScope::ready_tib();
        if (__builtin_expect(tib == nullptr, 0)) return false;
        DeferralScope scope{DeferralScope::Closed{}};
        if (!scope.open_short(tib)) return false;
        if (__builtin_expect(!sem_take_as_sole_thread(lock), 0)) {
            scope.end_short(tib);
            return false;
        }
        body();
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        __atomic_store_n(&lock->count, -1, __ATOMIC_RELAXED);
        scope.end_short(tib);
        return true;
    }

    // The site a failed release reports, where it depends on the path the
    // holder took.
    void set_release_site(FatalSite site) { release_site_ = site; }

    // Lets go of the lock before the scope ends (the deferral scope still
    // lasts until then).
    void release() {
        RuntimeLock *lock = lock_;
        if (lock == nullptr) return;
        lock_ = nullptr;
        give_up(lock);
    }

private:
    enum class How : std::uint8_t { kNotTaken, kTaken, kTakenAsSoleThread };

    // A free lock of one holder is taken with a plain store while the
    // process has one thread, else with one compare-and-exchange; any other
    // goes to the lock's request.
    static How request(RuntimeLock *lock) {
        if (sem_take_as_sole_thread(lock)) return How::kTakenAsSoleThread;
        return sem_take_if_free(lock) || _SemRequest(lock, -1) == kSemOk ? How::kTaken : How::kNotTaken;
    }

    // A lock taken with the plain store, while the process still has one
    // thread, holds the count 0 that the store left (nobody else could
    // change it): the plain store of -1 gives it up.  Otherwise (a thread
    // was started meanwhile, or the lock was taken the ordinary way) the
    // count is decremented and a waiter woken.
    void give_up(RuntimeLock *lock) {
        if (__builtin_expect(how_ == How::kTakenAsSoleThread && __atomic_load_n(&sem_one_thread, __ATOMIC_RELAXED), 1)) {
            __atomic_signal_fence(__ATOMIC_SEQ_CST);
            __atomic_store_n(&lock->count, -1, __ATOMIC_RELAXED);
            return;
        }
        if (sem_count_decrement(lock) && sem_release_wake(lock) != kSemOk) internal_error(release_site_);
    }

    DeferralScope deferral_;  // first: opened before the request, ended after the release
    RuntimeLock *lock_;
    FatalSite release_site_;
    How how_ = How::kTaken;  // a null lock is held as nothing
};

}  // namespace vrx

#endif
