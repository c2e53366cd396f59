// The exception model over Linux signals: what its parts share.
//
// Chains.  Each thread's chain of registration records starts at the first
// word of its information block.  Registering and unregistering change that
// word only; raising a software exception captures the caller's registers
// and floating-point state without a system call and walks the chain.  The
// walk keeps its own bookkeeping on the chain too (see ActiveDispatch), so
// whatever unwinds the chain also ends the dispatches it leaves.
//
// Faults.  SIGSEGV, SIGBUS, SIGILL and SIGFPE are caught on an alternate
// stack.  The catcher decodes the processor's trap number (and the saved x87
// or SSE status) into the exception number, copies the interrupted state into
// a report and a context record that it places on the interrupted thread's
// own stack, leaves the kernel's floating-point image clean, and returns
// from the signal into a dispatch trampoline on that stack.  So the handlers
// run outside the kernel's signal frame, with the thread's signal mask as it
// was before the fault: a handler that jumps away leaves the thread able to
// take the same fault again.  A handler that continues execution resumes the
// (possibly edited) context: registers, flags, instruction pointer, stack
// pointer and the x87 image.  A fault near the stack pointer with no room
// left on the stack is reported as "unable to grow stack" and dispatched on
// the alternate stack itself.
//
// Console signals.  SIGINT (interrupt), SIGQUIT (break: Ctrl-\ on a
// terminal stands for Ctrl-Break) and SIGTERM (kill process) become the
// signal exception, delivered to the process's first thread only (another
// thread that receives one passes it on).  While one of a kind has been
// delivered and not acknowledged, further ones of that kind are held and
// sent again at the acknowledgement; a handler that continues execution
// acknowledges implicitly.  The catchers are installed without SA_RESTART,
// so a wait that a signal interrupts ends with EINTR, which the waits of the
// layer report as 95.
//
// Default action.  An exception that no handler takes (a fault, a signal
// exception, a noncontinuable software exception) unwinds the chain for exit,
// then ends the process with DosExit and exit code 99, which runs the
// modules' termination routines (the library's looks at its abort flag).
//
// The parts: exception_chain.cpp (registration, the walk, the unwind, the
// default action), exception_entries.S (the raise and unwind entries and the
// ways back into code), fault_decoder.cpp (from a fault's facts to its
// exception), signal_catchers.cpp (the fault catcher, the trampoline, the
// alternate stacks) and console_signals.cpp (the console signals, their
// focus and acknowledgement).
#ifndef VRXPLAT_EXCEPTIONS_INTERNAL_H
#define VRXPLAT_EXCEPTIONS_INTERNAL_H

#include <signal.h>
#include <stdint.h>
#include <sys/types.h>
#include <sys/ucontext.h>

#include "internal.h"

namespace vrxplat {
namespace xcpt {

inline plat_registration *&chain_head() {
    return *reinterpret_cast<plat_registration **>(&DosPlatCurrentTib()->exception_chain);
}

inline bool chain_end(plat_registration *r) { return r == PLAT_XCPT_END_OF_CHAIN || r == nullptr; }

// The walk (exception_chain.cpp).
enum class Outcome { kResume, kNotHandled };
Outcome dispatch(plat_report *report, plat_context *context);
// Unwinds the chain for exit and ends the process with exit code 99.
[[noreturn]] void default_action(plat_report *report);

// Faults (signal_catchers.cpp).  Gives the thread its alternate stack for
// faults, once.
void ensure_alt_stack();
// Makes the interrupted thread continue in the dispatch trampoline, on its
// own stack, with REPORT (and the signal KIND, 0 for a fault); false when
// its stack has no room.
bool redirect_to_trampoline(ucontext_t *uc, const plat_report &report, uint32_t kind);

// Console signals (console_signals.cpp).
void console_catcher(int sig, siginfo_t *info, void *ucv);
uint32_t acknowledge(uint32_t kind);
// The process's first thread, which receives the console signals; set at
// start-up and in a child made by fork.
pid_t main_thread_tid();
void console_signals_start();
void console_signals_after_fork();

}  // namespace xcpt
}  // namespace vrxplat

// Caller state kept by DosUnwindException for the continuation.
struct UnwindCaller {
    uint32_t ebx, esi, edi, ebp, esp_after;
};
static_assert(sizeof(UnwindCaller) == 20);

// Between the assembly entries (exception_entries.S) and their C++ halves.
extern "C" {
__attribute__((visibility("hidden"))) uint32_t vrxplat_raise_dispatch(plat_report *report, plat_context *context);
__attribute__((visibility("hidden"))) uint32_t vrxplat_unwind(plat_registration *target, void *target_ip,
                                                              plat_report *report, UnwindCaller *caller);
__attribute__((visibility("hidden"), noreturn)) void vrxplat_resume_context(const plat_context *context,
                                                                            const void *extended);
__attribute__((visibility("hidden"), noreturn)) void vrxplat_continue_at(const UnwindCaller *caller,
                                                                         void *ip);
}

#endif
