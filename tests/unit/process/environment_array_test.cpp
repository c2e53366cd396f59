// The environment array that start-up builds from the environment block.
#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

#include "process/environment.h"
#include "runtime/runtime_data.h"
#include "runtime/startup.h"
#include "runtime/thread_data.h"
#include "test_runtime.h"

namespace {

// Builds the pointer array from blocks of zero-ended strings and checks its size, order and
// terminator. The results are read from the shared runtime globals after each build.
TEST(EnvironmentArray, SizedWithSpareRoomInSixteens) {
    struct Case { std::uint32_t strings, pointers; };
    // The string count is rounded up to a multiple of 16, plus one place for the null: 17 gives 32
    // + 1 = 33.
    const Case cases[] = {{0, 1}, {1, 17}, {15, 17}, {16, 17}, {17, 33}, {32, 33}, {33, 49}};
    for (const Case &c : cases) EXPECT_EQ(vrx::environment_array_slots(c.strings), c.pointers) << c.strings;
}

TEST(EnvironmentArray, PointsIntoTheBlockInOrder) {
    vrx_test::RuntimeUp up;
    static char block[] = "A=1\0LONGER=value\0Z=\0";
    ASSERT_TRUE(vrx::environment_build(block));
    char **env = vrx::runtime_globals.env_array;
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(vrx::runtime_globals.env_count, 3u);
    // Each length includes the closing zero, which also puts the second entry at 4 and the third
    // at 4 + 13 = 17.
    EXPECT_EQ(vrx::runtime_globals.env_size, 4u + 13u + 3u);
    EXPECT_EQ(env[0], block);
    EXPECT_EQ(env[1], block + 4);
    EXPECT_EQ(env[2], block + 17);
    EXPECT_EQ(env[3], nullptr);
    EXPECT_EQ(*vrx::xdata::_environ, env);
}

TEST(EnvironmentArray, EmptyBlockGivesOnlyTheTerminator) {
    vrx_test::RuntimeUp up;
    static char block[] = "\0";
    ASSERT_TRUE(vrx::environment_build(block));
    EXPECT_EQ(vrx::runtime_globals.env_count, 0u);
    EXPECT_EQ(vrx::runtime_globals.env_size, 0u);
    EXPECT_EQ(vrx::runtime_globals.env_array[0], nullptr);
}

}  // namespace
