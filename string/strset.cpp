// strset: fills a string with one byte (through memset, so it ends with the
// debug hook too).
#include "string/string_functions.h"

namespace vrx {

char *strset(char *s, int c) {
    // Fills through memset, so it ends with the debug hook too.
    return static_cast<char *>(memset(s, c, strlen(s)));
}

}  // namespace vrx
