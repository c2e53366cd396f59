// The wide classification functions read the exported tables directly: the
// byte table below 256, the two-level wide tables above.  Class lookup by
// name and the wide case maps are methods of the classification object.
#include "nls/char_tables.h"
#include "nls/ctype_functions.h"
#include "nls/locale_internal.h"
#include "runtime/exported_data.h"

namespace vrx {

namespace {

int wide_mask_of(std::uint32_t wc, std::uint16_t bit) {
    if (wc < 256) return (*xdata::_ctype)[wc] & bit;
    // A wint_t beyond the 16-bit range (WEOF among them) has no class; the
    // index holds one entry per high byte of a 16-bit character.
    if (wc > 0xffff) return 0;
    const std::uint8_t *index = *xdata::_ctype_ctypeidx;
    const std::uint32_t *blocks = *xdata::_ctype_mask;
    if (index == nullptr || blocks == nullptr) return 0;
    unsigned block = index[wc >> 8];
    if (block == 0) return 0;
    return static_cast<int>(blocks[block * 256 + (wc & 0xff)] & bit);
}

}  // namespace

int iswalnum(std::uint32_t wc) { return wide_mask_of(wc, kCtAlnum); }
int iswalpha(std::uint32_t wc) { return wide_mask_of(wc, kCtAlpha); }
int iswblank(std::uint32_t wc) { return wide_mask_of(wc, kCtBlank); }
int iswcntrl(std::uint32_t wc) { return wide_mask_of(wc, kCtCntrl); }
int iswdigit(std::uint32_t wc) { return wide_mask_of(wc, kCtDigit); }
int iswgraph(std::uint32_t wc) { return wide_mask_of(wc, kCtGraph); }
int iswlower(std::uint32_t wc) { return wide_mask_of(wc, kCtLower); }
int iswprint(std::uint32_t wc) { return wide_mask_of(wc, kCtPrint); }
int iswpunct(std::uint32_t wc) { return wide_mask_of(wc, kCtPunct); }
int iswspace(std::uint32_t wc) { return wide_mask_of(wc, kCtSpace); }
int iswupper(std::uint32_t wc) { return wide_mask_of(wc, kCtUpper); }
int iswxdigit(std::uint32_t wc) { return wide_mask_of(wc, kCtXdigit); }

std::uint32_t wctype(const char *name) {
    ClassificationObject *c = current_locale.classification;
    return c->wctype(c, name);
}

int iswctype(std::uint32_t wc, std::uint32_t class_mask) {
    ClassificationObject *c = current_locale.classification;
    return c->iswctype(c, wc, class_mask);
}

std::uint32_t towupper(std::uint32_t wc) {
    ClassificationObject *c = current_locale.classification;
    return c->towupper(c, wc);
}

std::uint32_t towlower(std::uint32_t wc) {
    ClassificationObject *c = current_locale.classification;
    return c->towlower(c, wc);
}

WideCaseMethod wctrans(const char *name) {
    ClassificationObject *c = current_locale.classification;
    return c->wctrans(c, name);
}

std::uint32_t towctrans(std::uint32_t wc, WideCaseMethod trans) {
    ClassificationObject *c = current_locale.classification;
    return c->towctrans(c, wc, trans);
}

}  // namespace vrx
