// frexp: fxtract splits x into s in [1, 2) and E; the result is s/2 with
// exponent E + 1.  The exponent of an infinity or NaN cannot be stored as an
// int: the store raises invalid operation.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T frexp_of(const T &x, int *const &e) {
    MathFrame frame;
    long double v = x;
    if (v == 0) {
        *e = 0;
        return x;
    }
    long double exponent;
    long double s = x87::xtract(v, &exponent);
    int stored;
    long double one_more = exponent + 1.0L;
    asm("fistpl %0" : "=m"(stored) : "t"(one_more) : "st");
    MathCall call{code_of<T>(kFnFrexp), &x, nullptr, static_cast<int>(reinterpret_cast<std::uintptr_t>(e)), e};
    T r = round_to<T>(s / 2.0L);
    if (int cause = frame.pending_cause(r)) [[unlikely]]
        return static_cast<T>(frame.fail(call, cause));
    *e = stored;
    return r;
}

}  // namespace

double frexp(double x, int *e) { return frexp_of(x, e); }
float frexpf(float x, int *e) { return frexp_of(x, e); }
long double frexpl(long double x, int *e) { return frexp_of(x, e); }

}  // namespace vrx
