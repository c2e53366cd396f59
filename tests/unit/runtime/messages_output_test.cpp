// Runtime message output and the error texts: _PrintErrMsg, the message
// handle, strerror, _strerror, _assert, and the long messages that must be
// cut rather than turned into an internal error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include "runtime/messages/messages.h"
#include "runtime/runtime_data.h"
#include "runtime/startup.h"
#include "test_runtime.h"

namespace {

// Checks what the runtime writes and how the process ends. Calls that write to the message handle
// run in a child process, whose output and exit code come back to the test; _CrtInternalError and
// _assert need this because they end the process. The strerror tests stay in the test process,
// where they set the thread's error fields and compare the returned buffers. Message 99 with the
// insertions "f" and "1" gives the text below.
const std::string kMessage99 = "VRX0099E Internal library error in function f at line 1.";

TEST(PrintErrMsg, WritesTheMessageAndALineEnd) {
    vrx_test::RuntimeUp up;
    std::string err;
    vrx_test::run_in_child(
        [] {
            const char *inserts[2] = {"f", "1"};
            vrx::_PrintErrMsg(99, inserts, 2);
            vrx::_PrintErrMsg(98, nullptr, 0);  // no such message: the line end only
            vrx::_PrintErrMsg(115, nullptr, 0);
        },
        &err);
    // Three calls, three line ends: the bare "\r\n" in the middle comes from number 98, which has
    // no text.
    EXPECT_EQ(err, kMessage99 + "\r\n\r\nEnd of the exception report.\r\n");
}

TEST(PrintErrMsg, MessageHandleFollowsSetCrtMsgHandle) {
    vrx_test::RuntimeUp up;
    std::string err;
    // The child reports through its exit code, as a failed expectation there would not reach the
    // parent. Each step has its own code from 10 to 16, so the number names the step that failed.
    int code = vrx_test::run_in_child(
        [] {
            int fds[2];
            if (pipe(fds) != 0) _exit(10);
            // Makes sure that 200 is not an open descriptor, so that the next call has to refuse
            // it.
            close(200);
            // The call returns the handle in force afterwards: the old one, here 2, when the new
            // one is refused, otherwise the new one.
            if (vrx::_set_crt_msg_handle(200) != 2) _exit(11);  // closed: unchanged
            if (vrx::_set_crt_msg_handle(-1) != 2) _exit(12);
            if (vrx::_set_crt_msg_handle(fds[1]) != fds[1]) _exit(13);
            const char *inserts[2] = {"f", "1"};
            vrx::_PrintErrMsg(99, inserts, 2);
            // Closed before the read, so that the read meets the end of the pipe instead of
            // blocking if nothing was written. It also turns fds[1] into a closed descriptor for
            // the later step.
            close(fds[1]);
            // Zeroed and read one byte short of its size, so the text always ends in a null.
            char buffer[200] = {};
            ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
            if (n <= 0 || std::string(buffer) != kMessage99 + "\r\n") _exit(14);
            // fds[1] is still the current handle although it is closed, so a refusal returns the
            // same number.
            if (vrx::_set_crt_msg_handle(fds[1]) != fds[1]) _exit(15);  // closed now: unchanged
            if (vrx::_set_crt_msg_handle(2) != 2) _exit(16);
            vrx::_PrintErrMsg(115, nullptr, 0);
            _exit(0);
        },
        &err);
    EXPECT_EQ(code, 0);
    // Message 99 went into the pipe, so only the text written after the switch back to 2 arrives
    // here.
    EXPECT_EQ(err, "End of the exception report.\r\n");
}

// A function name long enough to push message 99 past 255 characters: the
// message is cut and the process still ends with 99 (no second internal
// error from the message service).
TEST(PrintErrMsg, LongInternalErrorIsCutNotFatalTwice) {
    vrx_test::RuntimeUp up;
    std::string err;
    int code = vrx_test::run_in_child(
        [] {
            static const std::string name(400, 'n');
            vrx::_CrtInternalError(name.c_str(), 12);
        },
        &err);
    EXPECT_EQ(code, 99);
    // 255 characters plus "\r\n". The head below takes 44 of them, so 211 of the 400 n's remain
    // and the line number is lost. A wrong size stops the test here, before substr could throw on
    // a short string.
    ASSERT_EQ(err.size(), 257u) << err;
    const std::string head = "VRX0099E Internal library error in function ";
    EXPECT_EQ(err.substr(0, head.size()), head);
    EXPECT_EQ(err.substr(head.size(), 255 - head.size()), std::string(255 - head.size(), 'n'));
    EXPECT_EQ(err.substr(255), "\r\n");
}

TEST(Assert, WritesMessage101AndEndsWithCode3) {
    vrx_test::RuntimeUp up;
    std::string err;
    int code = vrx_test::run_in_child([] { vrx::_assert("p != 0", "main.c", 42); }, &err);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(err, "VRX0101E Assertion failed: p != 0, file main.c, line 42.\r\n");
    // A long expression is cut, and the exit code stays 3.
    code = vrx_test::run_in_child(
        [] {
            static const std::string expression(300, 'e');
            // The line number is above the range of a signed int, but the cut falls inside the
            // expression, so it never shows in the output.
            vrx::_assert(expression.c_str(), "main.c", 4000000000u);
        },
        &err);
    EXPECT_EQ(code, 3);
    ASSERT_EQ(err.size(), 257u);
    EXPECT_EQ(err.substr(0, 27), "VRX0101E Assertion failed: ");
    EXPECT_EQ(err.substr(27, 228), std::string(228, 'e'));
}

TEST(Strerror, TextsOfErrorNumbers) {
    vrx_test::RuntimeUp up;
    EXPECT_STREQ(vrx::strerror(23), "No such file or path.");
    EXPECT_STREQ(vrx::strerror(13), "Not enough memory.");
    EXPECT_STREQ(vrx::strerror(9999), "");  // no message
    // The same per-thread buffer each time.
    char *first = vrx::strerror(1);
    // Pointers are compared, not texts: the second call reuses the buffer and overwrites the first
    // text.
    EXPECT_EQ(vrx::strerror(2), first);
    char *other = nullptr;
    std::string other_text;
    std::thread([&] {
        other = vrx::strerror(25);
        // Copied before the thread ends, because the buffer belongs to that thread.
        other_text = other;
    }).join();
    EXPECT_NE(other, first);
    EXPECT_EQ(other_text, "Too many open files.");
}

TEST(Strerror, OperatingSystemErrorInsertsDoserrno) {
    vrx_test::RuntimeUp up;
    vrx::ThreadData *td = vrx::_CrtGetLocalData();
    std::uint32_t saved = td->doserrno_value;
    struct Case {
        std::uint32_t doserrno;
        const char *want;
    } cases[] = {
        {110, "Operating system error 110."},
        {0, "Operating system error 0."},
        {0xFFFFFFFFu, "Operating system error -1."},  // as "%d" shows it
        {2147483647u, "Operating system error 2147483647."},
    };
    // The field is unsigned but shown as signed, so 0xFFFFFFFF reads -1 while 2147483647, the
    // largest signed value, stays positive.
    for (const Case &c : cases) {
        td->doserrno_value = c.doserrno;
        EXPECT_STREQ(vrx::strerror(60), c.want);
    }
    td->doserrno_value = saved;
}

TEST(Strerror, UnderscoreFormUsesErrnoAndItsOwnBuffer) {
    vrx_test::RuntimeUp up;
    vrx::ThreadData *td = vrx::_CrtGetLocalData();
    int saved = td->errno_value;
    char *a = vrx::strerror(24);
    // _strerror takes no number, so the error is chosen by setting the field. Its argument is only
    // a prefix, and null and "" both mean none.
    td->errno_value = 13;
    EXPECT_STREQ(vrx::_strerror(nullptr), "Not enough memory.\n");
    EXPECT_STREQ(vrx::_strerror(""), "Not enough memory.\n");
    EXPECT_STREQ(vrx::_strerror("x"), "x: Not enough memory.\n");
    EXPECT_STREQ(a, "Access denied.");  // buffer A is untouched
    td->errno_value = 60;
    td->doserrno_value = 5;
    // Number 60 combines both fields: errno_value picks the text and doserrno_value fills in the
    // 5.
    EXPECT_STREQ(vrx::_strerror("open"), "open: Operating system error 5.\n");
    td->errno_value = 9999;
    EXPECT_STREQ(vrx::_strerror("x"), "x: \n");
    // Puts back the thread's own errno value, which outlives this test.
    td->errno_value = saved;
}

}  // namespace
