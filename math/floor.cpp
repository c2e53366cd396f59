// fabs, ceil and floor: no error cases, no error frame.  ceil and floor
// round to an integer under the round-up or round-down mode.
#include "math/math_functions.h"
#include "math/x87.h"

namespace vrx {

namespace {

inline double round_with(double x, std::uint16_t mode) {
    std::uint16_t cw = x87::control_word();
    x87::load_control_word(static_cast<std::uint16_t>((cw & ~x87::kRoundingField) | mode | x87::kMaskAll));
    double r = x87::store_double(x87::rndint_ordered(x));
    x87::load_control_word(cw);
    return r;
}

}  // namespace

double fabs(double x) { return x87::store_double(x87::fabs(x)); }
double ceil(double x) { return round_with(x, x87::kRoundUp); }
double floor(double x) { return round_with(x, x87::kRoundDown); }

}  // namespace vrx
