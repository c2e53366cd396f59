// The debug hook: the writing functions return its result.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "string/string_functions.h"
#include "string_test_support.h"

namespace {

// The debug hook: the writing functions return what the hook returns for
// (destination, length).
struct HookCall {
    void *address;
    // The all-ones size_t stands here for functions that report no byte count.
    std::size_t length;
    int calls;
};

HookCall hook_call;

// Its address differs from the destination buffer, so getting it back proves that the hook's
// result was passed through.
char hook_result[1];

// The count is carried over from the previous record, so the caller must clear hook_call to count
// the calls of one case.
void *record_hook(void *address, std::size_t length) {
    hook_call = {address, length, hook_call.calls + 1};
    return hook_result;
}

TEST(DebugHook, WritingFunctionsReturnTheHooksResultForDestinationAndLength) {
    char buf[32];
    const std::size_t up_to_terminator = static_cast<std::size_t>(-1);
    struct Case {
        const char *name;
        // A lambda without captures converts to this pointer type, which hides the differing
        // signatures behind one call.
        void *(*run)(char *);
        std::size_t length;
    } cases[] = {
        {"memset", [](char *b) { return vrx::memset(b, 'x', 5); }, 5},
        {"memset (plain form)", [](char *b) { return vrx::string_forms::memset_plain(b, 'x', 20); }, 20},
        {"memset (16-byte form)", [](char *b) { return string_test::forms(true).memset(b, 'x', 20); }, 20},
        {"strcpy", [](char *b) { return static_cast<void *>(vrx::strcpy(b, "abc")); }, up_to_terminator},
        {"strcat", [](char *b) { return static_cast<void *>(vrx::strcat(b, "abc")); }, up_to_terminator},
        {"strncat", [](char *b) { return static_cast<void *>(vrx::strncat(b, "abc", 2)); }, up_to_terminator},
        {"strncpy", [](char *b) { return static_cast<void *>(vrx::strncpy(b, "abc", 9)); }, 9},
        {"strnset", [](char *b) { return static_cast<void *>(vrx::strnset(b, '*', 30)); }, 4},  // "init" is 4
        {"strset", [](char *b) { return static_cast<void *>(vrx::strset(b, '*')); }, 4},
    };
    for (const Case &c : cases) {
        // The appending and filling functions need a terminated string to start from.
        std::strcpy(buf, "init");
        hook_call = {};
        *vrx::xdata::_debug_mem_ptr = record_hook;
        // The hook is installed for this one call, so the expectations below and the second run
        // work without it.
        void *r = c.run(buf);
        *vrx::xdata::_debug_mem_ptr = nullptr;
        EXPECT_EQ(r, hook_result) << c.name;
        EXPECT_EQ(hook_call.calls, 1) << c.name;
        EXPECT_EQ(hook_call.address, buf) << c.name;
        EXPECT_EQ(hook_call.length, c.length) << c.name;
        std::strcpy(buf, "init");
        // With the pointer null again, the same call returns its destination.
        EXPECT_EQ(c.run(buf), buf) << c.name << " without a hook";
    }
}

}  // namespace
