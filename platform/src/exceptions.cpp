// The exception model over Linux signals.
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
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/ucontext.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {
namespace xcpt {

// ---------------------------------------------------------------- dispatch bookkeeping

// One dispatch in progress on the thread.  While one of its handlers runs,
// the record is registered at the head of the chain, above whatever that
// handler registers: a nested dispatch finds the innermost one there, and
// every way of leaving the handler that unwinds the chain (a longjmp, a C++
// catch, a recovery point's jump, an unwind from any depth) takes the record
// off with the rest, so nothing of an abandoned dispatch is left behind.
// Its handler does nothing; walks and unwinds pass it by.  `start` is the
// chain head when the walk began, `running` the registration whose handler
// is being called.
struct ActiveDispatch {
    plat_registration registration;  // first: the chain holds its address
    plat_report *report;
    plat_registration *start;
    plat_registration *running;
};

inline plat_registration *&chain_head() {
    return *reinterpret_cast<plat_registration **>(&DosPlatCurrentTib()->exception_chain);
}

inline bool chain_end(plat_registration *r) { return r == PLAT_XCPT_END_OF_CHAIN || r == nullptr; }

inline uint32_t dispatch_record_handler(plat_report *, plat_registration *, plat_context *, void *) {
    return PLAT_XCPT_CONTINUE_SEARCH;
}

inline bool is_dispatch_record(const plat_registration *r) { return r->handler == &dispatch_record_handler; }

// The innermost dispatch whose handler is running, or null.
inline ActiveDispatch *innermost_dispatch() {
    for (plat_registration *r = chain_head(); !chain_end(r); r = r->previous)
        if (is_dispatch_record(r)) return reinterpret_cast<ActiveDispatch *>(r);
    return nullptr;
}

inline void register_dispatch(ActiveDispatch *d) {
    d->registration.previous = chain_head();
    chain_head() = &d->registration;
}

// Takes the record off the chain, unless the handler's way back (an unwind
// to a target below it) already did.
inline void unregister_dispatch(ActiveDispatch *d) {
    for (plat_registration **link = &chain_head(); !chain_end(*link); link = &(*link)->previous) {
        if (*link == &d->registration) {
            *link = d->registration.previous;
            return;
        }
    }
}

}  // namespace xcpt
}  // namespace vrxplat

using namespace vrxplat;
using namespace vrxplat::xcpt;

// ---------------------------------------------------------------- assembly

// Caller state kept by DosUnwindException for the continuation.
struct UnwindCaller {
    uint32_t ebx, esi, edi, ebp, esp_after;
};
static_assert(sizeof(UnwindCaller) == 20);

extern "C" {
__attribute__((visibility("hidden"))) uint32_t vrxplat_raise_dispatch(plat_report *report, plat_context *context);
__attribute__((visibility("hidden"))) uint32_t vrxplat_unwind(plat_registration *target, void *target_ip,
                                                              plat_report *report, UnwindCaller *caller);
__attribute__((visibility("hidden"), noreturn)) void vrxplat_resume_context(const plat_context *context);
__attribute__((visibility("hidden"), noreturn)) void vrxplat_continue_at(const UnwindCaller *caller,
                                                                         void *ip);
}

// DosRaiseException: the context is the caller's state at the return from the
// call (eax 0, so a resumed caller sees the result 0).  The record sits at
// least 48 bytes below the caller's stack pointer, which the resume relies on.
// The x87 save leaves the unit initialised, so the handlers start with a clean
// one (a pending exception of the caller cannot go off inside them); the
// caller's image comes back on resume or on return.
asm(R"(
    .text
    .globl DosRaiseException
    .type DosRaiseException, @function
DosRaiseException:
    pushl %ebp
    movl %esp, %ebp
    subl $256, %esp
    andl $-16, %esp
    leal 16(%esp), %eax
    movl $0x0F, 0(%eax)
    movl %edi, 128(%eax)
    movl %esi, 132(%eax)
    movl $0, 136(%eax)
    movl %ebx, 140(%eax)
    movl %edx, 144(%eax)
    movl %ecx, 148(%eax)
    movl 0(%ebp), %ecx
    movl %ecx, 152(%eax)
    movl 4(%ebp), %ecx
    movl %ecx, 156(%eax)
    leal 8(%ebp), %ecx
    movl %ecx, 168(%eax)
    pushfl
    popl %ecx
    movl %ecx, 164(%eax)
    xorl %ecx, %ecx
    movw %gs, %cx
    movl %ecx, 112(%eax)
    movw %fs, %cx
    movl %ecx, 116(%eax)
    movw %es, %cx
    movl %ecx, 120(%eax)
    movw %ds, %cx
    movl %ecx, 124(%eax)
    movw %cs, %cx
    movl %ecx, 160(%eax)
    movw %ss, %cx
    movl %ecx, 172(%eax)
    fnsave 4(%eax)
    movl 8(%ebp), %ecx
    movl %ecx, 0(%esp)
    movl %eax, 4(%esp)
    call vrxplat_raise_dispatch
    leal 16(%esp), %ecx
    fnclex
    frstor 4(%ecx)
    leave
    ret
    .size DosRaiseException, . - DosRaiseException

    .globl DosUnwindException
    .type DosUnwindException, @function
DosUnwindException:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    subl $52, %esp
    andl $-16, %esp
    movl %ebx, 16(%esp)
    movl %esi, 20(%esp)
    movl %edi, 24(%esp)
    movl 0(%ebp), %eax
    movl %eax, 28(%esp)
    leal 8(%ebp), %eax
    movl %eax, 32(%esp)
    movl 8(%ebp), %eax
    movl %eax, 0(%esp)
    movl 12(%ebp), %eax
    movl %eax, 4(%esp)
    movl 16(%ebp), %eax
    movl %eax, 8(%esp)
    leal 16(%esp), %eax
    movl %eax, 12(%esp)
    call vrxplat_unwind
    leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
    .size DosUnwindException, . - DosUnwindException

    .globl vrxplat_resume_context
    .hidden vrxplat_resume_context
    .type vrxplat_resume_context, @function
vrxplat_resume_context:
    movl 4(%esp), %eax
    testl $8, 0(%eax)
    jz 1f
    fnclex
    frstor 4(%eax)
1:
    pushl 156(%eax)
    pushl 164(%eax)
    pushl 136(%eax)
    pushl 140(%eax)
    pushl 148(%eax)
    pushl 144(%eax)
    pushl 132(%eax)
    pushl 128(%eax)
    pushl 152(%eax)
    pushl 168(%eax)
    movl 0(%esp), %ecx
    subl $12, %ecx
    movl 36(%esp), %edx
    movl %edx, 8(%ecx)
    movl 32(%esp), %edx
    movl %edx, 4(%ecx)
    movl 28(%esp), %edx
    movl %edx, 0(%ecx)
    movl 24(%esp), %ebx
    movl 16(%esp), %edx
    movl 12(%esp), %esi
    movl 8(%esp), %edi
    movl 4(%esp), %ebp
    movl 20(%esp), %eax
    movl %ecx, %esp
    movl %eax, %ecx
    popl %eax
    popfl
    ret
    .size vrxplat_resume_context, . - vrxplat_resume_context

    .globl vrxplat_continue_at
    .hidden vrxplat_continue_at
    .type vrxplat_continue_at, @function
vrxplat_continue_at:
    movl 4(%esp), %eax
    movl 8(%esp), %ecx
    movl 0(%eax), %ebx
    movl 4(%eax), %esi
    movl 8(%eax), %edi
    movl 12(%eax), %ebp
    movl 16(%eax), %esp
    xorl %eax, %eax
    jmp *%ecx
    .size vrxplat_continue_at, . - vrxplat_continue_at
)");

namespace vrxplat {
namespace xcpt {

// ---------------------------------------------------------------- the walk

enum class Outcome { kResume, kNotHandled };

[[noreturn]] void default_action(plat_report *report);
Outcome dispatch(plat_report *report, plat_context *context);

// A handler's answer that the dispatch cannot follow: the follow-up
// exception is dispatched as nested in this one, then the default action.
[[noreturn]] void bad_disposition(ActiveDispatch *me, uint32_t number, plat_context *context) {
    plat_report second{};
    second.exception_num = number;
    second.handler_flags = PLAT_EH_NONCONTINUABLE;
    second.nested_report = me->report;
    second.exception_address = me->report->exception_address;
    register_dispatch(me);
    dispatch(&second, context);
    unregister_dispatch(me);
    default_action(&second);
}

// Walks the chain for one exception.  Handlers of registrations that the
// innermost outer dispatch had already visited (from its starting head down
// to the one it is running) see the nested flag.
Outcome dispatch(plat_report *report, plat_context *context) {
    ActiveDispatch me{{nullptr, &dispatch_record_handler}, report, chain_head(), nullptr};
    ActiveDispatch *outer = innermost_dispatch();
    if (outer != nullptr && report->nested_report == nullptr) report->nested_report = outer->report;
    bool nested = false;
    for (plat_registration *reg = me.start; !chain_end(reg); reg = reg->previous) {
        if (is_dispatch_record(reg)) {
            if (reg == &outer->registration) nested = true;
            continue;
        }
        uint32_t before = report->handler_flags;
        if (nested) report->handler_flags |= PLAT_EH_NESTED_CALL;
        me.running = reg;
        register_dispatch(&me);
        uint32_t result = reg->handler(report, reg, context, &me);
        unregister_dispatch(&me);
        report->handler_flags = (report->handler_flags & ~static_cast<uint32_t>(PLAT_EH_NESTED_CALL)) |
                                (before & PLAT_EH_NESTED_CALL);
        if (outer != nullptr && reg == outer->running) nested = false;
        if (result == PLAT_XCPT_CONTINUE_SEARCH) continue;
        if (result == PLAT_XCPT_CONTINUE_STOP) break;
        if (result == PLAT_XCPT_CONTINUE_EXECUTION) {
            if ((report->handler_flags & PLAT_EH_NONCONTINUABLE) == 0) return Outcome::kResume;
            bad_disposition(&me, PLAT_XCPT_NONCONTINUABLE_EXCEPTION, context);
        }
        bad_disposition(&me, PLAT_XCPT_INVALID_DISPOSITION, context);
    }
    return Outcome::kNotHandled;
}

// ---------------------------------------------------------------- console signals

enum { kKinds = 5 };
pid_t g_main_tid;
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

uint32_t kind_of_signal(int sig) {
    switch (sig) {
    case SIGINT: return PLAT_XCPT_SIGNAL_INTR;
    case SIGQUIT: return PLAT_XCPT_SIGNAL_BREAK;
    default: return PLAT_XCPT_SIGNAL_KILLPROC;
    }
}

uint32_t acknowledge(uint32_t kind) {
    if (signal_of_kind(kind) == 0) return PLAT_ERROR_INVALID_PARAMETER;
    __atomic_store_n(&g_outstanding[kind], 0, __ATOMIC_SEQ_CST);
    if (__atomic_exchange_n(&g_held[kind], 0, __ATOMIC_SEQ_CST) != 0)
        syscall(SYS_tgkill, getpid(), g_main_tid, signal_of_kind(kind));
    return PLAT_NO_ERROR;
}

// ---------------------------------------------------------------- default action

void default_action(plat_report *report) {
    plat_report exit_report{};
    if (report == nullptr) {
        exit_report.exception_num = PLAT_XCPT_PROCESS_TERMINATE;
        report = &exit_report;
    }
    DosUnwindException(nullptr, nullptr, report);
    DosExit(PLAT_EXIT_PROCESS, 99);
    _exit(99);
}

// ---------------------------------------------------------------- faults

// What the catcher leaves on the interrupted stack for the trampoline.
struct FaultFrame {
    alignas(16) uint8_t extended[512];  // the interrupted SSE and x87 state (fxsave image)
    uint32_t has_extended;
    plat_report report;
    plat_context context;
    uint32_t signal_kind;  // for a signal exception; 0 for a fault
};

// Offsets in the kernel's i386 floating-point frame: the 108-byte save image,
// a status word, a magic word (0 when the extended save area follows), then
// the extended save area.
enum {
    kFpImage = 108,
    kFpMagic = 110,
    kFxArea = 112,
    kFxStatus = kFxArea + 2,
    kFxTag = kFxArea + 4,
    kFxMxcsr = kFxArea + 24,
};

uint8_t *fp_frame(ucontext_t *uc) { return reinterpret_cast<uint8_t *>(uc->uc_mcontext.fpregs); }

bool has_fx_area(const uint8_t *fp) {
    uint16_t magic;
    memcpy(&magic, fp + kFpMagic, 2);
    return magic == 0;
}

// Leaves the floating-point state the trampoline starts with clean: no
// pending exceptions, empty register stack, default control word.  The
// interrupted state is in the context record and comes back on resume.
void clean_fp_frame(ucontext_t *uc) {
    uint8_t *fp = fp_frame(uc);
    if (fp == nullptr) return;
    uint32_t env[3] = {0xFFFF037Fu, 0xFFFF0000u, 0xFFFFFFFFu};
    memcpy(fp, env, sizeof env);
    if (has_fx_area(fp)) {
        uint16_t cw = 0x037F, sw = 0;
        uint8_t tag = 0;
        memcpy(fp + kFxArea, &cw, 2);
        memcpy(fp + kFxStatus, &sw, 2);
        memcpy(fp + kFxTag, &tag, 1);
        uint32_t mxcsr;
        memcpy(&mxcsr, fp + kFxMxcsr, 4);
        mxcsr &= ~0x3Fu;
        memcpy(fp + kFxMxcsr, &mxcsr, 4);
    }
}

void context_from_uc(const ucontext_t *uc, plat_context *c) {
    const greg_t *g = uc->uc_mcontext.gregs;
    c->context_flags = PLAT_CONTEXT_CONTROL | PLAT_CONTEXT_INTEGER | PLAT_CONTEXT_SEGMENTS;
    c->seg_gs = static_cast<uint32_t>(g[REG_GS]) & 0xFFFF;
    c->seg_fs = static_cast<uint32_t>(g[REG_FS]) & 0xFFFF;
    c->seg_es = static_cast<uint32_t>(g[REG_ES]) & 0xFFFF;
    c->seg_ds = static_cast<uint32_t>(g[REG_DS]) & 0xFFFF;
    c->reg_edi = static_cast<uint32_t>(g[REG_EDI]);
    c->reg_esi = static_cast<uint32_t>(g[REG_ESI]);
    c->reg_eax = static_cast<uint32_t>(g[REG_EAX]);
    c->reg_ebx = static_cast<uint32_t>(g[REG_EBX]);
    c->reg_edx = static_cast<uint32_t>(g[REG_EDX]);
    c->reg_ecx = static_cast<uint32_t>(g[REG_ECX]);
    c->reg_ebp = static_cast<uint32_t>(g[REG_EBP]);
    c->reg_eip = static_cast<uint32_t>(g[REG_EIP]);
    c->seg_cs = static_cast<uint32_t>(g[REG_CS]) & 0xFFFF;
    c->eflags = static_cast<uint32_t>(g[REG_EFL]);
    c->reg_esp = static_cast<uint32_t>(g[REG_ESP]);
    c->seg_ss = static_cast<uint32_t>(g[REG_SS]) & 0xFFFF;
    const uint8_t *fp = reinterpret_cast<const uint8_t *>(uc->uc_mcontext.fpregs);
    if (fp != nullptr) {
        memcpy(c->fp_env, fp, kFpImage);
        c->context_flags |= PLAT_CONTEXT_FLOATING_POINT;
    }
}

void context_to_uc(const plat_context *c, ucontext_t *uc) {
    greg_t *g = uc->uc_mcontext.gregs;
    g[REG_EDI] = static_cast<greg_t>(c->reg_edi);
    g[REG_ESI] = static_cast<greg_t>(c->reg_esi);
    g[REG_EAX] = static_cast<greg_t>(c->reg_eax);
    g[REG_EBX] = static_cast<greg_t>(c->reg_ebx);
    g[REG_EDX] = static_cast<greg_t>(c->reg_edx);
    g[REG_ECX] = static_cast<greg_t>(c->reg_ecx);
    g[REG_EBP] = static_cast<greg_t>(c->reg_ebp);
    g[REG_EIP] = static_cast<greg_t>(c->reg_eip);
    g[REG_EFL] = static_cast<greg_t>(c->eflags);
    g[REG_ESP] = static_cast<greg_t>(c->reg_esp);
    uint8_t *fp = fp_frame(uc);
    if (fp != nullptr && (c->context_flags & PLAT_CONTEXT_FLOATING_POINT) != 0) {
        memcpy(fp, c->fp_env, kFpImage);
        // The kernel takes the x87 part from the save image above; the
        // extended area's status word is kept in step with it.
        if (has_fx_area(fp)) memcpy(fp + kFxStatus, &c->fp_env[PLAT_FPENV_STATUS], 2);
    }
}

// Instruction bytes at the fault, past the prefixes.  *locked tells whether a
// lock prefix was seen.
const uint8_t *skip_prefixes(const uint8_t *p, bool *locked) {
    *locked = false;
    for (int i = 0; i < 14; ++i, ++p) {
        switch (*p) {
        case 0xF0: *locked = true; continue;
        case 0x66: case 0x67: case 0xF2: case 0xF3: case 0x2E: case 0x36: case 0x3E: case 0x26:
        case 0x64: case 0x65: continue;
        default: return p;
        }
    }
    return p;
}

bool is_privileged(const uint8_t *op) {
    switch (op[0]) {
    case 0xF4: case 0xFA: case 0xFB:                          // hlt, cli, sti
    case 0xE4: case 0xE5: case 0xE6: case 0xE7:               // in, out
    case 0xEC: case 0xED: case 0xEE: case 0xEF:
    case 0x6C: case 0x6D: case 0x6E: case 0x6F:               // ins, outs
        return true;
    case 0x0F:
        switch (op[1]) {
        case 0x00: case 0x01: case 0x06: case 0x08: case 0x09:  // system tables, clts, invd, wbinvd
        case 0x20: case 0x21: case 0x22: case 0x23:             // control and debug registers
        case 0x30: case 0x32: case 0x33: case 0x35:             // msr, rdpmc, sysexit
            return true;
        default: return false;
        }
    default: return false;
    }
}

// The exception number of an unmasked x87 condition (status and control
// words of the save image).
uint32_t x87_exception(uint32_t status, uint32_t control) {
    uint32_t pending = status & ~control & 0x3F;
    if (pending == 0) pending = status & 0x3F;
    if ((pending & 0x01) != 0 && (status & 0x40) != 0) return PLAT_XCPT_FLOAT_STACK_CHECK;
    if ((pending & 0x01) != 0) return PLAT_XCPT_FLOAT_INVALID_OPERATION;
    if ((pending & 0x02) != 0) return PLAT_XCPT_FLOAT_DENORMAL_OPERAND;
    if ((pending & 0x04) != 0) return PLAT_XCPT_FLOAT_DIVIDE_BY_ZERO;
    if ((pending & 0x08) != 0) return PLAT_XCPT_FLOAT_OVERFLOW;
    if ((pending & 0x10) != 0) return PLAT_XCPT_FLOAT_UNDERFLOW;
    if ((pending & 0x20) != 0) return PLAT_XCPT_FLOAT_INEXACT_RESULT;
    return PLAT_XCPT_FLOAT_INVALID_OPERATION;
}

uint32_t sse_exception(uint32_t mxcsr) {
    uint32_t pending = mxcsr & ~(mxcsr >> 7) & 0x3F;
    if (pending == 0) pending = mxcsr & 0x3F;
    if ((pending & 0x01) != 0) return PLAT_XCPT_FLOAT_INVALID_OPERATION;
    if ((pending & 0x02) != 0) return PLAT_XCPT_FLOAT_DENORMAL_OPERAND;
    if ((pending & 0x04) != 0) return PLAT_XCPT_FLOAT_DIVIDE_BY_ZERO;
    if ((pending & 0x08) != 0) return PLAT_XCPT_FLOAT_OVERFLOW;
    if ((pending & 0x10) != 0) return PLAT_XCPT_FLOAT_UNDERFLOW;
    return PLAT_XCPT_FLOAT_INEXACT_RESULT;
}

// Fills the report of a fault from the trap number the processor gave (and,
// for the floating-point traps, the saved status), falling back on the
// signal's own code.
void decode_fault(int sig, const siginfo_t *si, const ucontext_t *uc, plat_report *r) {
    const greg_t *g = uc->uc_mcontext.gregs;
    uint32_t trap = static_cast<uint32_t>(g[REG_TRAPNO]);
    uint32_t err = static_cast<uint32_t>(g[REG_ERR]);
    r->exception_address = reinterpret_cast<void *>(static_cast<uintptr_t>(g[REG_EIP]));
    r->parameter_count = 0;
    switch (trap) {
    case 0: r->exception_num = PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO; return;
    case 4: r->exception_num = PLAT_XCPT_INTEGER_OVERFLOW; return;
    case 5: r->exception_num = PLAT_XCPT_ARRAY_BOUNDS_EXCEEDED; return;
    case 6: {
        bool locked;
        skip_prefixes(reinterpret_cast<const uint8_t *>(r->exception_address), &locked);
        r->exception_num = locked ? PLAT_XCPT_INVALID_LOCK_SEQUENCE : PLAT_XCPT_ILLEGAL_INSTRUCTION;
        return;
    }
    case 16: {
        const uint8_t *fp = reinterpret_cast<const uint8_t *>(uc->uc_mcontext.fpregs);
        uint32_t env[2] = {0x037F, 0};
        if (fp != nullptr) memcpy(env, fp, sizeof env);
        r->exception_num = x87_exception(env[1], env[0]);
        return;
    }
    case 19: {
        const uint8_t *fp = reinterpret_cast<const uint8_t *>(uc->uc_mcontext.fpregs);
        uint32_t mxcsr = 0;
        if (fp != nullptr && has_fx_area(fp)) memcpy(&mxcsr, fp + kFxMxcsr, 4);
        r->exception_num = sse_exception(mxcsr);
        return;
    }
    case 17: r->exception_num = PLAT_XCPT_DATATYPE_MISALIGNMENT; return;
    case 13: {
        bool locked;
        const uint8_t *op = skip_prefixes(reinterpret_cast<const uint8_t *>(r->exception_address), &locked);
        if (is_privileged(op)) {
            r->exception_num = PLAT_XCPT_PRIVILEGED_INSTRUCTION;
            return;
        }
        r->exception_num = PLAT_XCPT_ACCESS_VIOLATION;
        r->parameter_count = 2;
        r->parameters[0] = PLAT_XCPT_UNKNOWN_ACCESS;
        r->parameters[1] = 0xFFFFFFFFu;
        return;
    }
    default: break;
    }
    uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(si->si_addr));
    if (sig == SIGBUS) {
        r->exception_num = PLAT_XCPT_IN_PAGE_ERROR;
        r->parameter_count = 2;
        r->parameters[0] = PLAT_XCPT_READ_ACCESS;
        r->parameters[1] = address;
        return;
    }
    if (sig == SIGILL) {
        r->exception_num = PLAT_XCPT_ILLEGAL_INSTRUCTION;
        return;
    }
    if (sig == SIGFPE) {
        r->exception_num = si->si_code == FPE_INTDIV   ? PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO
                           : si->si_code == FPE_INTOVF ? PLAT_XCPT_INTEGER_OVERFLOW
                                                       : PLAT_XCPT_FLOAT_INVALID_OPERATION;
        return;
    }
    r->exception_num = PLAT_XCPT_ACCESS_VIOLATION;
    r->parameter_count = 2;
    uint32_t access = PLAT_XCPT_READ_ACCESS;
    if (trap == 14) {
        if ((err & 0x10) != 0) access = PLAT_XCPT_EXECUTE_ACCESS;
        else if ((err & 0x02) != 0) access = PLAT_XCPT_WRITE_ACCESS;
    }
    r->parameters[0] = access;
    r->parameters[1] = address;
}

// Room the trampoline frame keeps from the interrupted stack pointer.
enum { kStackGap = 512, kOverflowReach = 64 * 1024 };

extern "C" __attribute__((noreturn)) void vrxplat_fault_entry(FaultFrame *frame);

bool redirect_to_trampoline(ucontext_t *uc, const plat_report &report, uint32_t kind) {
    greg_t *g = uc->uc_mcontext.gregs;
    uintptr_t sp = static_cast<uintptr_t>(static_cast<uint32_t>(g[REG_ESP]));
    uintptr_t base = (sp - kStackGap - sizeof(FaultFrame)) & ~static_cast<uintptr_t>(15);
    if (base > sp) return false;
    auto *frame = reinterpret_cast<FaultFrame *>(base);
    frame->report = report;
    context_from_uc(uc, &frame->context);
    frame->signal_kind = kind;
    // The handlers may use the SSE registers, which the interrupted code
    // expects to find unchanged; the resume puts them back.
    const uint8_t *fp = fp_frame(uc);
    frame->has_extended = fp != nullptr && has_fx_area(fp);
    if (frame->has_extended) memcpy(frame->extended, fp + kFxArea, sizeof frame->extended);
    // Entry as a call with a null return address and the frame as argument,
    // the stack aligned as the compiler expects at a function's entry.
    uint32_t *entry_sp = reinterpret_cast<uint32_t *>(base - 20);
    entry_sp[0] = 0;
    entry_sp[1] = static_cast<uint32_t>(base);
    g[REG_ESP] = static_cast<greg_t>(reinterpret_cast<uintptr_t>(entry_sp));
    g[REG_EIP] = static_cast<greg_t>(reinterpret_cast<uintptr_t>(&vrxplat_fault_entry));
    clean_fp_frame(uc);
    return true;
}

void fault_catcher(int sig, siginfo_t *si, void *ucv) {
    int saved_errno = errno;
    auto *uc = static_cast<ucontext_t *>(ucv);
    plat_report report{};
    decode_fault(sig, si, uc, &report);
    uintptr_t sp = static_cast<uint32_t>(uc->uc_mcontext.gregs[REG_ESP]);
    uintptr_t address = reinterpret_cast<uintptr_t>(si->si_addr);
    bool overflow = sig == SIGSEGV && static_cast<uint32_t>(uc->uc_mcontext.gregs[REG_TRAPNO]) == 14 &&
                    address + kOverflowReach >= sp && address <= sp + 256;
    if (!overflow) {
        redirect_to_trampoline(uc, report, 0);
        errno = saved_errno;
        return;
    }
    // No stack left: dispatch here, on the alternate stack.
    report.exception_num = PLAT_XCPT_UNABLE_TO_GROW_STACK;
    report.parameter_count = 2;
    report.parameters[0] = PLAT_XCPT_WRITE_ACCESS;
    report.parameters[1] = static_cast<uint32_t>(address);
    plat_context context{};
    context_from_uc(uc, &context);
    if (dispatch(&report, &context) == Outcome::kResume) {
        context_to_uc(&context, uc);
        errno = saved_errno;
        return;
    }
    default_action(&report);
}

void console_catcher(int sig, siginfo_t *, void *ucv) {
    int saved_errno = errno;
    pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    if (tid != g_main_tid) {
        syscall(SYS_tgkill, getpid(), g_main_tid, sig);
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
    if (!redirect_to_trampoline(uc, report, kind)) __atomic_store_n(&g_outstanding[kind], 0, __ATOMIC_SEQ_CST);
    errno = saved_errno;
}

// ---------------------------------------------------------------- alternate stacks

enum { kAltStackSize = 64 * 1024 };
__thread bool t_alt_stack_ready __attribute__((tls_model("initial-exec")));
pthread_key_t g_alt_stack_key;

void release_alt_stack(void *base) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(base, kAltStackSize);
}

void ensure_alt_stack() {
    if (t_alt_stack_ready) return;
    t_alt_stack_ready = true;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
    void *base = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return;
    stack_t st{};
    st.ss_sp = base;
    st.ss_size = kAltStackSize;
    if (sigaltstack(&st, nullptr) != 0) {
        munmap(base, kAltStackSize);
        return;
    }
    if (static_cast<pid_t>(syscall(SYS_gettid)) != g_main_tid) pthread_setspecific(g_alt_stack_key, base);
}

// A child made by fork has one thread, the one that forked: it is the
// child's first thread, and no signal of the parent is outstanding there.
void after_fork_in_child() {
    g_main_tid = static_cast<pid_t>(syscall(SYS_gettid));
    for (int k = 0; k < kKinds; ++k) {
        g_outstanding[k] = 0;
        g_held[k] = 0;
    }
}

__attribute__((constructor(102))) void install_catchers() {
    pthread_atfork(nullptr, nullptr, after_fork_in_child);
    g_main_tid = static_cast<pid_t>(syscall(SYS_gettid));
    pthread_key_create(&g_alt_stack_key, release_alt_stack);
    ensure_alt_stack();
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = fault_catcher;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    static const int kFaults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
    for (int sig : kFaults) sigaction(sig, &sa, nullptr);
    sa.sa_sigaction = console_catcher;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    static const int kConsole[] = {SIGINT, SIGQUIT, SIGTERM};
    for (int sig : kConsole) sigaction(sig, &sa, nullptr);
}

}  // namespace xcpt
}  // namespace vrxplat

// ---------------------------------------------------------------- entries

extern "C" void vrxplat_fault_entry(FaultFrame *frame) {
    if (dispatch(&frame->report, &frame->context) == Outcome::kResume) {
        if (frame->signal_kind != 0) acknowledge(frame->signal_kind);
        // The extended image first; the context's x87 image (which a handler
        // may have edited) is loaded over it by the resume.  The x87 part of
        // the extended image may hold the pending exception of the fault,
        // which would go off at the next x87 load: it is cleared first.
        if (frame->has_extended) asm volatile("fxrstor %0\n\tfnclex" : : "m"(*frame->extended));
        vrxplat_resume_context(&frame->context);
    }
    default_action(&frame->report);
}

extern "C" uint32_t vrxplat_raise_dispatch(plat_report *report, plat_context *context) {
    if (report == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    if (dispatch(report, context) == Outcome::kResume) vrxplat_resume_context(context);
    bool fatal = (report->handler_flags & PLAT_EH_NONCONTINUABLE) != 0 ||
                 report->exception_num == PLAT_XCPT_SIGNAL ||
                 report->exception_num == PLAT_XCPT_ASYNC_PROCESS_TERMINATE;
    if (fatal) default_action(report);
    return PLAT_NO_ERROR;
}

extern "C" uint32_t vrxplat_unwind(plat_registration *target, void *target_ip, plat_report *report,
                                   UnwindCaller *caller) {
    plat_registration *&head = chain_head();
    bool exit_unwind = target == nullptr;
    if (!exit_unwind && target != PLAT_XCPT_END_OF_CHAIN) {
        plat_registration *r = head;
        while (!chain_end(r) && r != target) r = r->previous;
        if (r != target) return PLAT_ERROR_INVALID_PARAMETER;
    }
    plat_report own{};
    own.exception_num = PLAT_XCPT_UNWIND;
    if (report == nullptr) report = &own;
    if (report->exception_address == nullptr) report->exception_address = target_ip;
    report->handler_flags |= PLAT_EH_UNWINDING;
    if (exit_unwind) report->handler_flags |= PLAT_EH_EXIT_UNWIND;
    plat_context context{};
    while (!chain_end(head) && head != target) {
        plat_registration *r = head;
        r->handler(report, r, &context, nullptr);
        // A handler may have unregistered itself already.
        if (head == r) head = r->previous;
    }
    report->handler_flags &= ~static_cast<uint32_t>(PLAT_EH_UNWINDING | PLAT_EH_EXIT_UNWIND);
    if (target_ip == nullptr) return PLAT_NO_ERROR;
    vrxplat_continue_at(caller, target_ip);
}

PLAT_EXPORT plat_rc DosSetExceptionHandler(plat_registration *registration) {
    if (registration == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    ensure_alt_stack();
    plat_registration *&head = chain_head();
    registration->previous = head;
    head = registration;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosUnsetExceptionHandler(plat_registration *registration) {
    plat_registration *&head = chain_head();
    plat_registration *r = head;
    while (!chain_end(r) && r != registration) r = r->previous;
    if (r != registration || chain_end(r)) return PLAT_ERROR_INVALID_PARAMETER;
    head = registration->previous;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosAcknowledgeSignalException(uint32_t kind) { return acknowledge(kind); }

PLAT_EXPORT plat_rc DosSetSignalExceptionFocus(uint32_t flag, uint32_t *times) {
    if (flag == PLAT_SIG_SETFOCUS) {
        __atomic_add_fetch(&g_focus_count, 1, __ATOMIC_SEQ_CST);
    } else if (flag == PLAT_SIG_UNSETFOCUS) {
        uint32_t n = __atomic_load_n(&g_focus_count, __ATOMIC_SEQ_CST);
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
