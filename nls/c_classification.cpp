// The classification object of the built-in C locale: the C tables, the
// class and transformation tables by name, the code page methods.
#include "nls/char_tables.h"
#include "nls/code_page_methods.h"
#include "nls/locale_internal.h"

namespace vrx {

namespace {

// The ASCII members of each class, in ascending order.
struct ClassMembers {
    // Each length is the exact member count of its class and is repeated in c_classes. There is no
    // room for a terminator, and cntrl even begins with the character 0, so a reader must go by
    // the count.
    char16_t alnum[62], alpha[52], blank[2], cntrl[33], digit[10], graph[94], lower[26], print[95], punct[32],
        space[6], upper[26], xdigit[22];
};

// One pass over the ASCII codes appends each code to every class whose bit its mask has. The walk
// goes upwards, which gives the ascending order.
constexpr ClassMembers make_members() {
    ClassMembers m{};
    struct Fill {
        char16_t *out;
        std::uint16_t bit;
        unsigned n = 0;
    };
    Fill fills[] = {{m.alnum, kCtAlnum}, {m.alpha, kCtAlpha}, {m.blank, kCtBlank}, {m.cntrl, kCtCntrl},
                    {m.digit, kCtDigit}, {m.graph, kCtGraph}, {m.lower, kCtLower}, {m.print, kCtPrint},
                    {m.punct, kCtPunct}, {m.space, kCtSpace}, {m.upper, kCtUpper}, {m.xdigit, kCtXdigit}};
    // Codes above 127 have an empty mask in the C tables. The index is c + 1 because entry 0
    // belongs to EOF.
    for (int c = 0; c < 128; ++c)
        for (Fill &f : fills)
            if (c_locale_tables.ctype[c + 1] & f.bit) f.out[f.n++] = static_cast<char16_t>(c);
    return m;
}

constexpr ClassMembers members = make_members();
// Tests the last slot of six arrays: a class with fewer members than its length would leave a zero
// there.
static_assert(members.alnum[61] == u'z' && members.cntrl[32] == 127 && members.print[94] == u'~' &&
              members.xdigit[21] == u'f' && members.space[5] == u' ' && members.blank[1] == u' ');

const ClassEntry c_classes[] = {
    {"alnum", kCtAlnum, members.alnum, 62},  {"alpha", kCtAlpha, members.alpha, 52},
    {"blank", kCtBlank, members.blank, 2},   {"cntrl", kCtCntrl, members.cntrl, 33},
    {"digit", kCtDigit, members.digit, 10},  {"graph", kCtGraph, members.graph, 94},
    {"lower", kCtLower, members.lower, 26},  {"print", kCtPrint, members.print, 95},
    {"punct", kCtPunct, members.punct, 32},  {"space", kCtSpace, members.space, 6},
    {"upper", kCtUpper, members.upper, 26},  {"xdigit", kCtXdigit, members.xdigit, 22},
};

const TransformationEntry c_transformations[] = {
    {"toupper", code_page_towupper},
    {"tolower", code_page_towlower},
};

}  // namespace

// The byte tables are passed one entry in, so that index -1 reaches the EOF entry. The 12 and the
// 2 must follow the lengths of c_classes and c_transformations.
ClassificationObject c_classification = {
    {kTypeClassification, kLocaleMagic, kLocaleVersion, 0},
    code_page_towupper,
    code_page_towlower,
    code_page_wctype,
    code_page_iswctype,
    nullptr,
    0,
    0,
    255,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    c_locale_tables.ctype + 1,
    nullptr,
    nullptr,
    nullptr,
    12,
    c_classes,
    2,
    c_transformations,
    code_page_wctrans,
    code_page_towctrans,
    c_locale_tables.upper + 1,
    c_locale_tables.lower + 1,
};

}  // namespace vrx
