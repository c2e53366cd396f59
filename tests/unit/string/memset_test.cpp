// memset against the host C library: every alignment, length and byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "string/string_functions.h"
#include "string_test_support.h"

namespace {

using string_test::Lcg;

// Every length from 0 to 80, then values at or near 128, 256, 1024 and 4096. The longest, 4103,
// written at offset 8 + 7, ends at byte 4118, inside the 4200-byte buffers.
std::vector<std::size_t> lengths() {
    std::vector<std::size_t> v;
    for (std::size_t n = 0; n <= 80; ++n) v.push_back(n);
    for (std::size_t n : {95u, 127u, 128u, 129u, 255u, 256u, 257u, 1000u, 1023u, 4095u, 4096u, 4103u}) v.push_back(n);
    return v;
}

class Fill : public ::testing::TestWithParam<bool> {};

TEST_P(Fill, MatchesHostForEveryAlignmentLengthAndByte) {
    auto memset_form = string_test::forms(GetParam()).memset;
    std::vector<unsigned char> buf(4200), want(4200);
    for (std::size_t n : lengths())
        for (std::size_t a = 0; a < 8; ++a)
            for (int c : {0, 0x5a, 0xff, 0x1ff, -1}) {
                // Both buffers get the same pattern before each fill, so a byte written outside
                // the range shows up in the whole-buffer compare below.
                for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = want[i] = static_cast<unsigned char>(i);
                std::memset(want.data() + 8 + a, c, n);
                // The result is the destination pointer. For c, 0x1ff and -1 must both store 0xff,
                // as only the low byte counts.
                ASSERT_EQ(memset_form(buf.data() + 8 + a, c, n), buf.data() + 8 + a);
                ASSERT_EQ(0, std::memcmp(buf.data(), want.data(), buf.size())) << "n=" << n << " a=" << a << " c=" << c;
            }
}

INSTANTIATE_TEST_SUITE_P(Memset, Fill, ::testing::ValuesIn(string_test::kVectorSettings),
                         [](const auto &info) { return std::string(info.param ? "vector" : "plain"); });

}  // namespace
