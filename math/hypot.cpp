// _hypot and _cabs: the squares are added and the root taken in extended
// precision, where nothing overflows or underflows; the final store to
// double raises overflow or underflow for results beyond it.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

inline double hypot_of(const double &x, const double &y) {
    return math_compute<double>(MathCall{kFnHypot, &x, &y, 0, nullptr}, [&] {
        long double a = x, b = y;
        long double r = x87::sqrt(a * a + b * b);
        return r;
    });
}

}  // namespace

double _hypot(double x, double y) { return hypot_of(x, y); }

double _cabs(ComplexDouble z) { return hypot_of(z.x, z.y); }

}  // namespace vrx
