// The shipped locale modules against the host C library's locales built
// from the same sources (localedef, into build/host-locale): classes and
// case maps of all 256 bytes, localeconv and nl_langinfo.
//
// Intended differences, not reported:
// - CODESET: the modules name their code set "QMT-nnn" (the form the
//   library's double-byte support reads), the host "IBM850" and so on;
// - ja_JP in 932: the host has no byte classes for lead bytes either, but
//   the modules take the lead bytes of code page 932 as a whole
//   (0x81-0x9F, 0xE0-0xFC), also the rows the charmap leaves empty.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <vector>

#include <ctype.h>

#include "nls/char_tables.h"
#include "nls/ctype_functions.h"
#include "nls/locale_internal.h"
#include "nls/setlocale_internal.h"
#include "process/environment.h"
#include "test_runtime.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct Pair {
    const char *ours;  // the name given to the library's setlocale
    const char *host;  // the host's locale in build/host-locale
};

const Pair kLocales[] = {
    {"de_DE.QMT-850", "de_DE.IBM850"}, {"de_DE.QMT-437", "de_DE.IBM437"}, {"en_US.QMT-850", "en_US.IBM850"},
    {"en_US.QMT-437", "en_US.IBM437"}, {"fr_FR.QMT-850", "fr_FR.IBM850"}, {"fr_FR.QMT-437", "fr_FR.IBM437"},
    {"ja_JP.QMT-932", "ja_JP.WINDOWS-31J"},
};

struct HostClass {
    const char *name;
    int (*test)(int, locale_t);
    std::uint16_t bit;
};

const HostClass kClasses[] = {
    {"alnum", isalnum_l, vrx::kCtAlnum}, {"alpha", isalpha_l, vrx::kCtAlpha}, {"blank", isblank_l, vrx::kCtBlank},
    {"cntrl", iscntrl_l, vrx::kCtCntrl}, {"digit", isdigit_l, vrx::kCtDigit}, {"graph", isgraph_l, vrx::kCtGraph},
    {"lower", islower_l, vrx::kCtLower}, {"print", isprint_l, vrx::kCtPrint}, {"punct", ispunct_l, vrx::kCtPunct},
    {"space", isspace_l, vrx::kCtSpace}, {"upper", isupper_l, vrx::kCtUpper}, {"xdigit", isxdigit_l, vrx::kCtXdigit},
};

std::string hex(unsigned v) {
    char t[8];
    std::snprintf(t, sizeof t, "%02X", v);
    return t;
}

class HostLocales : public ::testing::Test {
protected:
    void SetUp() override {
        saved_environ_ = *vrx::xdata::_environ;
        entry_ = std::string("LOCPATH=") + VRX_TEST_BINARY_DIR + "/locale";
        pointers_ = {entry_.data(), nullptr};
        *vrx::xdata::_environ = pointers_.data();
        ::setenv("LOCPATH", (std::string(VRX_TEST_BINARY_DIR) + "/host-locale").c_str(), 1);
    }
    void TearDown() override {
        vrx::setlocale(-1, "C");
        *vrx::xdata::_environ = saved_environ_;
        ::unsetenv("LOCPATH");
    }
    vrx_test::RuntimeUp runtime_;
    std::string entry_;
    std::vector<char *> pointers_;
    char **saved_environ_ = nullptr;
};

TEST_F(HostLocales, BytesConventionsAndItemsMatch) {
    for (const Pair &p : kLocales) {
        SCOPED_TRACE(p.ours);
#if defined(__SANITIZE_ADDRESS__)
        // The host library keeps the LOCPATH list it builds for each
        // newlocale: its memory, not ours.
        __lsan_disable();
#endif
        locale_t host = ::newlocale(LC_ALL_MASK, p.host, nullptr);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        ASSERT_NE(host, nullptr) << "host locale " << p.host << " not built";
        ASSERT_STREQ(vrx::setlocale(-1, p.ours), p.ours);
        bool double_byte = *vrx::xdata::_mb_cur_max > 1;

        std::string differences;
        for (int c = 0; c < 256; ++c) {
            bool lead = double_byte && ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC));
            if (lead) continue;
            std::uint16_t mask = (*vrx::xdata::_ctype)[c];
            for (const HostClass &k : kClasses)
                if ((k.test(c, host) != 0) != ((mask & k.bit) != 0))
                    differences += " " + hex(c) + ":" + k.name + (k.test(c, host) ? "+" : "-");
            if (::toupper_l(c, host) != vrx::toupper(c))
                differences += " " + hex(c) + ":toupper " + hex(::toupper_l(c, host)) + "/" + hex(vrx::toupper(c));
            if (::tolower_l(c, host) != vrx::tolower(c))
                differences += " " + hex(c) + ":tolower " + hex(::tolower_l(c, host)) + "/" + hex(vrx::tolower(c));
        }
        EXPECT_EQ(differences, "");

        locale_t previous = ::uselocale(host);
        const lconv h = *::localeconv();
        ::uselocale(previous);
        const vrx::Conventions &o = *vrx::localeconv();
        const std::pair<const char *, const char *> texts[] = {
            {h.decimal_point, o.decimal_point},     {h.thousands_sep, o.thousands_sep},
            {h.grouping, o.grouping},               {h.int_curr_symbol, o.int_curr_symbol},
            {h.currency_symbol, o.currency_symbol}, {h.mon_decimal_point, o.mon_decimal_point},
            {h.mon_thousands_sep, o.mon_thousands_sep}, {h.mon_grouping, o.mon_grouping},
            {h.positive_sign, o.positive_sign},     {h.negative_sign, o.negative_sign},
        };
        for (unsigned i = 0; i < sizeof texts / sizeof texts[0]; ++i)
            EXPECT_STREQ(texts[i].first, texts[i].second) << "conventions text " << i;
        const char host_values[] = {h.int_frac_digits, h.frac_digits,    h.p_cs_precedes, h.p_sep_by_space,
                                    h.n_cs_precedes,   h.n_sep_by_space, h.p_sign_posn,   h.n_sign_posn};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(static_cast<unsigned char>(host_values[i]),
                      static_cast<unsigned char>((&o.int_frac_digits)[i]))
                << "conventions value " << i;

        // Our items 2 to 50 and the host's.
        std::vector<std::pair<int, nl_item>> items = {
            {2, D_T_FMT}, {3, D_FMT},      {4, T_FMT},    {5, T_FMT_AMPM}, {6, AM_STR},   {7, PM_STR},
            {46, RADIXCHAR}, {47, THOUSEP}, {48, YESEXPR}, {49, NOEXPR},   {50, CRNCYSTR}};
        for (int i = 0; i < 7; ++i) items.push_back({8 + i, ABDAY_1 + i}), items.push_back({15 + i, DAY_1 + i});
        for (int i = 0; i < 12; ++i) items.push_back({22 + i, ABMON_1 + i}), items.push_back({34 + i, MON_1 + i});
        for (auto [ours, theirs] : items)
            EXPECT_STREQ(::nl_langinfo_l(theirs, host), vrx::nl_langinfo(ours)) << "item " << ours;
        ::freelocale(host);
    }
}

}  // namespace
