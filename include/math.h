#ifndef _VRX_MATH_H
#define _VRX_MATH_H
#include <_vrx/features.h>
#ifdef __cplusplus
extern "C" {
#endif

/* Every function computes in the x87 unit's 80-bit extended precision.
   Errors set errno (EDOM 1, ERANGE 2) and, for the double functions, are
   offered to the program's math error hook (see _exception_dllinit). */

#define HUGE_VAL (__builtin_huge_val())
#if __VRX_C99
#define HUGE_VALF (__builtin_huge_valf())
#define HUGE_VALL (__builtin_huge_vall())
#define INFINITY (__builtin_inff())
#define NAN (__builtin_nanf(""))
#endif

/* The library's exported constants. */
extern const double _infinity;
extern const double _dposqnan;
extern const long double _LHUGE_VAL;
extern const long double _ldposinfi;
extern const long double _ldposqnan;
extern const float _fposinfi;
extern const float _fposqnan;
extern const float _fzero;
extern const float _fone;
extern const float _f2to63;
extern const unsigned int _IEEE_DBL_SIGN_NEG_MASK;
extern const unsigned int _MAKE_DBL_POSITIVE;
extern const unsigned int _IEEE_DBL_ALL_EXP_MASK;
extern const unsigned int _IEEE_DBL_INF_MASK;
extern const unsigned short _IEEE_LDBL_SIGN_NEG_MASK;
extern const unsigned short _MAKE_LDBL_POSITIVE;
extern const unsigned short _IEEE_LDBL_ALL_EXP_MASK;
extern const unsigned int _IEEE_LDBL_INF_MASK;

#if __VRX_C99
/* Expressions are evaluated in the unit's extended precision. */
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 2
typedef long double float_t;
typedef long double double_t;
#elif defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 1
typedef double float_t;
typedef double double_t;
#else
typedef float float_t;
typedef double double_t;
#endif

#define FP_NAN 0
#define FP_INFINITE 1
#define FP_ZERO 2
#define FP_SUBNORMAL 3
#define FP_NORMAL 4
#define fpclassify(x) __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, x)
#define isfinite(x) __builtin_isfinite(x)
#define isinf(x) __builtin_isinf_sign(x)
#define isnan(x) __builtin_isnan(x)
#define isnormal(x) __builtin_isnormal(x)
#define signbit(x) __builtin_signbit(x)
#define isgreater(x, y) __builtin_isgreater(x, y)
#define isgreaterequal(x, y) __builtin_isgreaterequal(x, y)
#define isless(x, y) __builtin_isless(x, y)
#define islessequal(x, y) __builtin_islessequal(x, y)
#define islessgreater(x, y) __builtin_islessgreater(x, y)
#define isunordered(x, y) __builtin_isunordered(x, y)

#define MATH_ERRNO 1
#define MATH_ERREXCEPT 2
#define math_errhandling MATH_ERRNO
#endif

#if __VRX_EXTENSIONS || defined(_XOPEN_SOURCE)
#define M_E 2.7182818284590452354
#define M_LOG2E 1.4426950408889634074
#define M_LOG10E 0.43429448190325182765
#define M_LN2 0.69314718055994530942
#define M_LN10 2.30258509299404568402
#define M_PI 3.14159265358979323846
#define M_PI_2 1.57079632679489661923
#define M_PI_4 0.78539816339744830962
#define M_1_PI 0.31830988618379067154
#define M_2_PI 0.63661977236758134308
#define M_2_SQRTPI 1.12837916709551257390
#define M_SQRT2 1.41421356237309504880
#define M_SQRT1_2 0.70710678118654752440
#endif

double acos(double __x);
float acosf(float __x);
long double acosl(long double __x);
double asin(double __x);
float asinf(float __x);
long double asinl(long double __x);
double atan(double __x);
float atanf(float __x);
long double atanl(long double __x);
double atan2(double __y, double __x);
float atan2f(float __y, float __x);
long double atan2l(long double __y, long double __x);
double cos(double __x);
float cosf(float __x);
long double cosl(long double __x);
double sin(double __x);
float sinf(float __x);
long double sinl(long double __x);
double tan(double __x);
float tanf(float __x);
long double tanl(long double __x);
double cosh(double __x);
float coshf(float __x);
long double coshl(long double __x);
double sinh(double __x);
float sinhf(float __x);
long double sinhl(long double __x);
double tanh(double __x);
float tanhf(float __x);
long double tanhl(long double __x);
double exp(double __x);
float expf(float __x);
long double expl(long double __x);
double frexp(double __x, int *__exponent);
float frexpf(float __x, int *__exponent);
long double frexpl(long double __x, int *__exponent);
double ldexp(double __x, int __exponent);
float ldexpf(float __x, int __exponent);
long double ldexpl(long double __x, int __exponent);
double log(double __x);
float logf(float __x);
long double logl(long double __x);
double log10(double __x);
float log10f(float __x);
long double log10l(long double __x);
double modf(double __x, double *__integral);
float modff(float __x, float *__integral);
long double modfl(long double __x, long double *__integral);
double pow(double __x, double __y);
float powf(float __x, float __y);
long double powl(long double __x, long double __y);
double sqrt(double __x);
float sqrtf(float __x);
long double sqrtl(long double __x);
double ceil(double __x);
double fabs(double __x);
double floor(double __x);
double fmod(double __x, double __y);
float fmodf(float __x, float __y);
long double fmodl(long double __x, long double __y);

#if defined(_GNU_SOURCE)
/* Sine and cosine of one argument (the compiler calls these itself when a
   program takes both). */
void sincos(double __x, double *__sine, double *__cosine);
void sincosf(float __x, float *__sine, float *__cosine);
void sincosl(long double __x, long double *__sine, long double *__cosine);
#endif

/* x raised to an integer (what the compiler calls for x ** n). */
double __powi(double __x, int __n);
float __powif(float __x, int __n);
long double __powil(long double __x, int __n);

/* Functions beyond ISO C. */
double _hypot(double __x, double __y);
double _erf(double __x);
double _erfc(double __x);
double _gamma(double __x); /* ln |gamma(x)| for x > 0 */
double _j0(double __x);
double _j1(double __x);
double _jn(int __n, double __x);
double _y0(double __x);
double _y1(double __x);
double _yn(int __n, double __x);

#if __VRX_EXTENSIONS
#include <_vrx/math_records.h>

double _cabs(struct _complex __z);

/* The record a math error hook receives.  The hook takes (record, cause,
   function code) and returns nonzero when it dealt with the error; it may
   change retval, which the function then returns. */
typedef struct __vrx_math_error_info MathErrorInfo;

/* Values of MathErrorInfo.type. */
#define _DOMAIN 1
#define _SING 2
#define _OVERFLOW 3
#define _UNDERFLOW 4
#define _TLOSS 5
#define _PLOSS 6
#endif

#ifdef __cplusplus
}
#endif
#endif
