// fmod: fprem until the unit reports the reduction complete; the remainder
// is exact and has the sign of x.  y = 0 and an infinite x raise invalid
// operation.
#include "math/math_error.h"
#include "math/math_functions.h"

namespace vrx {

namespace {

template <class T> inline T fmod_of(const T &x, const T &y) {
    return math_compute<T>(MathCall{code_of<T>(kFnFmod), &x, &y, 0, nullptr}, [&] {
        long double r = x, d = y;
        bool done;
        do {
            r = x87::prem(r, d, &done);
        } while (!done);
        return r;
    });
}

}  // namespace

double fmod(double x, double y) { return fmod_of(x, y); }
float fmodf(float x, float y) { return fmod_of(x, y); }
long double fmodl(long double x, long double y) { return fmod_of(x, y); }

}  // namespace vrx
