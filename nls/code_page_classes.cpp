// The classification methods of a code page locale: case mapping and class
// tests through the object's own tables, one table per byte and two levels
// above 255, and the item and conventions methods of the locale object.  The
// built-in C locale and the locale modules share them.
#include "nls/code_page_methods.h"

namespace vrx {

namespace {

// Both wide case methods come through here, each with its own three tables. Byte values take one
// load; the cast through uint16_t keeps a negative table entry from sign-extending past 0xffff.
// Higher values take two loads: for 0x0451 with index[4] == 2 the result is blocks[2 * 256 +
// 0x51], element 593. Values above 0xffff, kWeof among them, come back unchanged, as does every
// value above 255 when either table is null.
std::uint32_t map_case(const std::int16_t *bytes, const std::uint8_t *index, const std::uint16_t *blocks,
                       std::uint32_t wc) {
    if (wc < 256) return static_cast<std::uint16_t>(bytes[wc]);
    if (wc > 0xffff || index == nullptr || blocks == nullptr) return wc;
    unsigned block = index[wc >> 8];
    // Block 0 means that the whole page of 256 characters maps to itself, so real blocks are
    // numbered from 1.
    if (block == 0) return wc;
    return blocks[block * 256 + (wc & 0xff)];
}

}  // namespace

std::uint32_t code_page_towupper(ClassificationObject *self, std::uint32_t wc) {
    return map_case(self->toupper, self->upper_index, self->upper_blocks, wc);
}

std::uint32_t code_page_towlower(ClassificationObject *self, std::uint32_t wc) {
    return map_case(self->tolower, self->lower_index, self->lower_blocks, wc);
}

static bool same_name(const char *a, const char *b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

std::uint32_t code_page_wctype(ClassificationObject *self, const char *name) {
    if (name == nullptr) return 0;
    // The first entry of that name wins; an unknown name yields 0, a mask that iswctype matches to
    // nothing.
    for (std::uint32_t i = 0; i < self->class_count; ++i)
        if (same_name(self->classes[i].name, name)) return self->classes[i].mask;
    return 0;
}

int code_page_iswctype(ClassificationObject *self, std::uint32_t wc, std::uint32_t class_mask) {
    if (wc > 0xffff) return 0;
    if (wc > 255) {
        if (self->ctype_index == nullptr || self->mask_blocks == nullptr) return 0;
        unsigned block = self->ctype_index[wc >> 8];
        if (block == 0) return 0;
        // The result is the matching bits, not 1, and bit 31 makes it negative, so test it against
        // zero.
        return static_cast<int>(self->mask_blocks[block * 256 + (wc & 0xff)] & class_mask);
    }
    if (class_mask <= 0x8000) return self->ctype[wc] & class_mask;
    if (self->cmask == nullptr) return 0;
    // For bytes the upper half of the mask lives in a separate 16-bit table: mask 0x00020000 is
    // tested as bit 2 of cmask[wc].
    return self->cmask[wc] & (class_mask >> 16);
}

WideCaseMethod code_page_wctrans(ClassificationObject *self, const char *name) {
    if (name == nullptr) return nullptr;
    for (std::uint32_t i = 0; i < self->transformation_count; ++i)
        if (same_name(self->transformations[i].name, name)) return self->transformations[i].method;
    return nullptr;
}

std::uint32_t code_page_towctrans(ClassificationObject *self, std::uint32_t wc, WideCaseMethod trans) {
    // A null method, as wctrans returns for an unknown name, leaves the character as it is.
    if (trans == nullptr) return wc;
    return trans(self, wc);
}

char *code_page_nl_langinfo(LocaleObject *self, int item) {
    if (item < 0 || item >= kLocaleItems) return nullptr;
    return self->items[item];
}

Conventions *code_page_localeconv(LocaleObject *self) { return self->conventions; }

}  // namespace vrx
