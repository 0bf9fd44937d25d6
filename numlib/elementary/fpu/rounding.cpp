// The absolute-value and remainder intrinsics, coprocessor flavour: fabs and fprem on the x87.
#include "numlib/elementary/rounding.hpp"

#include "numlib/frame/x87.hpp"

extern "C" {

long double IF_DABS(long double x) { return numlib::x87::fabs(x); }

// fmod: r = x - trunc(x/y)*y exactly, with the sign of x. No reports: y = 0 and an infinite x
// give what the partial remainder gives (a NaN). fprem reduces by at most 63 binary orders per
// step and sets C2 while it is not done; the flaw-safe form replaces each step while __chipbug
// bit 0 is set.
long double IF_DFMOD(long double x, long double y) {
  unsigned sw;
  do x = numlib::x87::prem(x, y, sw);
  while (sw & numlib::x87::C2);
  return x;
}
double fmod(double x, double y) { return numlib::x87::store_double(IF_DFMOD(x, y)); }

} // extern "C"

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/rounding_entries.inc"
