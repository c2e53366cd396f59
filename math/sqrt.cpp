// sqrt: fsqrt, which rounds correctly to extended precision; a negative
// argument raises invalid operation.
//
// A float result rounded from the extended root is rounded correctly (64
// bits are more than twice 24 plus 2).  A double result is too, except
// where the extended root lies exactly halfway between two doubles (its low
// 11 bits 100 0000 0000, one root in 2048): there the root is taken again
// at double precision.  Changing the precision on every call would cost
// two control word loads, which stall the unit.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

inline bool halfway_to_double(long double r) {
    return (x87::bits(r).significand & 0x7FF) == 0x400;
}

template <class T> inline T sqrt_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnSqrt), &x, nullptr, 0, nullptr}, [&x] {
        long double r = x87::sqrt_ordered(x);
        if constexpr (sizeof(T) == 8) {
            if (halfway_to_double(r)) [[unlikely]] {
                std::uint16_t cw = x87::control_word();
                x87::load_control_word(kRoundedControlWord<double>);
                r = x87::sqrt_ordered(x);
                x87::load_control_word(cw);
            }
        }
        return r;
    });
}

}  // namespace

double sqrt(double x) { return sqrt_of(x); }
float sqrtf(float x) { return sqrt_of(x); }
long double sqrtl(long double x) { return sqrt_of(x); }

}  // namespace vrx
