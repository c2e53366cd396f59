// The information block read straight from the thread's segment is the
// platform's own block, on every kind of thread, including one whose block
// is not set up yet.
#include <gtest/gtest.h>

#include <thread>

#include "runtime/thread_block.h"

namespace {

plat_tib *g_seen_fast = nullptr;
plat_tib *g_seen_platform = nullptr;

void compare_on_this_thread(std::uint32_t) {
    g_seen_fast = vrx::current_tib();
    g_seen_platform = DosPlatCurrentTib();
}

TEST(ThreadBlock, DirectReadGivesThePlatformsBlockOnEveryThread) {
    vrx::thread_block_setup();
    ASSERT_NE(vrx::tib_offset, 0);
    EXPECT_EQ(vrx::current_tib(), DosPlatCurrentTib());

    // A thread the platform starts.
    plat_tid tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, compare_on_this_thread, 0, 0, 0), 0u);
    ASSERT_EQ(DosWaitThread(&tid, PLAT_DCWW_WAIT), 0u);
    ASSERT_NE(g_seen_fast, nullptr);
    EXPECT_EQ(g_seen_fast, g_seen_platform);

    // A thread whose first platform call is the library's read: the block
    // must come back set up, with its link to the second block.
    plat_tib *first = nullptr;
    plat_tib *platform = nullptr;
    std::thread other([&] {
        first = vrx::current_tib();
        platform = DosPlatCurrentTib();
    });
    other.join();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, platform);
    EXPECT_NE(first->tib2, nullptr);
    EXPECT_NE(first, vrx::current_tib());
}

}  // namespace
