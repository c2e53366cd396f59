// Ending threads and the process: DosExit, the termination routines, and the
// stop of the other threads that comes before them.
//
// DosExit for the process first stops every other thread of the process, as
// the system ends them before it calls the modules' termination routines:
// the routines free what those threads would otherwise go on using (the
// heap, the streams).  Each other thread gets a stop signal, whose catcher
// blocks every signal and waits for ever; a thread holding one of the
// layer's own locks stops when it lets go of the last one.  The threads are
// found in /proc/self/task, again until every one of them has stopped (a
// thread may be starting meanwhile) or has done with the program (returned
// into the host's end of a thread), for a bounded time.  Nothing on the way
// to stopping takes a lock, the host's included.  A lock of a
// module that a stopped thread held is never released; DosPlatExitThreads
// tells the termination routines what became of the other threads.
//
// Only the first thread to call DosExit for the process ends it, with the
// code it asked for; another thread calling it meanwhile (a fault's default
// action, a second exit) stops like the others.
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {
namespace {

// Termination routines, run newest first by DosExit for the process.
enum { kMaxTermination = 64 };
void (*g_termination[kMaxTermination])(void);
uint32_t g_termination_count;
pthread_mutex_t g_termination_lock = PTHREAD_MUTEX_INITIALIZER;

// The thread that ends the process (0 until one does), what it found of the
// others (PLAT_EXIT_*), and the threads that have stopped for it.
pid_t g_ending_tid;
uint32_t g_others;
enum { kMaxStopped = 4096 };
pid_t g_stopped[kMaxStopped];
uint32_t g_stopped_count;

// Threads that have done with the program: the host's end of a thread runs
// with every signal blocked, so the stop cannot reach it there, and a lock
// it waits for there may never come (a thread stopped in the host's own
// code can have taken the lock's hand-over with it).  Such a thread runs
// nothing of the program's any more, so the stop does not wait for it.  A
// ring of the latest ones (one that falls out is waited for as any other);
// a thread that starts clears its identifier, should the system give it
// again.
enum { kMaxLeaving = 256 };
pid_t g_leaving[kMaxLeaving];
uint32_t g_leaving_next;

// How long DosExit waits for the other threads to stop, and the step of a
// condition wait in the layer (how soon a thread waiting there stops).
enum { kStopWaitMs = 2000, kWaitStepMs = 20 };

// The stop path takes no lock: it parks threads wherever they are, inside
// the host's own locks too.  The address checker of the sanitizing build
// calls a hook before each call that does not return, and on a signal stack
// that hook finds the thread's stack through the dynamic linker's list of
// modules, under that list's lock; a thread parked while it held the lock
// (one starting, whose set-up reads the list) would keep it for ever, and
// the others would never get to record themselves stopped.  The functions
// that call stop_this_thread or _exit are therefore left without the
// checker's code.
#define PLAT_STOP_PATH __attribute__((no_sanitize("address")))

__thread int t_holds __attribute__((tls_model("initial-exec")));
__thread int t_stop_due __attribute__((tls_model("initial-exec")));

pid_t own_tid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

int stop_signal() { return SIGRTMAX - 2; }

[[noreturn]] PLAT_STOP_PATH void stop_this_thread() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, nullptr);
    uint32_t slot = __atomic_fetch_add(&g_stopped_count, 1, __ATOMIC_SEQ_CST);
    if (slot < kMaxStopped) __atomic_store_n(&g_stopped[slot], own_tid(), __ATOMIC_SEQ_CST);
    for (;;) sigsuspend(&all);
}

PLAT_STOP_PATH void stop_catcher(int) {
    if (t_holds > 0) {
        t_stop_due = 1;
        return;
    }
    stop_this_thread();
}

__attribute__((constructor(103))) void install_stop_catcher() {
    struct sigaction sa {};
    sa.sa_handler = stop_catcher;
    sigfillset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_ONSTACK;
    sigaction(stop_signal(), &sa, nullptr);
}

bool has_stopped(pid_t tid) {
    uint32_t n = __atomic_load_n(&g_stopped_count, __ATOMIC_SEQ_CST);
    if (n > kMaxStopped) n = kMaxStopped;
    for (uint32_t i = 0; i < n; ++i)
        if (__atomic_load_n(&g_stopped[i], __ATOMIC_SEQ_CST) == tid) return true;
    return false;
}

bool has_left(pid_t tid) {
    for (auto &t : g_leaving)
        if (__atomic_load_n(&t, __ATOMIC_SEQ_CST) == tid) return true;
    return false;
}

uint32_t now_ms() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000);
}

enum class Round { kAllStopped, kWaiting, kCannotTell };

// One look at the process's threads: sends the stop to those not yet sent
// it, and tells whether every thread but the caller has stopped.  The
// directory is read with the system call itself (no allocation: a stopped
// thread may hold the host allocator's lock).
Round stop_round(pid_t self, pid_t *sent, uint32_t *sent_count) {
    int dir = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Round::kCannotTell;
    bool all = true;
    alignas(8) char buffer[4096];
    for (;;) {
        long got = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (got <= 0) break;
        for (long at = 0; at < got;) {
            const char *entry = buffer + at;
            unsigned short length;
            __builtin_memcpy(&length, entry + 16, sizeof length);
            const char *name = entry + 19;
            at += length;
            pid_t tid = 0;
            if (*name < '0' || *name > '9') continue;
            for (; *name >= '0' && *name <= '9'; ++name) tid = tid * 10 + (*name - '0');
            if (tid == self || has_stopped(tid) || has_left(tid)) continue;
            all = false;
            bool was_sent = false;
            for (uint32_t i = 0; i < *sent_count && !was_sent; ++i) was_sent = sent[i] == tid;
            if (was_sent || *sent_count == kMaxStopped) continue;
            if (syscall(SYS_tgkill, getpid(), tid, stop_signal()) == 0) sent[(*sent_count)++] = tid;
        }
    }
    close(dir);
    return all ? Round::kAllStopped : Round::kWaiting;
}

// Stops every other thread of the process; what became of them.
uint32_t stop_other_threads() {
    static pid_t sent[kMaxStopped];
    uint32_t sent_count = 0;
    pid_t self = own_tid();
    uint32_t start = now_ms();
    for (;;) {
        Round r = stop_round(self, sent, &sent_count);
        if (r == Round::kCannotTell) return PLAT_EXIT_OTHERS_RUNNING;
        if (r == Round::kAllStopped) break;
        if (now_ms() - start >= kStopWaitMs) return PLAT_EXIT_OTHERS_RUNNING;
        struct timespec pause = {0, 200 * 1000};
        nanosleep(&pause, nullptr);
    }
    return __atomic_load_n(&g_stopped_count, __ATOMIC_SEQ_CST) != 0 ? PLAT_EXIT_OTHERS_STOPPED : PLAT_EXIT_ALONE;
}

}  // namespace

void stop_hold_enter() {
    ++t_holds;
    __atomic_signal_fence(__ATOMIC_SEQ_CST);
}

PLAT_STOP_PATH void stop_hold_leave() {
    __atomic_signal_fence(__ATOMIC_SEQ_CST);
    if (--t_holds == 0 && t_stop_due) stop_this_thread();
}

PLAT_STOP_PATH void stoppable_wait(pthread_cond_t &cond, pthread_mutex_t &m) {
    struct timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_nsec += kWaitStepMs * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_nsec -= 1000000000L;
        ++until.tv_sec;
    }
    pthread_cond_timedwait(&cond, &m, &until);
    __atomic_signal_fence(__ATOMIC_SEQ_CST);
    if (t_stop_due && t_holds == 1) {
        pthread_mutex_unlock(&m);
        stop_this_thread();
    }
}

void thread_leaving() {
    uint32_t slot = __atomic_fetch_add(&g_leaving_next, 1, __ATOMIC_SEQ_CST) % kMaxLeaving;
    __atomic_store_n(&g_leaving[slot], own_tid(), __ATOMIC_SEQ_CST);
}

void thread_arriving() {
    pid_t self = own_tid();
    // Looked at before the exchange: an exchange writes even when it fails,
    // which would make the whole ring resident in every process.
    for (auto &t : g_leaving) {
        pid_t seen = self;
        if (__atomic_load_n(&t, __ATOMIC_SEQ_CST) == self)
            __atomic_compare_exchange_n(&t, &seen, 0, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    }
}

PLAT_STOP_PATH void stop_if_process_ending() {
    pid_t ending = __atomic_load_n(&g_ending_tid, __ATOMIC_SEQ_CST);
    if (ending != 0 && ending != own_tid()) stop_this_thread();
}

}  // namespace vrxplat

using namespace vrxplat;

PLAT_EXPORT plat_rc DosPlatRegisterTermination(void (*routine)(void)) {
    if (routine == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    Lock lock(g_termination_lock);
    if (g_termination_count == kMaxTermination) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    g_termination[g_termination_count++] = routine;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT uint32_t DosPlatExitThreads(void) {
    if (__atomic_load_n(&g_ending_tid, __ATOMIC_SEQ_CST) != own_tid()) return PLAT_EXIT_ALONE;
    return __atomic_load_n(&g_others, __ATOMIC_SEQ_CST);
}

// Ending the first thread ends the process, as the system does.
PLAT_EXPORT PLAT_STOP_PATH void DosExit(uint32_t action, uint32_t result) {
    if (action == PLAT_EXIT_THREAD && current_thread_id() != 1) {
        exit_current_thread();
    }
    pid_t self = own_tid();
    pid_t none = 0;
    if (!__atomic_compare_exchange_n(&g_ending_tid, &none, self, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST) &&
        none != self)
        stop_this_thread();
    if (none == 0) {
        __atomic_store_n(&g_others, stop_other_threads(), __ATOMIC_SEQ_CST);
        console_restore_terminal();
    }
    // Each routine leaves the list before it runs, so that it runs once even
    // when it ends the process itself.
    for (;;) {
        void (*routine)(void) = nullptr;
        {
            Lock lock(g_termination_lock);
            if (g_termination_count == 0) break;
            routine = g_termination[--g_termination_count];
        }
        routine();
    }
    _exit(static_cast<int>(result & 0xFF));
}
