// Console signals, as the signal exception.
// (How they work: exceptions_internal.h.)
#include <errno.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "exceptions_internal.h"

namespace vrxplat {
namespace xcpt {
namespace {

// Turns SIGINT, SIGQUIT and SIGTERM into signal exceptions on the main thread. console_catcher
// passes a signal that lands on another thread to the main one, marks its kind outstanding there
// and hands a report to redirect_to_trampoline. Until acknowledge clears the mark, further signals
// of that kind are only noted as held. console_signals_start has to run on the main thread
// beforehand, since the thread id it stores is where signals are sent on.
pid_t g_main_tid;
enum { kKinds = 5 };
uint32_t g_focus_count;
volatile int g_outstanding[kKinds];  // delivered, not yet acknowledged
volatile int g_held[kKinds];         // arrived while outstanding

int signal_of_kind(uint32_t kind) {
    switch (kind) {
    case PLAT_XCPT_SIGNAL_INTR: return SIGINT;
    case PLAT_XCPT_SIGNAL_BREAK: return SIGQUIT;
    case PLAT_XCPT_SIGNAL_KILLPROC: return SIGTERM;
    default: return 0;
    }
}

// Anything but SIGINT and SIGQUIT counts as KILLPROC, so the result is a kind that signal_of_kind
// can map back.
uint32_t kind_of_signal(int sig) {
    switch (sig) {
    case SIGINT: return PLAT_XCPT_SIGNAL_INTR;
    case SIGQUIT: return PLAT_XCPT_SIGNAL_BREAK;
    default: return PLAT_XCPT_SIGNAL_KILLPROC;
    }
}

}  // namespace

pid_t main_thread_tid() { return g_main_tid; }

uint32_t acknowledge(uint32_t kind) {
    if (signal_of_kind(kind) == 0) return PLAT_ERROR_INVALID_PARAMETER;
    __atomic_store_n(&g_outstanding[kind], 0, __ATOMIC_SEQ_CST);
    // Outstanding is cleared before held is read, so the signal sent again finds its kind free.
    // Held is a flag, not a count: three arrivals during one outstanding signal lead to one more
    // delivery.
    if (__atomic_exchange_n(&g_held[kind], 0, __ATOMIC_SEQ_CST) != 0)
        syscall(SYS_tgkill, getpid(), main_thread_tid(), signal_of_kind(kind));
    return PLAT_NO_ERROR;
}

void console_signals_start() { g_main_tid = static_cast<pid_t>(syscall(SYS_gettid)); }

// A child made by fork has one thread, the one that forked: it is the
// child's first thread, and no signal of the parent is outstanding there.
void console_signals_after_fork() {
    g_main_tid = static_cast<pid_t>(syscall(SYS_gettid));
    for (int k = 0; k < kKinds; ++k) {
        g_outstanding[k] = 0;
        g_held[k] = 0;
    }
}

void console_catcher(int sig, siginfo_t *, void *ucv) {
    // The handler can run between a failed call and its caller's look at errno, so the value is
    // put back on each way out.
    int saved_errno = errno;
    pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    if (tid != main_thread_tid()) {
        syscall(SYS_tgkill, getpid(), main_thread_tid(), sig);
        errno = saved_errno;
        return;
    }
    uint32_t kind = kind_of_signal(sig);
    if (__atomic_exchange_n(&g_outstanding[kind], 1, __ATOMIC_SEQ_CST) != 0) {
        __atomic_store_n(&g_held[kind], 1, __ATOMIC_SEQ_CST);
        errno = saved_errno;
        return;
    }
    auto *uc = static_cast<ucontext_t *>(ucv);
    plat_report report{};
    report.exception_num = PLAT_XCPT_SIGNAL;
    report.exception_address = reinterpret_cast<void *>(static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]));
    report.parameter_count = 1;
    report.parameters[0] = kind;
    // Without a redirection there is nothing to acknowledge, so the mark is taken back; otherwise
    // later signals of this kind would only be held.
    if (!redirect_to_trampoline(uc, report, kind)) __atomic_store_n(&g_outstanding[kind], 0, __ATOMIC_SEQ_CST);
    errno = saved_errno;
}

}  // namespace xcpt
}  // namespace vrxplat

using namespace vrxplat;
using namespace vrxplat::xcpt;

PLAT_EXPORT plat_rc DosAcknowledgeSignalException(uint32_t kind) { return acknowledge(kind); }

PLAT_EXPORT plat_rc DosSetSignalExceptionFocus(uint32_t flag, uint32_t *times) {
    if (flag == PLAT_SIG_SETFOCUS) {
        __atomic_add_fetch(&g_focus_count, 1, __ATOMIC_SEQ_CST);
    } else if (flag == PLAT_SIG_UNSETFOCUS) {
        uint32_t n = __atomic_load_n(&g_focus_count, __ATOMIC_SEQ_CST);
        // A failed exchange reloads n, so the loop retries with the current count and stops at 0
        // instead of wrapping.
        while (n != 0 && !__atomic_compare_exchange_n(&g_focus_count, &n, n - 1, false, __ATOMIC_SEQ_CST,
                                                      __ATOMIC_SEQ_CST)) {
        }
        if (n == 0) return PLAT_ERROR_ALREADY_RESET;
    } else {
        return PLAT_ERROR_INVALID_PARAMETER;
    }
    if (times != nullptr) *times = __atomic_load_n(&g_focus_count, __ATOMIC_SEQ_CST);
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosSendSignalException(uint32_t pid, uint32_t kind) {
    int sig = signal_of_kind(kind);
    if (sig == 0) return PLAT_ERROR_INVALID_PARAMETER;
    pid_t target = pid == 0 ? getpid() : static_cast<pid_t>(pid);
    if (kill(target, sig) != 0) return PLAT_ERROR_INVALID_PROCID;
    return PLAT_NO_ERROR;
}
