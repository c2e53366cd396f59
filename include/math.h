#ifndef _VRX_MATH_H
#define _VRX_MATH_H
#ifdef __cplusplus
extern "C" {
#endif

/* Every function computes in the x87 unit's 80-bit extended precision.
   Errors set errno (EDOM 1, ERANGE 2) and, for the double functions, are
   offered to the program's math error hook (see _exception_dllinit). */

#define HUGE_VAL (__builtin_huge_val())
#define HUGE_VALF (__builtin_huge_valf())
#define HUGE_VALL (__builtin_huge_vall())
#define INFINITY (__builtin_inff())
#define NAN (__builtin_nanf(""))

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

#if !defined(__STRICT_ANSI__) || defined(_XOPEN_SOURCE) || defined(_GNU_SOURCE)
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

double acos(double x);
float acosf(float x);
long double acosl(long double x);
double asin(double x);
float asinf(float x);
long double asinl(long double x);
double atan(double x);
float atanf(float x);
long double atanl(long double x);
double atan2(double y, double x);
float atan2f(float y, float x);
long double atan2l(long double y, long double x);
double cos(double x);
float cosf(float x);
long double cosl(long double x);
double sin(double x);
float sinf(float x);
long double sinl(long double x);
double tan(double x);
float tanf(float x);
long double tanl(long double x);
double cosh(double x);
float coshf(float x);
long double coshl(long double x);
double sinh(double x);
float sinhf(float x);
long double sinhl(long double x);
double tanh(double x);
float tanhf(float x);
long double tanhl(long double x);
double exp(double x);
float expf(float x);
long double expl(long double x);
double frexp(double x, int *exponent);
float frexpf(float x, int *exponent);
long double frexpl(long double x, int *exponent);
double ldexp(double x, int exponent);
float ldexpf(float x, int exponent);
long double ldexpl(long double x, int exponent);
double log(double x);
float logf(float x);
long double logl(long double x);
double log10(double x);
float log10f(float x);
long double log10l(long double x);
double modf(double x, double *integral);
float modff(float x, float *integral);
long double modfl(long double x, long double *integral);
double pow(double x, double y);
float powf(float x, float y);
long double powl(long double x, long double y);
double sqrt(double x);
float sqrtf(float x);
long double sqrtl(long double x);
double ceil(double x);
double fabs(double x);
double floor(double x);
double fmod(double x, double y);
float fmodf(float x, float y);
long double fmodl(long double x, long double y);

#if defined(_GNU_SOURCE)
/* Sine and cosine of one argument (the compiler calls these itself when a
   program takes both). */
void sincos(double x, double *sine, double *cosine);
void sincosf(float x, float *sine, float *cosine);
void sincosl(long double x, long double *sine, long double *cosine);
#endif

/* x raised to an integer (what the compiler calls for x ** n). */
double __powi(double x, int n);
float __powif(float x, int n);
long double __powil(long double x, int n);

/* Functions beyond ISO C. */
#include <_vrx/math_records.h>

double _hypot(double x, double y);
double _cabs(struct _complex z);
double _erf(double x);
double _erfc(double x);
double _gamma(double x); /* ln |gamma(x)| for x > 0 */
double _j0(double x);
double _j1(double x);
double _jn(int n, double x);
double _y0(double x);
double _y1(double x);
double _yn(int n, double x);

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

#ifdef __cplusplus
}
#endif
#endif
