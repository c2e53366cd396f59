// Error reporting of the math functions: function codes, causes, the record
// handed to the program's math error hook, the frame every error-reporting
// function runs in, and the one routine that decides the result and errno
// of every error.
//
// The functions run with all x87 exceptions masked and read the unit's
// sticky exception flags when they finish (see MathFrame): an exception the
// computation raised sends the call to math_error with the cause it stands
// for, as a trap would, so the table in math_error.cpp decides every error
// result whatever found it.
#ifndef VRX_MATH_MATH_ERROR_H
#define VRX_MATH_MATH_ERROR_H

#include <cstddef>
#include <cstdint>

#include "include/_vrx/math_records.h"
#include "math/x87.h"

namespace vrx {

// The record the math error hook receives (public, include/_vrx/math_records.h).
using MathErrorInfo = ::__vrx_math_error_info;
static_assert(sizeof(MathErrorInfo) == 32);
static_assert(offsetof(MathErrorInfo, name) == 4);
static_assert(offsetof(MathErrorInfo, first_arg) == 8);
static_assert(offsetof(MathErrorInfo, second_arg) == 16);
static_assert(offsetof(MathErrorInfo, retval) == 24);

// The hook: (record, cause, function code); nonzero when the program dealt
// with the error.
using MathErrorHook = int (*)(MathErrorInfo *info, int cause, int code);

// Record types.
enum : int {
    kMathDomain = 1,
    kMathSingularity = 2,
    kMathOverflow = 3,
    kMathUnderflow = 4,
    kMathTotalLoss = 5,
    kMathOther = 7,
};

// Function indexes (low 8 bits of a function code).
enum : unsigned {
    kFnLog = 0,
    kFnLog10 = 1,
    kFnExp = 3,
    kFnPow = 5,
    kFnAsin = 6,
    kFnAcos = 7,
    kFnAtan = 8,
    kFnAtan2 = 9,
    kFnSin = 10,
    kFnCos = 11,
    kFnTan = 12,
    kFnSinh = 14,
    kFnCosh = 15,
    kFnTanh = 16,
    kFnSqrt = 18,
    kFnErf = 19,
    kFnErfc = 20,
    kFnGamma = 22,
    kFnFabs = 23,
    kFnFmod = 24,
    kFnCeil = 25,
    kFnFloor = 26,
    kFnFrexp = 27,
    kFnLdexp = 28,
    kFnModf = 29,
    kFnHypot = 30,
    kFnPowi = 31,
};
// Precision (bits 8 to 11 of a function code).
enum : unsigned {
    kPrecDouble = 0x000,
    kPrecFloat = 0x100,
    kPrecLong = 0x200,
};

// Causes.
enum : int {
    kCauseUnderflow = 3001,
    kCauseOverflow = 3002,
    kCauseZeroDivide = 3004,
    kCauseInvalid = 3006,
    kCauseGammaDomain = 2005,
    kCausePowDomain = 2006,
    kCauseAtan2Domain = 2014,
    kCauseTrigRange = 2017,
};

inline constexpr int kErrnoDomain = 1;
inline constexpr int kErrnoRange = 2;
inline constexpr int kErrnoFloatingPoint = 46;

// The control word the functions compute under: 64-bit precision, round to
// nearest, all exceptions masked.  (Bit 6 is reserved and reads back as 1.)
inline constexpr std::uint16_t kWorkingControlWord = 0x037F;
inline constexpr std::uint16_t kDefaultControlWord = 0x037F;
// The working control word with the precision of T: a single rounding
// to the format (sqrt, whose result a double rounding through extended
// could miss by one ulp).
template <class T> inline constexpr std::uint16_t kRoundedControlWord =
    sizeof(T) == 8 ? 0x027F : sizeof(T) == 4 ? 0x007F : 0x037F;

// The name a function index gives to the hook ("" for indexes without one).
const char *math_function_name(unsigned index);

// The arguments of a failing call as the caller received them: x and y
// point at arguments of the function's precision (y null for functions of
// one argument or an integer second argument), n is the integer second
// argument, out the pointer argument of frexp and modf.
struct MathCall {
    unsigned code;
    const void *x;
    const void *y;
    int n;
    void *out;
};

// Decides the result of an error: sets errno, offers the case to the hook
// (double functions), writes frexp's and modf's outputs.  `caller_cw` is the
// control word the program had; the hook runs under it.
long double math_error(const MathCall &call, int cause, std::uint16_t caller_cw);

// The process's math error hook (null when the program installed none).
MathErrorHook math_error_hook();

// The frame of an error-reporting function: it saves the caller's control
// word and computes under the working control word, which the frame's end
// gives back.  Error flags the program left set are cleared first, so that
// the flags read at the end are the computation's own.  The clearing
// instruction costs as much as a whole sqrt, so the frame reads the status
// word and clears only when a flag is set; the precision, denormal and
// (for a subnormal result) underflow flags of a successful call stay set
// for the program to see, as its own arithmetic would leave them.
class MathFrame {
public:
    explicit MathFrame(std::uint16_t working = kWorkingControlWord)
        : caller_cw_(x87::control_word()), working_cw_(working) {
        if (x87::status_word() & x87::kErrorFlags) [[unlikely]]
            x87::clear_exceptions();
        if (caller_cw_ != working_cw_) x87::load_control_word(working_cw_);
    }
    // The frame of math_compute, which looks at the flags only at the end.
    struct Deferred {};
    explicit MathFrame(Deferred, std::uint16_t working = kWorkingControlWord)
        : caller_cw_(x87::control_word()), working_cw_(working) {
        if (caller_cw_ != working_cw_) x87::load_control_word(working_cw_);
    }
    ~MathFrame() {
        if (caller_cw_ != working_cw_) x87::load_control_word(caller_cw_);
    }
    MathFrame(const MathFrame &) = delete;
    MathFrame &operator=(const MathFrame &) = delete;

    // The cause of the exception the computation raised, 0 for none.  A NaN
    // result with no exception comes from a quiet NaN argument, which is
    // reported as an invalid operation.  An underflow whose rounded result
    // is not zero (a subnormal result) is no error.
    int pending_cause(long double result) const {
        std::uint16_t flags = x87::status_word() & x87::kErrorFlags;
        if (flags == 0) [[likely]]
            return __builtin_isnan(result) ? kCauseInvalid : 0;
        return cause_of(flags, result);
    }

    // The error routine's result; the flags of the failed computation are
    // cleared.
    long double fail(const MathCall &call, int cause) const {
        long double r = math_error(call, cause, caller_cw_);
        x87::clear_exceptions();
        return r;
    }

    std::uint16_t caller_control_word() const { return caller_cw_; }

private:
    static int cause_of(std::uint16_t flags, long double result);
    std::uint16_t caller_cw_;
    std::uint16_t working_cw_;
};

template <class T> inline constexpr unsigned precision_of() {
    return sizeof(T) == 8 ? kPrecDouble : sizeof(T) == 4 ? kPrecFloat : kPrecLong;
}

// Rounds to T: the final store of a function of precision T (long double
// functions keep the extended value).
template <class T> inline T round_to(long double r) {
    if constexpr (sizeof(T) == 8)
        return x87::store_double(r);
    else if constexpr (sizeof(T) == 4)
        return x87::store_float(r);
    else
        return r;
}

// An error-reporting function of precision T whose computation `kernel`
// (a function object returning the extended result) can run twice.  The
// status word is read once, after the final store, instead of at entry and
// at the end (reading it waits for the unit to finish all it was given).
// Error flags found set may be the program's own, left from before the
// call: they are cleared and the computation runs again, which gives the
// same result and now flags of its own only.
template <class T, class Kernel>
inline T math_compute(const MathCall &call, Kernel kernel, std::uint16_t working = kWorkingControlWord) {
    MathFrame frame{MathFrame::Deferred{}, working};
    T v = round_to<T>(kernel());
    if (x87::status_word() & x87::kErrorFlags) [[unlikely]] {
        x87::clear_exceptions();
        v = round_to<T>(kernel());
        if (int cause = frame.pending_cause(v)) return static_cast<T>(frame.fail(call, cause));
        return v;
    }
    if (__builtin_isnan(v)) [[unlikely]]
        return static_cast<T>(frame.fail(call, kCauseInvalid));
    return v;
}

// Function code of index `fn` for precision T.
template <class T> inline constexpr unsigned code_of(unsigned fn) { return fn | precision_of<T>(); }

// The Bessel functions' report: the hook gets (record, 0, 0); when it
// returns 0 errno is set to `error` and `result` returned, otherwise the
// record's retval.
double bessel_report(int type, const char *name, int error, double x, double y, double result);

}  // namespace vrx

#endif
