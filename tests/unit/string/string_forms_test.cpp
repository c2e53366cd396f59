// Scans and comparisons against the host C library, with strings that end
// at an unmapped page (a scan that reads too far faults), every byte value
// and every alignment; and the table of intended differences in results.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "string/string_functions.h"
#include "string_test_support.h"

namespace {

using string_test::Lcg;
using string_test::PageEdge;
using string_test::sign;

// The parameter goes to string_test::forms: true picks the 16-byte forms, false the plain ones.
// Functions without an entry in Forms, such as strrchr, strstr and strncmp, are called directly
// under both settings.
class PageEdgeScans : public ::testing::TestWithParam<bool> {};
class Scans : public ::testing::TestWithParam<bool> {};
class Comparisons : public ::testing::TestWithParam<bool> {};

// On a processor without SSE2 the "vector" runs use the plain forms too, as forms() falls back to
// them.
std::string forms_name(const ::testing::TestParamInfo<bool> &info) { return info.param ? "vector" : "plain"; }
INSTANTIATE_TEST_SUITE_P(Forms, PageEdgeScans, ::testing::ValuesIn(string_test::kVectorSettings), forms_name);
INSTANTIATE_TEST_SUITE_P(Forms, Scans, ::testing::ValuesIn(string_test::kVectorSettings), forms_name);
INSTANTIATE_TEST_SUITE_P(Forms, Comparisons, ::testing::ValuesIn(string_test::kVectorSettings), forms_name);

TEST_P(PageEdgeScans, StopAtTheTerminatorJustBeforeAnUnmappedPage) {
    const string_test::Forms f = string_test::forms(GetParam());
    PageEdge edge;
    for (std::size_t len = 0; len < 200; ++len) {
        // The string's terminator is the last readable byte.
        char *s = reinterpret_cast<char *>(edge.end()) - len - 1;
        for (std::size_t i = 0; i < len; ++i) s[i] = static_cast<char>('a' + i % 26);
        s[len] = '\0';
        ASSERT_EQ(f.strlen(s), len);
        // 'z' + 1 never occurs in the text, so the scan has to go as far as the terminator.
        ASSERT_EQ(f.strchr(s, 'z' + 1), nullptr) << len;
        ASSERT_EQ(f.strchr(s, 0), s + len);
        // The empty string holds no 'a', so null is expected for length 0.
        ASSERT_EQ(vrx::strrchr(s, 'a'), len ? std::strrchr(s, 'a') : nullptr);
        // The count takes in the terminator, the last readable byte; one byte further would fault.
        ASSERT_EQ(f.memchr(s, '#', len + 1), nullptr);
        ASSERT_EQ(f.strcmp(s, s), 0);
        // Two strings ending at page ends, compared in both orders.
        PageEdge other;
        char *t = reinterpret_cast<char *>(other.end()) - len - 1;
        std::memcpy(t, s, len + 1);
        ASSERT_EQ(f.strcmp(s, t), 0);
        // The count reaches 100 bytes past the string, so strncmp must stop at the equal
        // terminators.
        ASSERT_EQ(vrx::strncmp(s, t, len + 100), 0);
        ASSERT_EQ(f.memcmp(s, t, len + 1), 0);
        ASSERT_EQ(vrx::strstr(s, "zz"), nullptr);
        ASSERT_EQ(vrx::stricmp(s, t), 0);
        if (len > 0) {
            // '~' is greater than every letter, so s compares as the smaller string, and the
            // difference is in the last character before the page end.
            t[len - 1] = '~';
            ASSERT_EQ(sign(f.strcmp(s, t)), -1);
            // From length 27 on, the same letter also occurs earlier, so the host supplies the
            // expected first position.
            ASSERT_EQ(f.memchr(s, s[len - 1], len), std::memchr(s, s[len - 1], len));
        }
    }
}

TEST_P(PageEdgeScans, ComparisonsWithOneStringAtAPageEndAndTheOtherAnywhere) {
    const string_test::Forms f = string_test::forms(GetParam());
    PageEdge edge;
    std::vector<char> other(300);
    for (std::size_t len = 0; len < 100; ++len)
        for (std::size_t shift = 0; shift < 16; ++shift) {
            // len sets the distance of s from the page end and shift moves t through 16 offsets,
            // so the two strings meet in every relative alignment to 16 bytes.
            char *s = reinterpret_cast<char *>(edge.end()) - len - 1;
            char *t = other.data() + shift;
            for (std::size_t i = 0; i < len; ++i) s[i] = t[i] = static_cast<char>('A' + i % 50);
            s[len] = t[len] = '\0';
            ASSERT_EQ(f.strcmp(s, t), 0) << len << " " << shift;
            ASSERT_EQ(f.strcmp(t, s), 0) << len << " " << shift;
            ASSERT_EQ(f.memcmp(t, s, len + 1), 0);
            // This overwrites the terminator of t, so strcmp has to decide at index len, where s
            // ends: 0 - 'x' one way and 'x' the other. memcmp gives just 1.
            t[len] = 'x';  // s is the shorter string
            ASSERT_EQ(f.strcmp(s, t), -'x');
            ASSERT_EQ(f.strcmp(t, s), 'x');
            ASSERT_EQ(f.memcmp(t, s, len + 1), 1);
        }
    // A count past the end of the address space: the scan stops at the match.
    char *s = reinterpret_cast<char *>(edge.end()) - 5;
    std::memcpy(s, "abcd", 5);
    // s plus this count wraps round to s - 1, so an end pointer worked out by plain addition would
    // lie before the start.
    EXPECT_EQ(f.memchr(s, 'd', static_cast<std::size_t>(-1)), s + 3);
    EXPECT_EQ(f.memchr(s, 0, static_cast<std::size_t>(-1)), s + 4);
}

TEST_P(Scans, MatchHostForEveryByteValueAndAlignment) {
    const string_test::Forms f = string_test::forms(GetParam());
    Lcg g(99);
    std::vector<char> buf(5000);
    for (int round = 0; round < 400; ++round) {
        // The first 300 rounds use lengths up to 69, the last 100 up to 4099; with the largest
        // offset that still fits the 5000 bytes.
        std::size_t align = round % 16, len = g.next() % (round < 300 ? 70 : 4100);
        char *s = buf.data() + align;
        // Values run from 1 to 255, so no zero byte ends the string before len.
        for (std::size_t i = 0; i < len; ++i) s[i] = static_cast<char>(1 + g.next() % 255);
        s[len] = '\0';
        ASSERT_EQ(f.strlen(s), len);
        // The step runs from 1 to 7 with the round: every seventh round tries all 256 values, the
        // others a coarser sample.
        for (int c = 0; c < 256; c += (round % 7) + 1) {
            ASSERT_EQ(f.strchr(s, c), std::strchr(s, c)) << c;
            ASSERT_EQ(vrx::strrchr(s, c), std::strrchr(s, c)) << c;
            // For c = 0 this finds nothing, because len leaves out the terminator, while strchr
            // above finds it at s + len.
            ASSERT_EQ(f.memchr(s, c, len), std::memchr(s, c, len)) << c;
            ASSERT_EQ(f.strchr(s, c + 256), std::strchr(s, c)) << "value taken as a byte";
        }
        // The set takes the middle byte of s, so a match is certain unless s is empty; then that
        // byte is the terminator and the set is empty too.
        char set[] = {s[len / 2], static_cast<char>(0x80), 'q', 0};
        ASSERT_EQ(vrx::strpbrk(s, set), std::strpbrk(s, set));
        ASSERT_EQ(vrx::strspn(s, set), std::strspn(s, set));
        ASSERT_EQ(vrx::strcspn(s, set), std::strcspn(s, set));
        if (len > 3) {
            // One to five bytes of s itself, so a match exists. For len 4 the five bytes from s +
            // 1 run over the terminator, and c_str() then gives just the last three characters.
            std::string pat(s + len / 3, 1 + len % 5);
            ASSERT_EQ(vrx::strstr(s, pat.c_str()), std::strstr(s, pat.c_str()));
        }
    }
}

TEST_P(Comparisons, SignsMatchHostAndBytesAreUnsigned) {
    const string_test::Forms f = string_test::forms(GetParam());
    Lcg g(5);
    std::vector<unsigned char> a(4200), b(4200);
    for (int round = 0; round < 2000; ++round) {
        std::size_t n = g.next() % (round < 1500 ? 40 : 4100);
        // The two offsets go through all 64 pairs of 0 to 7 in 64 rounds.
        std::size_t oa = round % 8, ob = (round / 8) % 8;
        for (std::size_t i = 0; i < n + 1; ++i) a[oa + i] = b[ob + i] = static_cast<unsigned char>(1 + g.next() % 255);
        a[oa + n] = b[ob + n] = 0;
        // Two rounds in three overwrite one byte of b. The new value may be zero, which shortens
        // the string, or the old one, which leaves both equal.
        if (n > 0 && round % 3 != 0) b[ob + g.next() % n] = static_cast<unsigned char>(g.next() % 256);
        const char *x = reinterpret_cast<char *>(&a[oa]), *y = reinterpret_cast<char *>(&b[ob]);
        int m = f.memcmp(x, y, n);
        ASSERT_EQ(m, sign(std::memcmp(x, y, n)));
        ASSERT_TRUE(m == -1 || m == 0 || m == 1);
        ASSERT_EQ(sign(f.strcmp(x, y)), sign(std::strcmp(x, y)));
        // The count may end before the changed byte, and then 0 is expected. For n = 0 it is 1 and
        // the two terminators are compared.
        int k = vrx::strncmp(x, y, n / 2 + 1);
        ASSERT_EQ(k, sign(std::strncmp(x, y, n / 2 + 1)));
        ASSERT_TRUE(k == -1 || k == 0 || k == 1);
    }
}

TEST(ComparisonResults, ExactResults) {
    // strcmp gives the difference of the first differing bytes (unsigned),
    // memcmp and strncmp exactly -1, 0 or 1.  memcmp_n bytes of both
    // literals exist (memcmp may read all n bytes).
    struct {
        const char *a, *b;
        int strcmp_result, memcmp_result, strncmp4;
        std::size_t memcmp_n;
    } cases[] = {
        {"abc", "abd", 'c' - 'd', -1, -1, 4},
        {"a\xff", "a\x01", 0xff - 0x01, 1, 1, 3},
        {"abc", "ab", 'c', 1, 1, 3},
        {"", "\x80", -0x80, -1, -1, 1},
        {"same", "same", 0, 0, 0, 4},
        {"ab\0x", "ab\0y", 0, -1, 0, 4},
    };
    const string_test::Forms entries = {vrx::memchr, vrx::strchr, vrx::strlen, vrx::strcmp, vrx::memcmp, vrx::memset};
    for (const string_test::Forms &f : {string_test::forms(true), string_test::forms(false), entries}) {
        for (const auto &c : cases) {
            EXPECT_EQ(f.strcmp(c.a, c.b), c.strcmp_result) << c.a;
            // In the "ab\0x" row memcmp goes on past the zero byte and gives -1, while strcmp and
            // strncmp stop there and give 0.
            EXPECT_EQ(f.memcmp(c.a, c.b, c.memcmp_n), c.memcmp_result) << c.a;
            EXPECT_EQ(vrx::strncmp(c.a, c.b, 4), c.strncmp4) << c.a;
        }
        EXPECT_EQ(f.strcmp("z", "a"), 25);
        EXPECT_EQ(f.memcmp("z", "a", 1), 1);
        // Short blocks compared word by word: the first differing byte
        // decides, as an unsigned value, wherever it lies in the word.
        EXPECT_EQ(f.memcmp("abcdefgh\x01", "abcdefgh\xff", 9), -1);
        // Index 1 decides, 0xff against 0x01. As signed bytes they would be -1 and 1, and the
        // result would change sign.
        EXPECT_EQ(f.memcmp("a\xff" "cdefghijklmn", "a\x01" "cdefghijklmZ", 15), 1);
        EXPECT_EQ(f.memcmp("abcdefghijklmn\x80", "abcdefghijklmn\x7f", 15), 1);
        // Index 2, 1 against 2, decides; index 4, 0xff against 0, would alone give the opposite
        // result.
        EXPECT_EQ(f.memcmp("ab\x01" "d\xff", "ab\x02" "d\x00", 5), -1);
        EXPECT_EQ(f.memcmp("abc\x90", "abc\x10", 4), 1);
    }
    const char *h = "abc";
    EXPECT_EQ(vrx::strstr(h, ""), h);
    EXPECT_EQ(vrx::strstr(h, "abcd"), nullptr);
    const char *t = "aaab";
    // At index 0 "aa" matches and then fails on the third 'a'. The search must resume at index 1,
    // not after the matched part.
    EXPECT_EQ(vrx::strstr(t, "aab"), t + 1);
}

TEST(IndirectFunctions, EntriesAreBoundToTheFormsOfTheProcessor) {
    // The loader binds each entry once to the 16-byte form when the
    // processor has SSE2, else to the plain form.
    const string_test::Forms want = string_test::forms(true);
    // These checks compare addresses, not results: each entry must be the very function that
    // forms(true) returns.
    EXPECT_EQ(&vrx::memchr, want.memchr);
    EXPECT_EQ(&vrx::strchr, want.strchr);
    EXPECT_EQ(&vrx::strlen, want.strlen);
    EXPECT_EQ(&vrx::strcmp, want.strcmp);
    EXPECT_EQ(&vrx::memcmp, want.memcmp);
    EXPECT_EQ(&vrx::memset, want.memset);
    char text[] = "indirect";
    EXPECT_EQ(vrx::strlen(text), 8u);
    EXPECT_EQ(vrx::strchr(text, 'r'), text + 4);
    EXPECT_EQ(vrx::memchr(text, 't', 8), text + 7);
    EXPECT_EQ(vrx::memset(text, 'x', 3), text);
    // The count of 9 includes the terminator, so this also shows that memset changed nothing after
    // its three bytes.
    EXPECT_EQ(vrx::memcmp(text, "xxxirect", 9), 0);
    EXPECT_EQ(vrx::strcmp(text, "xxxirecu"), 't' - 'u');
}

}  // namespace
