// setlocale with the locale modules of the build tree (build/locale, made
// by tools/localec.py) and the modules it must refuse (build/locale-test).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "nls/char_tables.h"
#include "nls/ctype_functions.h"
#include "nls/locale_internal.h"
#include "nls/setlocale_internal.h"
#include "locale_test_environment.h"
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"
#include "string/string_functions.h"
#include "time/time_functions.h"
#include "tools/locale_module/module_data.h"

namespace {

constexpr int kAll = -1, kCollate = 0, kCtype = 1, kNumeric = 2, kTime = 4;

const std::string kLocpath = std::string("LOCPATH=") + VRX_TEST_BINARY_DIR + "/locale;" + VRX_TEST_BINARY_DIR +
                             "/locale-test";

class LocaleModules : public LocaleTest {
protected:
    LocaleModules() : LocaleTest({kLocpath}) {}
    static std::uint16_t mask(int c) { return (*vrx::xdata::_ctype)[c]; }
};

TEST_F(LocaleModules, GermanIn850ThroughTheCodePageAlternative) {
    ASSERT_STREQ(vrx::setlocale(kAll, "de_DE"), "de_DE");
    vrx::Conventions *c = vrx::localeconv();
    EXPECT_STREQ(c->decimal_point, ",");
    EXPECT_STREQ(c->thousands_sep, ".");
    EXPECT_STREQ(c->grouping, "\3\3");
    EXPECT_STREQ(c->int_curr_symbol, "EUR ");
    EXPECT_EQ(c->frac_digits, 2);
    EXPECT_STREQ(vrx::nl_langinfo(1), "QMT-850");
    EXPECT_STREQ(vrx::nl_langinfo(15), "Sonntag");
    EXPECT_STREQ(vrx::nl_langinfo(36), "M\x84rz");  // U+00E4 is 0x84 in 850
    EXPECT_STREQ(vrx::nl_langinfo(46), ",");
    EXPECT_EQ(*vrx::xdata::_mb_cur_max, 1);
    // a-umlaut 0x84, A-umlaut 0x8E
    EXPECT_EQ(mask(0x84) & (vrx::kCtAlpha | vrx::kCtLower), vrx::kCtAlpha | vrx::kCtLower);
    EXPECT_EQ(vrx::toupper(0x84), 0x8E);
    EXPECT_EQ(vrx::tolower(0x8E), 0x84);
    EXPECT_EQ(vrx::toupper(-1), -1);
    EXPECT_EQ(vrx::isalpha(-1), 0);
    EXPECT_NE(vrx::iswalpha(0x84), 0);
    EXPECT_EQ(vrx::towupper(0x84), 0x8Eu);
    // The string functions' case-insensitive comparisons follow the locale.
    EXPECT_EQ(vrx::stricmp("\x84", "\x8E"), 0);

    ASSERT_STREQ(vrx::setlocale(kAll, "C"), "C");
    EXPECT_EQ(*vrx::xdata::_ctype, vrx::c_locale_tables.ctype + 1);
    EXPECT_EQ(mask(0x84), 0);
    EXPECT_EQ(vrx::toupper(0x84), 0x84);
    EXPECT_NE(vrx::stricmp("\x84", "\x8E"), 0);
    EXPECT_STREQ(vrx::localeconv()->decimal_point, ".");
    EXPECT_STREQ(vrx::nl_langinfo(15), "Sunday");
    EXPECT_EQ(*vrx::xdata::_mb_cur_max, 2);
}

TEST_F(LocaleModules, JapaneseIn932IsDoubleByte) {
    ASSERT_STREQ(vrx::setlocale(kAll, "ja_JP.QMT-932"), "ja_JP.QMT-932");
    EXPECT_EQ(*vrx::xdata::_mb_cur_max, 2);
    EXPECT_STREQ(vrx::nl_langinfo(1), "QMT-932");
    char16_t wc = 0;
    EXPECT_EQ(vrx::mbtowc(&wc, "\x82\xa0", 2), 2);  // hiragana a
    EXPECT_EQ(wc, 0x82A0);
    EXPECT_EQ(vrx::mbtowc(&wc, "\x82", 1), -1);
    EXPECT_EQ(vrx::mblen("\x82", 2), -1);  // the terminator is no trail byte
    EXPECT_NE(vrx::iswalpha(0x82A0), 0);
    EXPECT_NE(vrx::iswupper(0x8260), 0);  // fullwidth A
    EXPECT_EQ(vrx::towlower(0x8260), 0x8281u);
    EXPECT_EQ(vrx::towupper(0x8281), 0x8260u);
    EXPECT_EQ(vrx::iswalpha(0x8500), 0);  // a row the code page leaves empty
    // The locale's own classes: above 255 in the high half of the wide
    // masks, below 256 in _ctype_cmask.
    std::uint32_t hiragana = vrx::wctype("jhira"), katakana = vrx::wctype("jkata");
    EXPECT_EQ(hiragana, 0x20000u);
    EXPECT_EQ(katakana, 0x40000u);
    EXPECT_NE(vrx::iswctype(0x82A0, hiragana), 0);
    EXPECT_EQ(vrx::iswctype(0x8341, hiragana), 0);  // katakana a
    EXPECT_NE(vrx::iswctype(0x8341, katakana), 0);
    EXPECT_NE(vrx::iswctype(0xB1, katakana), 0);  // half-width katakana a: one byte
    EXPECT_EQ(vrx::iswctype('a', katakana), 0);
    ASSERT_NE(*vrx::xdata::_ctype_cmask, nullptr);
    EXPECT_NE((*vrx::xdata::_ctype_cmask)[0xB1] & 4, 0);
    // Values beyond 16 bits index no table.
    EXPECT_EQ(vrx::iswalpha(0x182A0), 0);
    EXPECT_EQ(vrx::iswctype(0x182A0, 0x100), 0);
    EXPECT_EQ(vrx::towlower(0x18260), 0x18260u);
    EXPECT_EQ(vrx::towlower(vrx::kWeof), vrx::kWeof);
    // The process's lead bytes follow the module's code page.
    EXPECT_EQ(vrx::btowc(0x81), vrx::kWeof);
    EXPECT_EQ(vrx::btowc(0xA1), 0xA1u);  // half-width katakana: one byte
    EXPECT_EQ(vrx::wctob(0x8140), -1);
    char16_t text[8] = {};
    EXPECT_EQ(vrx::mbstowcs(text, "a\x93\xfa\x96\x7b", 8), 3u);
    EXPECT_EQ(text[1], 0x93FA);
    EXPECT_EQ(text[2], 0x967B);
    char back[8] = {};
    EXPECT_EQ(vrx::wcstombs(back, text, 8), 5u);
    EXPECT_STREQ(back, "a\x93\xfa\x96\x7b");

    ASSERT_STREQ(vrx::setlocale(kAll, "C"), "C");
    EXPECT_EQ(vrx::btowc(0x81), 0x81u);  // code page 850 again: no lead bytes
    EXPECT_EQ(vrx::wctype("jhira"), 0u);
    EXPECT_EQ(*vrx::xdata::_ctype_cmask, nullptr);
    EXPECT_EQ(vrx::iswalpha(0x82A0), 0);
}

// After a category returns to "C", the items and conventions come from the
// category objects again, not from the module used before.
TEST_F(LocaleModules, OneCategoryAndBackRecomposes) {
    ASSERT_STREQ(vrx::setlocale(kNumeric, "De_DE"), "De_DE");
    EXPECT_EQ(name(kAll), "C,C,De_DE,C,C,C,C,C");
    EXPECT_STREQ(vrx::localeconv()->decimal_point, ",");
    EXPECT_STREQ(vrx::nl_langinfo(46), ",");
    EXPECT_STREQ(vrx::nl_langinfo(15), "Sunday");
    EXPECT_EQ(mask(0x84), 0);
    ASSERT_STREQ(vrx::setlocale(kTime, "fr_FR"), "fr_FR");
    EXPECT_STREQ(vrx::nl_langinfo(15), "dimanche");
    EXPECT_STREQ(vrx::nl_langinfo(46), ",");

    ASSERT_STREQ(vrx::setlocale(kNumeric, "C"), "C");
    EXPECT_STREQ(vrx::localeconv()->decimal_point, ".");
    EXPECT_STREQ(vrx::localeconv()->thousands_sep, "");
    EXPECT_STREQ(vrx::nl_langinfo(46), ".");
    EXPECT_STREQ(vrx::nl_langinfo(15), "dimanche");
    ASSERT_STREQ(vrx::setlocale(kTime, "C"), "C");
    EXPECT_STREQ(vrx::nl_langinfo(15), "Sunday");
    EXPECT_EQ(name(kAll), "C");
}

// Two categories naming one module share its object; a module once loaded
// is found again without a search.
TEST_F(LocaleModules, ModulesAreSharedAndLoadedOnce) {
    ASSERT_STREQ(vrx::setlocale(kAll, "en_US,de_DE,de_DE,en_US,de_DE,C,C"), "en_US,de_DE,de_DE,en_US,de_DE,C,C,C");
    EXPECT_STREQ(vrx::nl_langinfo(15), "Sonntag");
    EXPECT_STREQ(vrx::nl_langinfo(50), "-$");
    ASSERT_STREQ(vrx::setlocale(kAll, "de_DE"), "de_DE");
    vrx::LocaleObject *german = vrx::current_locale.locale;
    EXPECT_NE(german, &vrx::c_locale);
    ASSERT_STREQ(vrx::setlocale(kAll, "de_DE,de_DE,de_DE,de_DE,de_DE,C,C,C"), "de_DE,de_DE,de_DE,de_DE,de_DE,C,C,C");
    EXPECT_EQ(vrx::current_locale.numeric, german->numeric);
    EXPECT_EQ(vrx::current_locale.time, german->time);
    EXPECT_EQ(vrx::current_locale.classification, german->classification);
    set_environment({});  // no LOCPATH: only what is loaded can be found
    ASSERT_STREQ(vrx::setlocale(kAll, "de_DE"), "de_DE");
    EXPECT_EQ(vrx::current_locale.locale, german);
    EXPECT_EQ(vrx::setlocale(kAll, "en_US.QMT-437"), nullptr);
}

// A module that setlocale refuses leaves the locale in force as it was.
TEST_F(LocaleModules, RefusedModulesLeaveThePreviousLocale) {
    ASSERT_STREQ(vrx::setlocale(kAll, "C,de_DE,de_DE,C,C,C,C,C"), "C,de_DE,de_DE,C,C,C,C,C");
    for (const char *bad : {"xx_NULL", "xx_MAGIC", "xx_VERSION", "xx_NOENTRY", "xx_MISSING"}) {
        EXPECT_EQ(vrx::setlocale(kAll, bad), nullptr) << bad;
        EXPECT_EQ(vrx::setlocale(kNumeric, bad), nullptr) << bad;
        EXPECT_EQ(vrx::setlocale(kCtype, bad), nullptr) << bad;
        EXPECT_EQ(name(kAll), "C,de_DE,de_DE,C,C,C,C,C") << bad;
        EXPECT_STREQ(vrx::localeconv()->decimal_point, ",") << bad;
        EXPECT_EQ(vrx::toupper(0x84), 0x8E) << bad;
    }
    // An explicit path is the caller's choice: used in upper case, with
    // .LCL added to a last component without an extension.
    // (The tests run in the build folder, the current directory.)
    std::filesystem::create_directories("VRXLOCTEST");
    std::filesystem::copy_file("locale/FR_FR/QMT-850.LCL", "VRXLOCTEST/FR.LCL",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_STREQ(vrx::setlocale(kTime, ".\\vrxloctest\\fr"), ".\\vrxloctest\\fr");
    EXPECT_STREQ(vrx::nl_langinfo(15), "dimanche");
    std::filesystem::remove_all("VRXLOCTEST");
}

}  // namespace

namespace {

using vrx::module::LinkedValues;

// After each successful setlocale the library writes the current values
// into the variables a module's link block names.
TEST_F(LocaleModules, LinkBlocksGetTheCurrentValues) {
    ASSERT_STREQ(vrx::setlocale(kAll, "xx_LINK"), "xx_LINK");
    std::uint32_t handle = 0;
    void *entry = nullptr;
    std::string file = std::string(VRX_TEST_BINARY_DIR) + "/locale-test/XX_LINK.LCL";
    ASSERT_EQ(vrx::_SysLoadModule(file.c_str(), &handle), 0u);
    ASSERT_EQ(vrx::_SysGetProcAddr(handle, "linked_values", &entry), 0u);
    auto *linked = reinterpret_cast<const LinkedValues *(*)()>(entry)();
    const vrx::CurrentLocale &l = vrx::current_locale;
    EXPECT_EQ(linked->locale, l.locale);
    EXPECT_EQ(linked->classification, l.classification);
    EXPECT_EQ(linked->numeric, l.numeric);
    EXPECT_EQ(linked->time_zone, l.time_zone);
    EXPECT_EQ(linked->ctype, *vrx::xdata::_ctype);
    EXPECT_EQ(linked->toupptbl, *vrx::xdata::_toupptbl);
    EXPECT_EQ(linked->tolowtbl, *vrx::xdata::_tolowtbl);
    EXPECT_EQ(linked->mb_cur_max, 1);
    EXPECT_EQ(linked->toupptbl[0x84], 0x8E);

    ASSERT_STREQ(vrx::setlocale(kCtype, "C"), "C");
    EXPECT_EQ(linked->locale, l.locale);
    EXPECT_EQ(linked->classification, &vrx::c_classification);
    EXPECT_EQ(linked->ctype, vrx::c_locale_tables.ctype + 1);
    EXPECT_EQ(linked->mb_cur_max, 2);
    EXPECT_NE(linked->numeric, &vrx::c_numeric);
    vrx::_SysFreeModule(handle);
}

}  // namespace

namespace {

// A failed setlocale puts back what it found while it still holds the lock,
// so it never undoes a change another thread made meanwhile.
TEST_F(LocaleModules, FailuresDoNotUndoAnotherThreadsChange) {
    for (int round = 0; round < 40; ++round) {
        ASSERT_STREQ(vrx::setlocale(kNumeric, "C"), "C");
        std::atomic<bool> stop{false};
        std::thread failing([&] {
            while (!stop.load()) vrx::setlocale(kNumeric, "xx_MISSING");
        });
        std::this_thread::yield();
        ASSERT_STREQ(vrx::setlocale(kNumeric, "de_DE"), "de_DE");
        for (int i = 0; i < 20; ++i) std::this_thread::yield();
        stop = true;
        failing.join();
        ASSERT_EQ(name(kNumeric), "de_DE") << "round " << round;
        ASSERT_STREQ(vrx::localeconv()->decimal_point, ",");
    }
}

}  // namespace

namespace {

// The time functions format with the current LC_TIME, the C locale's
// through its own time methods too.
TEST_F(LocaleModules, TimeFunctionsFollowLcTime) {
    vrx::Tm tm = {};
    tm.tm_year = 126;
    tm.tm_mon = 1;
    tm.tm_mday = 2;
    tm.tm_wday = 1;
    char text[64];
    ASSERT_GT(vrx::strftime(text, sizeof text, "%A %B %x", &tm), 0u);
    EXPECT_STREQ(text, "Monday February 02/02/26");
    ASSERT_STREQ(vrx::setlocale(kTime, "fr_FR"), "fr_FR");
    ASSERT_GT(vrx::strftime(text, sizeof text, "%A %b %x", &tm), 0u);
    EXPECT_STREQ(text, "lundi f\x82vr. 02/02/2026");  // U+00E9 is 0x82 in 850
    auto *conventions = static_cast<vrx::DateConventions *>(vrx::localdtconv());
    EXPECT_STREQ(conventions->day_names[1], "lundi");
    vrx::TimeObject *c_time = &vrx::c_time;
    ASSERT_GT(c_time->strftime(c_time, text, sizeof text, "%A", &tm), 0u);
    EXPECT_STREQ(text, "Monday");
    ASSERT_STREQ(vrx::setlocale(kTime, "C"), "C");
    ASSERT_GT(vrx::strftime(text, sizeof text, "%A", &tm), 0u);
    EXPECT_STREQ(text, "Monday");
}

}  // namespace
