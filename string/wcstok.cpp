// wcstok and _wcstok_xpg: the next token of a wide string.  wcstok keeps the
// position where the caller says; _wcstok_xpg shares strtok's position in
// the thread's runtime record.
#include "runtime/runtime_data.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

char16_t *token(char16_t *s, const char16_t *delimiters, char16_t **position) {
    if (s == nullptr) s = *position;
    if (s == nullptr) return nullptr;
    s += wcsspn(s, delimiters);
    if (*s == 0) {
        *position = s;
        return nullptr;
    }
    char16_t *end = s + wcscspn(s, delimiters);
    if (*end != 0) {
        *end = 0;
        *position = end + 1;
    } else {
        *position = end;
    }
    return s;
}

}  // namespace

char16_t *wcstok(char16_t *s, const char16_t *delimiters, char16_t **position) {
    return token(s, delimiters, position);
}

char16_t *_wcstok_xpg(char16_t *s, const char16_t *delimiters) {
    // Shares the token position with strtok.
    ThreadData *td = _CrtGetLocalData();
    auto *position = reinterpret_cast<char16_t *>(td->token_position);
    char16_t *result = token(s, delimiters, &position);
    td->token_position = reinterpret_cast<char *>(position);
    return result;
}

}  // namespace vrx
