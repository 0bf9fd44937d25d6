// The absolute-value and remainder intrinsics, calls flavour: negation and the partial
// remainder through the companion.
#include "numlib/elementary/rounding.hpp"

#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/companion.hpp"

namespace {

using numlib::CallDouble;
namespace bits = numlib::bits;

} // namespace

extern "C" {

// The sign negated through the companion when it is set, so a negative NaN comes back as the
// companion negates it.
double IF_DFABS(double x) { return bits::sign(x) ? (-CallDouble(x)).v : x; }
float IF_FABS(float x) { return bits::sign(x) ? __FSN(x) : x; }

// fmod: r = x - trunc(x/y)*y exactly, with the sign of x, from the companion's complete partial
// remainder. No reports: y = 0 and an infinite x give what the partial remainder gives (a NaN).
double IF_DFMOD(double x, double y) {
  int quotient_bits;
  double r;
  __fprem_(x, y, &quotient_bits, &r);
  return r;
}

} // extern "C"

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/rounding_entries.inc"
