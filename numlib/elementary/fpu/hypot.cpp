// hypot and cabs, coprocessor flavour: the squares and their sum in extended precision, whose
// range holds every double's square, rooted by __@DSQRT's rule.
#include "numlib/elementary/hypot.hpp"

#include "numlib/elementary/fpu/sqrt.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

double finite_length(double x, double y, bool) {
  long double a = x, b = y;
  long double sum = a * a + b * b;
  int reported;
  return numlib::x87::store_double(numlib::root_or_report(sum, FUNC_SQRT, sum, reported));
}

double length(double x, double y, bool y_first) {
  double r;
  if (numlib::hypot_special(x, y, r)) return r;
  return finite_length(x, y, y_first);
}

} // namespace

extern "C" {

double hypot(double x, double y) { return length(x, y, false); }

#if defined(__i386__)
double numlib_cabs_parts(double re, double im) { return length(re, im, true); } // cabs jumps here
#else
double cabs(Complex16 z) { return length(z.re, z.im, true); }
#endif

} // extern "C"
