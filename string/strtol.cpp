// strtol, strtoul, strtoll and strtoull: text to integer.
//
// White space is the current locale's; the digits are the C locale's
// (string/integer_scanner.h).
#include "runtime/runtime_data.h"
#include "string/integer_scanner.h"
#include "string/string_functions.h"
#include "string/text_to_integer.h"

namespace vrx {

long strtol(const char *s, char **end, int radix) { return text_to_signed<ByteText, long>(s, end, radix); }

unsigned long strtoul(const char *s, char **end, int radix) {
    return text_to_unsigned<ByteText, unsigned long>(s, end, radix);
}

long long strtoll(const char *s, char **end, int radix) { return text_to_signed<ByteText, long long>(s, end, radix); }

unsigned long long strtoull(const char *s, char **end, int radix) {
    return text_to_unsigned<ByteText, unsigned long long>(s, end, radix);
}

}  // namespace vrx
