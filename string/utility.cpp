// Random numbers (one sequence per thread) and integer arithmetic.
#include "runtime/runtime_data.h"
#include "string/string_functions.h"

namespace vrx {

void srand(unsigned seed) { _CrtGetLocalData()->random_seed = seed; }

int rand() {
    ThreadData *td = _CrtGetLocalData();
    td->random_seed = td->random_seed * 1103515245u + 12345u;
    return static_cast<int>((td->random_seed >> 16) & 32767u);
}

// The most negative value is its own absolute value (no trap, no error).
int abs(int v) { return v < 0 ? static_cast<int>(0u - static_cast<unsigned>(v)) : v; }
long labs(long v) { return v < 0 ? static_cast<long>(0ul - static_cast<unsigned long>(v)) : v; }
long long llabs(long long v) {
    return v < 0 ? static_cast<long long>(0ull - static_cast<unsigned long long>(v)) : v;
}

div_t div(int a, int b) { return {a / b, a % b}; }
ldiv_t ldiv(long a, long b) { return {a / b, a % b}; }
lldiv_t lldiv(long long a, long long b) { return {a / b, a % b}; }

}  // namespace vrx
