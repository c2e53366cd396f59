#!/usr/bin/env python3
"""Writes math/special_coefficients.inc: the coefficient tables of the
special functions (_erf, _erfc, _gamma and the Bessel functions of orders 0
and 1) and of the sine and cosine kernels of sin, cos and tan, fitted at
high precision with mpmath.

- Chebyshev series (Bessel functions): the expansion coefficients of the
  represented function on [-1, 1], computed by the discrete cosine sum over
  Chebyshev nodes; the first coefficient is twice the mean, as Clenshaw's
  evaluation in the library halves it.
- Polynomials (sine and cosine, _erf, _erfc, _gamma): the interpolating polynomial at the
  Chebyshev nodes of the interval of the reduced variable (close to the
  minimax polynomial), in the monomial basis, highest degree first.

All tables are stored as 80-bit extended values: rounded to double, the
leading coefficients alone would leave an absolute error near 5e-17, which
is many ulps of J1 or Y0 where the series cancels against its offset.

Each table's fit error over its interval is written beside it.

    python3 tools/gen_math_coefficients.py [-o math/special_coefficients.inc]
"""
import argparse
import os
import sys

import mpmath
from mpmath import mp, mpf

mp.dps = 60

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "math", "special_coefficients.inc")

TWO_OVER_PI = 2 / mp.pi


# ---------------------------------------------------------------- Bessel

def small_x(t):
    """x for the small-argument variable t = x^2/8 - 1."""
    return mpmath.sqrt(8 * (t + 1))


def large_x(e):
    """x for the large-argument variable e = 32/x^2 - 1."""
    return mpmath.sqrt(32 / (e + 1))


def j0_small(t):
    return mpmath.besselj(0, small_x(t))


def j1_small(t):
    x = small_x(t)
    if x == 0:
        return mpf(0.5) - mpf(0.25)
    return mpmath.besselj(1, x) / x - mpf(0.25)


def y0_small(t):
    x = small_x(t)
    return mpmath.bessely(0, x) - TWO_OVER_PI * mpmath.log(x / 2) * mpmath.besselj(0, x) - mpf(0.375)


def y1_small(t):
    x = small_x(t)
    return (x * mpmath.bessely(1, x) - TWO_OVER_PI * x * mpmath.log(x / 2) * mpmath.besselj(1, x)
            - mpf(0.5))


def modulus(nu, e):
    x = large_x(e)
    m = mpmath.sqrt(mpmath.besselj(nu, x) ** 2 + mpmath.bessely(nu, x) ** 2)
    return mpmath.sqrt(x) * m - mpf(0.75)


def phase(nu, e):
    x = large_x(e)
    shift = mp.pi / 4 if nu == 0 else 3 * mp.pi / 4
    theta = mpmath.atan2(mpmath.bessely(nu, x), mpmath.besselj(nu, x))
    # The continuous phase is close to x - shift: take the branch there.
    target = x - shift
    theta += 2 * mp.pi * mpmath.nint((target - theta) / (2 * mp.pi))
    return x * (theta - x + shift)


def chebyshev(f, terms, nodes=96):
    """c[0..terms-1] with f(t) ~ c0/2 + sum c_k T_k(t)."""
    values = []
    for j in range(nodes):
        theta = mp.pi * (j + mpf(0.5)) / nodes
        values.append((theta, f(mpmath.cos(theta))))
    coefficients = []
    for k in range(terms):
        s = mpf(0)
        for theta, v in values:
            s += v * mpmath.cos(k * theta)
        coefficients.append(2 * s / nodes)
    return coefficients


def clenshaw(c, t):
    b1 = b2 = mpf(0)
    for ck in reversed(c[1:]):
        b1, b2 = 2 * t * b1 - b2 + ck, b1
    return t * b1 - b2 + c[0] / 2


# ---------------------------------------------------------------- polynomials

def interpolate(f, lo, hi, degree):
    """Monomial coefficients (lowest degree first) of the polynomial of the
    given degree that interpolates f at the Chebyshev nodes of [lo, hi]."""
    n = degree + 1
    xs = [(lo + hi) / 2 + (hi - lo) / 2 * mpmath.cos(mp.pi * (j + mpf(0.5)) / n) for j in range(n)]
    matrix = mpmath.matrix(n, n)
    rhs = mpmath.matrix(n, 1)
    for i, x in enumerate(xs):
        for k in range(n):
            matrix[i, k] = x ** k
        rhs[i] = f(x)
    solution = mpmath.lu_solve(matrix, rhs)
    return [solution[k] for k in range(n)]


def horner(c, x):
    r = mpf(0)
    for ck in reversed(c):
        r = r * x + ck
    return r


def erf_p1(s):
    a = mpmath.sqrt(s)
    return mpf(2) / mpmath.sqrt(mp.pi) if a == 0 else mpmath.erf(a) / a


def erfc_scaled(a):
    """erfc(a) a e^(a^2)."""
    return mpmath.erfc(a) * a * mpmath.exp(a * a)


def gamma_pa(t):
    if t == 0:
        return -mp.euler
    # Gamma(1 + t) - 1 cancels: the nodes come as close to 0 as 1e-60.
    with mpmath.workdps(mp.dps + 80):
        return +((mpmath.gamma(1 + t) - 1) / t)


def stirling_pc(u):
    x = 1 / mpmath.sqrt(u)
    return x * (mpmath.loggamma(x) - ((x - mpf(0.5)) * mpmath.log(x) - x + mpmath.log(2 * mp.pi) / 2))


# ---------------------------------------------------------------- output

def extended_literal(v):
    """v rounded to 64 significant bits, as a hexadecimal long double."""
    if v == 0:
        return "0.0L"
    with mpmath.workprec(64):
        r = +v
    negative, man, exp, _ = r._mpf_
    sign = "-" if negative else ""
    man = int(man)
    while man.bit_length() < 64:
        man <<= 1
        exp -= 1
    return "%s0x%016xp%dL" % (sign, man, exp)


def fit_error(f, approx, lo, hi, relative, samples=400):
    worst = mpf(0)
    for i in range(samples + 1):
        x = lo + (hi - lo) * mpf(i) / samples
        if x == lo:
            x = lo + (hi - lo) * mpf("1e-9")
        if x == hi:
            x = hi - (hi - lo) * mpf("1e-9")
        exact = f(x)
        err = abs(approx(x) - exact)
        if relative and exact != 0:
            err /= abs(exact)
        worst = max(worst, err)
    return worst


CHEBYSHEV = [
    # name, function of the variable, terms, what it represents
    ("kJ0Small", j0_small, 13, "J0(x), t = x^2/8 - 1"),
    ("kJ1Small", j1_small, 13, "J1(x)/x - 0.25, t = x^2/8 - 1"),
    ("kY0Small", y0_small, 13, "Y0(x) - (2/pi) ln(x/2) J0(x) - 0.375, t = x^2/8 - 1"),
    ("kY1Small", y1_small, 14, "x Y1(x) - (2/pi) x ln(x/2) J1(x) - 0.5, t = x^2/8 - 1"),
    ("kModulus0", lambda e: modulus(0, e), 24, "sqrt(x) M0(x) - 0.75, e = 32/x^2 - 1"),
    ("kPhase0", lambda e: phase(0, e), 26, "x (theta0(x) - x + pi/4), e = 32/x^2 - 1"),
    ("kModulus1", lambda e: modulus(1, e), 24, "sqrt(x) M1(x) - 0.75, e = 32/x^2 - 1"),
    ("kPhase1", lambda e: phase(1, e), 26, "x (theta1(x) - x + 3 pi/4), e = 32/x^2 - 1"),
]

def sin_over_r(s):
    r = mpmath.sqrt(s)
    return mpf(1) if s == 0 else mpmath.sin(r) / r


# The reduced argument of sin, cos and tan reaches a little beyond pi/4.
TRIG_END = (mp.pi / 4 * mpf("1.0001")) ** 2

POLYNOMIALS = [
    ("kSinPoly", sin_over_r, (mpf(0), TRIG_END), 8, True, "sin(r)/r in s = r^2, |r| up to pi/4"),
    ("kCosPoly", lambda s: mpmath.cos(mpmath.sqrt(s)), (mpf(0), TRIG_END), 9, True,
     "cos(r) in s = r^2, |r| up to pi/4"),
    # name, function, interval of the reduced variable, degree, relative?, what
    ("kErfP1", erf_p1, (mpf(0), mpf(1)), 13, True, "erf(a)/a in s = a^2, a below 1"),
    ("kErfP2", lambda d: mpmath.erfc(d + mpf(1.5)), (mpf(-0.5), mpf(0.5)), 21, True,
     "erfc(a) in a - 1.5, a from 1 to 2"),
    ("kErfP3", lambda d: mpmath.erfc(d + mpf(2.5)), (mpf(-0.5), mpf(0.5)), 21, True,
     "erfc(a) in a - 2.5, a from 2 to 3"),
    ("kErfP4", lambda u: erfc_scaled(1 / mpmath.sqrt(u)), (mpf(1) / 64, mpf(1) / 9), 21, True,
     "erfc(a) a e^(a^2) in u = 1/a^2, a from 3 to 8"),
    ("kErfcP5", lambda v: erfc_scaled(1 / v) if v != 0 else 1 / mpmath.sqrt(mp.pi),
     (mpf(0), mpf(1) / 8), 14, True, "erfc(a) a e^(a^2) in v = 1/a, a from 8"),
    ("kGammaPa", gamma_pa, (mpf(-1) / 64, mpf(1) / 64), 8, True,
     "(Gamma(1 + t) - 1)/t, |t| below 1/64"),
    ("kGammaPb", lambda t: mpmath.gamma(3 + t), (mpf(0), mpf(1)), 16, True, "Gamma(3 + t), t from 0 to 1"),
    ("kGammaPc", lambda u: stirling_pc(u) if u != 0 else mpf(1) / 12, (mpf(0), mpf(1) / 100), 9, True,
     "x (ln Gamma(x) - Stirling's sum) in u = 1/x^2, x from 10"),
]


def generate():
    out = []
    out.append("// Generated by tools/gen_math_coefficients.py; do not edit.")
    out.append("// Coefficient tables of the special functions (see the generator for")
    out.append("// how each is fitted); the fit error over each table's interval follows")
    out.append("// its name.")
    out.append("namespace vrx::special {")
    out.append("")
    for name, f, terms, what in CHEBYSHEV:
        c = chebyshev(f, terms)
        err = fit_error(f, lambda t: clenshaw(c, t), mpf(-1), mpf(1), False)
        out.append("// %s (absolute error %s)" % (what, mpmath.nstr(err, 3)))
        out.append("inline constexpr long double %s[%d] = {" % (name, terms))
        for v in c:
            out.append("    %s," % extended_literal(v))
        out.append("};")
        out.append("")
    for name, f, (lo, hi), degree, relative, what in POLYNOMIALS:
        c = interpolate(f, lo, hi, degree)
        err = fit_error(f, lambda x: horner(c, x), lo, hi, relative)
        out.append("// %s, degree %d (%s error %s)" % (what, degree, "relative" if relative else "absolute",
                                                         mpmath.nstr(err, 3)))
        out.append("inline constexpr long double %s[%d] = {" % (name, degree + 1))
        for v in reversed(c):
            out.append("    %s," % extended_literal(v))
        out.append("};")
        out.append("")
    out.append("}  // namespace vrx::special")
    out.append("")
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-o", "--output", default=DEFAULT_OUT)
    args = parser.parse_args()
    text = generate()
    with open(args.output, "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
