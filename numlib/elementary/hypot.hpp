// The length of a vector and the difference of two time values. Contracts: docs/abi.md,
// "Square root, polynomial evaluation, rounding and decomposition, hypotenuse".
//
// hypot is declared in numlib/numlib.h (through numlib/base/abi.hpp); cabs and difftime here
// under their own names (that header's are numlib_cabs and numlib_difftime: the C library's
// headers give those names other types).
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/frame/bits.hpp"

extern "C" {
double cabs(Complex16 z);
double difftime(unsigned t1, unsigned t0);
}
NUMLIB_SAME_ENTRY(cabs, numlib_cabs);
NUMLIB_SAME_ENTRY(difftime, numlib_difftime);

namespace numlib {
// hypot and cabs of infinite or NaN components: an infinite component gives +infinity, else a
// NaN component gives a NaN, without a report; false when both are finite.
inline bool hypot_special(double x, double y, double &result) {
  if (bits::is_inf(x) || bits::is_inf(y)) {
    result = bits::make(false, 0x7FF, uint64_t(0));
    return true;
  }
  if (bits::is_nan(x) || bits::is_nan(y)) {
    double n = bits::is_nan(x) ? x : y;
    result = bits::dbl((bits::of(n) & 0x7FFFFFFFFFFFFFFFull) | 0x0008000000000000ull); // quiet, positive
    return true;
  }
  return false;
}

// The length of finite components, by flavour (calls/hypot.cpp, fpu/hypot.cpp); cabs forms
// y*y first.
double finite_length(double x, double y, bool y_first);
} // namespace numlib
