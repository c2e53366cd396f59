// Case-insensitive comparison (single- and double-byte), in-place editing,
// wide strings, per-thread strtok/rand state, arithmetic and strdup.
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

using string_test::sign;

TEST(CaseInsensitive, SingleByteResults) {
    EXPECT_EQ(vrx::stricmp("a", "A"), 0);
    EXPECT_LT(vrx::stricmp("[", "A"), 0);  // both sides compared as lower case
    // '[' (0x5b) lies between 'Z' and 'a'. Folding 'A' to 'a' gives 0x5b - 0x61 = -6; folding to
    // upper case would give 0x5b - 0x41 = 26, the other sign.
    EXPECT_EQ(vrx::stricmp("[", "A"), '[' - 'a');
    EXPECT_EQ(vrx::strcmpi("ABC", "abd"), 'c' - 'd');
    EXPECT_EQ(vrx::strnicmp("ABCx", "abcY", 3), 0);
    EXPECT_EQ(vrx::strnicmp("ABCx", "abcY", 4), 'x' - 'y');
    // The count of 10 runs past both strings; the comparison ends at the terminators.
    EXPECT_EQ(vrx::strnicmp("ab", "AB", 10), 0);
    // A zero byte does not end memicmp, so the third byte is still compared and folded.
    EXPECT_EQ(vrx::memicmp("a\0B", "A\0b", 3), 0);
    EXPECT_EQ(vrx::memicmp("a\0B", "A\0c", 3), 'b' - 'c');
    EXPECT_EQ(vrx::stricmp("ab", "abc"), -'c');
    EXPECT_EQ(vrx::stricmp("\xe4", "\xc4"), 0xe4 - 0xc4);  // the C locale maps only ASCII letters
    EXPECT_EQ(vrx::wcsnicmp(u"HeLLo", u"hello", 5), 0);
    EXPECT_EQ(vrx::wcsnicmp(u"abc", u"ABD", 3), 'c' - 'd');
}

// A double-byte code page: lead bytes 0x81 to 0x9f, MB_CUR_MAX 2.
class DoubleByte : public ::testing::Test {
protected:
    // Both runtime settings are pointers, so the fixture saves them and points them at its own
    // members.
    void SetUp() override {
        saved_ranges_ = vrx::runtime_globals.lead_bytes;
        saved_max_ = vrx::string_locale.mb_cur_max;
        vrx::runtime_globals.lead_bytes = ranges_;
        vrx::string_locale.mb_cur_max = &two_;
    }
    // ranges_ and two_ go away with the fixture object, so the old pointers must be back before
    // then, or later comparisons would read dead memory.
    void TearDown() override {
        vrx::runtime_globals.lead_bytes = saved_ranges_;
        vrx::string_locale.mb_cur_max = saved_max_;
    }
    std::uint8_t ranges_[16] = {0x81, 0x9f, 0, 0};
    // A member and not a literal, because mb_cur_max holds an address that must stay valid through
    // the test.
    const int two_ = 2;
    std::uint8_t *saved_ranges_;
    const int *saved_max_;
};

TEST_F(DoubleByte, WalksByCharacters) {
    // The trail byte 'A' of a double-byte character is not folded to 'a'.
    EXPECT_NE(vrx::stricmp("\x81" "A", "\x81" "a"), 0);
    // A double-byte character counts as lead * 256 + trail, so the result here is -0x20.
    EXPECT_EQ(vrx::stricmp("\x81" "A", "\x81" "a"), 0x8141 - 0x8161);
    EXPECT_EQ(vrx::strcmpi("\x81" "A", "\x81" "a"), 0);  // strcmpi maps bytes
    // The walk takes two bytes for the middle character and then folds again: 'y' equals 'Y'.
    EXPECT_EQ(vrx::stricmp("x\x81" "Ay", "X\x81" "AY"), 0);
    EXPECT_EQ(vrx::stricmp("ab", "A"), 'b');  // terminator: difference of the bytes
    // The count is in bytes, not characters: two for the first character and one for 'b' against
    // 'B'.
    EXPECT_EQ(vrx::strnicmp("\x81" "Ab", "\x81" "AB", 3), 0);
    // A count that ends inside a character: the decodings are incomplete and
    // the bytes are compared as they are.
    EXPECT_EQ(vrx::strnicmp("\x81" "A", "\x81" "a", 1), 0);
    // 'a' and 'A' use up one byte of the count; the one left covers just the lead bytes, 0x82 -
    // 0x81 = 1.
    EXPECT_EQ(vrx::strnicmp("a\x82", "A\x81", 2), 1);
    // A lead byte before a terminator cannot be decoded: bytes compared.
    EXPECT_EQ(vrx::stricmp("\x81", "\x82"), -1);
}

TEST(Editing, InPlaceFunctions) {
    char s[] = "Hello, World 123";
    EXPECT_EQ(vrx::strlwr(s), s);
    EXPECT_STREQ(s, "hello, world 123");
    EXPECT_EQ(vrx::strupr(s), s);
    EXPECT_STREQ(s, "HELLO, WORLD 123");
    EXPECT_EQ(vrx::strrev(s), s);
    EXPECT_STREQ(s, "321 DLROW ,OLLEH");
    // Lengths one, zero and two: a middle character with no partner, nothing to swap, and no
    // middle at all.
    char one[] = "x", none[] = "", even[] = "ab";
    EXPECT_STREQ(vrx::strrev(one), "x");
    EXPECT_STREQ(vrx::strrev(none), "");
    EXPECT_STREQ(vrx::strrev(even), "ba");
    char t[] = "abcdef";
    EXPECT_STREQ(vrx::strset(t, '#'), "######");

    char src[] = "ABCDEFG", dst[8];
    std::memset(dst, '*', sizeof dst);
    vrx::_swab(src, dst, 5);
    // Five bytes make two swapped pairs; the odd fifth position becomes zero, 'E' is not copied,
    // and the last three bytes stay untouched.
    EXPECT_EQ(0, std::memcmp(dst, "BADC\0***", 8));
    std::memset(dst, '*', sizeof dst);
    vrx::_swab(src, dst, 0);
    // A zero or negative count writes nothing, so dst still holds its filler.
    vrx::_swab(src, dst, -3);
    EXPECT_EQ(0, std::memcmp(dst, "********", 8));
    vrx::_swab(src, dst, 6);
    EXPECT_EQ(0, std::memcmp(dst, "BADCFE**", 8));
}

TEST(Wide, StringsOfSixteenBitUnits) {
    char16_t buf[32];
    // The literal is split so that 'e' is not read as part of the hex escape. 0xffff is an
    // ordinary unit and does not end the string.
    EXPECT_EQ(vrx::wcslen(u"h\xffff" "e"), 3u);
    vrx::wcscpy(buf, u"abc");
    vrx::wcscat(buf, u"de");
    EXPECT_EQ(0, vrx::wcscmp(buf, u"abcde"));
    vrx::wcsncat(buf, u"fgh", 2);
    EXPECT_EQ(0, vrx::wcscmp(buf, u"abcdefg"));
    EXPECT_EQ(vrx::wcscmp(u"\xffff", u"a"), 0xffff - 'a');  // unsigned units, difference
    // Unlike wcscmp above, wcsncmp gives 1 or -1 here and not the difference.
    EXPECT_EQ(vrx::wcsncmp(u"\xffff", u"a", 1), 1);
    EXPECT_EQ(vrx::wcsncmp(u"ab", u"az", 2), -1);
    EXPECT_EQ(vrx::wmemcmp(u"ab", u"az", 2), 'b' - 'z');
    vrx::wcsncpy(buf, u"xy", 5);
    // The count of 5 is filled up with zero units after "xy"; five units are ten bytes.
    EXPECT_EQ(0, std::memcmp(buf, u"xy\0\0\0", 10));
    const char16_t *h = u"one two three";
    EXPECT_EQ(vrx::wcschr(h, u't'), h + 4);
    EXPECT_EQ(vrx::wcsrchr(h, u't'), h + 8);
    EXPECT_EQ(vrx::wcsstr(h, u"thr"), h + 8);
    EXPECT_EQ(vrx::wcswcs(h, u"thr"), h + 8);
    EXPECT_EQ(vrx::wcsstr(h, u""), h);
    // All of "three" matches, but the text ends before the 's'.
    EXPECT_EQ(vrx::wcsstr(h, u"threes"), nullptr);
    EXPECT_EQ(vrx::wcspbrk(h, u"wz"), h + 5);
    EXPECT_EQ(vrx::wcsspn(h, u"neo"), 3u);
    EXPECT_EQ(vrx::wcscspn(h, u" "), 3u);
    EXPECT_EQ(vrx::wmemchr(h, u'e', 3), h + 2);
    EXPECT_EQ(vrx::wmemchr(h, u'e', 2), nullptr);
    vrx::wmemset(buf, u'\x1234', 4);
    EXPECT_EQ(buf[3], u'\x1234');
    vrx::wcscpy(buf, u"abcdef");
    // Source and destination overlap by four units. A plain forward copy would spread the first
    // 'a' over the rest.
    vrx::wmemmove(buf + 1, buf, 5);
    EXPECT_EQ(0, vrx::wcscmp(buf, u"aabcde"));
    vrx::wmemcpy(buf, u"zz", 2);
    EXPECT_EQ(0, vrx::wcscmp(buf, u"zzbcde"));
    char16_t text[] = u",a,,b";
    char16_t *pos = nullptr;
    // Leading separators are skipped, and the run of two commas gives no empty token, so the next
    // token is at index 4. The position is kept in the caller's pos.
    EXPECT_EQ(vrx::wcstok(text, u",", &pos), text + 1);
    EXPECT_EQ(vrx::wcstok(nullptr, u",", &pos), text + 4);
    EXPECT_EQ(vrx::wcstok(nullptr, u",", &pos), nullptr);
}

TEST(Tokens, StrtokAndWideTokensShareOnePositionPerThread) {
    char s[] = "  one, two";
    EXPECT_STREQ(vrx::strtok(s, " ,"), "one");
    EXPECT_STREQ(vrx::strtok(nullptr, " ,"), "two");
    EXPECT_EQ(vrx::strtok(nullptr, " ,"), nullptr);
    // Once the tokens have run out, further calls with null keep returning null.
    EXPECT_EQ(vrx::strtok(nullptr, " ,"), nullptr);

    char bytes[] = "a b c";
    char16_t wide[] = u"x y z";
    EXPECT_STREQ(vrx::strtok(bytes, " "), "a");
    EXPECT_EQ(vrx::_wcstok_xpg(wide, u" "), wide);
    // The byte call continues in the wide string (its position was set last).
    char *next = vrx::strtok(nullptr, " ");
    // The wide call stopped after the blank at index 1, so the shared position is wide + 2, the
    // 'y'.
    EXPECT_EQ(reinterpret_cast<char16_t *>(next), wide + 2);

    char mine[] = "p q";
    char theirs[] = "r s";
    EXPECT_STREQ(vrx::strtok(mine, " "), "p");
    std::thread other([&] {
        EXPECT_STREQ(vrx::strtok(theirs, " "), "r");
        EXPECT_STREQ(vrx::strtok(nullptr, " "), "s");
    });
    // Joining here puts the other thread's two calls between this thread's first and second token.
    other.join();
    EXPECT_STREQ(vrx::strtok(nullptr, " "), "q");
}

TEST(Random, TheSampleGeneratorPerThread) {
    // The generator of the C standard's example: next = next * 1103515245 +
    // 12345, result (next / 65536) % 32768, starting from 1.
    auto sample = [](unsigned long &next) {
        next = next * 1103515245ul + 12345ul;
        // The result uses bits 16 to 30 of next, so it is the same for a 32-bit and a 64-bit
        // unsigned long.
        return static_cast<int>((next / 65536ul) % 32768ul);
    };
    int first = -1;
    int seq[5] = {};
    // A new thread has drawn nothing yet and starts from 1, whatever other tests did to this
    // thread's sequence.
    std::thread fresh([&] {
        first = vrx::rand();
        for (int &v : seq) v = vrx::rand();
    });
    fresh.join();
    EXPECT_EQ(first, 16838);
    unsigned long next = 1;
    // This call also moves next past the first value, which lines it up with seq.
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

TEST(Arithmetic, TruncatingDivisionAndAbs) {
    // Each row keeps a == q * b + r, with the remainder taking the sign of a: -7 / 2 gives -3 and
    // -1, while 7 / -2 gives -3 and 1.
    struct {
        int a, b, q, r;
    } cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {0, 5, 0, 0}};
    for (const auto &c : cases) {
        vrx::div_t d = vrx::div(c.a, c.b);
        EXPECT_EQ(d.quot, c.q);
        EXPECT_EQ(d.rem, c.r);
        vrx::ldiv_t l = vrx::ldiv(c.a, c.b);
        EXPECT_EQ(l.quot, c.q);
        EXPECT_EQ(l.rem, c.r);
        // The factor lifts 7 to 70000000000, beyond 32 bits, so a division cut to int would show.
        vrx::lldiv_t ll = vrx::lldiv(c.a * 10000000000ll, c.b);
        EXPECT_EQ(ll.quot, c.a * 10000000000ll / c.b);
        EXPECT_EQ(ll.rem, c.a * 10000000000ll % c.b);
    }
    // The smallest int has no positive counterpart and comes back unchanged. It is written as a
    // subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(vrx::abs(-2147483647 - 1), -2147483647 - 1);
    EXPECT_EQ(vrx::abs(-5), 5);
    EXPECT_EQ(vrx::labs(-5), 5);
    EXPECT_EQ(vrx::llabs(-9223372036854775807ll - 1), -9223372036854775807ll - 1);
    EXPECT_EQ(vrx::llabs(-3000000000ll), 3000000000ll);
}

TEST(Strdup, CopiesIntoTheHeap) {
    char *d = vrx::strdup("copy me");
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d, "copy me");
    // The copy comes from the vrx heap and must go back to it, not to the host's free.
    vrx::free(d);
}

}  // namespace
