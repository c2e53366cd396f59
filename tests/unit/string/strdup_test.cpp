// strdup.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "heap/heap.h"
#include "runtime/runtime_data.h"
#include "runtime/thread_data.h"
#include "nls/char_tables.h"
#include "string/string_functions.h"
#include "string_test_support.h"

namespace {

// The fatal null check keeps a failed allocation out of the string comparison; the copy is
// released by vrx::free, matching its heap.
TEST(Strdup, CopiesIntoTheHeap) {
    char *d = vrx::strdup("copy me");
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d, "copy me");
    vrx::free(d);
}

}  // namespace
