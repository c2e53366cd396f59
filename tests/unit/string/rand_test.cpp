// rand and srand: the sample generator, one sequence per thread.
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

TEST(Random, TheSampleGeneratorPerThread) {
    // The generator of the C standard's example: next = next * 1103515245 +
    // 12345, result (next / 65536) % 32768, starting from 1.
    auto sample = [](unsigned long &next) {
        next = next * 1103515245ul + 12345ul;
        return static_cast<int>((next / 65536ul) % 32768ul);
    };
    int first = -1;
    int seq[5] = {};
    std::thread fresh([&] {
        first = vrx::rand();
        for (int &v : seq) v = vrx::rand();
    });
    fresh.join();
    EXPECT_EQ(first, 16838);
    unsigned long next = 1;
    EXPECT_EQ(sample(next), 16838);
    for (int v : seq) EXPECT_EQ(v, sample(next));

    vrx::srand(12345);
    next = 12345;
    for (int i = 0; i < 1000; ++i) {
        int r = vrx::rand();
        ASSERT_EQ(r, sample(next));
        ASSERT_LE(r, vrx::kRandMax);
    }
    // Another thread's calls do not move this thread's sequence.
    std::thread([] { for (int i = 0; i < 10; ++i) vrx::rand(); }).join();
    EXPECT_EQ(vrx::rand(), sample(next));
}

}  // namespace
