// The library's exception handler and signal dispatch.  The handlers that
// programs add with _eh_add are in added_handlers.cpp.
#include <vrxplat/vrxplat.h>

#include "runtime/deferral.h"
#include "runtime/runtime_data.h"
#include "runtime/signals/signals.h"
#include "runtime/startup.h"
#include "runtime/thread_data.h"
#include "runtime/thread_block.h"

namespace vrx {

namespace {

// Signals listed here are looked up in the calling thread's own action table and are never
// acknowledged to the system; any other number goes to the process-wide slots.
bool thread_signal(int sig) {
    return sig == kSigIll || sig == kSigSegv || sig == kSigFpe || sig == kSigAbrt || sig == kSigUsr1 ||
           sig == kSigUsr2 || sig == kSigUsr3;
}

// Meant only for signals that thread_signal rejects: whatever is neither kSigInt nor kSigTerm,
// kSigBreak included, shares slot 2.
int process_slot(int sig) { return sig == kSigInt ? 0 : sig == kSigTerm ? 1 : 2; }

// Calls a handler so that it finds its arguments both in the first three
// argument registers and on the stack.
void call_handler(void *handler, int sig, int code, plat_context *context) {
    // The 4 bytes of padding and three 4-byte pushes move the stack by 16, which the final add
    // takes back, so its alignment at the call is the one before the block. The pushes run from
    // last argument to first, leaving sig on top. The registers are in-out operands because the
    // handler may change them.
    asm volatile(
        "subl $4, %%esp\n\t"
        "pushl %%ecx\n\t"
        "pushl %%edx\n\t"
        "pushl %%eax\n\t"
        "call *%%esi\n\t"
        "addl $16, %%esp"
        : "+a"(sig), "+d"(code), "+c"(context), "+S"(handler)
        :
        : "memory", "cc");
}

// Acknowledges the system signal when the handler called for it is left by
// unwinding (a handler that returns is acknowledged by the system).
struct AckRegistration {
    // Must stay first: acknowledging_handler casts the registration address it receives back to
    // the whole structure to reach kind.
    plat_registration record;
    std::uint32_t kind;
};

std::uint32_t acknowledging_handler(plat_report *report, plat_registration *registration, plat_context *,
                                    void *) {
    // An unwind that ends the thread or process is left out; only a handler left by a jump needs
    // the acknowledgement here.
    std::uint32_t flags = report->handler_flags;
    if ((flags & PLAT_EH_UNWINDING) != 0 && (flags & PLAT_EH_EXIT_UNWIND) == 0)
        DosAcknowledgeSignalException(reinterpret_cast<AckRegistration *>(registration)->kind);
    return PLAT_XCPT_CONTINUE_SEARCH;
}

// The reverse of the mapping in exception_signal. The result for a thread signal is meaningless,
// but signal_dispatch never registers the record that holds it then.
std::uint32_t signal_kind_of(int sig) {
    return sig == kSigInt ? PLAT_XCPT_SIGNAL_INTR : sig == kSigBreak ? PLAT_XCPT_SIGNAL_BREAK
                                                                     : PLAT_XCPT_SIGNAL_KILLPROC;
}

bool abort_flag() { return _abort_in_progress() != 0; }

}  // namespace

bool on_first_thread() {
    plat_tib *tib = current_tib();
    return tib != nullptr && tib->tib2 != nullptr && tib->tib2->thread_id == 1;
}

// Looks up the action and runs it on the calling thread. A real handler is used once: its slot
// goes back to the default before the call, so it must install itself again to catch the next
// signal. The default and ignore actions leave the slot as it is.
Dispatch signal_dispatch(int sig, int code, bool from_exception, plat_context *context) {
    if (sig < 1 || sig > kSignalCount) return Dispatch::kDefault;
    void **slot;
    if (thread_signal(sig)) {
        ThreadData *td = thread_data_if_present();
        if (td == nullptr || td->signal_actions == nullptr) return Dispatch::kDefault;
        // The table is indexed by the signal number itself, and the range check above keeps sig at
        // 1 or more.
        slot = static_cast<void **>(td->signal_actions) + sig;
    } else {
        slot = &runtime_globals.process_signal_actions[process_slot(sig)];
    }
    void *action = *slot;
    if (action == reinterpret_cast<void *>(0)) return Dispatch::kDefault;
    if (action == reinterpret_cast<void *>(1)) return Dispatch::kIgnored;
    *slot = nullptr;

    // With its own registration on the chain, an exception raised inside the handler reaches
    // _Exception too. The acknowledging record goes on first and comes off last, as the chain is a
    // stack.
    plat_registration own{nullptr, &_Exception};
    AckRegistration ack{{nullptr, &acknowledging_handler}, signal_kind_of(sig)};
    bool with_ack = !thread_signal(sig) && from_exception && on_first_thread();
    if (with_ack) DosSetExceptionHandler(&ack.record);
    DosSetExceptionHandler(&own);
    call_handler(action, sig, code, context);
    DosUnsetExceptionHandler(&own);
    if (with_ack) DosUnsetExceptionHandler(&ack.record);
    return Dispatch::kHandled;
}

// Answers 1 only when the default action is left to the caller; handled and ignored both give 0.
int SignalDispatch(int sig, int code, int from_exception, plat_context *context) {
    return signal_dispatch(sig, code, from_exception != 0, context) == Dispatch::kDefault ? 1 : 0;
}

// Inexact result and integer overflow are absent, so without a handler they are passed on
// unreported. Some numbers here, such as PLAT_XCPT_BAD_STACK, have no signal in exception_signal
// and go straight to the report.
bool is_fatal_exception(std::uint32_t number) {
    switch (number) {
    case PLAT_XCPT_ACCESS_VIOLATION:
    case PLAT_XCPT_ARRAY_BOUNDS_EXCEEDED:
    case PLAT_XCPT_BAD_STACK:
    case PLAT_XCPT_DATATYPE_MISALIGNMENT:
    case PLAT_XCPT_FLOAT_DENORMAL_OPERAND:
    case PLAT_XCPT_FLOAT_DIVIDE_BY_ZERO:
    case PLAT_XCPT_FLOAT_INVALID_OPERATION:
    case PLAT_XCPT_FLOAT_OVERFLOW:
    case PLAT_XCPT_FLOAT_STACK_CHECK:
    case PLAT_XCPT_FLOAT_UNDERFLOW:
    case PLAT_XCPT_ILLEGAL_INSTRUCTION:
    case PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO:
    case PLAT_XCPT_INVALID_DISPOSITION:
    case PLAT_XCPT_INVALID_LOCK_SEQUENCE:
    case PLAT_XCPT_INVALID_UNWIND_TARGET:
    case PLAT_XCPT_IN_PAGE_ERROR:
    case PLAT_XCPT_NONCONTINUABLE_EXCEPTION:
    case PLAT_XCPT_PRIVILEGED_INSTRUCTION:
    case PLAT_XCPT_UNABLE_TO_GROW_STACK:
        return true;
    default:
        return false;
    }
}

// On false, sig is left unset and must not be read; code is 0 unless a case gives a finer one.
bool exception_signal(const plat_report *report, const plat_context *context, int *sig, int *code) {
    *code = 0;
    switch (report->exception_num) {
    case PLAT_XCPT_FLOAT_INEXACT_RESULT: *sig = kSigFpe; *code = kFpeInexact; return true;
    case PLAT_XCPT_INTEGER_OVERFLOW: *sig = kSigFpe; *code = kFpeIntOverflow; return true;
    case PLAT_XCPT_SIGNAL: {
        std::uint32_t kind = report->parameter_count > 0 ? report->parameters[0] : 0;
        *sig = kind == PLAT_XCPT_SIGNAL_INTR ? kSigInt : kind == PLAT_XCPT_SIGNAL_BREAK ? kSigBreak : kSigTerm;
        return true;
    }
    case PLAT_XCPT_ACCESS_VIOLATION: *sig = kSigSegv; return true;
    case PLAT_XCPT_ARRAY_BOUNDS_EXCEEDED: *sig = kSigFpe; *code = kFpeBound; return true;
    case PLAT_XCPT_DATATYPE_MISALIGNMENT: *sig = kSigSegv; return true;
    case PLAT_XCPT_FLOAT_DENORMAL_OPERAND: *sig = kSigFpe; *code = kFpeDenormal; return true;
    case PLAT_XCPT_FLOAT_DIVIDE_BY_ZERO: *sig = kSigFpe; *code = kFpeZeroDivide; return true;
    case PLAT_XCPT_FLOAT_INVALID_OPERATION: *sig = kSigFpe; *code = kFpeInvalid; return true;
    case PLAT_XCPT_FLOAT_OVERFLOW: *sig = kSigFpe; *code = kFpeOverflow; return true;
    // The status word is consulted only when the context carries floating-point state; otherwise
    // the general stack-check code is given.
    case PLAT_XCPT_FLOAT_STACK_CHECK:
        *sig = kSigFpe;
        *code = context != nullptr && (context->context_flags & PLAT_CONTEXT_FLOATING_POINT) != 0 &&
                        (context->fp_env[PLAT_FPENV_STATUS] & 0x200) != 0
                    ? kFpeStackOverflow
                    : kFpeStackCheck;
        return true;
    case PLAT_XCPT_FLOAT_UNDERFLOW: *sig = kSigFpe; *code = kFpeUnderflow; return true;
    case PLAT_XCPT_ILLEGAL_INSTRUCTION: *sig = kSigIll; return true;
    case PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO: *sig = kSigFpe; *code = kFpeIntDivZero; return true;
    case PLAT_XCPT_INVALID_LOCK_SEQUENCE: *sig = kSigIll; return true;
    case PLAT_XCPT_PRIVILEGED_INSTRUCTION: *sig = kSigIll; return true;
    default: return false;  // the rest of the fatal faults and everything else
    }
}

std::uint32_t _Exception(plat_report *report, plat_registration *registration, plat_context *context,
                         void *dispatcher) {
    // Added handlers come before the flag tests, so they are called for unwinding passes as well.
    if (call_added_handlers(report, registration, context, dispatcher)) return PLAT_XCPT_CONTINUE_EXECUTION;

    std::uint32_t flags = report->handler_flags;
    if ((flags & PLAT_EH_UNWINDING) != 0) return PLAT_XCPT_CONTINUE_SEARCH;
    if ((flags & PLAT_EH_NESTED_CALL) != 0 && abort_flag()) return PLAT_XCPT_CONTINUE_SEARCH;

    int sig, code;
    if (exception_signal(report, context, &sig, &code)) {
        // Take an access violation whose handler simply returns: the result is kHandled and the
        // instruction runs again. If it faults again, the slot is now null, the result is
        // kDefault, and the fault is reported below.
        Dispatch d = signal_dispatch(sig, code, true, context);
        std::uint32_t number = report->exception_num;
        // A range test, which relies on the platform numbering the floating-point exceptions
        // together.
        bool is_float = number >= PLAT_XCPT_FLOAT_DENORMAL_OPERAND && number <= PLAT_XCPT_FLOAT_UNDERFLOW;
        // Ignoring a fault that would only happen again ends like the
        // default action; an ignored floating-point exception continues with
        // its exception flags cleared.
        if (d == Dispatch::kIgnored && is_fatal_exception(number) && !is_float) d = Dispatch::kDefault;
        if (d != Dispatch::kDefault && context != nullptr) {
            // The status is edited in the saved context, which is what the thread resumes with. A
            // status of 0x0220 becomes 0x0200: only the low byte is cleared. Inexact results are
            // cleared even after a handler ran, other floating-point exceptions only when ignored.
            if (number == PLAT_XCPT_FLOAT_INEXACT_RESULT || (d == Dispatch::kIgnored && is_float))
                context->fp_env[PLAT_FPENV_STATUS] &= ~0xFFu;
            if (number == PLAT_XCPT_INTEGER_OVERFLOW) context->eflags &= ~0x800u;
        }
        if (d != Dispatch::kDefault) return PLAT_XCPT_CONTINUE_EXECUTION;
    }
    // Reached when no signal matches or the default action applies; the search goes on if the
    // report returns.
    if (is_fatal_exception(report->exception_num)) fatal_exception_report(report, context);
    return PLAT_XCPT_CONTINUE_SEARCH;
}

}  // namespace vrx
