// atoi, atol and atoll: decimal text to integer without any error report.
// The value wraps as unsigned arithmetic does; white space is the current
// locale's, the digits the C locale's.
#include <cstdint>

#include "string/integer_scanner.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

template <class U>
U decimal(const char *s) {
    while (ByteText::space(*s)) ++s;
    bool negative = false;
    if (*s == '-' || *s == '+') negative = *s++ == '-';
    U value = 0;
    for (; ((*string_locale.c_ctype)[static_cast<unsigned char>(*s)] & kCtDigit) != 0; ++s)
        value = value * 10 + static_cast<U>(*s - '0');
    return negative ? U{0} - value : value;
}

}  // namespace

int atoi(const char *s) { return static_cast<int>(decimal<std::uint32_t>(s)); }
long atol(const char *s) { return static_cast<long>(decimal<std::uint32_t>(s)); }
long long atoll(const char *s) { return static_cast<long long>(decimal<std::uint64_t>(s)); }

}  // namespace vrx
