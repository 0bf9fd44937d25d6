// Bessel functions of a large integer order without the recurrence's n steps (bessel_large.cpp).
#pragma once

#include "numlib/bessel/bessel.hpp"

namespace numlib::bessel {

// Jn(x) and Yn(x) for n above some 20,000 and a finite x > 0, to near the working precision.
// Yn may leave the double range (an infinity, or in the coprocessor build a larger extended
// value), which the caller reports.
T jn_large(unsigned n, T x);
T yn_large(unsigned n, T x);

} // namespace numlib::bessel
