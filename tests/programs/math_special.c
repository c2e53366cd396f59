/* The special functions called from a program: _cabs with its structure
   passed by value, the Bessel, error and gamma functions, a Bessel error
   offered to the program's math error hook, and a Bessel function whose
   order is INT_MIN. */
#include <errno.h>
#include <math.h>
#include <signal.h>
#include <string.h>
#include "program_test.h"

/* The tolerance is relative to the size of want: for want 0.5 and 4.5e-16 the difference may be at
   most 2.25e-16. A want of 0 allows no difference at all, and a NaN result fails because its
   comparison is false. */
static int near(double got, double want, double tolerance) {
    double d = got - want;
    if (d < 0) d = -d;
    return d <= (want < 0 ? -want : want) * tolerance;
}

static int hook_calls;
static int hook_type;
static char hook_name[8];
static double hook_first, hook_second;
static int hook_cause, hook_code;

static int my_hook(MathErrorInfo *info, int cause, int code) {
    ++hook_calls;
    hook_type = info->type;
    strcpy(hook_name, info->name);
    hook_first = info->first_arg;
    hook_second = info->second_arg;
    hook_cause = cause;
    hook_code = code;
    /* Claims only the _y0(-1.0) error; the later ones carry other first arguments and keep the
       library's default result. */
    if (info->first_arg == -1.0) {
        info->retval = 7.0;
        return 1;
    }
    return 0;
}

int main(void) {
    struct _complex z = {3.0, 4.0};
    expect("_cabs", _cabs(z) == 5.0);
    /* Squaring 1e300 would overflow a double, so this passes only if the intermediate result is
       scaled or held in a wider range. */
    expect("_hypot", _hypot(1e300, 1e300) > 1.414e300 && _hypot(1e300, 1e300) < 1.415e300);
    expect("_j0", near(_j0(1.0), 0.7651976865579666, 4.5e-16));
    expect("_j1", near(_j1(1.0), 0.4400505857449335, 4.5e-16));
    expect("_y0", near(_y0(2.0), 0.5103756726497451, 4.5e-16));
    expect("_y1", near(_y1(2.0), -0.10703243154093754, 4.5e-16));
    expect("_jn", near(_jn(10, 1.0), 2.6306151236874534e-10, 4.5e-16));
    expect("_yn", near(_yn(3, 2.0), -1.1277837768404277, 4.5e-16));
    /* erf(7) differs from 1 by far less than half a unit in the last place, so exact equality is
       right. */
    expect("_erf", near(_erf(-1.0), -0.8427007929497149, 4.5e-16) && _erf(7.0) == 1.0);
    expect("_erfc", near(_erfc(2.0), 0.004677734981047266, 4.5e-16));
    /* The expected values are logarithms: ln(sqrt(pi)) is about 0.5724, and ln(1) is 0. */
    expect("_gamma", near(_gamma(0.5), 0.5723649429247001, 4.5e-16) && _gamma(1.0) == 0.0);

    _exception_dllinit((void *)my_hook);
    errno = 0;
    expect("hook replaces", _y0(-1.0) == 7.0 && errno == 0 && hook_calls == 1 && hook_type == _DOMAIN &&
                               strcmp(hook_name, "_y0") == 0);
    errno = 0;
    /* INT_MIN is written as a subtraction because 2147483648 does not fit an int. The hook sees
       the order negated, as the double 2147483648.0, and the argument as -1.0, which matches the
       identity J(-n, x) = J(n, -x). */
    expect("hook declines", _jn(-2147483647 - 1, 1.0) == 0.0 && errno == ERANGE && hook_calls == 2 &&
                               hook_type == _UNDERFLOW && strcmp(hook_name, "_jn") == 0 &&
                               hook_first == 2147483648.0 && hook_second == -1.0 && hook_cause == 0 &&
                               hook_code == 0);
    errno = 0;
    expect("erfc underflow", _erfc(30.0) == 0.0 && errno == ERANGE && hook_calls == 3 && hook_cause == 3001 &&
                                hook_code == 20 && strcmp(hook_name, "erfc") == 0);

    if (program_failures == 0) say("math special ok\n");
    return program_failures;
}
