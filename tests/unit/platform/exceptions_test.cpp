// The exception model: the chain walk and its results, the nested and
// unwinding flags, hardware faults turned into exception numbers, console
// signals and their acknowledgement, and the default action.
#include <gtest/gtest.h>

#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include <vrxplat/vrxplat.h>

namespace {

// A registration record with the test's own data after the two words.
struct Probe {
    // Has to stay the first member: the chain holds a pointer to it, and the handler casts that
    // pointer back to the whole Probe.
    plat_registration record;
    int id;
    std::vector<std::pair<int, uint32_t>> *log;  // (id, handler flags) of each call
    uint32_t answer;
    uint32_t eax;  // put into the context before continuing, when answer continues
};

// Logs each call before looking at the flags, so a test can check search and unwinding calls
// alike. During an unwind the configured answer is not used and the context is left alone.
uint32_t probe_handler(plat_report *report, plat_registration *registration, plat_context *context, void *) {
    Probe *p = reinterpret_cast<Probe *>(registration);
    p->log->push_back({p->id, report->handler_flags});
    if ((report->handler_flags & PLAT_EH_UNWINDING) != 0) return PLAT_XCPT_CONTINUE_SEARCH;
    if (p->answer == PLAT_XCPT_CONTINUE_EXECUTION) context->reg_eax = p->eax;
    return p->answer;
}

// Takes the chain head when constructed and puts it back on every way out of a test, a failed
// ASSERT included. The registrations are locals of the test, so the chain must not keep pointing
// at them after it returns.
struct ChainGuard {
    plat_registration *saved = static_cast<plat_registration *>(DosPlatCurrentTib()->exception_chain);
    ~ChainGuard() { DosPlatCurrentTib()->exception_chain = saved; }
};

plat_report software_report(uint32_t number) {
    // The zeroed fields mean no flags and no parameters, hence an exception that may be continued.
    plat_report r{};
    r.exception_num = number;
    return r;
}

TEST(Exceptions, WalkCallsNewestFirstAndResumesWithTheEditedContext) {
    ChainGuard guard;
    std::vector<std::pair<int, uint32_t>> log;
    // The null is a placeholder: registering writes the previous chain head into it.
    Probe older{{nullptr, probe_handler}, 1, &log, PLAT_XCPT_CONTINUE_EXECUTION, 42};
    Probe newer{{nullptr, probe_handler}, 2, &log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    ASSERT_EQ(DosSetExceptionHandler(&older.record), 0u);
    ASSERT_EQ(DosSetExceptionHandler(&newer.record), 0u);
    plat_report r = software_report(0x20000001u);
    // The handler put 42 into eax: the resumed caller sees it as the result.
    EXPECT_EQ(DosRaiseException(&r), 42u);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, 2);
    EXPECT_EQ(log[1].first, 1);
    EXPECT_EQ(log[0].second & PLAT_EH_NESTED_CALL, 0u);
    EXPECT_EQ(DosUnsetExceptionHandler(&newer.record), 0u);
    EXPECT_EQ(DosUnsetExceptionHandler(&older.record), 0u);
    EXPECT_EQ(DosUnsetExceptionHandler(&older.record), PLAT_ERROR_INVALID_PARAMETER);
}

// Raises with an unmasked x87 exception pending (a division by zero whose
// trap would come at the next waiting instruction); stores the status word
// the caller has after the call.
extern "C" uint32_t raise_with_pending_x87(plat_report *report, void *raise, uint32_t *status_after);
// Control word 0x037B leaves the zero-divide exception unmasked, and the division makes it pending
// without trapping yet. After the call, fnstsw reads the status without waiting, so the read
// itself does not trap. The result is kept in ecx meanwhile because fnstsw writes ax, and fninit
// clears the pending exception before C++ code runs again.
asm(R"(
    .text
    .globl raise_with_pending_x87
    .type raise_with_pending_x87, @function
raise_with_pending_x87:
    pushl %ebp
    movl %esp, %ebp
    subl $8, %esp
    movw $0x037B, (%esp)
    fldcw (%esp)
    fld1
    fldz
    fdivrp
    pushl 8(%ebp)
    call *12(%ebp)
    addl $4, %esp
    movl %eax, %ecx
    xorl %eax, %eax
    fnstsw %ax
    movl 16(%ebp), %edx
    movl %eax, (%edx)
    fninit
    movl %ecx, %eax
    leave
    ret
    .size raise_with_pending_x87, . - raise_with_pending_x87
)");

uint32_t g_status_in_handler;
uint32_t status_handler(plat_report *, plat_registration *, plat_context *, void *) {
    uint16_t sw;
    asm volatile("fnstsw %0" : "=m"(sw));
    g_status_in_handler = sw;
    // Volatile operands keep the compiler from working out the product itself, so the
    // multiplication really runs.
    volatile double x = 3.0, y = 0.5;
    x = x * y;  // a waiting x87 instruction: would trap if the caller's exception were pending here
    return PLAT_XCPT_CONTINUE_SEARCH;
}

TEST(Exceptions, HandlersStartWithACleanX87AndTheCallerGetsItsStateBack) {
    ChainGuard guard;
    plat_registration r{nullptr, status_handler};
    DosSetExceptionHandler(&r);
    plat_report report = software_report(0x20000003u);
    uint32_t after = 0;
    EXPECT_EQ(raise_with_pending_x87(&report, reinterpret_cast<void *>(&DosRaiseException), &after), 0u);
    // Bit 0x80 is the summary of unmasked pending exceptions. It must be clear in the handler and
    // set again for the caller, together with 0x04, the zero-divide flag.
    EXPECT_EQ(g_status_in_handler & 0x80u, 0u);
    EXPECT_EQ(after & 0x84u, 0x84u);  // still pending: summary and zero-divide flags
}

TEST(Exceptions, UnhandledContinuableSoftwareExceptionReturns) {
    ChainGuard guard;
    std::vector<std::pair<int, uint32_t>> log;
    Probe a{{nullptr, probe_handler}, 1, &log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    Probe b{{nullptr, probe_handler}, 2, &log, PLAT_XCPT_CONTINUE_STOP, 0};
    DosSetExceptionHandler(&a.record);
    DosSetExceptionHandler(&b.record);
    plat_report r = software_report(0x20000002u);
    EXPECT_EQ(DosRaiseException(&r), 0u);
    // Stop ends the search: the older handler is not asked.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, 2);
}

// Raising inside a handler: handlers the outer dispatch had visited see the
// nested flag, one registered inside the handler does not, older ones after
// the running handler do not either.
struct NestedFixture {
    std::vector<std::pair<int, uint32_t>> log;
    // The outer report as the inner raise linked it, kept because the inner report is a local of
    // the handler.
    plat_report *inner_nested_report = nullptr;
};
NestedFixture *g_nested;

uint32_t inner_raiser(plat_report *report, plat_registration *registration, plat_context *, void *) {
    // Logging comes before the number check, so the call for the inner exception is recorded too.
    g_nested->log.push_back({reinterpret_cast<Probe *>(registration)->id, report->handler_flags});
    // Only the outer exception raises a second one; without this test the handler, which the inner
    // walk visits as well, would raise without end.
    if (report->exception_num != 0x20000010u) return PLAT_XCPT_CONTINUE_SEARCH;
    // This registration lies in the handler's own frame and therefore has to come off the chain
    // before the handler returns.
    Probe inside{{nullptr, probe_handler}, 9, &g_nested->log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    DosSetExceptionHandler(&inside.record);
    plat_report second = software_report(0x20000011u);
    DosRaiseException(&second);
    g_nested->inner_nested_report = second.nested_report;
    DosUnsetExceptionHandler(&inside.record);
    return PLAT_XCPT_CONTINUE_SEARCH;
}

TEST(Exceptions, NestedFlagMarksTheHandlersOfTheOuterDispatch) {
    ChainGuard guard;
    NestedFixture f;
    g_nested = &f;
    Probe oldest{{nullptr, probe_handler}, 1, &f.log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    Probe raiser{{nullptr, inner_raiser}, 2, &f.log, 0, 0};
    Probe newest{{nullptr, probe_handler}, 3, &f.log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    DosSetExceptionHandler(&oldest.record);
    DosSetExceptionHandler(&raiser.record);
    DosSetExceptionHandler(&newest.record);
    plat_report outer = software_report(0x20000010u);
    EXPECT_EQ(DosRaiseException(&outer), 0u);
    // Outer walk: 3, 2 (raises: 9, 3*, 2*, 1), then 1.
    std::vector<std::pair<int, bool>> got;
    for (auto &e : f.log) got.push_back({e.first, (e.second & PLAT_EH_NESTED_CALL) != 0});
    std::vector<std::pair<int, bool>> want = {{3, false}, {2, false}, {9, false}, {3, true},
                                              {2, true},  {1, false}, {1, false}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(f.inner_nested_report, &outer);
    // The flag belongs to the inner report and must not show up in the outer one.
    EXPECT_EQ(outer.handler_flags & PLAT_EH_NESTED_CALL, 0u);
}

TEST(Exceptions, UnwindCallsNewerHandlersWithTheUnwindingFlagAndRemovesThem) {
    ChainGuard guard;
    std::vector<std::pair<int, uint32_t>> log;
    Probe r1{{nullptr, probe_handler}, 1, &log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    Probe r2{{nullptr, probe_handler}, 2, &log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    Probe r3{{nullptr, probe_handler}, 3, &log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    Probe stray{{nullptr, probe_handler}, 4, &log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    DosSetExceptionHandler(&r1.record);
    DosSetExceptionHandler(&r2.record);
    DosSetExceptionHandler(&r3.record);
    // The stray record was not registered. The unwind has to find that out before it calls a
    // handler, as the empty log shows.
    EXPECT_EQ(DosUnwindException(&stray.record, nullptr, nullptr), PLAT_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(log.empty());

    // The target itself is not called and stays on the chain as its head; the two newer ones are
    // called newest first.
    EXPECT_EQ(DosUnwindException(&r1.record, nullptr, nullptr), 0u);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], std::make_pair(3, static_cast<uint32_t>(PLAT_EH_UNWINDING)));
    EXPECT_EQ(log[1], std::make_pair(2, static_cast<uint32_t>(PLAT_EH_UNWINDING)));
    EXPECT_EQ(DosPlatCurrentTib()->exception_chain, &r1.record);

    log.clear();
    plat_registration *below = r1.record.previous;
    DosPlatCurrentTib()->exception_chain = &r1.record;
    // Cuts the chain behind r1, so the unwind of everything below calls this one handler and not
    // those registered before the test. A null target adds the exit flag and empties the chain.
    r1.record.previous = PLAT_XCPT_END_OF_CHAIN;
    EXPECT_EQ(DosUnwindException(nullptr, nullptr, nullptr), 0u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].second, static_cast<uint32_t>(PLAT_EH_UNWINDING | PLAT_EH_EXIT_UNWIND));
    EXPECT_EQ(DosPlatCurrentTib()->exception_chain, PLAT_XCPT_END_OF_CHAIN);
    (void)below;
}

// Calls unwind(target, continuation, null); the continuation returns 1 to
// the probe's caller with the probe's preserved registers, which proves that
// the stack, the frame pointer and ebx, esi and edi came back.
extern "C" int unwind_probe(void *unwind, void *target);
// The call to label 1 and the pop read the current address, and adding the distance to label 2
// gives the continuation without a relocation. Results: 0 when the unwind simply returned, 1 when
// it continued with ebx, esi and edi intact, 2 when one was lost. Label 3 finds the saved
// registers through ebp, so arguments left on the stack do no harm.
asm(R"(
    .text
    .globl unwind_probe
    .type unwind_probe, @function
unwind_probe:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl $0x11111111, %ebx
    movl $0x22222222, %esi
    movl $0x33333333, %edi
    subl $4, %esp
    pushl $0
    call 1f
1:  popl %eax
    addl $(2f - 1b), %eax
    pushl %eax
    pushl 12(%ebp)
    call *8(%ebp)
    xorl %eax, %eax
    jmp 3f
2:  movl $1, %eax
    cmpl $0x11111111, %ebx
    jne 4f
    cmpl $0x22222222, %esi
    jne 4f
    cmpl $0x33333333, %edi
    jne 4f
    jmp 3f
4:  movl $2, %eax
3:  leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
    .size unwind_probe, . - unwind_probe
)");

TEST(Exceptions, UnwindContinuesAtTheTargetAddressOnTheCallersStack) {
    ChainGuard guard;
    std::vector<std::pair<int, uint32_t>> log;
    Probe keep{{nullptr, probe_handler}, 1, &log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    Probe drop{{nullptr, probe_handler}, 2, &log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    DosSetExceptionHandler(&keep.record);
    DosSetExceptionHandler(&drop.record);
    EXPECT_EQ(unwind_probe(reinterpret_cast<void *>(&DosUnwindException), &keep.record), 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, 2);
    EXPECT_EQ(DosPlatCurrentTib()->exception_chain, &keep.record);
}

// ---------------------------------------------------------------- hardware faults

// Each case is a small function whose faulting instruction is followed by
// its end label; the handler records the exception and continues at the
// label, so the case returns normally (the continuation with an edited
// instruction pointer is part of what is tested).  The frame pointer keeps
// the stack pointer for the way out.
#define FAULT_CASE(name, body)                                                   \
    extern "C" void name();                                                      \
    extern "C" char name##_end[];                                                \
    asm(".text\n.globl " #name "\n.type " #name ", @function\n" #name ":\n pushl %ebp\n movl %esp, %ebp\n" \
        body "\n.globl " #name "_end\n" #name "_end:\n movl %ebp, %esp\n popl %ebp\n fninit\n ret\n");

// The null read uses address 4, so that its reported address differs from that of the write at 0.
// Adding 1 to 0x7FFFFFFF sets the overflow flag that into tests, and 20 lies outside the bounds 0
// to 10. In the x87 cases control word 0x037B unmasks zero divide and 0x037E invalid operation;
// the fault comes at fwait, the waiting instruction, not at the operation itself. The stack case
// pushes nine values onto eight registers.
FAULT_CASE(case_null_write, "movl $0, %eax\n movl %eax, 0")
FAULT_CASE(case_null_read, "movl 4, %eax")
FAULT_CASE(case_int_divide, "xorl %ecx, %ecx\n movl $1, %eax\n cltd\n idivl %ecx")
FAULT_CASE(case_ud2, "ud2")
FAULT_CASE(case_lock_nop, ".byte 0xF0, 0x90")
FAULT_CASE(case_hlt, "hlt")
FAULT_CASE(case_into, "movl $0x7FFFFFFF, %eax\n addl $1, %eax\n into")
FAULT_CASE(case_bound, "subl $8, %esp\n movl $0, (%esp)\n movl $10, 4(%esp)\n movl $20, %eax\n"
                       " boundl %eax, (%esp)\n addl $8, %esp")
FAULT_CASE(case_x87_zero_divide, "subl $4, %esp\n movw $0x037B, (%esp)\n fldcw (%esp)\n addl $4, %esp\n"
                                 " fld1\n fldz\n fdivrp\n fwait")
FAULT_CASE(case_x87_invalid, "subl $4, %esp\n movw $0x037E, (%esp)\n fldcw (%esp)\n addl $4, %esp\n"
                             " fld1\n fchs\n fsqrt\n fwait")
FAULT_CASE(case_x87_stack, "subl $4, %esp\n movw $0x037E, (%esp)\n fldcw (%esp)\n addl $4, %esp\n"
                           " fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n fwait")

struct FaultSeen {
    uint32_t number = 0;
    uint32_t parameters[2] = {0, 0};
    uint32_t parameter_count = 0;
    uint32_t fp_status = 0;
    uint32_t context_flags = 0;
    // Where the handler continues; a test sets it to the end label of a case before running the
    // case.
    void *resume = nullptr;
};
FaultSeen g_fault;

uint32_t fault_handler(plat_report *report, plat_registration *, plat_context *context, void *) {
    if ((report->handler_flags & PLAT_EH_UNWINDING) != 0) return PLAT_XCPT_CONTINUE_SEARCH;
    g_fault.number = report->exception_num;
    g_fault.parameter_count = report->parameter_count;
    g_fault.parameters[0] = report->parameters[0];
    g_fault.parameters[1] = report->parameters[1];
    g_fault.context_flags = context->context_flags;
    // Read before the flags are cleared below, so the tests see the status at the fault.
    g_fault.fp_status = context->fp_env[PLAT_FPENV_STATUS];
    context->reg_eip = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g_fault.resume));
    // Clears the exception flags, the stack fault and summary bits and the busy bit; left set,
    // they would make the exception pending again in the resumed code.
    context->fp_env[PLAT_FPENV_STATUS] &= ~0x80FFu;
    return PLAT_XCPT_CONTINUE_EXECUTION;
}

struct FaultCase {
    const char *name;
    void (*run)();
    char *end;
    uint32_t number;
};

TEST(Exceptions, HardwareFaultsBecomeTheirExceptionNumbers) {
    const FaultCase cases[] = {
        {"null write", case_null_write, case_null_write_end, PLAT_XCPT_ACCESS_VIOLATION},
        {"null read", case_null_read, case_null_read_end, PLAT_XCPT_ACCESS_VIOLATION},
        {"integer divide", case_int_divide, case_int_divide_end, PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO},
        {"ud2", case_ud2, case_ud2_end, PLAT_XCPT_ILLEGAL_INSTRUCTION},
        {"lock nop", case_lock_nop, case_lock_nop_end, PLAT_XCPT_INVALID_LOCK_SEQUENCE},
        {"hlt", case_hlt, case_hlt_end, PLAT_XCPT_PRIVILEGED_INSTRUCTION},
        {"into", case_into, case_into_end, PLAT_XCPT_INTEGER_OVERFLOW},
        {"bound", case_bound, case_bound_end, PLAT_XCPT_ARRAY_BOUNDS_EXCEEDED},
        {"x87 zero divide", case_x87_zero_divide, case_x87_zero_divide_end, PLAT_XCPT_FLOAT_DIVIDE_BY_ZERO},
        {"x87 invalid", case_x87_invalid, case_x87_invalid_end, PLAT_XCPT_FLOAT_INVALID_OPERATION},
        {"x87 stack", case_x87_stack, case_x87_stack_end, PLAT_XCPT_FLOAT_STACK_CHECK},
    };
    ChainGuard guard;
    plat_registration r{nullptr, fault_handler};
    DosSetExceptionHandler(&r);
    for (const FaultCase &c : cases) {
        // A fresh record makes a case whose handler did not run show number 0 instead of the
        // previous case's number.
        g_fault = FaultSeen{};
        g_fault.resume = c.end;
        c.run();
        EXPECT_EQ(g_fault.number, c.number) << c.name;
        EXPECT_EQ(g_fault.context_flags, static_cast<uint32_t>(PLAT_CONTEXT_FULL)) << c.name;
    }
    // The access kind and address of the two access violations.
    g_fault = FaultSeen{};
    g_fault.resume = case_null_write_end;
    case_null_write();
    EXPECT_EQ(g_fault.parameter_count, 2u);
    EXPECT_EQ(g_fault.parameters[0], static_cast<uint32_t>(PLAT_XCPT_WRITE_ACCESS));
    EXPECT_EQ(g_fault.parameters[1], 0u);
    g_fault.resume = case_null_read_end;
    case_null_read();
    EXPECT_EQ(g_fault.parameters[0], static_cast<uint32_t>(PLAT_XCPT_READ_ACCESS));
    EXPECT_EQ(g_fault.parameters[1], 4u);
    // The x87 stack overflow leaves C1 (0x200) and the stack fault bit set.
    g_fault.resume = case_x87_stack_end;
    case_x87_stack();
    // 0x240 is C1 plus the stack fault bit 0x40; C1 set means overflow, where an underflow would
    // leave it clear.
    EXPECT_EQ(g_fault.fp_status & 0x240u, 0x240u);
    DosUnsetExceptionHandler(&r);
}

// A handler that jumps out of a fault (here with the host's longjmp, which
// does not touch the signal mask) leaves the thread able to take it again.
jmp_buf g_escape;
uint32_t escaping_handler(plat_report *report, plat_registration *registration, plat_context *, void *) {
    if ((report->handler_flags & PLAT_EH_UNWINDING) != 0) return PLAT_XCPT_CONTINUE_SEARCH;
    // The jump abandons this dispatch and the loop pass that owns the registration, so the handler
    // takes it off the chain first.
    DosPlatCurrentTib()->exception_chain = registration->previous;
    _longjmp(g_escape, 1);
}

void fault_three_times() {
    volatile int round = 0;  // kept in memory across the jumps back
    while (round < 3) {
        plat_registration r{nullptr, escaping_handler};
        DosSetExceptionHandler(&r);
        // Zero comes from the direct call and runs the fault; the jump comes back with 1, skips it
        // and lets the round be counted.
        if (_setjmp(g_escape) == 0) case_null_write();
        round = round + 1;
    }
    fprintf(stderr, "three faults caught\n");
    _exit(0);
}

TEST(ExceptionsDeathTest, JumpingOutOfAFaultHandlerLeavesTheFaultCatchable) {
    EXPECT_EXIT(fault_three_times(), ::testing::ExitedWithCode(0), "three faults caught");
}

// ---------------------------------------------------------------- ways out of a dispatch

// How the handler of a fault leaves its dispatch.
enum class Way {
    kResume,             // continues after the faulting instruction
    kUnwindThenJump,     // unwinds to the head before its registration, then jumps
    kDropThenJump,       // takes its registration off by hand, then jumps
    kNestedThenJump,     // faults again inside the handler; the second dispatch leaves both
};

struct Leaving {
    Way way = Way::kResume;
    // Counts the entries in the nested way, so that only the first fault causes a second one.
    int depth = 0;
    // The chain head from before the registration; unwinding to it takes the handler's own
    // registration off as well.
    plat_registration *target = nullptr;
    jmp_buf escape;
    uint32_t raised_flags = 0;
    plat_report *raised_nested = nullptr;
};
Leaving g_leaving;
constexpr uint32_t kProbeException = 0x20000042u;

uint32_t leaving_handler(plat_report *report, plat_registration *registration, plat_context *context, void *) {
    if ((report->handler_flags & PLAT_EH_UNWINDING) != 0) return PLAT_XCPT_CONTINUE_SEARCH;
    // The probe exception tests the state after the other dispatches: it notes what it was given
    // and lets the search go on.
    if (report->exception_num == kProbeException) {
        g_leaving.raised_flags = report->handler_flags;
        g_leaving.raised_nested = report->nested_report;
        return PLAT_XCPT_CONTINUE_SEARCH;
    }
    switch (g_leaving.way) {
    case Way::kResume:
        context->reg_eip = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(case_null_write_end));
        return PLAT_XCPT_CONTINUE_EXECUTION;
    case Way::kNestedThenJump:
        // The first fault finds depth 0 and runs ud2, which enters this handler again with depth
        // 1. That second call falls through to the unwind and the jump, so neither dispatch
        // returns.
        if (g_leaving.depth++ == 0) case_ud2();
        [[fallthrough]];
    case Way::kUnwindThenJump:
        DosUnwindException(g_leaving.target, nullptr, nullptr);
        _longjmp(g_leaving.escape, 1);
    case Way::kDropThenJump:
        DosPlatCurrentTib()->exception_chain = registration->previous;
        _longjmp(g_leaving.escape, 1);
    }
    return PLAT_XCPT_CONTINUE_SEARCH;
}

// Takes a fault that the handler leaves by `way`, `rounds` times; false when
// the chain is not what it was before.
__attribute__((noinline)) void leave_one_fault(Way way, plat_registration *leaving) {
    g_leaving.way = way;
    g_leaving.depth = 0;
    // Must be read before the registration below, or the target would be the leaving handler
    // itself.
    g_leaving.target = static_cast<plat_registration *>(DosPlatCurrentTib()->exception_chain);
    DosSetExceptionHandler(leaving);
    // The jump returns into this function, which is kept out of line so that the loop counter of
    // the caller lies in another frame than the _setjmp call.
    if (_setjmp(g_leaving.escape) == 0) {
        case_null_write();
        // Reached on the resuming way alone; on the others the handler has removed the
        // registration before the jump.
        DosUnsetExceptionHandler(leaving);
    }
}

bool leave_faults(Way way, int rounds, plat_registration &leaving) {
    plat_registration *before = static_cast<plat_registration *>(DosPlatCurrentTib()->exception_chain);
    for (int round = 0; round < rounds; ++round) {
        leave_one_fault(way, &leaving);
        // Checked after each round, so that a registration left behind is caught at once.
        if (DosPlatCurrentTib()->exception_chain != before) return false;
    }
    return true;
}

const Way kAllWays[] = {Way::kResume, Way::kUnwindThenJump, Way::kDropThenJump, Way::kNestedThenJump};

TEST(ExceptionsWaysOut, EveryWayOutOfADispatchLeavesNothingOfIt) {
    ChainGuard guard;
    plat_registration leaving{nullptr, leaving_handler};
    for (Way way : kAllWays) EXPECT_TRUE(leave_faults(way, 100, leaving)) << static_cast<int>(way);
    // Mixes the ways: i * 7 % 4 gives 0, 3, 2, 1 and repeats, so each way comes up ten times,
    // three rounds each, after a different one.
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(leave_faults(kAllWays[(i * 7) % 4], 3, leaving)) << i;
    // A later exception through the same registration is not nested in any
    // of the dispatches that were left.
    DosSetExceptionHandler(&leaving);
    plat_report probe = software_report(kProbeException);
    EXPECT_EQ(DosRaiseException(&probe), 0u);
    EXPECT_EQ(g_leaving.raised_flags & PLAT_EH_NESTED_CALL, 0u);
    EXPECT_EQ(g_leaving.raised_nested, nullptr);
    DosUnsetExceptionHandler(&leaving);
}

uint32_t nesting_reporter(plat_report *report, plat_registration *, plat_context *, void *) {
    // Calls for the unwinding that follows are left out, so the fatal fault prints one line.
    if ((report->handler_flags & PLAT_EH_UNWINDING) == 0 && report->exception_num == PLAT_XCPT_ACCESS_VIOLATION)
        fprintf(stderr, (report->handler_flags & PLAT_EH_NESTED_CALL) != 0 || report->nested_report != nullptr
                            ? "fault seen as nested\n"
                            : "fault not nested\n");
    return PLAT_XCPT_CONTINUE_SEARCH;
}

// After the dispatches were left, an unwind that continues at an address
// ends (a stale record of a dispatch once made it walk in circles), and an
// unhandled fault is neither nested nor handled.
void leave_then_unwind_then_fault() {
    // Ends the child after 20 seconds if the unwind does not finish, so the test fails instead of
    // hanging.
    alarm(20);
    plat_registration reporter{nullptr, nesting_reporter};
    DosSetExceptionHandler(&reporter);
    plat_registration leaving{nullptr, leaving_handler};
    for (Way way : kAllWays)
        if (!leave_faults(way, 20, leaving)) fprintf(stderr, "chain changed\n");
    std::vector<std::pair<int, uint32_t>> log;
    Probe drop{{nullptr, probe_handler}, 2, &log, PLAT_XCPT_CONTINUE_SEARCH, 0};
    DosSetExceptionHandler(&drop.record);
    // Needs both: the probe returned 1, and drop, the one handler newer than the target, was
    // called once.
    if (unwind_probe(reinterpret_cast<void *>(&DosUnwindException), &reporter) == 1 && log.size() == 1)
        fprintf(stderr, "unwind continued\n");
    // The remaining handler only reports and searches on, so the default action ends the process
    // with 99; reaching the exit below would give 0.
    case_null_write();
    _exit(0);
}

TEST(ExceptionsWaysOutDeathTest, UnwindAndFatalFaultAfterLeftDispatches) {
    EXPECT_EXIT(leave_then_unwind_then_fault(), ::testing::ExitedWithCode(99),
                "unwind continued\nfault not nested\n");
}

uint32_t exit_unwind_reporter(plat_report *report, plat_registration *, plat_context *, void *) {
    if ((report->handler_flags & (PLAT_EH_UNWINDING | PLAT_EH_EXIT_UNWIND)) ==
        (PLAT_EH_UNWINDING | PLAT_EH_EXIT_UNWIND))
        fprintf(stderr, "exit unwind of %08X\n", report->exception_num);
    return PLAT_XCPT_CONTINUE_SEARCH;
}

void termination_routine() { fprintf(stderr, "termination ran\n"); }

void unhandled_fault() {
    DosPlatRegisterTermination(termination_routine);
    plat_registration r{nullptr, exit_unwind_reporter};
    DosSetExceptionHandler(&r);
    case_null_write();
    _exit(0);
}

TEST(ExceptionsDeathTest, UnhandledFaultUnwindsForExitRunsTerminationAndEndsWith99) {
    // The pattern fixes the order, the exit unwind before the termination routine, and lets other
    // output come between.
    EXPECT_EXIT(unhandled_fault(), ::testing::ExitedWithCode(99), "exit unwind of C0000005\n(.|\n)*termination ran");
}

uint32_t overflow_handler(plat_report *report, plat_registration *, plat_context *, void *) {
    if (report->exception_num == PLAT_XCPT_UNABLE_TO_GROW_STACK) {
        fprintf(stderr, "stack overflow seen\n");
        // Leaves straight from the handler; 7 differs from both the 99 of an unhandled exception
        // and the 0 of a recursion that ended.
        _exit(7);
    }
    return PLAT_XCPT_CONTINUE_SEARCH;
}

// Recurses until the stack runs out (the depth never goes negative; the
// test only keeps the compiler from seeing that).
int recurse(volatile int *depth) {
    // Each call takes more than 4 KB, and volatile keeps the block from being optimized away.
    volatile char block[4096];
    block[0] = static_cast<char>(*depth);
    *depth = *depth + 1;
    // Adding block[0] after the call keeps the recursion from being turned into a loop that uses
    // no stack.
    return *depth > 0 ? recurse(depth) + block[0] : 0;
}

void overflow_the_stack() {
    plat_registration r{nullptr, overflow_handler};
    DosSetExceptionHandler(&r);
    volatile int depth = 0;
    recurse(&depth);
    _exit(0);
}

TEST(ExceptionsDeathTest, StackOverflowIsDispatchedOnTheAlternateStack) {
    EXPECT_EXIT(overflow_the_stack(), ::testing::ExitedWithCode(7), "stack overflow seen");
}

// ---------------------------------------------------------------- console signals

struct SignalSeen {
    int count = 0;
    uint32_t kind = 0;
    uint32_t answer = PLAT_XCPT_CONTINUE_EXECUTION;
    // Makes the handler leave by a jump, so the signal is not acknowledged; otherwise answer is
    // returned.
    bool escape = false;
};
SignalSeen g_signal;
jmp_buf g_signal_escape;

uint32_t signal_handler(plat_report *report, plat_registration *registration, plat_context *, void *) {
    if (report->exception_num != PLAT_XCPT_SIGNAL || (report->handler_flags & PLAT_EH_UNWINDING) != 0)
        return PLAT_XCPT_CONTINUE_SEARCH;
    ++g_signal.count;
    g_signal.kind = report->parameters[0];
    if (g_signal.escape) {
        DosPlatCurrentTib()->exception_chain = registration->previous;
        _longjmp(g_signal_escape, 1);
    }
    return g_signal.answer;
}

TEST(Exceptions, ConsoleSignalsBecomeSignalExceptionsOfTheirKind) {
    ChainGuard guard;
    plat_registration r{nullptr, signal_handler};
    DosSetExceptionHandler(&r);
    // SIGINT comes twice: a handler that returns with continuation, unlike one that jumps out,
    // does not hold back the next signal of the same kind.
    struct {
        int sig;
        uint32_t kind;
    } const cases[] = {{SIGINT, PLAT_XCPT_SIGNAL_INTR}, {SIGQUIT, PLAT_XCPT_SIGNAL_BREAK},
                       {SIGTERM, PLAT_XCPT_SIGNAL_KILLPROC}, {SIGINT, PLAT_XCPT_SIGNAL_INTR}};
    int expected = 0;
    for (auto &c : cases) {
        kill(getpid(), c.sig);
        ++expected;
        EXPECT_EQ(g_signal.count, expected) << c.sig;  // delivered before kill returned
        EXPECT_EQ(g_signal.kind, c.kind) << c.sig;
    }
    g_signal = SignalSeen{};
    EXPECT_EQ(DosSendSignalException(0, PLAT_XCPT_SIGNAL_BREAK), 0u);
    EXPECT_EQ(g_signal.kind, static_cast<uint32_t>(PLAT_XCPT_SIGNAL_BREAK));
    EXPECT_EQ(DosSendSignalException(0, 2), PLAT_ERROR_INVALID_PARAMETER);
    DosUnsetExceptionHandler(&r);
}

TEST(Exceptions, UnacknowledgedSignalHoldsTheNextUntilAcknowledged) {
    ChainGuard guard;
    g_signal = SignalSeen{};
    g_signal.escape = true;
    plat_registration r{nullptr, signal_handler};
    DosSetExceptionHandler(&r);
    // The jump leaves the first signal unacknowledged. The handler has also taken its registration
    // off, so it has to be registered again before the second signal.
    if (_setjmp(g_signal_escape) == 0) kill(getpid(), SIGINT);
    EXPECT_EQ(g_signal.count, 1);
    g_signal.escape = false;
    DosSetExceptionHandler(&r);
    kill(getpid(), SIGINT);
    EXPECT_EQ(g_signal.count, 1);  // held: the first one was left by a jump
    EXPECT_EQ(DosAcknowledgeSignalException(PLAT_XCPT_SIGNAL_INTR), 0u);
    EXPECT_EQ(g_signal.count, 2);  // the held one arrives now
    EXPECT_EQ(DosAcknowledgeSignalException(7), PLAT_ERROR_INVALID_PARAMETER);
    DosUnsetExceptionHandler(&r);
}

__attribute__((target("sse2"))) uint32_t clobbering_handler(plat_report *report, plat_registration *, plat_context *, void *) {
    if (report->exception_num != PLAT_XCPT_SIGNAL) return PLAT_XCPT_CONTINUE_SEARCH;
    ++g_signal.count;
    static const uint32_t junk[4] = {0xBAD0BAD0, 0xBAD1BAD1, 0xBAD2BAD2, 0xBAD3BAD3};
    // Overwrites the register the interrupted code is using; the dispatch has to save and restore
    // it, because the handler does not.
    asm volatile("movdqu %0, %%xmm0" : : "m"(junk) : "xmm0");
    return PLAT_XCPT_CONTINUE_EXECUTION;
}

// The signal arrives on the return from the kill system call, between the
// load and the store of xmm0.
__attribute__((target("sse2"))) long kill_self_between_xmm0_load_and_store(const uint32_t *pattern,
                                                                            uint32_t *after) {
    // Fetched beforehand, so that no library call, which could use xmm0, stands between the load
    // and the store.
    long pid = getpid();
    long rc;
    // System call 37 is kill on 32-bit x86 Linux, with the process in ebx and the signal in ecx.
    // Calling it directly keeps load, signal and store in one asm block where the compiler cannot
    // insert code.
    asm volatile("movdqu (%2), %%xmm0\n\t"
                 "int $0x80\n\t"
                 "movdqu %%xmm0, (%3)"
                 : "=a"(rc)
                 : "0"(37L), "S"(pattern), "D"(after), "b"(pid), "c"(static_cast<long>(SIGINT))
                 : "xmm0", "memory");
    return rc;
}

TEST(Exceptions, InterruptedCodeKeepsItsSseRegisters) {
    ChainGuard guard;
    g_signal = SignalSeen{};
    plat_registration r{nullptr, clobbering_handler};
    DosSetExceptionHandler(&r);
    uint32_t pattern[4] = {0x11112222, 0x33334444, 0x55556666, 0x77778888};
    uint32_t after[4] = {0, 0, 0, 0};
    long rc = kill_self_between_xmm0_load_and_store(pattern, after);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(g_signal.count, 1);
    EXPECT_EQ(memcmp(pattern, after, sizeof after), 0);
    DosUnsetExceptionHandler(&r);
}

void *interrupt_later(void *) {
    // Gives the main thread time to enter its wait; the signal should find it blocked there.
    usleep(100 * 1000);
    kill(getpid(), SIGINT);
    return nullptr;
}

TEST(Exceptions, WaitInterruptedByASignalExceptionReturns95) {
    ChainGuard guard;
    g_signal = SignalSeen{};
    plat_registration r{nullptr, signal_handler};
    DosSetExceptionHandler(&r);
    plat_hev hev = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &hev, 0, 0), 0u);
    pthread_t t;
    pthread_create(&t, nullptr, interrupt_later, nullptr);
    // The event is not posted, so the interruption is the one way out of this wait without a time
    // limit.
    EXPECT_EQ(DosWaitEventSem(hev, PLAT_SEM_INDEFINITE_WAIT), static_cast<uint32_t>(PLAT_ERROR_INTERRUPT));
    pthread_join(t, nullptr);
    EXPECT_EQ(g_signal.count, 1);
    DosCloseEventSem(hev);
    DosUnsetExceptionHandler(&r);
}

// Without a handler that continues, the default action has to end the child; the exit with 0 after
// kill would mean that the signal was survived.
TEST(ExceptionsDeathTest, UnhandledSignalExceptionEndsTheProcessWith99) {
    EXPECT_EXIT(
        {
            kill(getpid(), SIGTERM);
            _exit(0);
        },
        ::testing::ExitedWithCode(99), "");
}

TEST(Exceptions, SignalFocusIsCounted) {
    uint32_t times = 0;
    ASSERT_EQ(DosSetSignalExceptionFocus(PLAT_SIG_SETFOCUS, &times), 0u);
    // The count after the set call, so the unset below must report one less. It is at least 1
    // because this call has just added one; how many were held before does not matter.
    uint32_t held = times;
    EXPECT_GE(held, 1u);
    EXPECT_EQ(DosSetSignalExceptionFocus(PLAT_SIG_UNSETFOCUS, &times), 0u);
    EXPECT_EQ(times, held - 1);
    EXPECT_EQ(DosSetSignalExceptionFocus(5, &times), PLAT_ERROR_INVALID_PARAMETER);
}

}  // namespace
