// C signals over the system's exceptions: the library's exception handler,
// signal dispatch, the added handlers, abort, setjmp/longjmp and the fatal
// exception report.
#ifndef VRX_RUNTIME_SIGNALS_SIGNALS_H
#define VRX_RUNTIME_SIGNALS_SIGNALS_H

#include <cstdint>

#include <vrxplat/exceptions.h>

#include "include/_vrx/setjmp_records.h"

namespace vrx {

// Signal numbers.
enum : int {
    kSigIll = 1,
    kSigSegv = 2,
    kSigFpe = 3,
    kSigTerm = 4,
    kSigAbrt = 5,
    kSigInt = 6,
    kSigUsr1 = 7,
    kSigUsr2 = 8,
    kSigUsr3 = 9,
    kSigBreak = 10,
    kSignalCount = 10,
};

// SIGFPE codes (the second argument of a handler).
enum : int {
    kFpeInvalid = 129,
    kFpeDenormal = 130,
    kFpeZeroDivide = 131,
    kFpeOverflow = 132,
    kFpeUnderflow = 133,
    kFpeInexact = 134,
    kFpeStackOverflow = 138,
    kFpeStackCheck = 139,
    kFpeExplicitGen = 140,
    kFpeIntDivZero = 145,
    kFpeIntOverflow = 146,
    kFpeBound = 147,
};

inline constexpr int kErrnoInvalidArgument = 36;

using SignalHandler = void (*)(int);
inline SignalHandler const kSigDfl = reinterpret_cast<SignalHandler>(0);
inline SignalHandler const kSigIgn = reinterpret_cast<SignalHandler>(1);
inline SignalHandler const kSigErr = reinterpret_cast<SignalHandler>(-1);

// The exception handler every thread registers.
std::uint32_t _Exception(plat_report *report, plat_registration *registration, plat_context *context,
                         void *dispatcher);
// 0 when the signal was handled or ignored, 1 when the default action applies.
int SignalDispatch(int sig, int code, int from_exception, plat_context *context);

SignalHandler signal(int sig, SignalHandler action);
int raise(int sig);
int _eh_add(plat_exception_handler handler);
int _eh_del(plat_exception_handler handler);
[[noreturn]] void abort();

using jmp_buf = ::__vrx_jmp_buf;  // public (setjmp.h, include/_vrx/setjmp_records.h)
static_assert(sizeof(jmp_buf) == 32);
__attribute__((returns_twice)) int setjmp(int *env);
[[noreturn]] void longjmp(int *env, int value);

using MathErrorHandler = int (*)(void *);
MathErrorHandler _exception_procinit(MathErrorHandler handler);
MathErrorHandler _exception_dllinit(MathErrorHandler handler);
// The process's math error handler (null until a program passes its own).
extern MathErrorHandler math_error_handler;
// The library's own default math error handler (returns 0).
int default_math_error_handler(void *info);

// ---------------------------------------------------------------- internals

// How a dispatch ended.
enum class Dispatch { kHandled, kIgnored, kDefault };
Dispatch signal_dispatch(int sig, int code, bool from_exception, plat_context *context);

// The signal and code an exception stands for; false when it stands for none.
bool exception_signal(const plat_report *report, const plat_context *context, int *sig, int *code);
// Whether the exception is one of the faults that get the fatal report.
bool is_fatal_exception(std::uint32_t number);
// The first-line message of the report for an exception (112 for others).
int fatal_first_message(std::uint32_t number);

// Writes the fatal exception report (sets the abort flag).
void fatal_exception_report(plat_report *report, const plat_context *context);

// Formats one numeric insertion: a positive width gives that many upper-case
// hexadecimal digits of the value, a negative width that many question marks.
// `out` has room for 10 characters.
void format_insertion(char *out, int width, std::uint32_t value);

// Calls each handler added with _eh_add, newest first, with the arguments
// _Exception got; true when one of them continues execution.
bool call_added_handlers(plat_report *report, plat_registration *registration, plat_context *context,
                         void *dispatcher);

// The calling thread is the process's first thread.
bool on_first_thread();

}  // namespace vrx

#endif
