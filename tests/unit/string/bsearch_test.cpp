// bsearch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "string/string_functions.h"
#include "string_test_support.h"

namespace {

using string_test::by_int;
using string_test::compares;

// Searches sorted arrays of the odd numbers 1 to 2n-1 for the keys 0 to 2n+1, so that odd keys in
// range are found and the others are not. The shared counter compares is reset before a search
// whose comparisons are checked.
TEST(Bsearch, FindsEveryKeyAndNothingElse) {
    for (int n = 0; n < 70; ++n) {
        std::vector<int> v(n);
        for (int i = 0; i < n; ++i) v[i] = 2 * i + 1;
        for (int key = 0; key <= 2 * n + 1; ++key) {
            compares = 0;
            auto *r = static_cast<int *>(vrx::bsearch(&key, v.data(), n, sizeof(int), by_int));
            if (key % 2 == 1 && key < 2 * n) {
                ASSERT_NE(r, nullptr) << n << " " << key;
                ASSERT_EQ(*r, key);
            } else {
                ASSERT_EQ(r, nullptr) << n << " " << key;
            }
            // Halving at most 69 elements takes up to 7 probes.
            ASSERT_LE(compares, 8);
        }
    }
    compares = 0;
    int key = 1;
    EXPECT_EQ(vrx::bsearch(&key, nullptr, 0, sizeof(int), by_int), nullptr);
    EXPECT_EQ(compares, 0);
    // Equal keys: one of them, whichever the halving probes first.
    int eq[] = {1, 2, 2, 2, 2, 2, 3};
    key = 2;
    // The middle of seven elements is index 3.
    EXPECT_EQ(vrx::bsearch(&key, eq, 7, sizeof(int), by_int), &eq[3]);
}

}  // namespace
