// log and log10: one fyl2x with ln 2 or log10 2.  The logarithm of zero
// raises division by zero, of a negative number invalid operation.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T log_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnLog), &x, nullptr, 0, nullptr}, [&] {
        long double r = x87::yl2x(x87::ln2(), x);
        return r;
    });
}

template <class T> inline T log10_of(const T &x) {
    return math_compute<T>(MathCall{code_of<T>(kFnLog10), &x, nullptr, 0, nullptr}, [&] {
        long double r = x87::yl2x(x87::lg2(), x);
        return r;
    });
}

}  // namespace

double log(double x) { return log_of(x); }
float logf(float x) { return log_of(x); }
long double logl(long double x) { return log_of(x); }
double log10(double x) { return log10_of(x); }
float log10f(float x) { return log10_of(x); }
long double log10l(long double x) { return log10_of(x); }

}  // namespace vrx
