// hypot and cabs: infinite and NaN components first, then the flavour's finite length
// (calls/hypot.cpp, fpu/hypot.cpp); cabs's entry on i686 in i686/hypot.S. difftime: t1 - t0
// in double.
#include "numlib/elementary/hypot.hpp"

#include "numlib/config/build.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

using numlib::CallDouble;

double length(double x, double y, bool y_first) {
  double r;
  if (numlib::hypot_special(x, y, r)) return r;
  return numlib::finite_length(x, y, y_first);
}

} // namespace

extern "C" {

double hypot(double x, double y) { return length(x, y, false); }

#if defined(__i386__)
double numlib_cabs_parts(double re, double im) { return length(re, im, true); } // cabs jumps here
#else
double cabs(Complex16 z) { return length(z.re, z.im, true); }
#endif

// Both values are converted exactly as unsigned (t1 first) and subtracted in double, so the
// difference neither wraps nor loses a bit.
double difftime(unsigned t1, unsigned t0) {
  if constexpr (numlib::build::calls) {
    CallDouble a = CallDouble::from_unsigned(t1);
    CallDouble b = CallDouble::from_unsigned(t0);
    return (a - b).v;
  } else {
    long double a = static_cast<long double>(static_cast<long long>(t1));
    long double b = static_cast<long double>(static_cast<long long>(t0));
    return numlib::x87::store_double(a - b);
  }
}

} // extern "C"

