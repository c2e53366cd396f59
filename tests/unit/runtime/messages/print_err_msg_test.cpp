// _PrintErrMsg and the message handle (_set_crt_msg_handle), and the long
// messages that must be cut rather than turned into an internal error.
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
    EXPECT_EQ(err, kMessage99 + "\r\n\r\nEnd of the exception report.\r\n");
}

TEST(PrintErrMsg, MessageHandleFollowsSetCrtMsgHandle) {
    vrx_test::RuntimeUp up;
    std::string err;
    int code = vrx_test::run_in_child(
        [] {
            int fds[2];
            if (pipe(fds) != 0) _exit(10);
            close(200);
            if (vrx::_set_crt_msg_handle(200) != 2) _exit(11);  // closed: unchanged
            if (vrx::_set_crt_msg_handle(-1) != 2) _exit(12);
            if (vrx::_set_crt_msg_handle(fds[1]) != fds[1]) _exit(13);
            const char *inserts[2] = {"f", "1"};
            vrx::_PrintErrMsg(99, inserts, 2);
            close(fds[1]);
            char buffer[200] = {};
            ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
            if (n <= 0 || std::string(buffer) != kMessage99 + "\r\n") _exit(14);
            if (vrx::_set_crt_msg_handle(fds[1]) != fds[1]) _exit(15);  // closed now: unchanged
            if (vrx::_set_crt_msg_handle(2) != 2) _exit(16);
            vrx::_PrintErrMsg(115, nullptr, 0);
            _exit(0);
        },
        &err);
    EXPECT_EQ(code, 0);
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
    ASSERT_EQ(err.size(), 257u) << err;
    const std::string head = "VRX0099E Internal library error in function ";
    EXPECT_EQ(err.substr(0, head.size()), head);
    EXPECT_EQ(err.substr(head.size(), 255 - head.size()), std::string(255 - head.size(), 'n'));
    EXPECT_EQ(err.substr(255), "\r\n");
}

}  // namespace
