// _assert: message 101 and exit code 3.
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

// Runs _assert in a child process, because the call ends the process it runs in, and compares the
// exit code and the captured text with fixed values.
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
            vrx::_assert(expression.c_str(), "main.c", 4000000000u);
        },
        &err);
    EXPECT_EQ(code, 3);
    // 255 message characters plus "\r\n". The head takes 27 of them, which leaves room for 228 of
    // the 300 e's, so the file name and line number drop out.
    ASSERT_EQ(err.size(), 257u);
    EXPECT_EQ(err.substr(0, 27), "VRX0101E Assertion failed: ");
    EXPECT_EQ(err.substr(27, 228), std::string(228, 'e'));
}

}  // namespace
