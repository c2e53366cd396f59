// abs, labs and llabs.  The most negative value is its own absolute value
// (no trap, no error).
#include "string/string_functions.h"

namespace vrx {

int abs(int v) { return v < 0 ? static_cast<int>(0u - static_cast<unsigned>(v)) : v; }

long labs(long v) { return v < 0 ? static_cast<long>(0ul - static_cast<unsigned long>(v)) : v; }

long long llabs(long long v) {
    return v < 0 ? static_cast<long long>(0ull - static_cast<unsigned long long>(v)) : v;
}

}  // namespace vrx
