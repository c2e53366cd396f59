// wcstol, wcstoul, wcstoll and wcstoull: wide text to integer, with the
// current locale's wide-character classes throughout.
#include "string/integer_scanner.h"
#include "string/string_functions.h"
#include "string/text_to_integer.h"

namespace vrx {

long wcstol(const char16_t *s, char16_t **end, int radix) { return text_to_signed<WideText, long>(s, end, radix); }

unsigned long wcstoul(const char16_t *s, char16_t **end, int radix) {
    return text_to_unsigned<WideText, unsigned long>(s, end, radix);
}

long long wcstoll(const char16_t *s, char16_t **end, int radix) {
    return text_to_signed<WideText, long long>(s, end, radix);
}

unsigned long long wcstoull(const char16_t *s, char16_t **end, int radix) {
    return text_to_unsigned<WideText, unsigned long long>(s, end, radix);
}

}  // namespace vrx
