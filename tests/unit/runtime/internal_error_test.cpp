// The fatal internal error path: message 99 with the function and line on
// the message handle, exit code 99, and the abort flag set so that no
// termination processing runs.
#include <gtest/gtest.h>

#include "runtime/exit/exit_list.h"
#include "runtime/runtime_data.h"
#include "runtime/startup.h"
#include "test_runtime.h"

namespace {

TEST(InternalError, WritesMessage99AndEndsWithCode99) {
    vrx_test::RuntimeUp up;
    std::string err;
    int code = vrx_test::run_in_child([] { vrx::_CrtInternalError("_CrtGetLocalData", 605); }, &err);
    EXPECT_EQ(code, 99);
    EXPECT_NE(err.find("99"), std::string::npos) << err;
    EXPECT_NE(err.find("_CrtGetLocalData"), std::string::npos) << err;
    EXPECT_NE(err.find("605"), std::string::npos) << err;
    ASSERT_GE(err.size(), 2u);
    EXPECT_EQ(err.substr(err.size() - 2), "\r\n");
}

TEST(InternalError, TerminateEndsWithTheGivenCode) {
    vrx_test::RuntimeUp up;
    EXPECT_EQ(vrx_test::run_in_child([] { vrx::_terminate(42); }), 42);
}

TEST(InternalError, AbortFlagFollowsTheRuntimeState) {
    vrx_test::RuntimeUp up;
    EXPECT_EQ(vrx::_abort_in_progress(), 0);
    int code = vrx_test::run_in_child([] {
        __atomic_or_fetch(&vrx::runtime_globals.flags, vrx::kFlagAbortInProgress, __ATOMIC_SEQ_CST);
        // A termination call while an abort is in progress does nothing.
        vrx::_exit(vrx::_abort_in_progress() && vrx::_CRT_term() == 0 ? 7 : 8);
    });
    EXPECT_EQ(code, 7);
}

}  // namespace
