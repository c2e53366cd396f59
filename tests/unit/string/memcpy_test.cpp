// Block copies against the host C library: every alignment of source and
// destination, lengths 0 to a few thousand, overlapping moves in both
// directions; the resolvers behind _pfmemcpy and _pfmemmove.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "string/string_functions.h"
#include "string_test_support.h"

namespace {

using string_test::Lcg;

using CopyFn = void *(*)(void *, const void *, std::size_t);

// Compares the copy routines byte for byte with the host's memcpy and memmove. CopyAll copies
// between separate buffers over these lengths, and MoveOverlap moves blocks within one buffer;
// both run for each pairing of routine and vector setting. The last test enters through the shared
// pointers _pfmemcpy and _pfmemmove, which it saves, points at the resolvers and finally restores.
std::vector<std::size_t> lengths() {
    std::vector<std::size_t> v;
    for (std::size_t n = 0; n <= 80; ++n) v.push_back(n);
    for (std::size_t n : {95u, 127u, 128u, 129u, 255u, 256u, 257u, 1000u, 1023u, 4095u, 4096u, 4103u}) v.push_back(n);
    return v;
}

struct CopyCase {
    const char *name;
    CopyFn fn;
};

class CopyAll : public ::testing::TestWithParam<std::tuple<CopyCase, bool>> {};

// GoogleTest asks for parameter names without underscores in front or odd characters, so _p6memcpy
// becomes p6memcpy_vector or p6memcpy_plain.
std::string case_name(const CopyCase &c, bool vector) {
    return std::string(c.name[0] == '_' ? c.name + 1 : c.name) + (vector ? "_vector" : "_plain");
}

TEST_P(CopyAll, MatchesHostForEveryAlignmentAndLength) {
    const CopyCase &routine = std::get<0>(GetParam());
    string_test::ScopedVectorForms forms(std::get<1>(GetParam()));
    CopyFn fn = routine.fn;
    // Leaves at least 16 bytes in front of the destination where a stray write would show.
    const std::size_t pad = 16;
    Lcg g(7);
    std::vector<unsigned char> src(5000), dst(5000), want(5000);
    for (auto &c : src) c = static_cast<unsigned char>(g.next());
    for (std::size_t n : lengths())
        for (std::size_t sa = 0; sa < 8; ++sa)
            for (std::size_t da = 0; da < 8; ++da) {
                // Both buffers start with the same pattern, so bytes outside the copied range must
                // also agree afterwards.
                for (std::size_t i = 0; i < dst.size(); ++i) dst[i] = want[i] = static_cast<unsigned char>(i * 31);
                std::memcpy(want.data() + pad + da, src.data() + sa, n);
                void *r = fn(dst.data() + pad + da, src.data() + sa, n);
                ASSERT_EQ(r, dst.data() + pad + da);
                // The destination ends at most 23 + n bytes in, so comparing n + 40 bytes covers
                // at least 17 behind it.
                ASSERT_EQ(0, std::memcmp(dst.data(), want.data(), n + 2 * pad + 8))
                    << routine.name << " n=" << n << " src+" << sa << " dst+" << da;
            }
}

INSTANTIATE_TEST_SUITE_P(Routines, CopyAll,
                         ::testing::Combine(::testing::Values(CopyCase{"memcpy", vrx::memcpy},
                                                              CopyCase{"_p6memcpy", vrx::_p6memcpy},
                                                              CopyCase{"memmove", vrx::memmove},
                                                              CopyCase{"_p6memmove", vrx::_p6memmove}),
                                            ::testing::ValuesIn(string_test::kVectorSettings)),
                         [](const auto &info) { return case_name(std::get<0>(info.param), std::get<1>(info.param)); });

class MoveOverlap : public ::testing::TestWithParam<std::tuple<CopyCase, bool>> {};

TEST_P(MoveOverlap, OverlappingBlocksMatchHostMemmove) {
    const CopyCase &routine = std::get<0>(GetParam());
    string_test::ScopedVectorForms forms(std::get<1>(GetParam()));
    CopyFn fn = routine.fn;
    std::vector<unsigned char> buf(2200), want(2200);
    std::vector<std::size_t> ns;
    for (std::size_t n = 0; n <= 40; ++n) ns.push_back(n);
    for (std::size_t n : {63u, 64u, 65u, 200u, 1031u}) ns.push_back(n);
    for (std::size_t n : ns)
        for (int shift : {-37, -9, -8, -7, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 7, 8, 9, 37})
            for (std::size_t a = 0; a < 4; ++a) {
                for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = want[i] = static_cast<unsigned char>(i * 7 + 1);
                // The base of 64 keeps the destination inside the buffer even for the shift of
                // -37, where it starts at 27 or later.
                unsigned char *s = buf.data() + 64 + a, *d = s + shift;
                // The host performs the same move on its own copy, overlap included.
                std::memmove(want.data() + 64 + a + shift, want.data() + 64 + a, n);
                ASSERT_EQ(fn(d, s, n), d);
                // The whole buffer is compared, since a wrong copy direction spoils the block and
                // a stray write may land on either side.
                ASSERT_EQ(0, std::memcmp(buf.data(), want.data(), buf.size()))
                    << routine.name << " n=" << n << " shift=" << shift << " a=" << a;
            }
}

INSTANTIATE_TEST_SUITE_P(Routines, MoveOverlap,
                         ::testing::Combine(::testing::Values(CopyCase{"memmove", vrx::memmove},
                                                              CopyCase{"_p6memmove", vrx::_p6memmove}),
                                            ::testing::ValuesIn(string_test::kVectorSettings)),
                         [](const auto &info) { return case_name(std::get<0>(info.param), std::get<1>(info.param)); });

TEST(CopyResolvers, FirstCallChoosesThePairForTheProcessorAndCopies) {
    // These pointers are shared by the process, so their values are kept to be put back at the
    // end.
    auto saved_cpy = *vrx::xdata::_pfmemcpy, saved_move = *vrx::xdata::_pfmemmove;
    CopyFn want_cpy = vrx::copy_choose_plain_pair() ? vrx::memcpy : vrx::_p6memcpy;
    CopyFn want_move = vrx::copy_choose_plain_pair() ? vrx::memmove : vrx::_p6memmove;
    // Either resolver must set both pointers, so both are reset before each pass and both are
    // checked after it.
    for (bool through_move : {false, true}) {
        *vrx::xdata::_pfmemcpy = vrx::memcpy_resolver;
        *vrx::xdata::_pfmemmove = vrx::memmove_resolver;
        // The rest of the array is zero, so the four bytes copied to offset 8 are still followed
        // by a terminator.
        char buf[16] = "abcdefgh";
        // The move shifts seven bytes up by one over themselves, giving aabcdefg; a naive forward
        // copy would repeat the first letter.
        char *r = static_cast<char *>(through_move ? (*vrx::xdata::_pfmemmove)(buf + 1, buf, 7)
                                                   : (*vrx::xdata::_pfmemcpy)(buf + 8, buf, 4));
        EXPECT_EQ(r, through_move ? buf + 1 : buf + 8);
        EXPECT_STREQ(buf, through_move ? "aabcdefg" : "abcdefghabcd");
        EXPECT_EQ(*vrx::xdata::_pfmemcpy, want_cpy);
        EXPECT_EQ(*vrx::xdata::_pfmemmove, want_move);
    }
    *vrx::xdata::_pfmemcpy = saved_cpy;
    *vrx::xdata::_pfmemmove = saved_move;
}

}  // namespace
