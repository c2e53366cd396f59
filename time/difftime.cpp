// difftime and __difftime: a - b in seconds.
#include "time/time_functions.h"

namespace vrx {

double __difftime(double a, double b) { return a - b; }

double difftime(time_t a, time_t b) { return static_cast<double>(a) - static_cast<double>(b); }

}  // namespace vrx
