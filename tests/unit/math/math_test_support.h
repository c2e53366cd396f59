// Helpers of the math tests: errno, bit patterns, a recording hook.
#ifndef VRX_TESTS_MATH_SUPPORT_H
#define VRX_TESTS_MATH_SUPPORT_H

#include <cstdint>
#include <cstring>
#include <string>

#include "math/math_error.h"
#include "runtime/runtime_data.h"
#include "runtime/signals/signals.h"

namespace math_test {

inline int &errno_ref() { return vrx::_CrtGetLocalData()->errno_value; }

inline std::uint64_t bits_of(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, 8);
    return b;
}
inline double from_bits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, 8);
    return x;
}

// What the hook saw at its last call.
struct HookRecord {
    int calls = 0;
    int type = 0;
    std::string name;
    double first = 0, second = 0, retval = 0;
    int cause = 0;
    int code = 0;
};
extern HookRecord last_hook;
// When replace is set, the hook stores `replacement` as the result and
// returns nonzero.
extern bool hook_replaces;
extern double hook_replacement;

int recording_hook(vrx::MathErrorInfo *info, int cause, int code);

// Installs the recording hook for the fixture's lifetime.
struct HookInstalled {
    HookInstalled();
    ~HookInstalled();
    vrx::MathErrorHandler saved;
};

}  // namespace math_test

#endif
