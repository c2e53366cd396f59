/* A numeric program built against the library's math.h, float.h and fenv.h:
   results of the common functions, errno of the error cases, a math error
   hook installed with _exception_dllinit, the exported constants, and the
   sincos call the compiler makes of sin and cos of one argument. */
#include <errno.h>
#include <fenv.h>
#include <float.h>
#include <math.h>
#include <signal.h>
#include <string.h>
#include "program_test.h"

/* Compares two values rounded to double (the compiler keeps inline results
   such as its own fsqrt in extended precision). */
static __attribute__((noinline)) int same_bits(double a, double b) { return memcmp(&a, &b, sizeof a) == 0; }

/* my_hook fills these and main reads them back. hook_calls is not reset between checks, so each
   expected count includes the earlier errors and the checks must keep their order. */
static int hook_calls;
static int hook_type;
static char hook_name[16];

/* Returning 1 makes the failing function give back info->retval and leaves errno alone; returning
   0 keeps the library's own result and errno. So log(-7) becomes 42.0 with errno 0, while sqrt(-1)
   stays 0.0 with EDOM. */
static int my_hook(MathErrorInfo *info, int cause, int code) {
    ++hook_calls;
    hook_type = info->type;
    strcpy(hook_name, info->name);
    if (info->first_arg == -7.0) {
        info->retval = 42.0;
        return 1;
    }
    return 0;
}

/* Volatile operands are read at run time, so the compiler cannot fold the calls into constants.
   Literals multiplied by one get the same protection. */
static volatile double one = 1.0, two = 2.0, minus_one = -1.0, zero = 0.0;

/* Both calls take the parameter x. Written with the volatile one directly, the expression would
   read it twice and the two calls could not be merged. */
static double sum_sin_cos(double x) { return sin(x) + cos(x); }

int main(void) {
    expect("sin(1)", same_bits(sin(one), 0x1.aed548f090ceep-1));
    expect("cos(1)", same_bits(cos(one), 0x1.14a280fb5068cp-1));
    expect("tan(1)", same_bits(tan(one), 0x1.8eb245cbee3a6p+0));
    expect("sqrt(2)", same_bits(sqrt(two), 0x1.6a09e667f3bcdp+0));
    expect("exp(1)", same_bits(exp(one), 0x1.5bf0a8b145769p+1));
    expect("log(2)", same_bits(log(two), 0x1.62e42fefa39efp-1));
    expect("log10(2)", same_bits(log10(two), 0x1.34413509f79ffp-2));
    expect("pow(2, 0.5)", same_bits(pow(two, 0.5), 0x1.6a09e667f3bcdp+0));
    expect("atan2(1, -1)", same_bits(atan2(one, minus_one), 0x1.2d97c7f3321d2p+1));
    expect("asin(1)", same_bits(asin(one), 0x1.921fb54442d18p+0));
    expect("acos(-1)", same_bits(acos(minus_one), 0x1.921fb54442d18p+1));
    expect("sinh(1)", same_bits(sinh(one), 0x1.2cd9fc44eb982p+0));
    expect("cosh(1)", same_bits(cosh(one), 0x1.8b07551d9f550p+0));
    expect("tanh(1)", same_bits(tanh(one), 0x1.85efab514f394p-1));
    expect("floor(-2.5)", floor(-2.5 * one) == -3.0);
    expect("ceil(-2.5)", ceil(-2.5 * one) == -2.0);
    expect("fmod(7.5, 2)", fmod(7.5 * one, two) == 1.5);
    expect("fabs", fabs(minus_one) == 1.0);
    int e;
    /* 12 is 0.75 * 2^4, with the fraction in [0.5, 1). */
    expect("frexp", frexp(12.0 * one, &e) == 0.75 && e == 4);
    expect("ldexp", ldexp(0.75 * one, 4) == 12.0);
    double ip;
    /* Both parts keep the sign of the argument: -3.25 splits into -0.25 and -3.0. */
    expect("modf", modf(-3.25 * one, &ip) == -0.25 && ip == -3.0);
    expect("sin + cos", sum_sin_cos(one) == 0x1.aed548f090ceep-1 + 0x1.14a280fb5068cp-1);
    expect("sinf", sinf(1.0f) == 0x1.aed548p-1f);
    expect("expl", (double)expl(1.0L) == 0x1.5bf0a8b145769p+1);
    expect("__powi", __powi(3.0, 5) == 243.0);

    /* errno is cleared before each error check, since successful calls need not reset it; a
       leftover ERANGE would spoil the checks that expect 0. */
    errno = 0;
    expect("log(0)", log(zero) == -HUGE_VAL && errno == ERANGE);
    errno = 0;
    expect("sqrt(-1)", sqrt(minus_one) == 0.0 && errno == EDOM);
    errno = 0;
    /* A double as large as 1e300 is an even integer, so the power is exactly 1 and no domain error
       is due. */
    expect("pow(-1, 1e300)", pow(minus_one, 1e300) == 1.0 && errno == 0);
    errno = 0;
    expect("atan2(1e-310, 1)", atan2(1e-310, one) == 1e-310 && errno == 0);
    errno = 0;
    expect("exp(1000)", isinf(exp(1000 * one)) && errno == ERANGE);

    /* Installed only after the plain error checks, so those errors are not counted and hook_calls
       starts from 0 here. */
    _exception_dllinit((void *)my_hook);
    errno = 0;
    /* The call to log must stay leftmost: && runs left to right, and the other operands read what
       the call left behind. */
    expect("hook replaces", log(-7.0 * one) == 42.0 && errno == 0 && hook_type == _DOMAIN &&
                               strcmp(hook_name, "log") == 0);
    expect("hook sees", sqrt(minus_one) == 0.0 && errno == EDOM && hook_calls == 2 && hook_type == _DOMAIN &&
                           strcmp(hook_name, "sqrt") == 0);
    errno = 0;
    /* The count staying at 2 shows that logf did not offer its error to the hook. */
    expect("float without hook", isnan(logf(-1.0f)) && errno == EDOM && hook_calls == 2);

    expect("_infinity", _infinity == HUGE_VAL);
    /* Compared by bits because a NaN is unequal even to itself. */
    expect("_dposqnan", same_bits(_dposqnan, __builtin_nan("")));
    expect("_fposqnan", isnan(_fposqnan) && !signbit(_fposqnan));
    expect("_LHUGE_VAL", _LHUGE_VAL == HUGE_VALL && _ldposinfi == HUGE_VALL && isnan(_ldposqnan));
    expect("float constants", _fposinfi == INFINITY && _fzero == 0.0f && _fone == 1.0f && _f2to63 == 0x1p63f);
    expect("masks", _IEEE_DBL_SIGN_NEG_MASK == 0x80000000u && _MAKE_DBL_POSITIVE == 0x7FFFFFFFu &&
                       _IEEE_DBL_ALL_EXP_MASK == 0x7FF00000u && _IEEE_DBL_INF_MASK == 0x000FFFFFu &&
                       _IEEE_LDBL_SIGN_NEG_MASK == 0x8000u && _MAKE_LDBL_POSITIVE == 0x7FFFu &&
                       _IEEE_LDBL_ALL_EXP_MASK == 0x7FFFu && _IEEE_LDBL_INF_MASK == 0x80000000u);

    expect("DBL_MAX", DBL_MAX == 0x1.fffffffffffffp+1023 && LDBL_MANT_DIG == 64 && FLT_RADIX == 2);
    /* An empty mask changes nothing and just returns the control word. */
    expect("_control87", _control87(0, 0) == CW_DEFAULT);
    _control87(RC_DOWN, MCW_RC);
    expect("fegetround", fegetround() == FE_DOWNWARD);
    expect("floor keeps the mode", floor(2.5 * one) == 2.0 && fegetround() == FE_DOWNWARD);
    fesetround(FE_TONEAREST);
    expect("_control87 after fesetround", _control87(0, 0) == CW_DEFAULT);
    /* Twice DBL_MAX still fits an extended-precision register; storing it in a volatile double
       forces the overflow that sets the flag. */
    volatile double big = DBL_MAX;
    big = big * 2;
    expect("fetestexcept", fetestexcept(FE_OVERFLOW) != 0 && (_status87() & SW_OVERFLOW) != 0);
    feclearexcept(FE_ALL_EXCEPT);
    expect("feclearexcept", fetestexcept(FE_ALL_EXCEPT) == 0 && _clear87() == (_status87() & ~0x3Fu));
    _fpreset();
    expect("fpclassify", fpclassify(1e-310) == FP_SUBNORMAL && fpclassify(zero) == FP_ZERO && isnan(NAN));

    if (program_failures == 0) say("math ok\n");
    return program_failures;
}
