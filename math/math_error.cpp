// The error routine of the math functions: one table decides the result and
// errno of every error, whatever found it (an exception flag of the unit or
// a function's own check), and the program's hook may replace the result.
#include "math/math_error.h"

#include "runtime/runtime_data.h"
#include "runtime/signals/signals.h"

namespace vrx {

namespace {

// Turns a failed call into a return value, an errno and a record for the hook. math_error reads
// the arguments bit by bit, lets a NaN argument decide the result, and otherwise asks
// table_outcome; for double functions record_type then classifies the case and the hook may change
// the value. Output pointers and errno are written last, and only if the hook did not claim the
// error. bessel_report is a shorter path for callers that have already chosen type, errno and
// result.
constexpr const char *kNames[32] = {
    "log",  "log10", "",     "exp",   "",      "pow",   "asin",  "acos",  "atan",  "atan2", "sin",
    "cos",  "tan",   "",     "sinh",  "cosh",  "tanh",  "",      "sqrt",  "erf",   "erfc",  "",
    "gamma", "fabs", "fmod", "ceil",  "floor", "frexp", "ldexp", "modf",  "hypot", "pow",
};

// Signalling and quiet NaNs stay apart because math_error ranks a signalling one first, whichever
// argument holds it.
enum class Kind { kFinite, kInfinite, kSignalling, kQuiet };

enum class Second { kNone, kFloating, kInteger, kPointer };

// Tells math_error which field of the call holds the second argument: y, n or out. An index not
// listed here has its second argument reported as 0.
Second second_kind(unsigned index) {
    switch (index) {
    case kFnPow:
    case kFnAtan2:
    case kFnFmod:
    case kFnHypot:
        return Second::kFloating;
    case kFnLdexp:
    case kFnPowi:
        return Second::kInteger;
    case kFnFrexp:
    case kFnModf:
        return Second::kPointer;
    default:
        return Second::kNone;
    }
}

// An argument read in its own format: its class and its value as extended
// (a signalling NaN made quiet first, so that loading it raises nothing).
struct Argument {
    // Records what the argument was before quieting; value alone can no longer tell a signalling
    // NaN from a quiet one.
    Kind kind;
    long double value;
};

// Works on the raw bits, so classification raises no flag. Any precision other than float or long
// is read as double.
Argument read_argument(const void *p, unsigned precision) {
    Argument a{Kind::kFinite, 0};
    if (precision == kPrecFloat) {
        std::uint32_t b;
        __builtin_memcpy(&b, p, 4);
        if ((b & 0x7F800000u) == 0x7F800000u) {
            if ((b & 0x007FFFFFu) == 0)
                a.kind = Kind::kInfinite;
            else {
                // The kind must be taken before the quiet bit is set. 0x7F800001 is recorded as
                // signalling and becomes 0x7FC00001, its payload kept.
                a.kind = (b & 0x00400000u) ? Kind::kQuiet : Kind::kSignalling;
                b |= 0x00400000u;
            }
        }
        a.value = x87::float_from_bits(b);
    } else if (precision == kPrecLong) {
        std::uint64_t sig;
        std::uint16_t se;
        __builtin_memcpy(&sig, p, 8);
        __builtin_memcpy(&se, static_cast<const char *>(p) + 8, 2);
        if ((se & 0x7FFF) == 0x7FFF) {
            // The shift drops the explicit integer bit of the extended format, leaving only the
            // fraction to tell infinity from NaN.
            if ((sig << 1) == 0)
                a.kind = Kind::kInfinite;
            else {
                a.kind = (sig & 0x4000000000000000ull) ? Kind::kQuiet : Kind::kSignalling;
                // Sets the integer bit along with the quiet bit, since an extended NaN needs both
                // to be a valid quiet NaN.
                sig |= 0xC000000000000000ull;
            }
        }
        a.value = x87::extended_from_bits(se, sig);
    } else {
        std::uint64_t b;
        __builtin_memcpy(&b, p, 8);
        if ((b & 0x7FF0000000000000ull) == 0x7FF0000000000000ull) {
            if ((b & 0x000FFFFFFFFFFFFFull) == 0)
                a.kind = Kind::kInfinite;
            else {
                a.kind = (b & 0x0008000000000000ull) ? Kind::kQuiet : Kind::kSignalling;
                b |= 0x0008000000000000ull;
            }
        }
        a.value = x87::double_from_bits(b);
    }
    return a;
}

const long double kInf = __builtin_infl();
const long double kNaN = x87::double_from_bits(0x7FF8000000000000ull);
const long double kNegNaN = x87::double_from_bits(0xFFF8000000000000ull);

// Rounds toward zero by switching the rounding field for one instruction, then restores the word
// it found.
long double trunc_value(long double x) {
    std::uint16_t cw = x87::control_word();
    x87::load_control_word(static_cast<std::uint16_t>((cw & ~x87::kRoundingField) | x87::kRoundChop));
    long double t = x87::rndint_ordered(x);
    x87::load_control_word(cw);
    return t;
}

// An infinity does not count as an integer, so pow of a negative base with an infinite exponent
// takes the domain branch.
bool is_integer(const Argument &a) { return a.kind == Kind::kFinite && trunc_value(a.value) == a.value; }

// Whether trunc(v) is odd (every value of 2^64 or more is even).
bool trunc_is_odd(long double v) {
    long double t = x87::fabs(trunc_value(v));
    // The negated comparison also sends a NaN out here, and an infinity counts as even.
    if (!(t < 18446744073709551616.0L)) return false;
    // For 3 the truncated half is 1 and 1 * 2 differs from 3, so it is odd; for 4 the half is 2
    // and gives 4 back.
    long double half = trunc_value(t / 2);
    return t != half * 2;
}

// An error of 0 means errno is left as it was.
struct Outcome {
    long double result;
    int error;
};

// Expects no NaN, as math_error handles those first. ya is a finite 0 when the function has no
// floating second argument.
Outcome table_outcome(unsigned index, int cause, const Argument &xa, const Argument &ya, int n) {
    long double x = xa.value, y = ya.value;
    bool x_negative = x != 0 && x < 0;
    switch (index) {
    case kFnLog:
    case kFnLog10:
        if (x == 0) return {-kInf, kErrnoRange};
        return {kNegNaN, kErrnoDomain};
    case kFnExp:
        return {x_negative ? 0.0L : kInf, kErrnoRange};
    case kFnPow:
        if (x < 0) {
            if (!is_integer(ya) || (y == 0 && xa.kind == Kind::kInfinite)) return {kNegNaN, kErrnoDomain};
            // Builds the limit for a positive exponent, then adjusts sign and reciprocal. For x =
            // -0.5 and a huge odd negative y, 0 becomes -0 and then -infinity.
            long double r = x < -1 ? kInf : 0.0L;
            if (trunc_is_odd(y)) r = -r;
            if (y < 0) r = 1 / r;
            return {r, kErrnoRange};
        } else {
            if ((x == 0 && y >= 0) || (y == 0 && (x == 0 || xa.kind == Kind::kInfinite)) ||
                (x == 1 && ya.kind == Kind::kInfinite))
                return {kNaN, kErrnoDomain};
            // Dividing by x keeps the sign of zero: -0 fails the x < 0 test above and gives
            // -infinity here.
            if (x == 0) return {1 / x, kErrnoDomain};
            long double r = x < 1 ? 0.0L : kInf;
            if (y < 0) r = 1 / r;
            return {r, kErrnoRange};
        }
    case kFnAsin:
    case kFnAcos:
    case kFnAtan2:
    case kFnSqrt:
    case kFnFmod:
        return {0.0L, kErrnoDomain};
    case kFnSin:
    case kFnCos:
        return {kNaN, kErrnoDomain};
    case kFnTan:
        return {kNaN, cause == kCauseOverflow ? kErrnoRange : kErrnoDomain};
    case kFnSinh:
        return {x_negative ? -kInf : kInf, kErrnoRange};
    case kFnCosh:
        return {kInf, kErrnoRange};
    case kFnErfc:
        if (x_negative) return {2.0L, 0};
        return {0.0L, cause == kCauseUnderflow ? kErrnoRange : 0};
    case kFnGamma:
        if (x_negative) return {kNegNaN, kErrnoDomain};
        return {kInf, kErrnoRange};
    case kFnCeil:
    case kFnFloor:
    case kFnFrexp:
    case kFnModf:
        return {kNaN, kErrnoDomain};
    case kFnLdexp:
        if (cause == kCauseOverflow) return {x_negative ? -kInf : kInf, kErrnoRange};
        if (cause == kCauseUnderflow) return {0.0L, kErrnoRange};
        return {kNaN, kErrnoDomain};
    case kFnHypot:
        return {cause == kCauseOverflow ? kInf : 0.0L, kErrnoRange};
    case kFnPowi: {
        if (n == 0) return {kNaN, kErrnoDomain};
        long double r = x87::fabs(x) < 1 ? 0.0L : kInf;
        // The low bit marks odd n for negative values too. With x = -2 and n = -2001, infinity
        // becomes -infinity and its reciprocal -0.
        if (x < 0 && (n & 1) != 0) r = -r;
        if (n < 0) r = 1 / r;
        return {r, kErrnoRange};
    }
    default:
        return {kNaN, kErrnoFloatingPoint};
    }
}

// Causes that fix the type by themselves are settled first; invalid operation and division by zero
// depend on the function and its arguments. So log of 0 is a singularity and log of -1 a domain
// error.
int record_type(unsigned index, int cause, const Argument &xa, const Argument &ya) {
    switch (cause) {
    case kCauseGammaDomain:
    case kCausePowDomain:
    case kCauseAtan2Domain:
        return kMathDomain;
    case kCauseTrigRange:
        return kMathTotalLoss;
    case kCauseUnderflow:
        return kMathUnderflow;
    case kCauseOverflow:
        return kMathOverflow;
    default:
        break;
    }
    long double x = xa.value, y = ya.value;
    switch (index) {
    case kFnLog:
    case kFnLog10:
        if (x == 0) return kMathSingularity;
        if (x < 0) return kMathDomain;
        // Reached by a NaN, for which both comparisons above are false.
        return kMathOther;
    case kFnPow:
        // A negative base is a domain error whether or not the exponent is
        // an integer (an integer exponent reaches here only for an infinite
        // base or huge results).
        if ((x == 0 && y <= 0) || x < 0) return kMathDomain;
        return kMathOther;
    case kFnGamma:
        return (x != 0 && x < 0) ? kMathDomain : kMathOther;
    case kFnAsin:
    case kFnAcos:
    case kFnAtan2:
    case kFnSqrt:
    case kFnFmod:
    case kFnCeil:
    case kFnFloor:
    case kFnFrexp:
    case kFnModf:
        return kMathDomain;
    default:
        return kMathOther;
    }
}

}  // namespace

// The bound matters because math_error passes the low 8 bits of a code, up to 255. Indexes 5 and
// 31 both give "pow".
const char *math_function_name(unsigned index) { return index < 32 ? kNames[index] : ""; }

MathErrorHook math_error_hook() {
    // The hook is installed through _exception_dllinit; its callers pass
    // the record, the cause and the function code.
    return reinterpret_cast<MathErrorHook>(reinterpret_cast<void (*)()>(math_error_handler));
}

// Flags are tested in order of precedence, so an invalid operation hides an overflow raised in the
// same computation. The result must already be rounded to the function's format, or an underflow
// to zero would go unseen.
int MathFrame::cause_of(std::uint16_t flags, long double result) {
    if (flags & x87::kFlagInvalid) return kCauseInvalid;
    if (flags & x87::kFlagZeroDivide) return kCauseZeroDivide;
    if (flags & x87::kFlagOverflow) return kCauseOverflow;
    // Underflow: a subnormal result is returned as it is.
    if (result == 0) return kCauseUnderflow;
    return x87::is_nan(result) ? kCauseInvalid : 0;
}

long double math_error(const MathCall &call, int cause, std::uint16_t caller_cw) {
    // A code of 0x11B splits into index 27, frexp, and precision 0x100, float.
    unsigned index = call.code & 0xFF;
    unsigned precision = call.code & 0xF00;
    Second second = second_kind(index);

    // The routine's own arithmetic must raise nothing.
    x87::clear_exceptions();
    // With every exception masked, the reciprocals of zero in table_outcome give infinities
    // instead of trapping.
    x87::load_control_word(kDefaultControlWord);

    Argument xa = read_argument(call.x, precision);
    Argument ya{Kind::kFinite, 0};
    if (second == Second::kFloating && call.y != nullptr) ya = read_argument(call.y, precision);

    Outcome outcome;
    // Signalling goes before quiet, and x before y within each. A quiet x with a signalling y
    // therefore returns y, already made quiet.
    if (xa.kind == Kind::kSignalling)
        outcome = {xa.value, kErrnoDomain};
    else if (ya.kind == Kind::kSignalling)
        outcome = {ya.value, kErrnoDomain};
    else if (xa.kind == Kind::kQuiet)
        outcome = {xa.value, kErrnoDomain};
    else if (ya.kind == Kind::kQuiet)
        outcome = {ya.value, kErrnoDomain};
    else
        outcome = table_outcome(index, cause, xa, ya, call.n);

    long double result = outcome.result;
    // Stays 0 for float and long double functions, which are not offered to the hook, so their
    // outputs and errno are always set below.
    int handled = 0;
    if (precision == kPrecDouble) {
        MathErrorInfo info;
        info.type = record_type(index, cause, xa, ya);
        info.name = const_cast<char *>(math_function_name(index));
        info.first_arg = static_cast<double>(xa.value);
        switch (second) {
        case Second::kFloating:
            info.second_arg = static_cast<double>(ya.value);
            break;
        case Second::kInteger:
            info.second_arg = call.n;
            break;
        case Second::kPointer:
            // The record has only a double here, so the address passes through int; one of
            // 0x80000000 or more shows up as a negative number.
            info.second_arg = static_cast<int>(reinterpret_cast<std::uintptr_t>(call.out));
            break;
        default:
            info.second_arg = 0;
            break;
        }
        info.retval = static_cast<double>(result);
        if (MathErrorHook hook = math_error_hook()) {
            // The hook is the program's code: it runs under the program's
            // control word.
            x87::load_control_word(caller_cw);
            handled = hook(&info, cause, static_cast<int>(call.code));
            x87::clear_exceptions();
            x87::load_control_word(kDefaultControlWord);
        }
        // The record's value is taken even when the hook returned 0; that return value decides
        // only about the outputs and errno.
        result = info.retval;
    }
    // A hook that returns nonzero takes over fully: neither errno nor the pointer argument of
    // frexp or modf is written here.
    if (handled == 0) {
        if (index == kFnFrexp && call.out != nullptr) *static_cast<int *>(call.out) = 0;
        // modf stores x itself as the integral part, in the function's own format, with a
        // signalling NaN already quieted.
        if (index == kFnModf && call.out != nullptr) {
            if (precision == kPrecFloat)
                *static_cast<float *>(call.out) = static_cast<float>(xa.value);
            else if (precision == kPrecLong)
                *static_cast<long double *>(call.out) = xa.value;
            else
                *static_cast<double *>(call.out) = static_cast<double>(xa.value);
        }
        if (outcome.error != 0) set_errno(outcome.error);
    }
    return result;
}

// Unlike math_error, a retval changed by the hook counts only if the hook returns nonzero;
// otherwise the original result is returned and errno set.
double bessel_report(int type, const char *name, int error, double x, double y, double result) {
    MathErrorInfo info{type, const_cast<char *>(name), x, y, result};
    if (MathErrorHook hook = math_error_hook()) {
        if (hook(&info, 0, 0) != 0) return info.retval;
    }
    set_errno(error);
    return result;
}

}  // namespace vrx
