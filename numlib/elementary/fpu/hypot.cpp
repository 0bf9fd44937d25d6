// The finite length of hypot and cabs, coprocessor flavour: the squares and their sum in
// extended precision, whose range holds every double's square, rooted by __@DSQRT's rule.
#include "numlib/elementary/hypot.hpp"

#include "numlib/elementary/fpu/sqrt.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

double numlib::finite_length(double x, double y, bool) {
  long double a = x, b = y;
  long double sum = a * a + b * b;
  int reported;
  return numlib::x87::store_double(numlib::root_or_report(sum, FUNC_SQRT, sum, reported));
}
