// The library's exception handler and signals: the exception-to-signal
// table, _Exception's flags and its treatment of the context, the signal
// actions, raise, the added handlers, the deferral of console signals and
// the fatal exception report.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include <vrxplat/vrxplat.h>

#include "runtime/deferral.h"
#include "runtime/runtime_data.h"
#include "runtime/signals/signals.h"
#include "runtime/startup.h"
#include "runtime/thread_data.h"
#include "test_runtime.h"

namespace {

using vrx::Dispatch;

struct ExceptionSignalCase {
    std::uint32_t number;
    std::uint32_t kind;       // first parameter (signal exception)
    bool fp_context;          // context holds the x87 state
    std::uint32_t fp_status;  // its status word
    int sig;                  // 0: no signal
    int code;
};

// The exception numbers, signals and codes below are the system's and the
// library's documented values, written out here rather than taken from the
// library's own tables.
TEST(SignalTable, ExceptionsTranslateToSignalsAndCodes) {
    const ExceptionSignalCase cases[] = {
        {0xC0000005u /* access violation */, 0, false, 0, 2, 0},
        {0xC0000093u /* array bounds exceeded */, 0, false, 0, 3, 147},
        {0xC0000027u /* bad stack */, 0, false, 0, 0, 0},
        {0xC000009Eu /* misalignment */, 0, false, 0, 2, 0},
        {0xC0000094u /* float denormal */, 0, false, 0, 3, 130},
        {0xC0000095u /* float divide by zero */, 0, false, 0, 3, 131},
        {0xC0000097u /* float invalid */, 0, false, 0, 3, 129},
        {0xC0000098u /* float overflow */, 0, false, 0, 3, 132},
        {0xC0000099u /* float stack check */, 0, false, 0x200, 3, 139},  // no x87 state in the context
        {0xC0000099u, 0, true, 0x241, 3, 138},   // stack overflow
        {0xC0000099u, 0, true, 0x041, 3, 139},   // stack underflow
        {0xC000009Au /* float underflow */, 0, false, 0, 3, 133},
        {0xC000001Cu /* illegal instruction */, 0, false, 0, 1, 0},
        {0xC000009Bu /* integer divide by zero */, 0, false, 0, 3, 145},
        {0xC0000025u /* invalid disposition */, 0, false, 0, 0, 0},
        {0xC000001Du /* invalid lock sequence */, 0, false, 0, 1, 0},
        {0xC0000028u /* invalid unwind target */, 0, false, 0, 0, 0},
        {0xC0000006u /* in-page error */, 0, false, 0, 0, 0},
        {0xC0000024u /* noncontinuable */, 0, false, 0, 0, 0},
        {0xC000009Du /* privileged instruction */, 0, false, 0, 1, 0},
        {0x80010001u /* unable to grow stack */, 0, false, 0, 0, 0},
        {0xC0000096u /* float inexact */, 0, false, 0, 3, 134},
        {0xC000009Cu /* integer overflow */, 0, false, 0, 3, 146},
        {0xC0010003u /* signal */, 1 /* interrupt */, false, 0, 6, 0},
        {0xC0010003u, 4 /* break */, false, 0, 10, 0},
        {0xC0010003u, 3 /* kill process */, false, 0, 4, 0},
        {0xC000009Fu /* breakpoint */, 0, false, 0, 0, 0},
        {0x80000001u /* guard page */, 0, false, 0, 0, 0},
        {0x20000000u, 0, false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        plat_report r{};
        r.exception_num = c.number;
        r.parameter_count = 1;
        r.parameters[0] = c.kind;
        plat_context ctx{};
        ctx.context_flags = c.fp_context ? PLAT_CONTEXT_FULL : PLAT_CONTEXT_CONTROL | PLAT_CONTEXT_INTEGER;
        ctx.fp_env[PLAT_FPENV_STATUS] = c.fp_status;
        int sig = -1, code = -1;
        bool has = vrx::exception_signal(&r, &ctx, &sig, &code);
        EXPECT_EQ(has, c.sig != 0) << std::hex << c.number;
        if (has) {
            EXPECT_EQ(sig, c.sig) << std::hex << c.number;
            EXPECT_EQ(code, c.code) << std::hex << c.number;
        }
    }
}

TEST(SignalTable, NineteenFaultsGetTheReportWithTheirFirstLines) {
    // Exception number and the runtime message of the report's first line,
    // as documented; any other exception gets message 112.
    struct {
        std::uint32_t number;
        int message;
    } const first_lines[] = {
        {0xC000009Bu, 102},  // integer divide by zero
        {0xC000001Cu, 103},  // illegal instruction
        {0xC0000005u, 104},  // access violation
        {0x80010001u, 106},  // unable to grow stack
        {0xC000009Cu, 110},  // integer overflow
        {0xC0000093u, 111},  // array bounds exceeded
        {0xC000009Du, 131},  // privileged instruction
        {0xC000009Eu, 132},  // data type misalignment
        {0xC0000094u, 133},  // float denormal operand
        {0xC0000095u, 134},  // float divide by zero
        {0xC0000096u, 135},  // float inexact result
        {0xC0000097u, 136},  // float invalid operation
        {0xC0000098u, 137},  // float overflow
        {0xC0000099u, 138},  // float stack check
        {0xC000009Au, 139},  // float underflow
        {0xC0000006u, 140},  // in-page error
        {0xC0000024u, 141},  // noncontinuable exception
        {0xC0000025u, 142},  // invalid disposition
        {0xC000001Du, 143},  // invalid lock sequence
        {0xC0000027u, 144},  // bad stack
        {0xC0000028u, 145},  // invalid unwind target
        {0xC000009Fu, 112},  // breakpoint: not a known one
        {0xC0001234u, 112},  // nor is this
    };
    int fatal = 0;
    for (const auto &f : first_lines) {
        EXPECT_EQ(vrx::fatal_first_message(f.number), f.message) << std::hex << f.number;
        if (vrx::is_fatal_exception(f.number)) ++fatal;
    }
    // Inexact result and integer overflow have first lines but are not among
    // the nineteen; neither is a breakpoint.
    EXPECT_EQ(fatal, 19);
    EXPECT_FALSE(vrx::is_fatal_exception(0xC0000096u));
    EXPECT_FALSE(vrx::is_fatal_exception(0xC000009Cu));
    EXPECT_FALSE(vrx::is_fatal_exception(0xC0010003u));
}

TEST(SignalTable, InsertionsArePaddedHexOrQuestionMarks) {
    struct {
        int width;
        std::uint32_t value;
        const char *text;
    } const cases[] = {{8, 0x1234, "00001234"}, {4, 0x12345, "2345"}, {1, 0xA, "A"},
                       {8, 0xDEADBEEF, "DEADBEEF"}, {-4, 0x1234, "????"}, {-8, 0, "????????"}};
    for (const auto &c : cases) {
        char out[10];
        vrx::format_insertion(out, c.width, c.value);
        EXPECT_STREQ(out, c.text) << c.width;
    }
}

// ---------------------------------------------------------------- _Exception

struct HandlerCall {
    int calls = 0;
    int sig = 0;
    int code = -1;
    void *context = nullptr;
};
HandlerCall g_call;

void recording_handler(int sig, int code, void *context) {
    ++g_call.calls;
    g_call.sig = sig;
    g_call.code = code;
    g_call.context = context;
}

vrx::SignalHandler as_action(void (*h)(int, int, void *)) {
    return reinterpret_cast<vrx::SignalHandler>(reinterpret_cast<void (*)()>(h));
}

class ExceptionHandlerTest : public ::testing::Test {
protected:
    vrx_test::RuntimeUp up;
    void SetUp() override { g_call = HandlerCall{}; }
    void TearDown() override {
        for (int s = 1; s <= 10; ++s) vrx::signal(s, vrx::kSigDfl);
    }
    static plat_report report_of(std::uint32_t number, std::uint32_t flags = 0) {
        plat_report r{};
        r.exception_num = number;
        r.handler_flags = flags;
        return r;
    }
};

TEST_F(ExceptionHandlerTest, HandledFaultContinuesAndResetsTheAction) {
    vrx::signal(vrx::kSigSegv, as_action(recording_handler));
    plat_report r = report_of(PLAT_XCPT_ACCESS_VIOLATION);
    plat_context ctx{};
    ctx.context_flags = PLAT_CONTEXT_FULL;
    EXPECT_EQ(vrx::_Exception(&r, nullptr, &ctx, nullptr), PLAT_XCPT_CONTINUE_EXECUTION);
    EXPECT_EQ(g_call.calls, 1);
    EXPECT_EQ(g_call.sig, 2);
    EXPECT_EQ(g_call.code, 0);
    EXPECT_EQ(g_call.context, &ctx);
    EXPECT_EQ(vrx::signal(vrx::kSigSegv, vrx::kSigDfl), vrx::kSigDfl);
}

TEST_F(ExceptionHandlerTest, UnwindingAndNestedUnderAbortPassOn) {
    vrx::signal(vrx::kSigFpe, as_action(recording_handler));
    plat_context ctx{};
    plat_report unwinding = report_of(PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO, PLAT_EH_UNWINDING);
    EXPECT_EQ(vrx::_Exception(&unwinding, nullptr, &ctx, nullptr), PLAT_XCPT_CONTINUE_SEARCH);
    EXPECT_EQ(g_call.calls, 0);

    std::uint32_t saved = vrx::runtime_globals.flags;
    __atomic_or_fetch(&vrx::runtime_globals.flags, vrx::kFlagAbortInProgress, __ATOMIC_SEQ_CST);
    plat_report nested = report_of(PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO, PLAT_EH_NESTED_CALL);
    EXPECT_EQ(vrx::_Exception(&nested, nullptr, &ctx, nullptr), PLAT_XCPT_CONTINUE_SEARCH);
    vrx::runtime_globals.flags = saved;
    EXPECT_EQ(g_call.calls, 0);

    // Nested without the abort flag is dispatched as usual.
    EXPECT_EQ(vrx::_Exception(&nested, nullptr, &ctx, nullptr), PLAT_XCPT_CONTINUE_EXECUTION);
    EXPECT_EQ(g_call.calls, 1);
    EXPECT_EQ(g_call.code, 145);
}

TEST_F(ExceptionHandlerTest, InexactAndOverflowClearTheirFlagsInTheContext) {
    plat_context ctx{};
    ctx.context_flags = PLAT_CONTEXT_FULL;
    ctx.fp_env[PLAT_FPENV_STATUS] = 0x38A0;
    ctx.eflags = 0x0A46;
    vrx::signal(vrx::kSigFpe, as_action(recording_handler));
    plat_report inexact = report_of(PLAT_XCPT_FLOAT_INEXACT_RESULT);
    EXPECT_EQ(vrx::_Exception(&inexact, nullptr, &ctx, nullptr), PLAT_XCPT_CONTINUE_EXECUTION);
    EXPECT_EQ(ctx.fp_env[PLAT_FPENV_STATUS], 0x3800u);
    EXPECT_EQ(g_call.code, 134);
    vrx::signal(vrx::kSigFpe, as_action(recording_handler));
    plat_report overflow = report_of(PLAT_XCPT_INTEGER_OVERFLOW);
    EXPECT_EQ(vrx::_Exception(&overflow, nullptr, &ctx, nullptr), PLAT_XCPT_CONTINUE_EXECUTION);
    EXPECT_EQ(ctx.eflags, 0x0246u);
    EXPECT_EQ(g_call.code, 146);
}

TEST_F(ExceptionHandlerTest, IgnoredFloatExceptionContinuesWithItsFlagsCleared) {
    plat_context ctx{};
    ctx.context_flags = PLAT_CONTEXT_FULL;
    ctx.fp_env[PLAT_FPENV_STATUS] = 0x0084;
    vrx::signal(vrx::kSigFpe, vrx::kSigIgn);
    plat_report r = report_of(PLAT_XCPT_FLOAT_DIVIDE_BY_ZERO);
    EXPECT_EQ(vrx::_Exception(&r, nullptr, &ctx, nullptr), PLAT_XCPT_CONTINUE_EXECUTION);
    EXPECT_EQ(ctx.fp_env[PLAT_FPENV_STATUS], 0u);
    // An ignored action stays ignored (only a called handler is reset).
    EXPECT_EQ(vrx::signal(vrx::kSigFpe, vrx::kSigDfl), vrx::kSigIgn);
}

TEST_F(ExceptionHandlerTest, ExceptionOutsideTheTablesIsPassedOnWithoutReport) {
    std::uint32_t saved = vrx::runtime_globals.flags;
    plat_report r = report_of(PLAT_XCPT_BREAKPOINT);
    plat_context ctx{};
    EXPECT_EQ(vrx::_Exception(&r, nullptr, &ctx, nullptr), PLAT_XCPT_CONTINUE_SEARCH);
    EXPECT_EQ(vrx::runtime_globals.flags, saved);
}

void ignored_access_violation() {
    vrx_test::RuntimeUp up;
    vrx::signal(vrx::kSigSegv, vrx::kSigIgn);
    plat_report r{};
    r.exception_num = PLAT_XCPT_ACCESS_VIOLATION;
    plat_context ctx{};
    ctx.context_flags = PLAT_CONTEXT_FULL;
    // Continuing would only fault again: the default action applies.
    std::uint32_t result = vrx::_Exception(&r, nullptr, &ctx, nullptr);
    _exit(result == PLAT_XCPT_CONTINUE_SEARCH && vrx::_abort_in_progress() ? 0 : 1);
}

TEST(ExceptionHandlerChild, IgnoredAccessViolationGetsTheDefaultAction) {
    std::string err;
    EXPECT_EQ(vrx_test::run_in_child(ignored_access_violation, &err), 0);
    EXPECT_FALSE(err.empty());  // the report was written
}

// ---------------------------------------------------------------- signal and raise

TEST_F(ExceptionHandlerTest, SignalRejectsInvalidNumbersAndRaiseChecksItsRange) {
    vrx::set_errno(0);
    EXPECT_EQ(vrx::signal(0, as_action(recording_handler)), vrx::kSigErr);
    EXPECT_EQ(vrx::_CrtGetLocalData()->errno_value, 36);
    EXPECT_EQ(vrx::signal(11, vrx::kSigDfl), vrx::kSigErr);
    EXPECT_EQ(vrx::raise(0), -1);
    EXPECT_EQ(vrx::raise(11), -1);
    EXPECT_EQ(vrx::raise(vrx::kSigUsr1), 0);  // default for user signals: nothing
    EXPECT_EQ(vrx::raise(vrx::kSigUsr3), 0);
}

TEST_F(ExceptionHandlerTest, RaiseGivesCode140WithoutContextAndResets) {
    vrx::signal(vrx::kSigFpe, as_action(recording_handler));
    EXPECT_EQ(vrx::raise(vrx::kSigFpe), 0);
    EXPECT_EQ(g_call.code, 140);
    EXPECT_EQ(g_call.context, nullptr);
    vrx::signal(vrx::kSigUsr2, as_action(recording_handler));
    EXPECT_EQ(vrx::raise(vrx::kSigUsr2), 0);
    EXPECT_EQ(g_call.sig, 8);
    EXPECT_EQ(g_call.code, 0);
    EXPECT_EQ(g_call.calls, 2);
    EXPECT_EQ(vrx::signal(vrx::kSigFpe, vrx::kSigDfl), vrx::kSigDfl);
}

TEST_F(ExceptionHandlerTest, ThreadActionsArePerThreadAndProcessActionsShared) {
    vrx::signal(vrx::kSigUsr1, as_action(recording_handler));
    vrx::signal(vrx::kSigInt, as_action(recording_handler));
    bool table_created = true;
    vrx::SignalHandler seen_int = nullptr;
    std::thread t([&] {
        // A default action on a thread without a table creates none.
        EXPECT_EQ(vrx::signal(vrx::kSigSegv, vrx::kSigDfl), vrx::kSigDfl);
        table_created = vrx::_CrtGetLocalData()->signal_actions != nullptr;
        EXPECT_EQ(vrx::raise(vrx::kSigUsr1), 0);  // not this thread's handler
        seen_int = vrx::signal(vrx::kSigInt, vrx::kSigDfl);
        vrx::signal(vrx::kSigInt, seen_int);
    });
    t.join();
    EXPECT_FALSE(table_created);
    EXPECT_EQ(g_call.calls, 0);
    EXPECT_EQ(seen_int, as_action(recording_handler));
    EXPECT_EQ(vrx::raise(vrx::kSigUsr1), 0);
    EXPECT_EQ(g_call.calls, 1);
}

int custom_math_handler(void *) { return 1; }

TEST_F(ExceptionHandlerTest, StartUpEntriesStoreTheMathHandlerAndTakeTheFocus) {
    vrx::MathErrorHandler saved = vrx::math_error_handler;
    EXPECT_EQ(vrx::_exception_dllinit(custom_math_handler), custom_math_handler);
    EXPECT_EQ(vrx::math_error_handler, custom_math_handler);
    // The library's own default handler is not stored over a program's.
    EXPECT_EQ(vrx::_exception_dllinit(vrx::default_math_error_handler), vrx::default_math_error_handler);
    EXPECT_EQ(vrx::math_error_handler, custom_math_handler);
    std::uint32_t before = 0, after = 0;
    DosSetSignalExceptionFocus(PLAT_SIG_SETFOCUS, &before);
    DosSetSignalExceptionFocus(PLAT_SIG_UNSETFOCUS, &before);
    EXPECT_EQ(vrx::_exception_procinit(custom_math_handler), custom_math_handler);
    DosSetSignalExceptionFocus(PLAT_SIG_SETFOCUS, &after);
    DosSetSignalExceptionFocus(PLAT_SIG_UNSETFOCUS, &after);
    EXPECT_EQ(after, before + 1);
    DosSetSignalExceptionFocus(PLAT_SIG_UNSETFOCUS, nullptr);
    vrx::math_error_handler = saved;
}

// ---------------------------------------------------------------- _eh_add and _eh_del

int g_added_order[4];
int g_added_count;
std::uint32_t added_one(plat_report *, plat_registration *, plat_context *, void *) {
    g_added_order[g_added_count++] = 1;
    return PLAT_XCPT_CONTINUE_SEARCH;
}
std::uint32_t added_two(plat_report *, plat_registration *, plat_context *, void *) {
    g_added_order[g_added_count++] = 2;
    return PLAT_XCPT_CONTINUE_EXECUTION;
}

TEST_F(ExceptionHandlerTest, AddedHandlersRunNewestFirstAndCanTakeTheException) {
    ASSERT_EQ(vrx::_eh_add(added_two), 0);
    ASSERT_EQ(vrx::_eh_add(added_one), 0);
    g_added_count = 0;
    vrx::signal(vrx::kSigSegv, as_action(recording_handler));
    plat_report r = report_of(PLAT_XCPT_ACCESS_VIOLATION);
    plat_context ctx{};
    EXPECT_EQ(vrx::_Exception(&r, nullptr, &ctx, nullptr), PLAT_XCPT_CONTINUE_EXECUTION);
    ASSERT_EQ(g_added_count, 2);
    EXPECT_EQ(g_added_order[0], 1);
    EXPECT_EQ(g_added_order[1], 2);
    EXPECT_EQ(g_call.calls, 0);  // taken before the signal
    EXPECT_EQ(vrx::_eh_del(added_two), 0);
    EXPECT_EQ(vrx::_eh_del(added_two), 1);
    g_added_count = 0;
    EXPECT_EQ(vrx::_Exception(&r, nullptr, &ctx, nullptr), PLAT_XCPT_CONTINUE_EXECUTION);
    EXPECT_EQ(g_added_count, 1);
    EXPECT_EQ(g_call.calls, 1);
    EXPECT_EQ(vrx::_eh_del(added_one), 0);
}

// Walks of the added handlers on one thread while another adds and removes
// them: a node removed during a walk must stay readable until the walk ends.
std::uint32_t counting_handler(plat_report *, plat_registration *, plat_context *, void *) {
    return PLAT_XCPT_CONTINUE_SEARCH;
}

TEST_F(ExceptionHandlerTest, WalksSurviveConcurrentRemoval) {
    std::atomic<bool> stop{false};
    std::thread walker([&] {
        plat_report r = report_of(PLAT_XCPT_BREAKPOINT);
        plat_context ctx{};
        while (!stop.load()) vrx::_Exception(&r, nullptr, &ctx, nullptr);
    });
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(vrx::_eh_add(counting_handler), 0);
        ASSERT_EQ(vrx::_eh_del(counting_handler), 0);
    }
    stop = true;
    walker.join();
}

// ---------------------------------------------------------------- deferral

struct SignalLog {
    std::uint32_t order[8];
    int count = 0;
};
SignalLog g_log;

std::uint32_t logging_handler(plat_report *report, plat_registration *, plat_context *, void *) {
    if ((report->handler_flags & PLAT_EH_UNWINDING) != 0) return PLAT_XCPT_CONTINUE_SEARCH;
    if (report->exception_num == PLAT_XCPT_ASYNC_PROCESS_TERMINATE) g_log.order[g_log.count++] = 0x10;
    else if (report->exception_num == PLAT_XCPT_SIGNAL) g_log.order[g_log.count++] = report->parameters[0];
    else return PLAT_XCPT_CONTINUE_SEARCH;
    return PLAT_XCPT_CONTINUE_EXECUTION;
}

void raise_signal(std::uint32_t number, std::uint32_t kind) {
    plat_report r{};
    r.exception_num = number;
    r.parameter_count = 1;
    r.parameters[0] = kind;
    DosRaiseException(&r);
}

class DeferralTest : public ::testing::Test {
protected:
    vrx_test::RuntimeUp up;
    plat_registration logger{nullptr, logging_handler};
    void SetUp() override {
        g_log = SignalLog{};
        vrx::_CrtGetLocalData();
        DosSetExceptionHandler(&logger);
    }
    void TearDown() override { DosUnsetExceptionHandler(&logger); }
};

TEST_F(DeferralTest, SignalsWaitForTheScopeAndArriveInOrder) {
    vrx::ThreadData *td = vrx::_CrtGetLocalData();
    {
        vrx::DeferralScope scope;
        raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_KILLPROC);
        raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_BREAK);
        raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_INTR);
        raise_signal(PLAT_XCPT_ASYNC_PROCESS_TERMINATE, 0);
        EXPECT_EQ(g_log.count, 0);
        EXPECT_EQ(td->pending_signals, 0x1Eu);
        EXPECT_EQ(td->deferral_return, &scope);
        // Other exceptions pass through the deferral handler.
        plat_report other{};
        other.exception_num = PLAT_XCPT_BREAKPOINT;
        DosRaiseException(&other);
    }
    ASSERT_EQ(g_log.count, 4);
    EXPECT_EQ(g_log.order[0], 0x10u);
    EXPECT_EQ(g_log.order[1], static_cast<std::uint32_t>(PLAT_XCPT_SIGNAL_INTR));
    EXPECT_EQ(g_log.order[2], static_cast<std::uint32_t>(PLAT_XCPT_SIGNAL_BREAK));
    EXPECT_EQ(g_log.order[3], static_cast<std::uint32_t>(PLAT_XCPT_SIGNAL_KILLPROC));
    EXPECT_EQ(td->pending_signals, 0u);
    EXPECT_EQ(td->deferral_return, nullptr);
}

TEST_F(DeferralTest, NestedScopesDeliverOnlyAtTheOutermostEnd) {
    {
        vrx::DeferralScope outer;
        {
            vrx::DeferralScope inner;
            raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_INTR);
        }
        EXPECT_EQ(g_log.count, 0);
        {
            vrx::DeferralScope inner;
            raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_BREAK);
        }
        EXPECT_EQ(g_log.count, 0);
    }
    // Both signals survive the inner scopes (one saved state is not
    // overwritten by the other).
    ASSERT_EQ(g_log.count, 2);
    EXPECT_EQ(g_log.order[0], static_cast<std::uint32_t>(PLAT_XCPT_SIGNAL_INTR));
    EXPECT_EQ(g_log.order[1], static_cast<std::uint32_t>(PLAT_XCPT_SIGNAL_BREAK));
}

TEST_F(DeferralTest, UnwindingAScopeSendsItsPendingSignalAgain) {
    {
        vrx::DeferralScope scope;
        raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_INTR);
        EXPECT_EQ(g_log.count, 0);
        // As a jump out of the library function would: the scope's record is
        // unwound, and the deferred interrupt goes to the process again.
        DosUnwindException(&logger, nullptr, nullptr);
        EXPECT_EQ(g_log.count, 1);
        EXPECT_EQ(vrx::_CrtGetLocalData()->pending_signals, 0u);
    }
    EXPECT_EQ(g_log.count, 1);
}

TEST_F(DeferralTest, AScopeAfterAnUnwoundOneDefersAgain) {
    {
        vrx::DeferralScope scope;
        DosUnwindException(&logger, nullptr, nullptr);
    }
    // The unwound scope left the thread with no active scope: the next one
    // records and delivers as the outermost.
    {
        vrx::DeferralScope scope;
        raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_BREAK);
        EXPECT_EQ(g_log.count, 0);
    }
    ASSERT_EQ(g_log.count, 1);
    EXPECT_EQ(g_log.order[0], static_cast<std::uint32_t>(PLAT_XCPT_SIGNAL_BREAK));
}

TEST_F(DeferralTest, NestingIsSeenWithOtherHandlersAboveTheOuterRecord) {
    plat_registration other{nullptr, logging_handler};
    {
        vrx::DeferralScope outer;
        // A handler registered inside the outer scope sits on top of its
        // record; an inner scope must still leave delivery to the outer one.
        DosSetExceptionHandler(&other);
        {
            vrx::DeferralScope inner;
            DosUnsetExceptionHandler(&other);
            raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_INTR);
            EXPECT_EQ(g_log.count, 0);
        }
        EXPECT_EQ(g_log.count, 0);
    }
    ASSERT_EQ(g_log.count, 1);
    EXPECT_EQ(g_log.order[0], static_cast<std::uint32_t>(PLAT_XCPT_SIGNAL_INTR));
}

TEST_F(DeferralTest, AScopeGoesOnTheHeadAsItIsWhenHandlersComeAndGo) {
    plat_tib *tib = vrx::current_tib();
    { vrx::DeferralScope first; }  // the logger is the head the thread knows
    plat_registration other{nullptr, logging_handler};
    DosSetExceptionHandler(&other);
    {
        vrx::DeferralScope scope;
        EXPECT_EQ(tib->exception_chain, static_cast<void *>(scope.record_));
        EXPECT_EQ(scope.record_[0], static_cast<void *>(&other));
        raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_INTR);
        EXPECT_EQ(g_log.count, 0);
    }
    EXPECT_EQ(tib->exception_chain, static_cast<void *>(&other));
    EXPECT_EQ(g_log.count, 1);
    DosUnsetExceptionHandler(&other);
    {
        vrx::DeferralScope scope;
        EXPECT_EQ(scope.record_[0], static_cast<void *>(&logger));
        EXPECT_TRUE(vrx::deferral_scope_active());
        raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_BREAK);
        EXPECT_EQ(g_log.count, 1);
    }
    EXPECT_EQ(tib->exception_chain, static_cast<void *>(&logger));
    EXPECT_FALSE(vrx::deferral_scope_active());
    ASSERT_EQ(g_log.count, 2);
    EXPECT_EQ(g_log.order[1], static_cast<std::uint32_t>(PLAT_XCPT_SIGNAL_BREAK));
}

TEST_F(DeferralTest, EachThreadHasItsOwnOutermostScope) {
    std::atomic<int> stage{0};
    {
        vrx::DeferralScope held;
        std::thread other([&] {
            plat_registration own{nullptr, logging_handler};
            DosSetExceptionHandler(&own);
            {
                vrx::DeferralScope scope;  // not nested in the first thread's
                raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_KILLPROC);
                stage = g_log.count == 0 ? 1 : -1;
            }
            if (stage == 1 && g_log.count == 1) stage = 2;
            DosUnsetExceptionHandler(&own);
        });
        other.join();
    }
    EXPECT_EQ(stage.load(), 2);
}

TEST_F(DeferralTest, NothingIsDeferredWhileTheAbortFlagIsSet) {
    std::uint32_t saved = vrx::runtime_globals.flags;
    {
        vrx::DeferralScope scope;
        __atomic_or_fetch(&vrx::runtime_globals.flags, vrx::kFlagAbortInProgress, __ATOMIC_SEQ_CST);
        raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_INTR);
        vrx::runtime_globals.flags = saved;
        EXPECT_EQ(g_log.count, 1);
    }
    EXPECT_EQ(g_log.count, 1);
}

// ---------------------------------------------------------------- fatal report

plat_context report_context() {
    plat_context c{};
    c.context_flags = PLAT_CONTEXT_FULL;
    c.reg_eax = 0xA1A1A1A1;
    c.reg_ebx = 0xB2B2B2B2;
    c.reg_ecx = 0xC3C3C3C3;
    c.reg_edx = 0xD4D4D4D4;
    c.reg_ebp = 0xE5E5E5E5;
    c.reg_esp = 0xF6F6F6F6;
    c.fp_env[PLAT_FPENV_CONTROL] = 0x037F;
    // Two registers in use: top of stack at physical 6, tags of 6 and 7 valid.
    c.fp_env[PLAT_FPENV_STATUS] = 6u << 11;
    c.fp_env[PLAT_FPENV_TAG] = 0x0FFF;
    c.fp_stack[0] = {0x00000000, 0xC0000000, 0x4000};  // ST(0) = physical 6: 3.0
    c.fp_stack[1] = {0x00000000, 0x80000000, 0xBFFF};  // ST(1) = physical 7: -1.0
    return c;
}

int count_lines(const std::string &s) {
    int n = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '\r' && s[i + 1] == '\n') ++n;
    return n;
}

void report_twice() {
    vrx_test::RuntimeUp up;
    plat_report r{};
    r.exception_num = PLAT_XCPT_ACCESS_VIOLATION;
    r.exception_address = reinterpret_cast<void *>(0x0040ABCD);
    plat_context c = report_context();
    vrx::fatal_exception_report(&r, &c);
    if ((r.handler_flags & PLAT_EH_NONCONTINUABLE) == 0) _exit(10);
    if (!vrx::_abort_in_progress()) _exit(11);
    r.handler_flags = 0;
    vrx::fatal_exception_report(&r, &c);  // the thread has reported already
    _exit(0);
}

TEST(FatalReport, WritesTheFirstLineRegistersAndFloatingPointOnce) {
    std::string err;
    ASSERT_EQ(vrx_test::run_in_child(report_twice, &err), 0);
    // First line, 116, 117-121, 124-127, two registers, 115: 14 lines.
    EXPECT_EQ(count_lines(err), 14) << err;
    EXPECT_NE(err.find("0040ABCD"), std::string::npos) << err;
    for (const char *v : {"A1A1A1A1", "B2B2B2B2", "C3C3C3C3", "D4D4D4D4", "E5E5E5E5", "F6F6F6F6"})
        EXPECT_NE(err.find(v), std::string::npos) << v;
    // Physical registers 6 and 7 in order, with sign and exponent.
    size_t six = err.find("C0000000"), seven = err.find("BFFF");
    EXPECT_NE(six, std::string::npos) << err;
    EXPECT_EQ(seven, std::string::npos) << "the sign bit is not part of the exponent";
    size_t minus = err.find("-", six);
    EXPECT_NE(minus, std::string::npos) << err;
    EXPECT_NE(err.find("3FFF", six), std::string::npos) << err;
}

void report_partial_context_nested() {
    vrx_test::RuntimeUp up;
    plat_report r{};
    r.exception_num = 0xC0001234u;  // not a known one: message 112 with the number
    r.handler_flags = PLAT_EH_NESTED_CALL;
    plat_context c{};
    c.context_flags = PLAT_CONTEXT_CONTROL;
    c.reg_ebp = 0x12121212;
    vrx::fatal_exception_report(&r, &c);
    _exit(0);
}

TEST(FatalReport, UnavailableRegistersAreQuestionMarksAndNestingIsSaid) {
    std::string err;
    ASSERT_EQ(vrx_test::run_in_child(report_partial_context_nested, &err), 0);
    // First line, 116, 117-121, 114, 115: no floating-point lines.
    EXPECT_EQ(count_lines(err), 9) << err;
    EXPECT_NE(err.find("C0001234"), std::string::npos) << err;
    EXPECT_NE(err.find("????????"), std::string::npos) << err;
    EXPECT_NE(err.find("12121212"), std::string::npos) << err;
}

// The report does not wait for runtime locks that are never released: here
// the environment lock (which message lookup could want) and the stream
// list lock are held by a thread that never lets go.
void report_under_held_locks() {
    vrx_test::RuntimeUp up;
    alarm(60);
    std::thread([] {
        vrx::_SemRequest(&vrx::runtime_globals.environment_lock, -1);
        vrx::_SemRequest(&vrx::runtime_globals.stream_list_lock, -1);
        for (;;) pause();
    }).detach();
    usleep(50 * 1000);
    plat_report r{};
    r.exception_num = PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO;
    plat_context c = report_context();
    vrx::fatal_exception_report(&r, &c);
    _exit(0);
}

TEST(FatalReport, IsWrittenWhileOtherThreadsHoldRuntimeLocks) {
    std::string err;
    ASSERT_EQ(vrx_test::run_in_child(report_under_held_locks, &err), 0);
    EXPECT_EQ(count_lines(err), 14) << err;
}

}  // namespace
