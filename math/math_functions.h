// The math library's functions (exported under these names).
#ifndef VRX_MATH_MATH_FUNCTIONS_H
#define VRX_MATH_MATH_FUNCTIONS_H

#include <cstddef>

#include "include/_vrx/math_records.h"

namespace vrx {

// Declares the math entry points, in most families as a double form, a float form (suffix f) and a
// long double form (suffix l). Families such as pow, sinh and tanh run one template for all three,
// compute in 80-bit extended precision and round when the result is stored. A reported error
// supplies the return value itself.
double log(double x);
float logf(float x);
long double logl(long double x);
double log10(double x);
float log10f(float x);
long double log10l(long double x);
double exp(double x);
float expf(float x);
long double expl(long double x);
// A zero base never reaches the logarithm: pow(-0.0, 3) is -0 and pow(-0.0, 2) is +0, while a zero
// or negative y is reported as a domain error.
double pow(double x, double y);
float powf(float x, float y);
long double powl(long double x, long double y);
double asin(double x);
float asinf(float x);
long double asinl(long double x);
double acos(double x);
float acosf(float x);
long double acosl(long double x);
double atan(double x);
float atanf(float x);
long double atanl(long double x);
double atan2(double y, double x);
float atan2f(float y, float x);
long double atan2l(long double y, long double x);
double sin(double x);
float sinf(float x);
long double sinl(long double x);
double cos(double x);
float cosf(float x);
long double cosl(long double x);
double tan(double x);
float tanf(float x);
long double tanl(long double x);
// Runs sin, then cos, so an x out of range is reported twice.
void sincos(double x, double *s, double *c);
void sincosf(float x, float *s, float *c);
void sincosl(long double x, long double *s, long double *c);
double sinh(double x);
float sinhf(float x);
long double sinhl(long double x);
double cosh(double x);
float coshf(float x);
long double coshl(long double x);
double tanh(double x);
float tanhf(float x);
long double tanhl(long double x);
double sqrt(double x);
float sqrtf(float x);
long double sqrtl(long double x);
double fmod(double x, double y);
float fmodf(float x, float y);
long double fmodl(long double x, long double y);
double frexp(double x, int *e);
float frexpf(float x, int *e);
long double frexpl(long double x, int *e);
double ldexp(double x, int n);
float ldexpf(float x, int n);
long double ldexpl(long double x, int n);
// For 2.7, rounding gives 3, which is stepped back to 2, leaving 0.7. *i is written only when no
// error is reported.
double modf(double x, double *i);
float modff(float x, float *i);
long double modfl(long double x, long double *i);
double fabs(double x);
double ceil(double x);
double floor(double x);
// n = 0 gives 1, except that a zero or infinite x is a domain error.
double __powi(double x, int n);
float __powif(float x, int n);
long double __powil(long double x, int n);

unsigned int _control87(unsigned int new_word, unsigned int mask);
unsigned int _status87();
unsigned int _clear87();
void _fpreset();
void _fpninit();

// Special functions.
double _hypot(double x, double y);
// The complex value of _cabs (public, include/_vrx/math_records.h).
using ComplexDouble = ::_complex;
// Pins the layout, since _cabs takes the struct by value.
static_assert(sizeof(ComplexDouble) == 16 && offsetof(ComplexDouble, y) == 8);
double _cabs(ComplexDouble z);
double _erf(double x);
double _erfc(double x);
double _gamma(double x);
double _j0(double x);
double _j1(double x);
// The recurrence starts from the extended order 0 and 1 kernels, not from rounded doubles.
double _jn(int n, double x);
double _y0(double x);
double _y1(double x);
double _yn(int n, double x);

}  // namespace vrx

#endif
