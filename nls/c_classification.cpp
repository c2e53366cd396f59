// The classification object of the built-in C locale and the methods that
// locale modules may share in form: case mapping and class tests through the
// object's own tables, one table per byte and two levels above 255.
#include "nls/char_tables.h"
#include "nls/locale_internal.h"

namespace vrx {

namespace {

std::uint32_t map_case(const std::int16_t *bytes, const std::uint8_t *index, const std::uint16_t *blocks,
                       std::uint32_t wc) {
    if (wc < 256) return static_cast<std::uint16_t>(bytes[wc]);
    if (wc > 0xffff || index == nullptr || blocks == nullptr) return wc;
    unsigned block = index[wc >> 8];
    if (block == 0) return wc;
    return blocks[block * 256 + (wc & 0xff)];
}

std::uint32_t c_towupper(ClassificationObject *self, std::uint32_t wc) {
    return map_case(self->toupper, self->upper_index, self->upper_blocks, wc);
}

std::uint32_t c_towlower(ClassificationObject *self, std::uint32_t wc) {
    return map_case(self->tolower, self->lower_index, self->lower_blocks, wc);
}

bool same_name(const char *a, const char *b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

std::uint32_t c_wctype(ClassificationObject *self, const char *name) {
    if (name == nullptr) return 0;
    for (std::uint32_t i = 0; i < self->class_count; ++i)
        if (same_name(self->classes[i].name, name)) return self->classes[i].mask;
    return 0;
}

int c_iswctype(ClassificationObject *self, std::uint32_t wc, std::uint32_t class_mask) {
    if (wc > 0xffff) return 0;
    if (wc > 255) {
        if (self->ctype_index == nullptr || self->mask_blocks == nullptr) return 0;
        unsigned block = self->ctype_index[wc >> 8];
        if (block == 0) return 0;
        return static_cast<int>(self->mask_blocks[block * 256 + (wc & 0xff)] & class_mask);
    }
    if (class_mask <= 0x8000) return self->ctype[wc] & class_mask;
    if (self->cmask == nullptr) return 0;
    return self->cmask[wc] & (class_mask >> 16);
}

WideCaseMethod c_wctrans(ClassificationObject *self, const char *name) {
    if (name == nullptr) return nullptr;
    for (std::uint32_t i = 0; i < self->transformation_count; ++i)
        if (same_name(self->transformations[i].name, name)) return self->transformations[i].method;
    return nullptr;
}

std::uint32_t c_towctrans(ClassificationObject *self, std::uint32_t wc, WideCaseMethod trans) {
    if (trans == nullptr) return wc;
    return trans(self, wc);
}

// The ASCII members of each class, in ascending order.
struct ClassMembers {
    char16_t alnum[62], alpha[52], blank[2], cntrl[33], digit[10], graph[94], lower[26], print[95], punct[32],
        space[6], upper[26], xdigit[22];
};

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
    for (int c = 0; c < 128; ++c)
        for (Fill &f : fills)
            if (c_locale_tables.ctype[c + 1] & f.bit) f.out[f.n++] = static_cast<char16_t>(c);
    return m;
}

constexpr ClassMembers members = make_members();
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
    {"toupper", c_towupper},
    {"tolower", c_towlower},
};

}  // namespace

ClassificationObject c_classification = {
    {kTypeClassification, kLocaleMagic, kLocaleVersion, 0},
    c_towupper,
    c_towlower,
    c_wctype,
    c_iswctype,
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
    c_wctrans,
    c_towctrans,
    c_locale_tables.upper + 1,
    c_locale_tables.lower + 1,
};

}  // namespace vrx
