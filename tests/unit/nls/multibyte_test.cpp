// Multibyte and wide conversion of the C locale, with and without a
// double-byte code page.
#include <gtest/gtest.h>

#include "nls/ctype_functions.h"
#include "runtime/runtime_data.h"
#include "runtime/thread_data.h"

namespace {

// Lead bytes 0x81 to 0x9f and 0xe0 to 0xfc, as in code page 932.
class DoubleByte : public ::testing::Test {
protected:
    void SetUp() override {
        // The global holds a pointer, not a copy, so ranges_ has to stay alive until TearDown puts
        // the old table back; the member outlives both calls.
        saved_ = vrx::runtime_globals.lead_bytes;
        vrx::runtime_globals.lead_bytes = ranges_;
    }
    void TearDown() override { vrx::runtime_globals.lead_bytes = saved_; }
    // Inclusive low and high pairs: 0x81 to 0x9f, then 0xe0 to 0xfc. Elements without an
    // initializer are zero, so no further range follows.
    std::uint8_t ranges_[16] = {0x81, 0x9f, 0xe0, 0xfc, 0, 0};
    std::uint8_t *saved_ = nullptr;
};

TEST_F(DoubleByte, MbtowcAndMblen) {
    char16_t wc = 0;
    EXPECT_EQ(vrx::mbtowc(&wc, "\x81\x40", 2), 2);
    // The lead byte goes into the high half and the trail byte into the low half: 0x81 << 8 | 0x40
    // is 0x8140.
    EXPECT_EQ(wc, 0x8140);
    // A count of 1 cuts the pair after its lead byte, which is an error here; mbrtowc, with its
    // state, answers -2 to the same input.
    EXPECT_EQ(vrx::mbtowc(&wc, "\x81", 1), -1);
    EXPECT_EQ(vrx::mbtowc(&wc, "A", 1), 1);
    EXPECT_EQ(wc, u'A');
    EXPECT_EQ(vrx::mbtowc(&wc, "", 1), 0);
    EXPECT_EQ(vrx::mbtowc(&wc, "A", 0), -1);
    EXPECT_EQ(vrx::mbtowc(nullptr, nullptr, 2), 0);
    // Without a result pointer the trail byte is still read: a lead byte
    // just before the terminator is no character.
    EXPECT_EQ(vrx::mbtowc(nullptr, "\x81", 2), -1);
    EXPECT_EQ(vrx::mblen("\x81", 2), -1);
    EXPECT_EQ(vrx::mblen("\x81\x40", 2), 2);
    EXPECT_EQ(vrx::mblen(nullptr, 2), 0);
}

TEST_F(DoubleByte, WctombAndWidths) {
    char buf[4] = {};
    EXPECT_EQ(vrx::wctomb(buf, 0x8100), -1);  // trail byte 0
    EXPECT_EQ(vrx::wctomb(buf, 0x4140), -1);  // 0x41 is no lead byte
    EXPECT_EQ(vrx::wctomb(buf, 0x81), -1);    // a lead byte alone
    EXPECT_EQ(vrx::wctomb(buf, 0x8140), 2);
    EXPECT_EQ(std::string(buf, 2), "\x81\x40");
    EXPECT_EQ(vrx::wctomb(buf, u'z'), 1);
    EXPECT_EQ(vrx::wctomb(nullptr, u'z'), 0);
    EXPECT_EQ(vrx::wcwidth(0), 0);
    EXPECT_EQ(vrx::wcwidth(u'a'), 1);
    EXPECT_EQ(vrx::wcwidth(0x8140), 2);
    EXPECT_EQ(vrx::wcwidth(0x8100), -1);
    // One column for the letter and two for the double-byte character; the limit of 5 counts
    // characters, and the terminator ends the walk earlier.
    EXPECT_EQ(vrx::wcswidth(u"a\x8140", 5), 3);
    EXPECT_EQ(vrx::wcswidth(u"a\x8140", 1), 1);
    EXPECT_EQ(vrx::wcswidth(u"a\x4140", 5), -1);
    EXPECT_EQ(vrx::wcswidth(nullptr, 5), 0);
}

TEST_F(DoubleByte, StringConversionsBothWays) {
    // The literal is split because b is a hex digit and would extend the escape before it. The six
    // bytes hold four characters: a, 88 ea, b and e0 40.
    const char *text = "a\x88\xea" "b\xe0\x40";
    char16_t wide[8] = {};
    EXPECT_EQ(vrx::mbstowcs(nullptr, text, 0), 4u);
    EXPECT_EQ(vrx::mbstowcs(wide, text, 8), 4u);
    EXPECT_EQ(std::u16string(wide), u"a\x88ea" "b\xe040");
    char16_t two[2] = {9, 9};
    EXPECT_EQ(vrx::mbstowcs(two, text, 2), 2u);  // no room for the terminator
    EXPECT_EQ(two[1], 0x88ea);
    // The lead byte runs into the terminator. The checks below convert wide again, so the failing
    // call must leave wide[1] onward alone; wide[0] is a in both strings.
    EXPECT_EQ(vrx::mbstowcs(wide, "a\x81", 8), static_cast<std::size_t>(-1));

    char bytes[16] = {};
    EXPECT_EQ(vrx::wcstombs(nullptr, wide, 0), 6u);
    EXPECT_EQ(vrx::wcstombs(bytes, wide, sizeof bytes), 6u);
    EXPECT_STREQ(bytes, text);
    char small[3] = {'x', 'x', 'x'};
    EXPECT_EQ(vrx::wcstombs(small, wide, 2), 1u);  // the double-byte character does not fit
    EXPECT_EQ(small[1], 'x');
    const char16_t bad[] = {u'a', 0x8100, 0};
    EXPECT_EQ(vrx::wcstombs(bytes, bad, sizeof bytes), static_cast<std::size_t>(-1));
}

TEST_F(DoubleByte, RestartableConversionKeepsTheLeadByte) {
    vrx::MbState state = 0;
    char16_t wc = 0;
    EXPECT_EQ(vrx::mbrtowc(&wc, "\x81", 1, &state), static_cast<std::size_t>(-2));
    // The state is the pending lead byte itself, and 0 means none is pending. The completing call
    // then counts the one byte it read, not the two of the character.
    EXPECT_EQ(state, 0x81);
    EXPECT_EQ(vrx::mbsinit(&state), 0);
    EXPECT_EQ(vrx::mbrtowc(&wc, "\x40", 1, &state), 1u);
    EXPECT_EQ(wc, 0x8140);
    EXPECT_NE(vrx::mbsinit(&state), 0);
    EXPECT_EQ(vrx::mbrlen("\x81\x40", 2, &state), 2u);

    *vrx::_errno() = 0;
    // A count of 0 is a failure here, unlike the incomplete answer -2 for a lead byte at the end
    // of the input.
    EXPECT_EQ(vrx::mbrtowc(&wc, "\x81", 0, &state), static_cast<std::size_t>(-1));
    EXPECT_EQ(*vrx::_errno(), 52);
    *vrx::_errno() = 0;
    EXPECT_EQ(vrx::mbrtowc(&wc, "\x81", 2, &state), static_cast<std::size_t>(-1));  // trail byte 0
    EXPECT_EQ(*vrx::_errno(), 52);
    EXPECT_EQ(state, 0);
}

TEST_F(DoubleByte, NullStringResetsTheState) {
    vrx::MbState state = 0;
    EXPECT_EQ(vrx::mbrtowc(nullptr, "\x81", 1, &state), static_cast<std::size_t>(-2));
    // As ("", 1): the pending lead byte meets the terminator.
    *vrx::_errno() = 0;
    EXPECT_EQ(vrx::mbrtowc(nullptr, nullptr, 1, &state), static_cast<std::size_t>(-1));
    EXPECT_EQ(*vrx::_errno(), 52);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(vrx::mbrtowc(nullptr, nullptr, 1, &state), 0u);
    // The internal state of a null state pointer is reset the same way.
    EXPECT_EQ(vrx::mbrtowc(nullptr, "\x81", 1, nullptr), static_cast<std::size_t>(-2));
    // The result is ignored because the pending lead byte makes this call fail; what matters is
    // that A then converts as a character of its own.
    vrx::mbrtowc(nullptr, nullptr, 1, nullptr);
    char16_t wc = 0;
    EXPECT_EQ(vrx::mbrtowc(&wc, "A", 1, nullptr), 1u);
    EXPECT_EQ(wc, u'A');
}

TEST_F(DoubleByte, RestartableStringConversions) {
    vrx::MbState state = 0;
    const char *src = "x\x88\xea" "y";
    char16_t wide[8] = {};
    // The limit counts wide characters, so two are stored without a terminator and src stops at y.
    // The next call adds y and the terminator and sets src to null.
    EXPECT_EQ(vrx::mbsrtowcs(wide, &src, 2, &state), 2u);
    EXPECT_EQ(*src, 'y');
    EXPECT_EQ(vrx::mbsrtowcs(wide + 2, &src, 8, &state), 1u);
    EXPECT_EQ(src, nullptr);
    EXPECT_EQ(std::u16string(wide), u"x\x88ea" "y");

    // A lead byte left in the state by an earlier call comes first.
    EXPECT_EQ(vrx::mbrtowc(nullptr, "\x88", 1, &state), static_cast<std::size_t>(-2));
    src = "\xea" "z";
    EXPECT_EQ(vrx::mbsrtowcs(wide, &src, 8, &state), 2u);
    EXPECT_EQ(wide[0], 0x88ea);

    src = "a\x81";
    *vrx::_errno() = 0;
    EXPECT_EQ(vrx::mbsrtowcs(wide, &src, 8, &state), static_cast<std::size_t>(-1));
    EXPECT_EQ(*vrx::_errno(), 52);
    EXPECT_EQ(*src, '\x81');

    const char16_t *wsrc = u"a\x88ea";
    char bytes[8] = {};
    // Counting into a null destination leaves wsrc where it is; the next call depends on starting
    // from the same a.
    EXPECT_EQ(vrx::wcsrtombs(nullptr, &wsrc, 0, &state), 3u);
    EXPECT_EQ(vrx::wcsrtombs(bytes, &wsrc, 2, &state), 1u);
    EXPECT_EQ(*wsrc, 0x88ea);
    EXPECT_EQ(vrx::wcsrtombs(bytes + 1, &wsrc, 7, &state), 2u);
    EXPECT_EQ(wsrc, nullptr);
    EXPECT_STREQ(bytes, "a\x88\xea");
    char out[4];
    EXPECT_EQ(vrx::wcrtomb(out, 0x8100, &state), static_cast<std::size_t>(-1));
    EXPECT_EQ(vrx::wcrtomb(out, 0x88ea, nullptr), 2u);
}

TEST_F(DoubleByte, SingleByteViewsOfLeadBytes) {
    EXPECT_EQ(vrx::btowc('a'), static_cast<std::uint32_t>('a'));
    EXPECT_EQ(vrx::btowc(0x81), vrx::kWeof);
    EXPECT_EQ(vrx::btowc(-1), vrx::kWeof);
    EXPECT_EQ(vrx::wctob(u'a'), 'a');
    EXPECT_EQ(vrx::wctob(0x81), -1);
    EXPECT_EQ(vrx::wctob(0x8140), -1);
}

// A missing lead-byte list means a single-byte code page everywhere.
TEST(NoLeadByteList, EveryByteIsOneCharacter) {
    std::uint8_t *saved = vrx::runtime_globals.lead_bytes;
    vrx::runtime_globals.lead_bytes = nullptr;
    char16_t wc = 0;
    EXPECT_EQ(vrx::mbtowc(&wc, "\x81", 1), 1);
    EXPECT_EQ(wc, 0x81);
    EXPECT_EQ(vrx::btowc(0x81), 0x81u);
    char out[2];
    // 0x8140 needs two bytes, and without a list there are no double-byte characters.
    EXPECT_EQ(vrx::wctomb(out, 0x8140), -1);
    vrx::runtime_globals.lead_bytes = saved;
}

}  // namespace
