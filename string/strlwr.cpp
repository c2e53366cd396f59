// strlwr: lowers a string in place with the current locale's case map.
#include "nls/char_tables.h"
#include "string/string_functions.h"

namespace vrx {

char *strlwr(char *s) {
    for (char *p = s; *p != '\0'; ++p) *p = static_cast<char>(lower_of(static_cast<unsigned char>(*p)));
    return s;
}

}  // namespace vrx
