// strtok: the next token of a string, the position kept in the thread's
// runtime record.
#include "runtime/runtime_data.h"
#include "string/string_functions.h"

namespace vrx {

char *strtok(char *s, const char *delimiters) {
    ThreadData *td = _CrtGetLocalData();
    if (s == nullptr) s = td->token_position;
    if (s == nullptr) return nullptr;
    s += strspn(s, delimiters);
    if (*s == '\0') {
        td->token_position = s;
        return nullptr;
    }
    char *end = s + strcspn(s, delimiters);
    if (*end != '\0') {
        *end = '\0';
        td->token_position = end + 1;
    } else {
        td->token_position = end;
    }
    return s;
}

}  // namespace vrx
