// Square root, coprocessor flavour: fsqrt only, reached through __@DSQRT, which also reports
// the domain errors of the arc sine and arc cosine under their own names.
#include "numlib/elementary/sqrt.hpp"

#include "numlib/elementary/fpu/sqrt.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

namespace bits = numlib::bits;

} // namespace

extern "C" {

// The coprocessor build's sqrt has its own C entry: the sign test, then fsqrt rounded to double
// (a negative zero keeps its sign; a NaN with the sign bit set is reported).
double sqrt(double x) {
  if (bits::sign(x) && !bits::is_zero(x)) return __math87_err(x, FUNC_SQRT);
  return numlib::x87::store_double(numlib::x87::fsqrt(x));
}

// Zero or above (a NaN is neither) is rooted; everything else is reported under the caller's
// function index, with the caller's own argument unless the caller is the square root itself.
int __at_DSQRT(long double *value, unsigned func, long double caller_arg) {
  int reported;
  *value = numlib::root_or_report(*value, func, caller_arg, reported);
  return reported;
}

long double IF_DSQRT(long double x) {
  int reported;
  return numlib::root_or_report(x, FUNC_SQRT, x, reported);
}

} // extern "C"

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/sqrt_entries.inc"
