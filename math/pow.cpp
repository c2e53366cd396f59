// pow: x^y = s * 2^(y log2 |x|), with s = -1 for a negative base and an odd
// integer exponent.  A zero base and a negative base with a non-integer
// exponent are the domain cases: the first is found here, the second raises
// invalid operation in the logarithm.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

// 2^64: every value of at least this magnitude is an even integer in all
// three formats.  Below it, the parity of an integer exponent is exact in
// extended precision (a long double exponent such as 2^53 + 1 is odd).
constexpr long double kTwo64 = 18446744073709551616.0L;

template <class T> inline T pow_of(const T &x, const T &y) {
    MathCall call{code_of<T>(kFnPow), &x, &y, 0, nullptr};
    if (x == 0) [[unlikely]] {
        long double exponent = y;
        if (exponent > 0) {
            // A zero base keeps its sign only for an odd integer exponent.
            long double half = x87::rndint(exponent / 2);
            bool odd = exponent < kTwo64 && half * 2 != exponent &&
                       x87::rndint(exponent) == exponent;
            return odd ? x : static_cast<T>(0);
        }
        MathFrame frame;
        return static_cast<T>(frame.fail(call, kCausePowDomain));
    }
    return math_compute<T>(call, [&] {
        long double base = x;
        long double exponent = y;
        bool negate = false;
        if (base < 0) {
            long double magnitude = x87::fabs(exponent);
            if (magnitude >= kTwo64) {
                // Huge exponents are even integers: (-x)^y = x^y.
                if (!x87::is_inf(exponent)) base = -base;
            } else if (x87::rndint(exponent) == exponent) {
                base = -base;
                negate = x87::rndint(exponent / 2) * 2 != exponent;
            }
            // A non-integer exponent leaves the base negative: the logarithm
            // raises invalid operation.
        }
        long double r = x87::exp2(x87::yl2x(exponent, base));
        return negate ? -r : r;
    });
}

}  // namespace

double pow(double x, double y) { return pow_of(x, y); }
float powf(float x, float y) { return pow_of(x, y); }
long double powl(long double x, long double y) { return pow_of(x, y); }

}  // namespace vrx
