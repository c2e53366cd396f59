// _erf and _erfc by polynomials on four ranges of |x| (a fifth, in 1/|x|,
// for the far tail of _erfc), evaluated in extended precision; the final
// store to double raises underflow for an _erfc result below the smallest
// normal double.
#include "math/math_error.h"
#include "math/math_functions.h"
#include "math/special.h"
#include "math/special_coefficients.inc"

namespace vrx {

namespace {

using namespace special;

// The single-precision value of 6.6: from here erf is 1 in double.
constexpr long double kErfOne = 6.599999904632568L;

}  // namespace

double _erf(double x) {
    return math_compute<double>(MathCall{kFnErf, &x, nullptr, 0, nullptr}, [&] {
        long double a = x87::fabs(x);
        long double r;
        if (a < 1)
            r = a * horner(kErfP1, a * a);
        else if (a < 2)
            r = 1 - horner(kErfP2, a - 1.5L);
        else if (a < 3)
            r = 1 - horner(kErfP3, a - 2.5L);
        else if (a < kErfOne)
            r = 1 - exp_minus_square(a) * horner(kErfP4, 1 / (a * a)) / a;
        else
            r = x87::is_nan(a) ? a : 1.0L;
        if (x87::is_negative(x)) r = -r;
        return r;
    });
}

double _erfc(double x) {
    return math_compute<double>(MathCall{kFnErfc, &x, nullptr, 0, nullptr}, [&] {
        long double a = x87::fabs(x);
        long double r;
        if (a < 1)
            r = 1 - a * horner(kErfP1, a * a);
        else if (a < 2)
            r = horner(kErfP2, a - 1.5L);
        else if (a < 3)
            r = horner(kErfP3, a - 2.5L);
        else if (a < 8)
            r = exp_minus_square(a) * horner(kErfP4, 1 / (a * a)) / a;
        else
            r = exp_minus_square(a) * horner(kErfcP5, 1 / a) / a;
        if (x87::is_negative(x)) r = 2 - r;
        return r;
    });
}

}  // namespace vrx
