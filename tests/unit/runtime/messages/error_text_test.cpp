// strerror and _strerror: error texts from the message file.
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

// Checks the error texts in the test process itself, since these calls return a pointer to a
// buffer instead of ending the process. strerror takes the number as its argument, while _strerror
// takes it from errno_value in the thread's data; number 60 also inserts doserrno_value. The tests
// set those two fields directly and then compare the text.
TEST(Strerror, TextsOfErrorNumbers) {
    vrx_test::RuntimeUp up;
    EXPECT_STREQ(vrx::strerror(23), "No such file or path.");
    EXPECT_STREQ(vrx::strerror(13), "Not enough memory.");
    EXPECT_STREQ(vrx::strerror(9999), "");  // no message
    // The same per-thread buffer each time.
    char *first = vrx::strerror(1);
    EXPECT_EQ(vrx::strerror(2), first);
    char *other = nullptr;
    std::string other_text;
    // The text is copied inside the thread, while the thread that owns the buffer still runs.
    // After the join only the pointer value is compared.
    std::thread([&] {
        other = vrx::strerror(25);
        other_text = other;
    }).join();
    EXPECT_NE(other, first);
    EXPECT_EQ(other_text, "Too many open files.");
}

TEST(Strerror, OperatingSystemErrorInsertsDoserrno) {
    vrx_test::RuntimeUp up;
    vrx::ThreadData *td = vrx::_CrtGetLocalData();
    // The field belongs to the thread, not to this test, so the loop's values must not stay behind
    // for later tests.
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
    // Fetched before the _strerror calls, so that a buffer shared by both functions would show up
    // as an overwritten text below.
    char *a = vrx::strerror(24);
    td->errno_value = 13;
    EXPECT_STREQ(vrx::_strerror(nullptr), "Not enough memory.\n");
    EXPECT_STREQ(vrx::_strerror(""), "Not enough memory.\n");
    EXPECT_STREQ(vrx::_strerror("x"), "x: Not enough memory.\n");
    EXPECT_STREQ(a, "Access denied.");  // buffer A is untouched
    td->errno_value = 60;
    td->doserrno_value = 5;
    EXPECT_STREQ(vrx::_strerror("open"), "open: Operating system error 5.\n");
    td->errno_value = 9999;
    // With no text for 9999 the prefix, the ": " and the line end still appear.
    EXPECT_STREQ(vrx::_strerror("x"), "x: \n");
    td->errno_value = saved;
}

}  // namespace
