// Faults: the catcher of SIGSEGV, SIGBUS, SIGILL and SIGFPE, the trampoline
// that runs the handlers on the interrupted thread's own stack, and the
// alternate stacks the catcher runs on.
// (How they work: exceptions_internal.h.)
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "exceptions_internal.h"
#include "fault_decoder.h"

namespace vrxplat {
namespace xcpt {
namespace {

// What the catcher leaves on the interrupted stack for the trampoline.
struct FaultFrame {
    alignas(16) uint8_t extended[512];  // the interrupted SSE and x87 state (fxsave image)
    uint32_t has_extended;
    plat_report report;
    plat_context context;
    uint32_t signal_kind;  // for a signal exception; 0 for a fault
};

uint8_t *fp_frame(ucontext_t *uc) { return reinterpret_cast<uint8_t *>(uc->uc_mcontext.fpregs); }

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

}  // namespace

extern "C" __attribute__((noreturn)) void vrxplat_fault_entry(FaultFrame *frame);

// Room the trampoline frame keeps from the interrupted stack pointer.
enum { kStackGap = 512, kOverflowReach = 64 * 1024 };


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
    const greg_t *g = uc->uc_mcontext.gregs;
    FaultFacts facts;
    facts.signal = sig;
    facts.code = si->si_code;
    facts.address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(si->si_addr));
    facts.trap = static_cast<uint32_t>(g[REG_TRAPNO]);
    facts.error = static_cast<uint32_t>(g[REG_ERR]);
    facts.eip = static_cast<uint32_t>(g[REG_EIP]);
    facts.instruction = reinterpret_cast<const uint8_t *>(static_cast<uintptr_t>(facts.eip));
    facts.fp = fp_frame(uc);
    decode_fault(facts, &report);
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

// ---------------------------------------------------------------- alternate stacks

namespace {
enum { kAltStackSize = 64 * 1024 };
__thread bool t_alt_stack_ready __attribute__((tls_model("initial-exec")));
pthread_key_t g_alt_stack_key;

void release_alt_stack(void *base) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(base, kAltStackSize);
}

}  // namespace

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
    if (static_cast<pid_t>(syscall(SYS_gettid)) != main_thread_tid()) pthread_setspecific(g_alt_stack_key, base);
}

__attribute__((constructor(102))) void install_catchers() {
    pthread_atfork(nullptr, nullptr, console_signals_after_fork);
    console_signals_start();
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

using namespace vrxplat;
using namespace vrxplat::xcpt;

// ---------------------------------------------------------------- the trampoline's entry

extern "C" void vrxplat_fault_entry(FaultFrame *frame) {
    if (dispatch(&frame->report, &frame->context) == Outcome::kResume) {
        if (frame->signal_kind != 0) acknowledge(frame->signal_kind);
        // The interrupted SSE registers come back with the rest, in the
        // resume itself.
        vrxplat_resume_context(&frame->context, frame->has_extended ? frame->extended : nullptr);
    }
    default_action(&frame->report);
}
