// The rules the strtol and wcstol families add to the integer scanner:
// leading white space, EDOM for an invalid radix (the end pointer then
// addresses the text's start), ERANGE with the limiting value on overflow.
#ifndef VRX_STRING_TEXT_TO_INTEGER_H
#define VRX_STRING_TEXT_TO_INTEGER_H

#include <type_traits>

#include "runtime/runtime_data.h"
#include "string/integer_scanner.h"

namespace vrx {

namespace text_to_integer_detail {

inline constexpr int kEdom = 1;
inline constexpr int kErange = 2;

// Scans the number after the white space; false for an invalid radix.
template <class Text, class U>
bool scan_text(const typename Text::Unit *s, typename Text::Unit **end, int radix, IntegerScan<U> &r) {
    using Unit = typename Text::Unit;
    const Unit *p = s;
    while (Text::space(*p)) ++p;
    if (!valid_scan_radix(radix)) {
        if (end != nullptr) *end = const_cast<Unit *>(s);
        set_errno(kEdom);
        return false;
    }
    r = scan_integer<Text, U>(p, radix);
    if (end != nullptr) *end = const_cast<Unit *>(r.length != 0 ? p + r.length : s);
    return true;
}

}  // namespace text_to_integer_detail

template <class Text, class S>
S text_to_signed(const typename Text::Unit *s, typename Text::Unit **end, int radix) {
    using namespace text_to_integer_detail;
    IntegerScan<std::make_unsigned_t<S>> r;
    if (!scan_text<Text>(s, end, radix, r)) return 0;
    bool range_error = false;
    S value = finish_signed<S>(r, range_error);
    if (range_error) set_errno(kErange);
    return value;
}

template <class Text, class U>
U text_to_unsigned(const typename Text::Unit *s, typename Text::Unit **end, int radix) {
    using namespace text_to_integer_detail;
    IntegerScan<U> r;
    if (!scan_text<Text>(s, end, radix, r)) return 0;
    bool range_error = false;
    U value = finish_unsigned(r, range_error);
    if (range_error) set_errno(kErange);
    return value;
}

}  // namespace vrx

#endif
