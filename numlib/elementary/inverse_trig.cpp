// Arc tangent, arc tangent of a quotient, arc sine and arc cosine.
#include "numlib/elementary/trig.hpp"

#include "numlib/elementary/poly.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/sqrt.hpp"
#include "numlib/elementary/trig_tables.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/companion.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

namespace {
namespace x87 = numlib::x87;
using x87::ld;
namespace bits = numlib::bits;
} // namespace

#if defined(NUMLIB_CALLS_BUILD)

namespace {

using numlib::CallDouble;
using bits::dbl;

using namespace numlib::trig;

// A NaN argument gives a NaN, quieted as an operation of the companion's arithmetic does.
double nan_result(double a, double b) { return (CallDouble(a) + CallDouble(b)).v; }

} // namespace

// Partial arc tangent of (1, |x|) below 1, and pi/2 minus that of (|x|, 1) from 1 on, so the
// quotient the instruction sees is never above 1; pi/2 is the machine's pi over 2. The sign
// of x (its sign bit, so that -0.0 stays -0.0) is restored at the end.
extern "C" double __atan87(double x) {
  ld a = x;
  const bool negative = bits::sign(x);
  if (negative) a = -a;
  ld r;
  if (a < 1.0L)
    r = x87::patan(a, 1.0L);
  else
    r = x87::divide(8, x87::fldpi(), 2.0L) - x87::patan(1.0L, a);
  if (negative) r = -r;
  return static_cast<double>(r);
}

// Software path: |x| is folded to at most 2 - sqrt 3 by the inversion 1/a (above 1) and the
// shift (sqrt3 a - 1)/(a + sqrt 3) = tan(atan a - pi/6), then the odd series of degree 17.
// atan(+-1) is pi/4 exactly; above 4.49e307 the result is the pi/2 two ulps up, and below
// 5.56e-307 x is returned unchanged (the series' first term alone, without underflow).
// A NaN falls through every comparison and leaves the series as a NaN.
extern "C" double IF_DATAN(double x) {
  if (__real87) return __atan87(x);
  const int sg = __sgn(x);
  CallDouble a = IF_DFABS(x);
  CallDouble m;
  if (a == CallDouble(1.0)) {
    m = kPiOver4;
  } else if (a > CallDouble(kAtanLarge)) {
    m = kPiOver2Up;
  } else if (a < CallDouble(kAtanSmall)) {
    return x;
  } else {
    bool inverted = false, shifted = false;
    if (a > CallDouble(1.0)) {
      a = CallDouble(1.0) / a;
      inverted = true;
    }
    if (a > CallDouble(kFold)) {
      // sqrt3 * a formed as a * (sqrt3 - 1) + a, the halves taken one at a time.
      a = (((a * kSqrt3Minus1 - 0.5) - 0.5) + a) / (a + kSqrt3);
      shifted = true;
    }
    m = _OddPoly(a.v, atan_coeffs, 8);
    if (shifted) m = m + kPiOver6;
    if (inverted) m = CallDouble(kPiOver2) - m;
  }
  return sg < 0 ? (-m).v : m.v;
}

// The angle of (x, y) from the arc tangent of y/x with quadrant corrections. Two zeros are a
// domain error; y = 0 gives 0 or pi, x = 0 gives +pi/2 or the pi/2 two ulps up, negated. When
// the exponents differ so much that y/x would overflow or underflow, a substitute of the
// right sign takes its place. NaNs give a NaN, and an infinite x (or y) gives the limiting
// angle: +-0 or +-pi for a finite y, +-pi/4 or +-3pi/4 when both are infinite, +-pi/2 for an
// infinite y and a finite x.
extern "C" double IF_DATAN2(double y, double x) {
  if (bits::is_nan(y) || bits::is_nan(x)) return nan_result(y, x);
  const int sy = __sgn(y), sx = __sgn(x);
  if (sy == 0) {
    if (sx == 0) return __math2err(M_DOMAIN | V_ZERO | FUNC_ATAN2, &y, &x);
    return sx < 0 ? kPi : 0.0;
  }
  if (sx == 0) return sy < 0 ? (-CallDouble(kPiOver2Up)).v : kPiOver2;
  if (bits::is_inf(x) || bits::is_inf(y)) {
    CallDouble m = !bits::is_inf(x) ? kPiOver2
                   : bits::is_inf(y) ? (sx > 0 ? kPiOver4 : kThreePiOver4)
                                     : (sx > 0 ? 0.0 : kPi);
    return sy < 0 ? (-m).v : m.v;
  }
  int ey, ex;
  frexp(y, &ey);
  frexp(x, &ex);
  const int d = ey - ex;
  CallDouble t;
  if (d > 1024)
    t = sx == sy ? kOverflowQuotient : (-CallDouble(kOverflowQuotient)).v;
  else if (d < -1021)
    t = sx == sy ? kUnderflowQuotient : (-CallDouble(kUnderflowQuotient)).v;
  else
    t = CallDouble(y) / CallDouble(x);
  const CallDouble a = IF_DATAN(t.v);
  const int s = __sgn(a.v);
  if (sy < 0 && s > 0) return (a + -CallDouble(kPi)).v;
  if (sy > 0 && s < 0) return (a + kPi).v;
  return a.v;
}

// asin x = atan(x / sqrt(1 - x*x)), acos x = pi/2 - that. 1 - x*x below zero is a domain
// error; at zero (x = +-1) the results are given: asin(-1) is the pi/2 two ulps up, negated.
// A NaN gives a NaN (the square root would otherwise report a NaN whose sign bit is set).
extern "C" double IF_DASIN(double x) {
  if (bits::is_nan(x)) return nan_result(x, x);
  const CallDouble t = CallDouble(1.0) - CallDouble(x) * CallDouble(x);
  if (t < CallDouble(0.0)) return __math1err(M_DOMAIN | V_ZERO | FUNC_ASIN, &x);
  if (t == CallDouble(0.0)) return CallDouble(x) >= CallDouble(0.0) ? kPiOver2 : (-CallDouble(kPiOver2Up)).v;
  return IF_DATAN((CallDouble(x) / CallDouble(IF_DSQRT(t.v))).v);
}

extern "C" double IF_DACOS(double x) {
  if (bits::is_nan(x)) return nan_result(x, x);
  const CallDouble t = CallDouble(1.0) - CallDouble(x) * CallDouble(x);
  if (t < CallDouble(0.0)) return __math1err(M_DOMAIN | V_ZERO | FUNC_ACOS, &x);
  if (t == CallDouble(0.0)) return CallDouble(x) >= CallDouble(0.0) ? 0.0 : kPi;
  return (CallDouble(kPiOver2) - IF_DATAN((CallDouble(x) / CallDouble(IF_DSQRT(t.v))).v)).v;
}

#else // the coprocessor build

namespace {
#define NUMLIB_INLINE inline __attribute__((always_inline))

// pi/2 extended (pi rounded to 64 bits, halved).
constexpr ld kPiOver2x = x87::extended(false, 0x3FFF, 0xC90FDAA22168C235ull);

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

#endif

#if defined(NUMLIB_CALLS_BUILD)
NUMLIB_C_ENTRY1(atan, IF_DATAN)
NUMLIB_C_ENTRY1(asin, IF_DASIN)
NUMLIB_C_ENTRY1(acos, IF_DACOS)
NUMLIB_C_ENTRY2(atan2, IF_DATAN2)
#endif

NUMLIB_SINGLE_INTRINSIC1(IF_ATAN, IF_DATAN)
NUMLIB_SINGLE_INTRINSIC1(IF_ASIN, IF_DASIN)
NUMLIB_SINGLE_INTRINSIC1(IF_ACOS, IF_DACOS)
NUMLIB_SINGLE_INTRINSIC2(IF_ATAN2, IF_DATAN2)
