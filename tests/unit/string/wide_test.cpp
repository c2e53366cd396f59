// The wide-string functions over 16-bit units.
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

TEST(Wide, StringsOfSixteenBitUnits) {
    char16_t buf[32];
    // The literal is split so that the hex escape does not take in the e.
    EXPECT_EQ(vrx::wcslen(u"h\xffff" "e"), 3u);
    vrx::wcscpy(buf, u"abc");
    vrx::wcscat(buf, u"de");
    EXPECT_EQ(0, vrx::wcscmp(buf, u"abcde"));
    vrx::wcsncat(buf, u"fgh", 2);
    EXPECT_EQ(0, vrx::wcscmp(buf, u"abcdefg"));
    EXPECT_EQ(vrx::wcscmp(u"\xffff", u"a"), 0xffff - 'a');  // unsigned units, difference
    // wcsncmp is expected to give 1 or -1 where wcscmp and wmemcmp give the difference: b against
    // z is -1 here and -24 below.
    EXPECT_EQ(vrx::wcsncmp(u"\xffff", u"a", 1), 1);
    EXPECT_EQ(vrx::wcsncmp(u"ab", u"az", 2), -1);
    EXPECT_EQ(vrx::wmemcmp(u"ab", u"az", 2), 'b' - 'z');
    // The 10 bytes compared are 5 units: x, y and three nulls of padding.
    vrx::wcsncpy(buf, u"xy", 5);
    EXPECT_EQ(0, std::memcmp(buf, u"xy\0\0\0", 10));
    const char16_t *h = u"one two three";
    EXPECT_EQ(vrx::wcschr(h, u't'), h + 4);
    EXPECT_EQ(vrx::wcsrchr(h, u't'), h + 8);
    EXPECT_EQ(vrx::wcsstr(h, u"thr"), h + 8);
    EXPECT_EQ(vrx::wcswcs(h, u"thr"), h + 8);
    EXPECT_EQ(vrx::wcsstr(h, u""), h);
    EXPECT_EQ(vrx::wcsstr(h, u"threes"), nullptr);
    EXPECT_EQ(vrx::wcspbrk(h, u"wz"), h + 5);
    EXPECT_EQ(vrx::wcsspn(h, u"neo"), 3u);
    EXPECT_EQ(vrx::wcscspn(h, u" "), 3u);
    // The e is at index 2, so a count of 3 reaches it and a count of 2 does not.
    EXPECT_EQ(vrx::wmemchr(h, u'e', 3), h + 2);
    EXPECT_EQ(vrx::wmemchr(h, u'e', 2), nullptr);
    vrx::wmemset(buf, u'\x1234', 4);
    EXPECT_EQ(buf[3], u'\x1234');
    vrx::wcscpy(buf, u"abcdef");
    // Source and destination overlap; a plain forward copy would repeat the first a through the
    // moved units.
    vrx::wmemmove(buf + 1, buf, 5);
    EXPECT_EQ(0, vrx::wcscmp(buf, u"aabcde"));
    vrx::wmemcpy(buf, u"zz", 2);
    EXPECT_EQ(0, vrx::wcscmp(buf, u"zzbcde"));
    char16_t text[] = u",a,,b";
    char16_t *pos = nullptr;
    // The caller holds the position; the run of two commas counts as one separator, so b follows
    // a.
    EXPECT_EQ(vrx::wcstok(text, u",", &pos), text + 1);
    EXPECT_EQ(vrx::wcstok(nullptr, u",", &pos), text + 4);
    EXPECT_EQ(vrx::wcstok(nullptr, u",", &pos), nullptr);
}

}  // namespace
