// div, ldiv and lldiv: quotient and remainder, truncated toward zero.
#include "string/string_functions.h"

namespace vrx {

div_t div(int a, int b) { return {a / b, a % b}; }

ldiv_t ldiv(long a, long b) { return {a / b, a % b}; }

lldiv_t lldiv(long long a, long long b) { return {a / b, a % b}; }

}  // namespace vrx
