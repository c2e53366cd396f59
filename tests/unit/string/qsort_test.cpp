// qsort.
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

// Records of various sizes: the key is the first byte, the rest carries the
// record's original index so that moves can be checked to keep records whole.
template <std::size_t N>
struct Rec {
    unsigned char key;
    unsigned char rest[N - 1];
};

template <std::size_t N>
int by_key(const void *a, const void *b) {
    ++compares;
    return static_cast<int>(static_cast<const unsigned char *>(a)[0]) - static_cast<const unsigned char *>(b)[0];
}

template <std::size_t N>
void check_size() {
    string_test::Lcg g(N);
    for (std::size_t count : {0u, 1u, 2u, 3u, 8u, 9u, 10u, 17u, 100u, 1000u}) {
        std::vector<Rec<N>> v(count);
        for (std::size_t i = 0; i < count; ++i) {
            v[i].key = static_cast<unsigned char>(g.next() % 50);
            for (std::size_t k = 0; k < N - 1; ++k) v[i].rest[k] = static_cast<unsigned char>(i * 7 + k + v[i].key);
        }
        auto original = v;
        vrx::qsort(v.data(), count, N, by_key<N>);
        for (std::size_t i = 1; i < count; ++i) ASSERT_LE(v[i - 1].key, v[i].key) << "size " << N << " count " << count;
        // Same multiset of whole records.
        auto less = [](const Rec<N> &a, const Rec<N> &b) { return std::memcmp(&a, &b, N) < 0; };
        std::sort(original.begin(), original.end(), less);
        auto got = v;
        std::sort(got.begin(), got.end(), less);
        if (count != 0) {
            ASSERT_EQ(0, std::memcmp(got.data(), original.data(), N * count)) << "size " << N;
        }
    }
}

TEST(Qsort, SortsEveryElementSize) {
    check_size<1>();
    check_size<2>();
    check_size<3>();
    check_size<4>();
    check_size<8>();
    check_size<12>();
    check_size<16>();
    check_size<24>();
    check_size<256>();
    check_size<257>();  // larger than the local element buffer: a heap buffer
    check_size<1000>();
}

TEST(Qsort, NotQuadraticOnOrderedOrEqualInput) {
    const int n = 100000;
    const double bound = 4.0 * n * std::log2(static_cast<double>(n));
    struct {
        const char *name;
        int (*value)(int);
    } shapes[] = {
        {"sorted", [](int i) { return i; }},
        {"reversed", [](int i) { return n - i; }},
        {"all equal", [](int) { return 7; }},
        {"organ pipe", [](int i) { return i < n / 2 ? i : n - i; }},
        {"two values", [](int i) { return i % 2; }},
    };
    for (const auto &shape : shapes) {
        std::vector<int> v(n);
        for (int i = 0; i < n; ++i) v[i] = shape.value(i);
        compares = 0;
        vrx::qsort(v.data(), n, sizeof(int), by_int);
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << shape.name;
        EXPECT_LT(compares, bound) << shape.name;
    }
}

TEST(Qsort, EqualKeysAreNotKeptInOrder) {
    // The sort is not stable (the host's is, for arrays that fit its buffer):
    // equal keys come out grouped, in an order of the sort's own.
    struct Pair {
        int key, index;
    };
    std::vector<Pair> v(40);
    for (int i = 0; i < 40; ++i) v[i] = {i % 2, i};
    vrx::qsort(v.data(), v.size(), sizeof(Pair), by_int);
    bool in_order = true;
    for (std::size_t i = 1; i < v.size(); ++i) {
        ASSERT_LE(v[i - 1].key, v[i].key);
        if (v[i - 1].key == v[i].key && v[i - 1].index > v[i].index) in_order = false;
    }
    EXPECT_FALSE(in_order);
}

TEST(Qsort, ShortRangesAndTrivialCalls) {
    int eight[] = {8, 7, 6, 5, 4, 3, 2, 1};
    compares = 0;
    vrx::qsort(eight, 8, sizeof(int), by_int);
    EXPECT_TRUE(std::is_sorted(eight, eight + 8));
    EXPECT_LE(compares, 8 * 7 / 2 + 7);  // insertion only
    compares = 0;
    vrx::qsort(eight, 1, sizeof(int), by_int);
    vrx::qsort(eight, 5, 0, by_int);
    vrx::qsort(nullptr, 0, sizeof(int), by_int);
    EXPECT_EQ(compares, 0);
}

}  // namespace
