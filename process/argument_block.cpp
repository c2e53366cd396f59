// The system's argument block: the program name, a zero, the arguments
// joined by blanks, two zeros.  The child splits the text at blanks again
// (double quotes group, a backslash counts only before a quote), so an
// argument that would not come back as it is gets quoted.
#include "heap/heap.h"
#include "process/child_processes.h"
#include "runtime/runtime_data.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

bool needs_quotes(const char *argument) {
    if (*argument == '\0') return true;  // would vanish
    for (const char *p = argument; *p != '\0'; ++p)
        if (*p == ' ' || *p == '\t' || *p == '"') return true;
    return false;
}

}  // namespace

std::uint32_t quote_argument(const char *argument, char *out) {
    std::uint32_t n = 0;
    auto put = [&](char c) {
        if (out != nullptr) out[n] = c;
        ++n;
    };
    if (!needs_quotes(argument)) {
        for (const char *p = argument; *p != '\0'; ++p) put(*p);
        return n;
    }
    put('"');
    for (const char *p = argument;;) {
        std::uint32_t backslashes = 0;
        while (*p == '\\') {
            ++backslashes;
            ++p;
        }
        if (*p == '\0') {
            // Before the closing quote every backslash is doubled.
            for (std::uint32_t i = 0; i < 2 * backslashes; ++i) put('\\');
            break;
        }
        if (*p == '"') {
            // Doubled, and one more to make the quote a character.
            for (std::uint32_t i = 0; i < 2 * backslashes + 1; ++i) put('\\');
        } else {
            for (std::uint32_t i = 0; i < backslashes; ++i) put('\\');
        }
        put(*p++);
    }
    put('"');
    return n;
}

char *build_argument_block(const char *const *arguments, const char *program) {
    const char *first = program;
    if (arguments != nullptr && arguments[0] != nullptr && arguments[0][0] != '\0') first = arguments[0];
    std::uint32_t first_length = strlen(first);
    std::uint32_t size = first_length + 1;
    bool any = arguments != nullptr && arguments[0] != nullptr;
    if (any)
        for (const char *const *a = arguments + 1; *a != nullptr; ++a) size += quote_argument(*a, nullptr) + 1;
    // Without an argument list the text is empty: "name\0\0\0", the same
    // shape as every block (the system reads the program, the text, the end).
    size += 2;
    auto *block = static_cast<char *>(malloc(size));
    if (block == nullptr) {
        set_errno(kErrnoNoMemory);
        return nullptr;
    }
    memcpy(block, first, first_length + 1);
    char *out = block + first_length + 1;
    if (any)
        for (const char *const *a = arguments + 1; *a != nullptr; ++a) {
            if (a != arguments + 1) *out++ = ' ';
            out += quote_argument(*a, out);
        }
    *out++ = '\0';
    *out = '\0';
    return block;
}

}  // namespace vrx
