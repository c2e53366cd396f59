// _ecvt, _fcvt and _gcvt: the digit generator's digits of a double, in the
// per-thread digit buffer or formatted in the caller's buffer.
#include "format/format_locale.h"
#include "format/numeric.h"
#include "heap/heap.h"
#include "runtime/runtime_data.h"
#include "string/digit_writer.h"

namespace vrx {

namespace {

inline constexpr int kEnomem = 13;

// The digits of x into the per-thread buffer: significant-digit mode when
// fraction_cap is 0, fraction mode with that cap otherwise.  Null (errno 13)
// when the buffer cannot be had.
char *convert(double x, int n, int fraction_cap, int *decpt, int *sign) {
    ThreadData *td = _CrtGetLocalData();
    if (td->digit_buffer == nullptr) {
        td->digit_buffer = static_cast<char *>(malloc(fmt::kDigitBufferSize));
        if (td->digit_buffer == nullptr) {
            set_errno(kEnomem);
            return nullptr;
        }
    }
    char *buffer = td->digit_buffer;
    fmt::ExtendedParts parts = fmt::extended_parts(x);
    *sign = parts.negative ? 1 : 0;
    *decpt = 0;
    if (fmt::is_nan_or_infinity(parts)) {
        const char *text = fmt::is_nan(parts) ? fmt::kNanText : fmt::kInfinityText;
        int i = 0;
        for (; text[i] != '\0'; ++i) buffer[i] = text[i];
        buffer[i] = '\0';
        return buffer;
    }
    // The buffer holds 342 digits: longer requests are cut to that, and a
    // negative count asks for no digit.
    if (n < 0) n = 0;
    if (n > fmt::kDigitBufferMaxDigits) n = fmt::kDigitBufferMaxDigits;
    long double magnitude = parts.negative ? -static_cast<long double>(x) : static_cast<long double>(x);
    fmt::generate_digits(magnitude, n, fraction_cap, decpt, buffer, fmt::kDoubleBits);
    return buffer;
}

}  // namespace

char *_ecvt(double x, int n, int *decpt, int *sign) { return convert(x, n, 0, decpt, sign); }

char *_fcvt(double x, int n, int *decpt, int *sign) {
    return convert(x, n, fmt::kDigitBufferMaxDigits, decpt, sign);
}

char *_gcvt(double x, int n, char *buf) {
    buf[0] = '\0';
    if (n < 0) return buf;
    int wanted = n == 0 ? 1 : n;
    int decpt;
    int sign;
    const char *digits = _ecvt(x, wanted, &decpt, &sign);
    if (digits == nullptr) return buf;
    if (wanted > fmt::kDigitBufferMaxDigits) wanted = fmt::kDigitBufferMaxDigits;
    const char point = fmt::locale_decimal_point_char();
    char *p = buf;
    if (sign) *p++ = '-';
    if (digits[0] < '0' || digits[0] > '9') {
        while (*digits != '\0') *p++ = *digits++;
        *p = '\0';
        return buf;
    }
    bool zero = x == 0.0;
    if (zero || decpt >= wanted || decpt < 0) {
        *p++ = digits[0];
        if (zero) {
            if (n > 0) *p++ = point;
            *p = '\0';
            return buf;
        }
        *p++ = point;
        int last = wanted - 1;
        while (last > 0 && digits[last] == '0') --last;
        for (int i = 1; i <= last; ++i) *p++ = digits[i];
        if (n < 2 && p[-1] == point) --p;
        int exponent = decpt - 1;
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        unsigned magnitude = exponent < 0 ? static_cast<unsigned>(-exponent) : static_cast<unsigned>(exponent);
        write_unsigned(p, magnitude, 10, kLowerDigits, 2);
        return buf;
    }
    if (decpt == 0) *p++ = '0';
    for (int i = 0; i < decpt; ++i) *p++ = digits[i];
    *p++ = point;
    char *fraction = p;
    for (int i = decpt; i < wanted; ++i) *p++ = digits[i];
    while (p > fraction && p[-1] == '0') --p;
    *p = '\0';
    return buf;
}

}  // namespace vrx
