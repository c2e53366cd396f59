// setlocale's names, environment precedence and failures, with the built-in
// C locale and module names that find nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nls/locale_internal.h"
#include "nls/locale_path.h"
#include "nls/setlocale_internal.h"
#include "locale_test_environment.h"
#include "runtime/messages/message_service.h"
#include "runtime/thread_data.h"
#include "time/time_zone.h"

namespace {

// The category numbers run from 0 to 7, with -1 for all of them. Tests below that need 5 or 6
// write the number.
constexpr int kAll = -1, kCollate = 0, kCtype = 1, kNumeric = 2, kMonetary = 3, kTime = 4, kSyntax = 7;

using Setlocale = LocaleTest;

TEST_F(Setlocale, StartsInTheCLocale) {
    EXPECT_EQ(name(kAll), "C");
    EXPECT_EQ(name(kSyntax), "C");
    EXPECT_EQ(vrx::setlocale(8, nullptr), nullptr);
    EXPECT_EQ(vrx::setlocale(-2, "C"), nullptr);
    EXPECT_STREQ(vrx::nl_langinfo(46), ".");
    EXPECT_EQ(vrx::nl_langinfo(51), nullptr);
    EXPECT_EQ(vrx::nl_langinfo(-1), nullptr);
    EXPECT_STREQ(vrx::nl_langinfo(1), "QMT-850");
    EXPECT_STREQ(vrx::nl_langinfo(2), "%a %b %d %H:%M:%S %Y");
    EXPECT_STREQ(vrx::nl_langinfo(21), "Saturday");
    EXPECT_STREQ(vrx::nl_langinfo(45), "December");
    EXPECT_STREQ(vrx::nl_langinfo(48), "[yY][[:alpha:]]*");
}

TEST_F(Setlocale, CConventions) {
    vrx::Conventions *c = vrx::localeconv();
    EXPECT_STREQ(c->decimal_point, ".");
    const char *texts[] = {c->thousands_sep, c->grouping, c->int_curr_symbol, c->currency_symbol,
                           c->mon_decimal_point, c->mon_thousands_sep, c->mon_grouping, c->positive_sign,
                           c->negative_sign};
    for (const char *t : texts) EXPECT_STREQ(t, "");
    // Walks the eight char members as one array, so they must lie next to each other from
    // int_frac_digits on. The cast makes the comparison with 255 hold where char is signed and the
    // same bits read as -1.
    const char *values = &c->int_frac_digits;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<unsigned char>(values[i]), 255) << i;
}

TEST_F(Setlocale, EmptyNameFollowsTheEnvironment) {
    set_environment({"LANG=POSIX"});
    EXPECT_STREQ(vrx::setlocale(kTime, ""), "POSIX");
    EXPECT_EQ(name(kTime), "POSIX");
    EXPECT_EQ(name(kNumeric), "C");
    EXPECT_STREQ(vrx::nl_langinfo(4), "%H:%M:%S");

    // Each call replaces the whole environment. The composite lists the categories in order 0 to
    // 7, so LC_NUMERIC shows up as the third part, while LANG fills the other seven.
    set_environment({"LANG=POSIX", "LC_NUMERIC=C"});
    EXPECT_STREQ(vrx::setlocale(kAll, ""), "POSIX,POSIX,C,POSIX,POSIX,POSIX,POSIX,POSIX");
    set_environment({"LANG=C", "LC_NUMERIC=C", "LC_ALL=POSIX"});
    // LC_ALL beats the category's own variable, which in turn beat LANG above. Equal names in all
    // eight categories come back as a single name.
    EXPECT_STREQ(vrx::setlocale(kNumeric, ""), "POSIX");
    EXPECT_STREQ(vrx::setlocale(kAll, ""), "POSIX");
    EXPECT_EQ(name(kSyntax), "POSIX");
}

TEST_F(Setlocale, CompositeNames) {
    // Seven parts are accepted as well as eight; the answer still has eight, with C for category
    // 7.
    EXPECT_STREQ(vrx::setlocale(kAll, "C,POSIX,C,C,C,C,C"), "C,POSIX,C,C,C,C,C,C");
    EXPECT_EQ(name(kSyntax), "C");
    EXPECT_EQ(name(kCtype), "POSIX");
    // Six or nine components are no locale name; nothing changes.
    EXPECT_EQ(vrx::setlocale(kAll, "C,C,C,C,C,C"), nullptr);
    EXPECT_EQ(vrx::setlocale(kAll, "C,C,C,C,C,C,C,C,C"), nullptr);
    EXPECT_EQ(name(kAll), "C,POSIX,C,C,C,C,C,C");
    // One category takes its own component of an eight-part name.
    EXPECT_STREQ(vrx::setlocale(kNumeric, "C,C,POSIX,C,C,C,C,C"), "POSIX");
    EXPECT_EQ(vrx::setlocale(kNumeric, "C,POSIX"), nullptr);
    // Part 2 of the eight-part name went to category 2. Its other parts were not applied, so
    // category 1 keeps POSIX although the name had C there.
    EXPECT_EQ(name(kAll), "C,POSIX,POSIX,C,C,C,C,C");
    EXPECT_STREQ(vrx::setlocale(kAll, "POSIX"), "POSIX");
    EXPECT_EQ(name(kMonetary), "POSIX");
}

TEST_F(Setlocale, MissingModuleLeavesThePreviousLocale) {
    ASSERT_STREQ(vrx::setlocale(kMonetary, "POSIX"), "POSIX");
    EXPECT_EQ(vrx::setlocale(kMonetary, "Fr_FR"), nullptr);
    EXPECT_EQ(name(kMonetary), "POSIX");
    // A change of all categories is all or nothing: one that finds no module leaves every category
    // as it was, the POSIX of category 3 included.
    EXPECT_EQ(vrx::setlocale(kAll, "xx_YY.850"), nullptr);
    EXPECT_EQ(name(kAll), "C,C,C,POSIX,C,C,C,C");
    EXPECT_EQ(vrx::localeconv()->decimal_point[0], '.');
}

// Names longer than a slot fail instead of being cut or overflowing.
TEST_F(Setlocale, OverlongNamesFail) {
    std::string long_name(300, 'x');
    set_environment({"LC_ALL=" + long_name});
    EXPECT_EQ(vrx::setlocale(kAll, ""), nullptr);
    EXPECT_EQ(vrx::setlocale(kCollate, ""), nullptr);
    EXPECT_EQ(vrx::setlocale(kAll, long_name.c_str()), nullptr);
    // The long part sits at index 2, the one kNumeric picks, so the single-category call below has
    // to refuse it too.
    std::string composite = "C,C," + long_name + ",C,C,C,C,C";
    EXPECT_EQ(vrx::setlocale(kAll, composite.c_str()), nullptr);
    EXPECT_EQ(vrx::setlocale(kNumeric, composite.c_str()), nullptr);
    // A folder of 600 characters with a name of 250 must fail as well, and the last check shows
    // that none of the failures changed the locale.
    set_environment({"LOCPATH=" + std::string(600, 'd') + ";" + std::string(200, 'e')});
    EXPECT_EQ(vrx::setlocale(kNumeric, std::string(250, 'y').c_str()), nullptr);
    EXPECT_EQ(name(kAll), "C");
}

struct PathCase {
    const char *name;
    unsigned code_page;
    const char *primary;      // null: the name selects no module
    const char *alternative;
};

TEST(LocaleModulePath, ShortNamesAndPaths) {
    // A short name is upper-cased and gives a primary and an alternative path: Fr_FR with 850
    // becomes FR_FR.LCL and FR_FR\QMT-850.LCL. The number is padded to three digits, and 0 gives
    // no alternative. A code set after the dot leaves one path. The modifier euro adds a folder in
    // lower case; another modifier is ignored. A name with a backslash is a path of its own and
    // gets .LCL unless its last component has a dot.
    const PathCase cases[] = {
        {"Fr_FR", 850, "FR_FR.LCL", "FR_FR\\QMT-850.LCL"},
        {"Fr_FR", 0, "FR_FR.LCL", ""},
        {"ja_JP", 37, "JA_JP.LCL", "JA_JP\\QMT-037.LCL"},
        {"de_DE.IBM-850", 850, "DE_DE\\IBM-850.LCL", ""},
        {"de_DE.850@EURO", 850, "DE_DE\\euro\\850.LCL", ""},
        {"de_DE@euro", 437, "DE_DE.LCL", "DE_DE\\euro\\QMT-437.LCL"},
        {"de_DE@other", 437, "DE_DE.LCL", "DE_DE\\QMT-437.LCL"},
        {"c:\\loc\\de", 850, "C:\\LOC\\DE.LCL", ""},
        {"\\loc\\de.x", 850, "\\LOC\\DE.X", ""},
        {"\\loc.d\\de", 850, "\\LOC.D\\DE.LCL", ""},
        // Short names stay inside the folders they are searched in.
        {"../de_DE", 850, nullptr, nullptr},
        {"de/DE", 850, nullptr, nullptr},
        {"de_DE../x", 850, nullptr, nullptr},
        {"de_DE...", 850, nullptr, nullptr},
        {"de_DE.a/b", 850, nullptr, nullptr},
        {"de_DE@x/y", 850, nullptr, nullptr},
        {".850", 850, nullptr, nullptr},
        {"", 850, nullptr, nullptr},
    };
    for (const PathCase &c : cases) {
        vrx::ModulePath p;
        bool ok = vrx::locale_module_path(c.name, c.code_page, &p);
        if (c.primary == nullptr) {
            EXPECT_FALSE(ok) << c.name;
            continue;
        }
        ASSERT_TRUE(ok) << c.name;
        EXPECT_STREQ(p.primary, c.primary) << c.name;
        EXPECT_STREQ(p.alternative, c.alternative) << c.name;
    }
}

TEST(LocaleModulePath, Bounds) {
    vrx::ModulePath p;
    std::string at_limit = "\\" + std::string(259, 'a');
    EXPECT_TRUE(vrx::locale_module_path(at_limit.c_str(), 850, &p));
    // One backslash, 259 letters and the four characters of .LCL make 264; one more letter is
    // refused.
    EXPECT_EQ(std::string(p.primary).size(), 264u);
    EXPECT_FALSE(vrx::locale_module_path(("\\" + std::string(260, 'a')).c_str(), 850, &p));
    std::string short_name(257, 'b');
    // The primary path needs 257 + 4 = 261 characters; the alternative would need 257 + 12 = 269,
    // so it is left empty while the call still succeeds.
    EXPECT_TRUE(vrx::locale_module_path(short_name.c_str(), 850, &p));
    EXPECT_STREQ(p.alternative, "");  // B...B\QMT-850.LCL does not fit
}

}  // namespace

namespace {

// The methods of later subsystems fail cleanly through the C locale.
TEST_F(Setlocale, PendingSlotsFailWithInvalidArgument) {
    const vrx::CurrentLocale &l = vrx::current_locale;
    // Clears errno first, so that 36 can come from this call alone. Callers give the failure value
    // in the type the method returns.
    auto fails = [](auto call, auto failure) {
        *vrx::_errno() = 0;
        EXPECT_EQ(call(), failure);
        EXPECT_EQ(*vrx::_errno(), 36);
    };
    fails([&] { return l.collation->strcoll(l.collation, "a", "b"); }, 0);
    fails([&] { return l.collation->strxfrm(l.collation, nullptr, "a", 0); }, static_cast<std::size_t>(-1));
    fails([&] { return l.collation->regcomp(l.collation, nullptr, "a", 0); }, 1);
    fails([&] { return l.collation->regexec(l.collation, nullptr, "a", 0, nullptr, 0); }, 1);
    fails([&] { return l.monetary->strfmon(l.monetary, nullptr, 0, "%n", nullptr); }, -1L);
    fails([&] { return l.responses->rpmatch(l.responses, "y"); }, -1);
}

}  // namespace

namespace {

// The runtime messages follow the name of LC_MESSAGES.
TEST_F(Setlocale, MessagesFollowLcMessages) {
    ASSERT_NE(vrx::message_locale_name, nullptr);
    EXPECT_STREQ(vrx::message_locale_name(), "C");
    ASSERT_STREQ(vrx::setlocale(6, "POSIX"), "POSIX");
    EXPECT_STREQ(vrx::message_locale_name(), "POSIX");
    ASSERT_STREQ(vrx::setlocale(kAll, "C"), "C");
    EXPECT_STREQ(vrx::message_locale_name(), "C");
}

}  // namespace

namespace {

// Only LC_TOD (or LC_ALL) sets the time zone names: another category's
// change leaves what _tzset put there.
TEST_F(Setlocale, OnlyTheTimeZoneCategorySetsTzname) {
    // Static storage keeps the pointer in _tzname valid even when an ASSERT returns before the old
    // one is put back.
    static char zone[] = "CET";
    char *saved = (*vrx::xdata::_tzname)[0];
    (*vrx::xdata::_tzname)[0] = zone;
    ASSERT_STREQ(vrx::setlocale(kNumeric, "POSIX"), "POSIX");
    // Compares addresses, so replacing the name by an equal text would also be noticed.
    EXPECT_EQ((*vrx::xdata::_tzname)[0], zone);
    EXPECT_EQ(vrx::setlocale(kNumeric, "xx_MISSING"), nullptr);
    EXPECT_EQ((*vrx::xdata::_tzname)[0], zone);
    ASSERT_STREQ(vrx::setlocale(5, "C"), "C");
    EXPECT_STREQ((*vrx::xdata::_tzname)[0], "   ");
    EXPECT_STREQ((*vrx::xdata::_tzname)[1], "   ");
    (*vrx::xdata::_tzname)[0] = saved;
}

}  // namespace
