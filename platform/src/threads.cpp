// Threads: the thread information blocks, thread identifiers, thread
// creation, resumption, waiting and the end of a thread, and the hook of
// modules that want to know of a second thread.  Ending the process is in
// process_exit.cpp.
//
// Identifiers are small numbers, the lowest one free, as the system gives
// them (programs index tables of their own by them): an identifier is taken
// while its thread runs and, for a thread DosCreateThread started, until
// somebody waits for it or until more than kKeptFinished finished threads
// wait to be collected (the oldest is then forgotten).  A thread the layer
// did not start gives its identifier back when it ends.
#include <errno.h>
#include <sched.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <time.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {
namespace {

struct ThreadBlock {
    plat_tib tib;
    plat_tib2 tib2;
    uint32_t ready;
    // The initial thread's stack bounds are found when DosGetInfoBlocks first
    // hands its block out (initial_stack.cpp); every other thread's are
    // filled when its block is set up.
    uint32_t stack_pending;
};

__thread ThreadBlock t_block __attribute__((tls_model("initial-exec")));
// The base frame of a thread DosCreateThread started, where DosExit for the
// thread goes back to (null on other threads).
__thread sigjmp_buf *t_base __attribute__((tls_model("initial-exec")));

// The threads DosCreateThread started, until someone waited for them.
enum { kMaxThreads = 4095, kKeptFinished = 64, kMaxTid = 4096 };
struct ThreadEntry {
    uint32_t tid;          // 0: free
    uint32_t finished;     // 0 while it runs, else the order in which it ended
    uint32_t suspended;
    plat_thread_fn start;
    uint32_t param;
};
ThreadEntry g_threads[kMaxThreads];
uint32_t g_finished_count;  // entries finished and not collected
uint32_t g_finish_order;
pthread_mutex_t g_thread_lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_thread_cond = PTHREAD_COND_INITIALIZER;

// Identifiers in use, one bit each (identifier 0 is never given).
uint32_t g_tid_used[kMaxTid / 32];

// Under g_thread_lock.  0 when every identifier is in use.
uint32_t take_tid() {
    for (uint32_t tid = 1; tid < kMaxTid; ++tid)
        if (!(g_tid_used[tid / 32] & (1u << (tid % 32)))) {
            g_tid_used[tid / 32] |= 1u << (tid % 32);
            return tid;
        }
    return 0;
}

void give_back_tid(uint32_t tid) {
    if (tid != 0 && tid < kMaxTid) g_tid_used[tid / 32] &= ~(1u << (tid % 32));
}

// Under g_thread_lock: forgets the finished entry nobody has waited for
// longest, so that threads nobody waits for neither fill the table nor keep
// their identifiers for ever.
void forget_oldest_finished() {
    ThreadEntry *oldest = nullptr;
    for (auto &t : g_threads)
        if (t.tid != 0 && t.finished != 0 && (oldest == nullptr || t.finished - oldest->finished > 0x80000000u))
            oldest = &t;
    if (oldest == nullptr) return;
    give_back_tid(oldest->tid);
    oldest->tid = 0;
    --g_finished_count;
}

// Collects a finished entry (a wait found it).
void collect(ThreadEntry &t) {
    give_back_tid(t.tid);
    t.tid = 0;
    --g_finished_count;
}

// A thread the layer did not start gives its identifier back when it ends.
pthread_key_t g_foreign_key;
pthread_once_t g_foreign_once = PTHREAD_ONCE_INIT;

void foreign_thread_ended(void *tid) {
    Lock lock(g_thread_lock);
    give_back_tid(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tid)));
}

void make_foreign_key() { pthread_key_create(&g_foreign_key, foreign_thread_ended); }

// Whether more than one thread may have run, and who wants to know before
// it happens.
uint32_t g_blocks_made;
bool g_many_threads;
void (*g_thread_start_hook)(void);

void note_many_threads() {
    if (__atomic_exchange_n(&g_many_threads, true, __ATOMIC_SEQ_CST)) return;
    void (*hook)(void) = __atomic_load_n(&g_thread_start_hook, __ATOMIC_ACQUIRE);
    if (hook != nullptr) hook();
}

pthread_t g_initial_thread;
bool g_initial_thread_known;

void setup_block(uint32_t tid) {
    thread_arriving();
    // A thread that DosCreateThread did not start may be the second one.
    if (__atomic_fetch_add(&g_blocks_made, 1, __ATOMIC_SEQ_CST) > 0) note_many_threads();
    ThreadBlock &b = t_block;
    b.tib.exception_chain = reinterpret_cast<void *>(0xFFFFFFFFu);  // the end of the chain
    b.tib.version = 20;
    if (tid == 0) {
        {
            Lock lock(g_thread_lock);
            tid = take_tid();
        }
        if (tid != 0) {
            pthread_once(&g_foreign_once, make_foreign_key);
            pthread_setspecific(g_foreign_key, reinterpret_cast<void *>(static_cast<uintptr_t>(tid)));
        } else {
            tid = kMaxTid;  // every identifier is in use: this thread shares the last
        }
    }
    b.tib2.thread_id = tid;
    b.tib.ordinal = b.tib2.thread_id;
    b.tib.runtime_word = nullptr;
    b.tib.heap_word = nullptr;
    b.tib2.priority = 0x0200;  // regular class, level 0
    b.tib2.version = 20;
    b.tib2.must_complete_count = 0;
    b.tib2.must_complete_force = 0;
    if (g_initial_thread_known && pthread_equal(pthread_self(), g_initial_thread)) {
        b.stack_pending = 1;
    } else {
        pthread_attr_t attr;
        void *low = nullptr;
        size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstack(&attr, &low, &size);
            pthread_attr_destroy(&attr);
        }
        b.tib.stack_base = low;
        b.tib.stack_limit = static_cast<char *>(low) + size;
    }
    // The tib2 link comes last: a module that reads the block straight from
    // the thread's segment takes a null link for a block not yet set up.
    __atomic_signal_fence(__ATOMIC_SEQ_CST);
    b.tib.tib2 = &b.tib2;
    b.ready = 1;
}

void *thread_start(void *arg) {
    ThreadEntry *e = static_cast<ThreadEntry *>(arg);
    plat_thread_fn start;
    uint32_t param, tid;
    {
        Lock lock(g_thread_lock);
        tid = e->tid;
        setup_block(tid);
        while (e->suspended) lock.wait(g_thread_cond);
        start = e->start;
        param = e->param;
    }
    // A thread that starts while the process is ending stops at once.
    stop_if_process_ending();
    // DosExit for the thread comes back here: the frames above are left as a
    // jump leaves them (no forced unwind runs C++ destructors or needs unwind
    // tables of code that has none), and the thread ends as if START had
    // returned.
    sigjmp_buf base;
    if (sigsetjmp(base, 1) == 0) {
        t_base = &base;
        start(param);
    }
    t_base = nullptr;
    t_block.tib.exception_chain = reinterpret_cast<void *>(0xFFFFFFFFu);
    t_block.tib.runtime_word = nullptr;
    run_thread_end_watch();
    thread_finished(tid);
    thread_leaving();
    return nullptr;
}


}  // namespace

void thread_finished(uint32_t tid) {
    Lock lock(g_thread_lock);
    for (auto &t : g_threads)
        if (t.tid == tid && t.finished == 0) {
            t.finished = ++g_finish_order;
            if (t.finished == 0) t.finished = ++g_finish_order;
            if (++g_finished_count > kKeptFinished) forget_oldest_finished();
            pthread_cond_broadcast(&g_thread_cond);
            return;
        }
}

void exit_current_thread() {
    if (t_base != nullptr) siglongjmp(*t_base, 1);
    // A thread the layer did not start has no base frame of ours to go back
    // to: the host's own thread end is all there is.
    pthread_exit(nullptr);
}

plat_tib *current_tib() {
    if (!t_block.ready) setup_block(0);
    return &t_block.tib;
}

uint32_t current_thread_id() { return current_tib()->tib2->thread_id; }

void note_initial_thread() {
    g_initial_thread = pthread_self();
    g_initial_thread_known = true;
}

}  // namespace vrxplat

using namespace vrxplat;

PLAT_EXPORT plat_tib *DosPlatCurrentTib(void) { return current_tib(); }

PLAT_EXPORT int32_t DosPlatTibOffset(void) {
    char *thread_pointer;
    asm("movl %%gs:0, %0" : "=r"(thread_pointer));
    return static_cast<int32_t>(reinterpret_cast<char *>(&t_block.tib) - thread_pointer);
}

PLAT_EXPORT int DosPlatSetThreadStartHook(void (*routine)(void)) {
    current_tib();  // the calling thread counts as the first
    __atomic_store_n(&g_thread_start_hook, routine, __ATOMIC_RELEASE);
    return __atomic_load_n(&g_many_threads, __ATOMIC_SEQ_CST) ? 1 : 0;
}

PLAT_EXPORT plat_rc DosGetInfoBlocks(plat_tib **tib, plat_pib **pib) {
    if (tib != nullptr) {
        *tib = current_tib();
        if (t_block.stack_pending) {
            void *low = nullptr, *high = nullptr;
            initial_thread_stack(&low, &high);
            t_block.tib.stack_base = low;
            t_block.tib.stack_limit = high;
            t_block.stack_pending = 0;
        }
    }
    if (pib != nullptr) {
        // The system calls themselves: the host's wrappers sit in a part of
        // its library that nothing else at start-up uses.
        g_process.pib.pid = static_cast<uint32_t>(syscall(SYS_getpid));
        g_process.pib.parent_pid = static_cast<uint32_t>(syscall(SYS_getppid));
        *pib = &g_process.pib;
    }
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosCreateThread(plat_tid *tid, plat_thread_fn start, uint32_t param, uint32_t flags,
                                    uint32_t stack_size) {
    if (tid == nullptr || start == nullptr || (flags & ~3u)) return PLAT_ERROR_INVALID_PARAMETER;
    // The caller's own block (and identifier) first, outside the thread
    // lock: setting it up may take that lock.
    current_tib();
    ThreadEntry *e = nullptr;
    {
        Lock lock(g_thread_lock);
        for (auto &t : g_threads)
            if (t.tid == 0) {
                e = &t;
                break;
            }
        if (e == nullptr && g_finished_count > 0) {
            forget_oldest_finished();
            for (auto &t : g_threads)
                if (t.tid == 0) {
                    e = &t;
                    break;
                }
        }
        if (e == nullptr) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
        e->tid = take_tid();
        if (e->tid == 0) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
        e->finished = 0;
        e->suspended = (flags & PLAT_CREATE_SUSPENDED) ? 1 : 0;
        e->start = start;
        e->param = param;
    }
    // Told before the thread exists, so that nothing it does can meet a
    // module still in its one-thread mode.
    note_many_threads();
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    size_t stack = stack_size < 65536 ? 65536 : (stack_size + 4095) & ~4095u;
    pthread_attr_setstacksize(&attr, stack);
    pthread_t thread;
    uint32_t new_tid = e->tid;
    int r = pthread_create(&thread, &attr, thread_start, e);
    pthread_attr_destroy(&attr);
    if (r != 0) {
        Lock lock(g_thread_lock);
        give_back_tid(e->tid);
        e->tid = 0;
        return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    }
    *tid = new_tid;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosResumeThread(plat_tid tid) {
    Lock lock(g_thread_lock);
    for (auto &t : g_threads)
        if (t.tid == tid && tid != 0 && t.finished == 0) {
            t.suspended = 0;
            pthread_cond_broadcast(&g_thread_cond);
            return PLAT_NO_ERROR;
        }
    return PLAT_ERROR_INVALID_THREADID;
}

// Waits for a thread that DosCreateThread started (*tid 0: any of them, whose
// identifier is then stored).  Option 1 does not wait: 294 while it runs.
PLAT_EXPORT plat_rc DosWaitThread(plat_tid *tid, uint32_t option) {
    if (tid == nullptr || option > PLAT_DCWW_NOWAIT) return PLAT_ERROR_INVALID_PARAMETER;
    uint32_t self = current_thread_id();
    uint32_t want = *tid;
    if (want == self) return PLAT_ERROR_INVALID_THREADID;
    Lock lock(g_thread_lock);
    for (;;) {
        bool known = false;
        for (auto &t : g_threads) {
            if (t.tid == 0 || (want != 0 && t.tid != want)) continue;
            known = true;
            if (t.finished) {
                *tid = t.tid;
                collect(t);
                return PLAT_NO_ERROR;
            }
        }
        if (!known) return PLAT_ERROR_INVALID_THREADID;
        if (option == PLAT_DCWW_NOWAIT) return PLAT_ERROR_THREAD_NOT_TERMINATED;
        lock.wait(g_thread_cond);
    }
}
