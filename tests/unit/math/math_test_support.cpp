/*
 * Swaps the shared math error handler for a function that copies each report into last_hook and,
 * on request, substitutes the result. The constructor clears the record, so counts start at zero,
 * and the destructor restores the saved handler.
 */
#include "math_test_support.h"

namespace math_test {

HookRecord last_hook;
bool hook_replaces = false;
double hook_replacement = 0;

int recording_hook(vrx::MathErrorInfo *info, int cause, int code) {
    ++last_hook.calls;
    last_hook.type = info->type;
    last_hook.name = info->name;
    last_hook.first = info->first_arg;
    last_hook.second = info->second_arg;
    last_hook.retval = info->retval;
    last_hook.cause = cause;
    last_hook.code = code;
    if (hook_replaces) {
        info->retval = hook_replacement;
        return 1;
    }
    return 0;
}

HookInstalled::HookInstalled() : saved(vrx::math_error_handler) {
    vrx::math_error_handler = reinterpret_cast<vrx::MathErrorHandler>(reinterpret_cast<void (*)()>(&recording_hook));
    last_hook = HookRecord{};
    // hook_replacement keeps its old value, so a test wanting a replacement sets both variables
    // after this.
    hook_replaces = false;
}
HookInstalled::~HookInstalled() {
    vrx::math_error_handler = saved;
    hook_replaces = false;
}

}  // namespace math_test
