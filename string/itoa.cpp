// _itoa, _ltoa, _ultoa, _lltoa and _ulltoa: integer to text in a radix from
// 2 to 36.  Only radix 10 shows a negative value with a '-'; other radixes
// write the value's two's complement bits.  A radix outside 2 to 36 gives an
// empty text and errno EDOM, as the text to integer functions reject one.
#include <cstdint>

#include "runtime/runtime_data.h"
#include "string/digit_writer.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

inline constexpr int kEdom = 1;

template <class U>
char *to_text(U v, bool minus, char *buffer, int radix) {
    if (radix < 2 || radix > 36) {
        set_errno(kEdom);
        if (buffer != nullptr) buffer[0] = '\0';
        return buffer;
    }
    char *out = buffer;
    if (minus) {
        *out++ = '-';
        v = U{0} - v;
    }
    write_unsigned(out, v, static_cast<unsigned>(radix));
    return buffer;
}

}  // namespace

char *_itoa(int value, char *buffer, int radix) { return _ltoa(value, buffer, radix); }

char *_ltoa(long value, char *buffer, int radix) {
    return to_text<std::uint32_t>(static_cast<std::uint32_t>(value), value < 0 && radix == 10, buffer, radix);
}

char *_ultoa(unsigned long value, char *buffer, int radix) {
    return to_text<std::uint32_t>(value, false, buffer, radix);
}

char *_lltoa(long long value, char *buffer, int radix) {
    return to_text<std::uint64_t>(static_cast<std::uint64_t>(value), value < 0 && radix == 10, buffer, radix);
}

char *_ulltoa(unsigned long long value, char *buffer, int radix) {
    return to_text<std::uint64_t>(value, false, buffer, radix);
}

}  // namespace vrx
