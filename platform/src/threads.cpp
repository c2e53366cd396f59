// Threads: the thread information blocks, thread creation and waiting,
// thread-local words; also the system values, the date and time, and
// DosSleep.  Ending threads and the process is in process_exit.cpp.
#include <errno.h>
#include <sched.h>
#include <stdlib.h>
#include <string.h>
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
};

__thread ThreadBlock t_block __attribute__((tls_model("initial-exec")));

enum { kThreadWords = 32 };
__thread uint32_t t_words[kThreadWords] __attribute__((tls_model("initial-exec")));

uint32_t g_next_tid = 1;

// The threads DosCreateThread started, until someone waited for them.
enum { kMaxThreads = 512 };
struct ThreadEntry {
    uint32_t tid;          // 0: free
    uint32_t finished;
    uint32_t suspended;
    plat_thread_fn start;
    uint32_t param;
};
ThreadEntry g_threads[kMaxThreads];
pthread_mutex_t g_thread_lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_thread_cond = PTHREAD_COND_INITIALIZER;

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

void setup_block(uint32_t tid) {
    // A thread that DosCreateThread did not start may be the second one.
    if (__atomic_fetch_add(&g_blocks_made, 1, __ATOMIC_SEQ_CST) > 0) note_many_threads();
    ThreadBlock &b = t_block;
    b.tib.exception_chain = reinterpret_cast<void *>(0xFFFFFFFFu);  // the end of the chain
    b.tib.version = 20;
    b.tib2.thread_id = tid ? tid : __atomic_fetch_add(&g_next_tid, 1, __ATOMIC_RELAXED);
    b.tib.ordinal = b.tib2.thread_id;
    b.tib.runtime_word = nullptr;
    b.tib2.priority = 0x0200;  // regular class, level 0
    b.tib2.version = 20;
    b.tib2.must_complete_count = 0;
    b.tib2.must_complete_force = 0;
    pthread_attr_t attr;
    void *low = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstack(&attr, &low, &size);
        pthread_attr_destroy(&attr);
    }
    b.tib.stack_base = low;
    b.tib.stack_limit = static_cast<char *>(low) + size;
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
    start(param);
    thread_finished(tid);
    return nullptr;
}

// Thread-local words: which are allocated, and the address each allocation
// was handed out with (so that any thread's copy can be found from it).
uint32_t g_words_used;
uint32_t g_words_count[kThreadWords];
uint32_t *g_words_given[kThreadWords];
pthread_mutex_t g_words_lock = PTHREAD_MUTEX_INITIALIZER;
// Changes at every allocation and release of words: a thread's remembered
// lookup below holds only while it is unchanged.
uint32_t g_words_generation;

// Each thread remembers the last address it looked up that is not its own
// copy, so that a thread other than the allocating one finds its copy in one
// step from the second lookup on.
__thread const uint32_t *t_last_given __attribute__((tls_model("initial-exec")));
__thread uint32_t t_last_generation __attribute__((tls_model("initial-exec")));
__thread int t_last_index __attribute__((tls_model("initial-exec")));

}  // namespace

void thread_finished(uint32_t tid) {
    Lock lock(g_thread_lock);
    for (auto &t : g_threads)
        if (t.tid == tid) {
            t.finished = 1;
            pthread_cond_broadcast(&g_thread_cond);
        }
}

plat_tib *current_tib() {
    if (!t_block.ready) setup_block(0);
    return &t_block.tib;
}

uint32_t current_thread_id() { return current_tib()->tib2->thread_id; }

uint32_t *thread_local_words() { return t_words; }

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
    if (tib != nullptr) *tib = current_tib();
    if (pib != nullptr) {
        g_process.pib.pid = static_cast<uint32_t>(getpid());
        g_process.pib.parent_pid = static_cast<uint32_t>(getppid());
        *pib = &g_process.pib;
    }
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosCreateThread(plat_tid *tid, plat_thread_fn start, uint32_t param, uint32_t flags,
                                    uint32_t stack_size) {
    if (tid == nullptr || start == nullptr || (flags & ~3u)) return PLAT_ERROR_INVALID_PARAMETER;
    ThreadEntry *e = nullptr;
    {
        Lock lock(g_thread_lock);
        for (auto &t : g_threads)
            if (t.tid == 0) {
                e = &t;
                break;
            }
        if (e == nullptr) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
        e->tid = __atomic_fetch_add(&g_next_tid, 1, __ATOMIC_RELAXED);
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
        e->tid = 0;
        return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    }
    *tid = new_tid;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosResumeThread(plat_tid tid) {
    Lock lock(g_thread_lock);
    for (auto &t : g_threads)
        if (t.tid == tid && tid != 0) {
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
                t.tid = 0;
                return PLAT_NO_ERROR;
            }
        }
        if (!known) return PLAT_ERROR_INVALID_THREADID;
        if (option == PLAT_DCWW_NOWAIT) return PLAT_ERROR_THREAD_NOT_TERMINATED;
        lock.wait(g_thread_cond);
    }
}

PLAT_EXPORT plat_rc DosSleep(uint32_t ms) {
    if (ms == 0) {
        sched_yield();
        return PLAT_NO_ERROR;
    }
    struct timespec ts = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    if (nanosleep(&ts, nullptr) != 0 && errno == EINTR) return PLAT_ERROR_INTERRUPT;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosAllocThreadLocalMemory(uint32_t count, uint32_t **words) {
    if (words == nullptr || count == 0 || count > kThreadWords) return PLAT_ERROR_INVALID_PARAMETER;
    Lock lock(g_words_lock);
    for (uint32_t i = 0; i + count <= kThreadWords; ++i) {
        uint32_t mask = (count == 32 ? 0xFFFFFFFFu : ((1u << count) - 1)) << i;
        if (g_words_used & mask) continue;
        g_words_used |= mask;
        g_words_count[i] = count;
        uint32_t *p = &t_words[i];
        for (uint32_t k = 0; k < count; ++k) p[k] = 0;
        __atomic_store_n(&g_words_given[i], p, __ATOMIC_RELEASE);
        __atomic_add_fetch(&g_words_generation, 1, __ATOMIC_RELEASE);
        *words = p;
        return PLAT_NO_ERROR;
    }
    return PLAT_ERROR_NOT_ENOUGH_MEMORY;
}

namespace {
// The index of an allocation from an address of it in any thread.
int words_index(const uint32_t *words) {
    if (words >= t_words && words < t_words + kThreadWords) return static_cast<int>(words - t_words);
    for (int i = 0; i < kThreadWords; ++i)
        if (__atomic_load_n(&g_words_given[i], __ATOMIC_ACQUIRE) == words) return i;
    return -1;
}
}  // namespace

PLAT_EXPORT plat_rc DosFreeThreadLocalMemory(uint32_t *words) {
    Lock lock(g_words_lock);
    int i = words_index(words);
    if (i < 0 || g_words_count[i] == 0) return PLAT_ERROR_INVALID_PARAMETER;
    uint32_t count = g_words_count[i];
    uint32_t mask = (count == 32 ? 0xFFFFFFFFu : ((1u << count) - 1)) << i;
    g_words_used &= ~mask;
    g_words_count[i] = 0;
    __atomic_store_n(&g_words_given[i], static_cast<uint32_t *>(nullptr), __ATOMIC_RELEASE);
    __atomic_add_fetch(&g_words_generation, 1, __ATOMIC_RELEASE);
    return PLAT_NO_ERROR;
}

// Thread-local words are per thread but their addresses are not the same in
// every thread: the calling thread's copy of the words that WORDS (an
// address DosAllocThreadLocalMemory gave in any thread) stands for.
PLAT_EXPORT uint32_t *DosPlatThreadLocalWords(uint32_t *words) {
    if (words >= t_words && words < t_words + kThreadWords) return words;
    uint32_t generation = __atomic_load_n(&g_words_generation, __ATOMIC_ACQUIRE);
    if (words == t_last_given && generation == t_last_generation && words != nullptr) return &t_words[t_last_index];
    int i = words_index(words);
    if (i < 0) return nullptr;
    t_last_given = words;
    t_last_generation = generation;
    t_last_index = i;
    return &t_words[i];
}

// System values.  The version reads 20.45.0.
PLAT_EXPORT plat_rc DosQuerySysInfo(uint32_t first, uint32_t last, void *buffer, uint32_t size) {
    if (first < 1 || last > PLAT_QSV_MAX || first > last || buffer == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    if (size < (last - first + 1) * 4) return PLAT_ERROR_BUFFER_OVERFLOW;
    uint32_t *out = static_cast<uint32_t *>(buffer);
    struct sysinfo si;
    bool have_si = sysinfo(&si) == 0;
    auto mem = [&](uint64_t units) -> uint32_t {
        uint64_t b = units * (have_si ? si.mem_unit : 1);
        return b > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(b);
    };
    for (uint32_t v = first; v <= last; ++v) {
        uint32_t x = 0;
        struct timespec ts;
        switch (v) {
        case PLAT_QSV_MAX_PATH_LENGTH: x = kMaxPath; break;
        case 2: x = 16; break;    // text sessions
        case 3: x = 16; break;    // graphical sessions
        case 4: x = 0; break;     // DOS sessions
        case 5: x = 3; break;     // boot drive C:
        case 6: x = 1; break;     // dynamic priority variation on
        case 7: x = 3; break;     // maximum wait, seconds
        case 8: x = 32; break;    // minimum time slice, ms
        case 9: x = 248; break;   // maximum time slice, ms
        case 10: x = PLAT_PAGE_SIZE; break;
        case PLAT_QSV_VERSION_MAJOR: x = 20; break;
        case PLAT_QSV_VERSION_MINOR: x = 45; break;
        case PLAT_QSV_VERSION_REVISION: x = 0; break;
        case PLAT_QSV_MS_COUNT:
            clock_gettime(CLOCK_MONOTONIC, &ts);
            x = static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000);
            break;
        case PLAT_QSV_TIME_LOW:
        case PLAT_QSV_TIME_HIGH: {
            clock_gettime(CLOCK_REALTIME, &ts);
            uint64_t s = static_cast<uint64_t>(static_cast<int64_t>(ts.tv_sec));
            x = v == PLAT_QSV_TIME_LOW ? static_cast<uint32_t>(s) : static_cast<uint32_t>(s >> 32);
            break;
        }
        case PLAT_QSV_TOTPHYSMEM: x = have_si ? mem(si.totalram) : 0; break;
        case PLAT_QSV_TOTRESMEM: x = have_si ? mem(si.totalram - si.freeram) : 0; break;
        case PLAT_QSV_TOTAVAILMEM: x = have_si ? mem(static_cast<uint64_t>(si.freeram) + si.freeswap) : 0; break;
        case PLAT_QSV_MAXPRMEM: x = 0x7FF00000u; break;
        case PLAT_QSV_MAXSHMEM: x = 0x10000000u; break;
        case PLAT_QSV_TIMER_INTERVAL: x = 10; break;  // tenths of a millisecond
        case PLAT_QSV_MAX_COMP_LENGTH: x = kMaxComponent; break;
        case PLAT_QSV_FOREGROUND_FS_SESSION: x = 1; break;
        case PLAT_QSV_FOREGROUND_PROCESS: x = static_cast<uint32_t>(getpid()); break;
        case PLAT_QSV_NUMPROCESSORS: {
            long n = sysconf(_SC_NPROCESSORS_ONLN);
            x = n > 0 ? static_cast<uint32_t>(n) : 1;
            break;
        }
        }
        out[v - first] = x;
    }
    return PLAT_NO_ERROR;
}

// Local time; the time zone is the minutes to add to local time to get UTC
// (positive west of Greenwich).
PLAT_EXPORT plat_rc DosGetDateTime(plat_datetime *dt) {
    if (dt == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    time_t t = ts.tv_sec;
    if (localtime_r(&t, &tm) == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    dt->hours = static_cast<uint8_t>(tm.tm_hour);
    dt->minutes = static_cast<uint8_t>(tm.tm_min);
    dt->seconds = static_cast<uint8_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    dt->hundredths = static_cast<uint8_t>(ts.tv_nsec / 10000000L);
    dt->day = static_cast<uint8_t>(tm.tm_mday);
    dt->month = static_cast<uint8_t>(tm.tm_mon + 1);
    dt->year = static_cast<uint16_t>(tm.tm_year + 1900);
    dt->timezone = static_cast<int16_t>(-tm.tm_gmtoff / 60);
    dt->weekday = static_cast<uint8_t>(tm.tm_wday);
    return PLAT_NO_ERROR;
}
