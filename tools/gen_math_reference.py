#!/usr/bin/env python3
"""Writes the reference table of the math accuracy test: arguments over
each math function's domain and near its hard cases, with the exact value of
the function at each, computed by mpmath at 40 significant digits and
written as a pair of doubles (hi + lo, 106 bits).  The accuracy test
(tests/unit/math/accuracy_test.cpp) runs this generator into the build
directory, measures the library against the table and prints the largest
error per function and range in units in the last place.

The arguments come from a fixed pseudo-random sequence, so the table is the
same at every run.  Format: a line "range INDEX FUNCTION FLOAT NAME" per
range, then a line "INDEX A B HI LO F" per point (hexadecimal doubles; F is
1 for a point of the float variant, its arguments and value those of the
float arguments).

    python3 tools/gen_math_reference.py -o FILE
"""
import argparse
import math
import os
import random
import struct
import sys

import mpmath
from mpmath import mp, mpf

mp.dps = 40

HERE = os.path.dirname(os.path.abspath(__file__))

SAMPLES = 400


def to_float32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


class Gen:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def uniform(self, lo, hi):
        return self.r.uniform(lo, hi)

    def magnitude(self, lo, hi, signed=False):
        v = math.exp(self.r.uniform(math.log(lo), math.log(hi)))
        if signed and self.r.random() < 0.5:
            v = -v
        return v

    def near_multiple(self, step, kmax):
        k = self.r.randint(1, kmax)
        x = float(k * step)
        # a few ulps either side
        return x + self.r.randint(-3, 3) * math.ulp(x)

    def integer(self, lo, hi):
        return self.r.randint(lo, hi)


def uniform(lo, hi):
    return lambda g: g.uniform(lo, hi)


def magnitude(lo, hi, signed=False):
    return lambda g: g.magnitude(lo, hi, signed)


def near_multiple(step, kmax):
    return lambda g: g.near_multiple(step, kmax)


HALF_PI = mp.pi / 2

# Reference functions of mpmath values.
def pow_ref(x, y):
    return mpmath.power(x, y)


def gamma_ref(x):
    return mpmath.loggamma(x)


REF = {
    "sin": mpmath.sin, "cos": mpmath.cos, "tan": mpmath.tan,
    "asin": mpmath.asin, "acos": mpmath.acos, "atan": mpmath.atan,
    "atan2": mpmath.atan2, "exp": mpmath.exp, "log": mpmath.log, "log10": mpmath.log10,
    "pow": pow_ref, "sinh": mpmath.sinh, "cosh": mpmath.cosh, "tanh": mpmath.tanh,
    "sqrt": mpmath.sqrt, "hypot": lambda x, y: mpmath.sqrt(x * x + y * y),
    "erf": mpmath.erf, "erfc": mpmath.erfc, "gamma": gamma_ref,
    "j0": lambda x: mpmath.besselj(0, x), "j1": lambda x: mpmath.besselj(1, x),
    "y0": lambda x: mpmath.bessely(0, x), "y1": lambda x: mpmath.bessely(1, x),
    "jn": lambda n, x: mpmath.besselj(int(n), x), "yn": lambda n, x: mpmath.bessely(int(n), x),
}

# Functions with their ranges: (function, range name, first argument,
# second argument or None, float variant too).  The second argument of jn
# and yn is the order (an integer), written first as the function takes it.
RANGES = [
    ("sin", "|x| < pi/4", uniform(-0.785, 0.785), None, True),
    ("sin", "|x| < 100", uniform(-100, 100), None, True),
    ("sin", "1e2 < |x| < 1e9", magnitude(1e2, 1e9, True), None, False),
    ("sin", "1e9 < |x| < 2^63", magnitude(1e9, 9.2e18, True), None, False),
    ("sin", "near k pi/2, k < 1e6", near_multiple(HALF_PI, 10 ** 6), None, False),
    ("sin", "tiny", magnitude(1e-300, 1e-5, True), None, False),
    ("cos", "|x| < pi/4", uniform(-0.785, 0.785), None, True),
    ("cos", "|x| < 100", uniform(-100, 100), None, True),
    ("cos", "1e2 < |x| < 1e9", magnitude(1e2, 1e9, True), None, False),
    ("cos", "1e9 < |x| < 2^63", magnitude(1e9, 9.2e18, True), None, False),
    ("cos", "near k pi/2, k < 1e6", near_multiple(HALF_PI, 10 ** 6), None, False),
    ("tan", "|x| < pi/4", uniform(-0.785, 0.785), None, True),
    ("tan", "|x| < 100", uniform(-100, 100), None, True),
    ("tan", "1e2 < |x| < 2^63", magnitude(1e2, 9.2e18, True), None, False),
    ("tan", "near k pi/2, k < 1e6", near_multiple(HALF_PI, 10 ** 6), None, False),
    ("asin", "|x| < 1", uniform(-1, 1), None, True),
    ("asin", "near 1", lambda g: 1 - g.magnitude(1e-16, 1e-3), None, False),
    ("acos", "|x| < 1", uniform(-1, 1), None, True),
    ("acos", "near 1", lambda g: 1 - g.magnitude(1e-16, 1e-3), None, False),
    ("atan", "all magnitudes", magnitude(1e-300, 1e300, True), None, True),
    ("atan", "|x| < 4", uniform(-4, 4), None, False),
    ("atan2", "all magnitudes", magnitude(1e-300, 1e300, True), magnitude(1e-300, 1e300, True), True),
    ("atan2", "|y|, |x| < 10", uniform(-10, 10), uniform(-10, 10), False),
    ("exp", "|x| < 1", uniform(-1, 1), None, True),
    ("exp", "-708 < x < 709", uniform(-708, 709.7), None, True),
    ("exp", "tiny", magnitude(1e-300, 1e-6, True), None, False),
    ("log", "all magnitudes", magnitude(1e-307, 1e308), None, True),
    ("log", "near 1", lambda g: 1 + g.uniform(-1e-3, 1e-3), None, False),
    ("log", "subnormal", magnitude(5e-324, 2e-308), None, False),
    ("log10", "all magnitudes", magnitude(1e-307, 1e308), None, True),
    ("log10", "near 1", lambda g: 1 + g.uniform(-1e-3, 1e-3), None, False),
    ("pow", "0.5 < x < 2, |y| < 100", uniform(0.5, 2), uniform(-100, 100), True),
    ("pow", "x < 1e10, |y| < 30", magnitude(1e-10, 1e10), uniform(-30, 30), True),
    ("pow", "results near the range ends", magnitude(1.001, 1e300),
     lambda g, x: g.uniform(600, 1020) / math.log2(x) * g.r.choice((-1, 1)), False),
    ("pow", "negative x, integer y", magnitude(0.1, 10, True), lambda g, x: float(g.integer(-100, 100)), False),
    ("sinh", "|x| < 1", uniform(-1, 1), None, True),
    ("sinh", "|x| < 710", uniform(-710, 710), None, True),
    ("sinh", "tiny", magnitude(1e-300, 1e-5, True), None, False),
    ("cosh", "|x| < 710", uniform(-710, 710), None, True),
    ("tanh", "|x| < ln 2", uniform(-0.69, 0.69), None, True),
    ("tanh", "|x| < 22", uniform(-22, 22), None, True),
    ("tanh", "tiny", magnitude(1e-300, 1e-5, True), None, False),
    ("sqrt", "all magnitudes", magnitude(1e-320, 1e308), None, True),
    ("hypot", "all magnitudes", magnitude(1e-300, 1e300, True), magnitude(1e-300, 1e300, True), False),
    ("hypot", "similar sizes", uniform(-10, 10), uniform(-10, 10), False),
    ("erf", "|x| < 1", uniform(-1, 1), None, False),
    ("erf", "1 < |x| < 6", magnitude(1, 6, True), None, False),
    ("erf", "tiny", magnitude(1e-300, 1e-5, True), None, False),
    ("erfc", "-6 < x < 3", uniform(-6, 3), None, False),
    ("erfc", "3 < x < 26", uniform(3, 26.5), None, False),
    ("gamma", "0 < x < 3", uniform(1e-9, 3), None, False),
    ("gamma", "near 1 and 2", lambda g: g.r.choice((1.0, 2.0)) + g.uniform(-0.05, 0.05), None, False),
    ("gamma", "3 < x < 10", uniform(3, 10), None, False),
    ("gamma", "10 < x < 1e300", magnitude(10, 1e300), None, False),
    ("gamma", "tiny", magnitude(1e-300, 1e-9), None, False),
    ("j0", "|x| < 4", uniform(-4, 4), None, False),
    ("j0", "4 < |x| < 100", magnitude(4, 100, True), None, False),
    ("j0", "100 < |x| < 2^52", magnitude(100, 4.5e15, True), None, False),
    ("j1", "|x| < 4", uniform(-4, 4), None, False),
    ("j1", "4 < |x| < 100", magnitude(4, 100, True), None, False),
    ("j1", "100 < |x| < 2^52", magnitude(100, 4.5e15, True), None, False),
    ("y0", "0 < x < 4", uniform(1e-3, 4), None, False),
    ("y0", "4 < x < 100", magnitude(4, 100), None, False),
    ("y0", "100 < x < 2^52", magnitude(100, 4.5e15), None, False),
    ("y1", "0 < x < 4", uniform(1e-3, 4), None, False),
    ("y1", "4 < x < 100", magnitude(4, 100), None, False),
    ("y1", "100 < x < 2^52", magnitude(100, 4.5e15), None, False),
    ("jn", "n 2..10, 0.1 < |x| < 50", lambda g: float(g.integer(2, 10)), magnitude(0.1, 50, True), False),
    ("jn", "n 10..200, 1 < x < 300", lambda g: float(g.integer(10, 200)), magnitude(1, 300), False),
    ("yn", "n 2..10, 0.1 < x < 50", lambda g: float(g.integer(2, 10)), magnitude(0.1, 50), False),
    ("yn", "n 10..200, 1 < x < 300", lambda g: float(g.integer(10, 200)), magnitude(1, 300), False),
]

# Near a zero of an oscillating function the relative error of any method
# that is good in absolute terms grows without bound: a Bessel function's
# point is left out where |f'(x) / f(x)| is above MAX_CONDITION, that is
# within about 1/MAX_CONDITION of one of its zeros.
MAX_CONDITION = 10
BESSEL = {"j0": (mpmath.besselj, 0), "j1": (mpmath.besselj, 1), "y0": (mpmath.bessely, 0),
          "y1": (mpmath.bessely, 1), "jn": (mpmath.besselj, None), "yn": (mpmath.bessely, None)}


def condition(fn, a, b):
    f, order = BESSEL[fn]
    if order is None:
        order, x = int(a), mpf(b)
    else:
        x = mpf(a)
    value = f(order, x)
    derivative = (f(order - 1, x) - f(order + 1, x)) / 2
    return abs(derivative / value)


def dd(v):
    hi = float(v)
    lo = float(v - mpf(hi))
    return hi, lo


def finite(v):
    return v != 0 and mpmath.isfinite(v) and abs(v) < mpf("1.7e308") and abs(v) > mpf("1e-307")


def generate():
    lines = []
    names = []
    rows = []
    for index, (fn, what, first, second, with_float) in enumerate(RANGES):
        names.append((fn, what, with_float))
        g = Gen(1000 + index)
        count = 0
        attempts = 0
        while count < SAMPLES and attempts < SAMPLES * 20:
            attempts += 1
            a = first(g)
            if second is None:
                b = 0.0
            else:
                try:
                    b = second(g, a)
                except TypeError:
                    b = second(g)
            if not (math.isfinite(a) and math.isfinite(b)):
                continue
            ref = REF[fn]
            if fn in ("atan2", "pow", "hypot", "jn", "yn"):
                v = ref(mpf(a), mpf(b)) if fn not in ("jn", "yn") else ref(a, mpf(b))
            else:
                v = ref(mpf(a))
            if isinstance(v, mpmath.mpc) or not finite(v):
                continue
            if fn in BESSEL and condition(fn, a, b) > MAX_CONDITION:
                continue
            hi, lo = dd(v)
            rows.append("%d %s %s %s %s 0" % (index, a.hex(), b.hex(), hi.hex(), lo.hex()))
            if with_float:
                fa, fb = to_float32(a), to_float32(b)
                if math.isfinite(fa) and math.isfinite(fb) and fa != 0:
                    if fn in ("atan2", "pow"):
                        fv = ref(mpf(fa), mpf(fb))
                    else:
                        fv = ref(mpf(fa))
                    if not isinstance(fv, mpmath.mpc) and finite(fv) and abs(fv) < mpf("3.4e38") \
                            and abs(fv) > mpf("1.2e-38"):
                        fhi, flo = dd(fv)
                        rows.append("%d %s %s %s %s 1" % (index, fa.hex(), fb.hex(), fhi.hex(), flo.hex()))
            count += 1
    for index, (fn, what, with_float) in enumerate(names):
        lines.append("range %d %s %d %s" % (index, fn, 1 if with_float else 0, what))
    lines.extend(rows)
    lines.append("")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()
    text = generate()
    # Written under a temporary name first, so that a reader never sees
    # half a table.
    temporary = args.output + ".part"
    with open(temporary, "w") as f:
        f.write(text)
    os.replace(temporary, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
