// Byte and wide classification and case mapping in the C locale.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>

#include "nls/char_tables.h"
#include "nls/ctype_functions.h"
#include "nls/locale_internal.h"

namespace {

TEST(CLocaleClasses, MasksAndCaseMapsOfSingleValues) {
    // The classification result is the mask bit itself, not 1, so these checks pin the bit values
    // too.
    EXPECT_EQ(vrx::isspace(' '), 8);
    EXPECT_EQ(vrx::isalpha('A'), 0x100);
    EXPECT_EQ(vrx::isalpha(-1), 0);
    EXPECT_EQ(vrx::toupper(-1), -1);
    // Bytes above 127 have no case mapping in the C locale and come back unchanged.
    EXPECT_EQ(vrx::toupper(0xe4), 0xe4);
    EXPECT_EQ(vrx::tolower('Q'), 'q');
    EXPECT_EQ(vrx::isxdigit('F'), 1);
    EXPECT_EQ(vrx::isblank('\t'), 0x1000);
}

// The host C library's "C" locale classifies every byte the same way.
TEST(CLocaleClasses, AllBytesMatchTheHostCLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    struct Pair {
        const char *name;
        int (*ours)(int);
        int (*host)(int);
    } pairs[] = {{"alnum", vrx::isalnum, ::isalnum}, {"alpha", vrx::isalpha, ::isalpha},
                 {"blank", vrx::isblank, ::isblank}, {"cntrl", vrx::iscntrl, ::iscntrl},
                 {"digit", vrx::isdigit, ::isdigit}, {"graph", vrx::isgraph, ::isgraph},
                 {"lower", vrx::islower, ::islower}, {"print", vrx::isprint, ::isprint},
                 {"punct", vrx::ispunct, ::ispunct}, {"space", vrx::isspace, ::isspace},
                 {"upper", vrx::isupper, ::isupper}, {"xdigit", vrx::isxdigit, ::isxdigit}};
    // The range is EOF (-1) and all unsigned char values, the only arguments the host functions
    // define.
    for (int c = -1; c < 256; ++c) {
        // The standard promises only zero or nonzero, and the two libraries may use different
        // bits, so just the truth values are compared.
        for (const Pair &p : pairs) EXPECT_EQ(p.ours(c) != 0, p.host(c) != 0) << p.name << " " << c;
        EXPECT_EQ(vrx::toupper(c), ::toupper(c)) << c;
        EXPECT_EQ(vrx::tolower(c), ::tolower(c)) << c;
    }
}

TEST(CLocaleClasses, WideClassesBelowAndAbove256) {
    EXPECT_EQ(vrx::iswalpha(u'a'), 0x100);
    EXPECT_EQ(vrx::iswalpha(0x4e00), 0);
    // Values beyond 16 bits would index past the 256-entry block index.
    EXPECT_EQ(vrx::iswalpha(vrx::kWeof), 0);
    // The low 16 bits are 0x41, the letter A, so cutting the argument to 16 bits would give 0x100
    // here instead of 0.
    EXPECT_EQ(vrx::iswalpha(0x10041), 0);
    EXPECT_EQ(vrx::towupper(u'a'), u'A');
    EXPECT_EQ(vrx::towupper(0x4e00), 0x4e00u);
    EXPECT_EQ(vrx::towlower(vrx::kWeof), vrx::kWeof);
}

TEST(CLocaleClasses, ClassesAndTransformationsByName) {
    EXPECT_EQ(vrx::wctype("alpha"), 0x100u);
    // Names match whole and with case, so neither a capital nor a longer name starting with
    // "alpha" finds the class; 0 means no such class.
    EXPECT_EQ(vrx::wctype("Alpha"), 0u);
    EXPECT_EQ(vrx::wctype("alphabet"), 0u);
    EXPECT_NE(vrx::iswctype(u'7', vrx::wctype("digit")), 0);
    EXPECT_EQ(vrx::iswctype(u'x', vrx::wctype("digit")), 0);
    EXPECT_EQ(vrx::iswctype(u'x', 0x10000), 0);  // a class of the second mask: none in the C locale
    vrx::WideCaseMethod up = vrx::wctrans("toupper");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(vrx::towctrans(u'q', up), u'Q');
    EXPECT_EQ(vrx::towctrans(u'Q', vrx::wctrans("tolower")), u'q');
    // "upper" names a class, not a transformation, and an unknown name gives a null method.
    EXPECT_EQ(vrx::wctrans("upper"), nullptr);
}

TEST(CLocaleClasses, ClassTableMembersFollowTheMasks) {
    const vrx::ClassificationObject &c = vrx::c_classification;
    ASSERT_EQ(c.class_count, 12u);
    for (std::uint32_t i = 0; i < c.class_count; ++i) {
        const vrx::ClassEntry &e = c.classes[i];
        std::uint32_t n = 0;
        // The mask table begins with the entry for -1, so the mask of ch is at ch + 1. A listed
        // member of 128 or more would leave n short of the count and fail the last check.
        for (int ch = 0; ch < 128; ++ch)
            if (vrx::c_locale_tables.ctype[ch + 1] & e.mask) {
                // Stops the test before members[n] is read past the end of the list.
                ASSERT_LT(n, e.count) << e.name;
                // Characters are visited in rising order, so the list must be sorted as well as
                // complete.
                EXPECT_EQ(e.members[n], ch) << e.name;
                ++n;
            }
        EXPECT_EQ(n, e.count) << e.name;
    }
}

}  // namespace
