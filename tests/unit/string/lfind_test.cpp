// _lfind and _lsearch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "string/string_functions.h"
#include "string_test_support.h"

namespace {

using string_test::by_int;

// Checks the linear search: _lfind leaves the array alone, while _lsearch appends a missing key
// and raises the count.
TEST(Lsearch, FindsOrAppends) {
    // Three elements are counted, but the append needs the spare room.
    int v[8] = {4, 9, 4};
    unsigned count = 3;
    int key = 4;
    EXPECT_EQ(vrx::_lfind(&key, v, &count, sizeof(int), by_int), &v[0]);
    key = 5;
    EXPECT_EQ(vrx::_lfind(&key, v, &count, sizeof(int), by_int), nullptr);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(vrx::_lsearch(&key, v, &count, sizeof(int), by_int), &v[3]);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(v[3], 5);
    // The key appended above is now found.
    EXPECT_EQ(vrx::_lsearch(&key, v, &count, sizeof(int), by_int), &v[3]);
    EXPECT_EQ(count, 4u);
}

}  // namespace
