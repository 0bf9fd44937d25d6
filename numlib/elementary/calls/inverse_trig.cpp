// Arc tangent, arc tangent of a quotient, arc sine and arc cosine, calls flavour: the software
// series or, for the arc tangent while __real87 is set, the coprocessor routine __atan87.
#include "numlib/elementary/trig.hpp"

#include "numlib/elementary/calls/exp_kernel.hpp"
#include "numlib/elementary/poly.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/sqrt.hpp"
#include "numlib/elementary/trig_tables.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/companion.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {
namespace x87 = numlib::x87;
using x87::ld;
namespace bits = numlib::bits;
} // namespace

namespace {

using numlib::CallDouble;

using namespace numlib::trig;

using numlib::quiet_nan;
// atan2's NaN: the companion's sum of its arguments, so that of two NaNs its add picks the one.
double quiet_nan(double a, double b) { return (CallDouble(a) + CallDouble(b)).v; }

// __sgn as the calls builds define it (0 for a zero, else -1 when the sign bit is set), inline.
inline int sgn(double x) {
  if (bits::is_zero(x)) return 0;
  return bits::sign(x) ? -1 : 1;
}

// The exponent frexp gives a finite non-zero x, from the fields alone: the quotient's scale is
// all atan2 needs, and frexp's fraction, assembled and returned, is not.
int binary_exponent(double x) {
  int e = bits::exponent_field(x);
  if (e != 0) return e - 1022;
  return (64 - __builtin_clzll(bits::fraction(x))) - 1074;
}

// __atan87's body: partial arc tangent of (1, |x|) below 1, and pi/2 minus that of (|x|, 1)
// from 1 on, so the quotient the instruction sees is never above 1; pi/2 is the machine's pi
// over 2. The sign of x (its sign bit, so that -0.0 stays -0.0) is restored at the end.
// |x| by fabs: a branch on the sign, which varies at random, cost a misprediction before the
// instruction could start.
[[gnu::always_inline]] inline double atan87(double x) {
  const bool negative = bits::sign(x);
  const ld a = x87::fabs(x);
  ld r;
  if (a < 1.0L)
    r = x87::patan(a, 1.0L);
  else
    r = x87::divide(x87::fldpi(), 2.0L) - x87::patan(1.0L, a);
  if (negative) r = -r;
  return static_cast<double>(r);
}

// IF_DATAN's choice of path, with the coprocessor's inline.
[[gnu::always_inline]] inline double atan_entry(double x) {
  if (__real87) return atan87(x);
  return IF_DATAN(x);
}

using numlib::exp_log::sqrt_positive;
using numlib::unsplit;

// -pi as a constant: the companion's negation of pi is exact and raises nothing.
constexpr double kMinusPi = -kPi;

} // namespace

extern "C" double __atan87(double x) { return atan87(x); }

// Software path: |x| is folded to at most 2 - sqrt 3 by the inversion 1/a (above 1) and the
// shift (sqrt3 a - 1)/(a + sqrt 3) = tan(atan a - pi/6), then the odd series of degree 17.
// atan(+-1) is pi/4 exactly; above 4.49e307 the result is the pi/2 two ulps up, and below
// 5.56e-307 x is returned unchanged (the series' first term alone, without underflow).
// A NaN falls through every comparison and leaves the series as a NaN.
extern "C" double IF_DATAN(double x) {
  if (__real87) return atan87(x);
  const int sg = __sgn(x);
  CallDouble a = IF_DFABS(x);
  CallDouble m;
  if (a == CallDouble(1.0)) {
    m = unsplit(kPiOver4);
  } else if (a > unsplit(kAtanLarge)) {
    m = unsplit(kPiOver2Up);
  } else if (a < unsplit(kAtanSmall)) {
    return x;
  } else {
    bool inverted = false, shifted = false;
    if (a > CallDouble(1.0)) {
      a = CallDouble(1.0) / a;
      inverted = true;
    }
    if (a > unsplit(kFold)) {
      // sqrt3 * a formed as a * (sqrt3 - 1) + a, the halves taken one at a time.
      a = (((a * unsplit(kSqrt3Minus1) - 0.5) - 0.5) + a) / (a + unsplit(kSqrt3));
      shifted = true;
    }
    m = _OddPoly(a.v, atan_coeffs, 8);
    if (shifted) m = m + unsplit(kPiOver6);
    if (inverted) m = CallDouble(unsplit(kPiOver2)) - m;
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
  if (bits::is_nan(y) || bits::is_nan(x)) return quiet_nan(y, x);
  const int sy = sgn(y), sx = sgn(x);
  if (sy == 0) {
    if (sx == 0) {
      const double ay = y, ax = x; // copies: see the note at exp
      return __math2err(M_DOMAIN | V_ZERO | FUNC_ATAN2, &ay, &ax);
    }
    return sx < 0 ? kPi : 0.0;
  }
  if (sx == 0) return sy < 0 ? (-CallDouble(kPiOver2Up)).v : kPiOver2;
  if (bits::is_inf(x) || bits::is_inf(y)) {
    CallDouble m = !bits::is_inf(x) ? kPiOver2
                   : bits::is_inf(y) ? (sx > 0 ? kPiOver4 : kThreePiOver4)
                                     : (sx > 0 ? 0.0 : kPi);
    return sy < 0 ? (-m).v : m.v;
  }
  const int d = binary_exponent(y) - binary_exponent(x);
  CallDouble t;
  if (d > 1024)
    t = sx == sy ? kOverflowQuotient : (-CallDouble(kOverflowQuotient)).v;
  else if (d < -1021 && sx > 0)
    // y/x below the normal range and x > 0: the angle is the quotient itself (atan q = q to
    // well below its last place), rounded once; the substitute stays for x < 0 (+-pi).
    return (CallDouble(y) / CallDouble(x)).v;
  else if (d < -1021)
    t = sx == sy ? kUnderflowQuotient : (-CallDouble(kUnderflowQuotient)).v;
  else
    t = CallDouble(y) / CallDouble(x);
  const CallDouble a = atan_entry(t.v);
  const int s = sgn(a.v);
  if (sy < 0 && s > 0) return (a + unsplit(kMinusPi)).v;
  if (sy > 0 && s < 0) return (a + unsplit(kPi)).v;
  return a.v;
}

namespace {

// t = 1 - x*x below zero. t is never a NaN or subnormal (from 1 - x*x it is a multiple of 2^-53,
// or below -2^-52, or -infinity), where the companion's comparison with zero raises no flag, so
// its sign and zero tests read the bits.
inline bool below_zero(double t) { return bits::sign(t) && !bits::is_zero(t); }

// x >= kAcosNearOne for |x| < 1: by the bits where x is normal or zero (no flag from the
// companion's comparison there), through the companion for a subnormal.
inline bool near_one(double x) {
  if (bits::exponent_field(x) != 0 || bits::is_zero(x)) return !bits::sign(x) && bits::of(x) >= bits::of(kAcosNearOne);
  return CallDouble(x) >= CallDouble(kAcosNearOne);
}

} // namespace

// asin x = atan(x / sqrt(1 - x*x)), acos x = pi/2 - that. 1 - x*x below zero is a domain
// error; at zero (x = +-1) the results are given: asin(-1) is the pi/2 two ulps up, negated.
// A NaN gives a NaN (the square root would otherwise report a NaN whose sign bit is set).
extern "C" double IF_DASIN(double x) {
  if (bits::is_nan(x)) return quiet_nan(x);
  const CallDouble t = CallDouble(1.0) - CallDouble(x) * CallDouble(x);
  if (below_zero(t.v)) {
    const double arg = x; // a copy: see the note at exp
    return __math1err(M_DOMAIN | V_ZERO | FUNC_ASIN, &arg);
  }
  if (bits::is_zero(t.v)) return CallDouble(x) >= CallDouble(0.0) ? kPiOver2 : (-CallDouble(kPiOver2Up)).v;
  return atan_entry((CallDouble(x) / CallDouble(sqrt_positive(t.v))).v);
}

extern "C" double IF_DACOS(double x) {
  if (bits::is_nan(x)) return quiet_nan(x);
  const CallDouble t = CallDouble(1.0) - CallDouble(x) * CallDouble(x);
  if (below_zero(t.v)) {
    const double arg = x; // a copy: see the note at exp
    return __math1err(M_DOMAIN | V_ZERO | FUNC_ACOS, &arg);
  }
  if (bits::is_zero(t.v)) return CallDouble(x) >= CallDouble(0.0) ? 0.0 : kPi;
  if (near_one(x)) {
    // From 1/2 up: atan(sqrt((1 - x)(1 + x)) / x), 1 - x exact. The steps' 1 - x*x loses digits
    // there and pi/2 - atan(q) cancels as the result falls toward 0.
    CallDouble root = sqrt_positive(((CallDouble(1.0) - x) * (CallDouble(1.0) + x)).v);
    return atan_entry((root / CallDouble(x)).v);
  }
  return (CallDouble(unsplit(kPiOver2)) - atan_entry((CallDouble(x) / CallDouble(sqrt_positive(t.v))).v)).v;
}

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/inverse_trig_entries.inc"
