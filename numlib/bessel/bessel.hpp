// The Bessel functions of the first and second kind, C-callable only (no intrinsic forms).
#pragma once

#include "numlib/config/build.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/real.hpp"

extern "C" {
double j0(double x);
double j1(double x);
double y0(double x);
double y1(double x);
double jn(int n, double x);
double yn(int n, double x);
}

namespace numlib::bessel {

// The sign of a stored result flipped: the companion's negation in the calls builds, the sign
// bit of the rounded double on the coprocessor.
inline Real negate(Real x) {
  if constexpr (build::calls) return -x;
  else return bits::dbl(bits::of(rounded(x)) ^ 0x8000000000000000ull);
}

} // namespace numlib::bessel
