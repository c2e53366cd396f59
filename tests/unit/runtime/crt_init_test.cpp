// Start-up and termination counting: nested initialisations do nothing, only
// the termination that balances the first initialisation tears down, and
// after it errors land in the fallback record instead of freed memory.
#include <gtest/gtest.h>

#include "runtime/exit/exit_list.h"
#include "runtime/runtime_data.h"
#include "runtime/startup.h"
#include "runtime/thread_data.h"
#include "test_runtime.h"

namespace {

TEST(CrtInit, NestedInitialisationIsCountedAndChangesNothing) {
    vrx_test::RuntimeUp up;
    std::int32_t count = vrx::crt_init_count;
    std::uint32_t *slot = vrx::runtime_globals.thread_slot;
    char **environment = vrx::runtime_globals.env_array;
    EXPECT_EQ(vrx::_CRT_init(), 0);
    EXPECT_EQ(vrx::crt_init_count, count + 1);
    EXPECT_EQ(vrx::runtime_globals.thread_slot, slot);
    EXPECT_EQ(vrx::runtime_globals.env_array, environment);
    EXPECT_EQ(vrx::_CRT_term(), 0);
    EXPECT_EQ(vrx::crt_init_count, count);
    // Nothing was torn down: the locks and the thread slot still work.
    EXPECT_EQ(vrx::runtime_globals.flags & vrx::kFlagTerminating, 0u);
    EXPECT_EQ(vrx::_SemRequest(&vrx::runtime_globals.environment_lock, -1), vrx::kSemOk);
    EXPECT_EQ(vrx::_SemRelease(&vrx::runtime_globals.environment_lock), vrx::kSemOk);
    EXPECT_EQ(vrx::runtime_globals.thread_slot, slot);
}

TEST(CrtInit, BalancedTerminationTearsDownOnceAndErrnoStaysSafe) {
    vrx_test::RuntimeUp up;
    int code = vrx_test::run_in_child([] {
        while (vrx::crt_init_count > 0) vrx::_CRT_term();
        vrx::ThreadData *before = vrx::_CrtGetLocalData();
        before->errno_value = 4;
        vrx::_CRT_term();
        bool torn_down = (vrx::runtime_globals.flags & vrx::kFlagTerminating) != 0 &&
                         vrx::runtime_globals.thread_slot == nullptr && vrx::runtime_globals.env_array == nullptr;
        // The record is gone: errno now goes to the fallback record.
        *vrx::_errno() = 33;
        bool fallback = vrx::_CrtGetLocalData() == &vrx::fallback_thread_data &&
                        vrx::fallback_thread_data.errno_value == 33;
        // A second termination does nothing.
        vrx::_CRT_term();
        vrx::_exit(torn_down && fallback ? 0 : 1);
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
