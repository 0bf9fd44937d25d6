// Arc tangent, arc tangent of a quotient, arc sine and arc cosine, coprocessor flavour: the
// partial arc tangent and the root on the x87; the C and 80-bit entries.
#include "numlib/elementary/trig.hpp"

#include "numlib/elementary/sqrt.hpp"
#include "numlib/elementary/trig_x87.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {
namespace x87 = numlib::x87;
using x87::ld;
} // namespace

namespace {
using numlib::trig::kPiOver2x;

// The cores, inline in the intrinsics and in the C and 80-bit entries alike, so that a value
// does not pass through memory (an 80-bit store and reload) on its way to the instruction.
NUMLIB_INLINE ld arc_tangent(ld x) { return x87::patan(x, 1.0L); }
NUMLIB_INLINE ld arc_tangent2(ld y, ld x) { return x87::patan(y, x); }

// sqrt(1 - x*x) by the rule of __@DSQRT, kept on the coprocessor while t is zero or above;
// anything else goes to __@DSQRT itself, which reports it under func with x.
NUMLIB_INLINE bool cosine_of_arc(ld x, MathErrCode func, ld &root) {
  ld t = 1.0L - x * x;
  if (t >= 0.0L) {
    root = x87::fsqrt(t);
    return true;
  }
  __at_DSQRT(&t, func, x);
  root = t;
  return false;
}

// asin x = atan2(x, sqrt(1 - x*x)); 1 - x*x below zero is reported under asin with x. A NaN
// gives a NaN without the report the square root would make of it.
NUMLIB_INLINE ld arc_sine(ld x) {
  if (x != x) return x + x;
  ld root;
  if (!cosine_of_arc(x, FUNC_ASIN, root)) return root;
  return arc_tangent2(x, root);
}

// acos x = pi/2 - atan2(x, sqrt(1 - x*x)), with acos(-1) = pi and acos(1) = 0 given.
NUMLIB_INLINE ld arc_cosine(ld x) {
  if (x != x) return x + x;
  if (1.0L - x * x == 0.0L) return x < 0.0L ? x87::fldpi() : 0.0L;
  // From 1/2 up: atan2(sqrt((1 - x)(1 + x)), x), 1 - x exact; 1 - x*x rounded to 64 bits loses
  // digits there and pi/2 - atan2 cancels as the result falls toward 0.
  if (x >= 0.5L && x < 1.0L) return arc_tangent2(x87::fsqrt((1.0L - x) * (1.0L + x)), x);
  ld root;
  if (!cosine_of_arc(x, FUNC_ACOS, root)) return root;
  return kPiOver2x - arc_tangent2(x, root);
}
} // namespace

// The partial arc tangent of (1, x): atan x, all in extended.
extern "C" ld IF_DATAN(ld x) { return arc_tangent(x); }
// The partial arc tangent of (x, y): the instruction's quadrant rules, two zeros included.
extern "C" ld IF_DATAN2(ld y, ld x) { return arc_tangent2(y, x); }
extern "C" ld IF_DASIN(ld x) { return arc_sine(x); }
extern "C" ld IF_DACOS(ld x) { return arc_cosine(x); }

// The C entries: the doubles loaded, the routine's computation, the result rounded to double.
extern "C" double atan(double x) { return static_cast<double>(arc_tangent(x)); }
extern "C" double asin(double x) { return static_cast<double>(arc_sine(x)); }
extern "C" double acos(double x) { return static_cast<double>(arc_cosine(x)); }
extern "C" double atan2(double y, double x) { return static_cast<double>(arc_tangent2(y, x)); }

// The 80-bit entries: the argument in its 12-byte slot, loaded unrounded.
extern "C" double atanl_(LongDouble x) { return static_cast<double>(arc_tangent(x87::load(x))); }
extern "C" double asinl_(LongDouble x) { return static_cast<double>(arc_sine(x87::load(x))); }
extern "C" double acosl_(LongDouble x) { return static_cast<double>(arc_cosine(x87::load(x))); }
extern "C" double atan2l_(LongDouble y, LongDouble x) {
  return static_cast<double>(arc_tangent2(x87::load(y), x87::load(x)));
}

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/inverse_trig_entries.inc"
