// Sine, cosine and tangent, calls flavour: the software series (trig_core) or, while __real87
// is set, the coprocessor routines __sin87, __cos87, __tan87; the single and in-place forms.
#include "numlib/elementary/trig.hpp"

#include "numlib/elementary/poly.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/trig_tables.hpp"
#include "numlib/elementary/trig_x87.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/companion.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {
namespace x87 = numlib::x87;
using x87::ld;
} // namespace

namespace {

namespace bits = numlib::bits;
namespace trig = numlib::trig;
using numlib::CallDouble;

using numlib::trig::kPiOver4; // the double pi/4: reduction modulus and complement point

using numlib::trig::kPiOver2x;
using numlib::trig::kPiOver4x;
using numlib::trig::partial_tangent;
using numlib::trig::reduce;

// Which function the software core computes (bit 1 also shifts the octant by two: the cosine).
enum TrigKind : int { TRIG_SIN = 0, TRIG_TAN = 1, TRIG_COS = 2 };

// The value for octant p: cosine series in octants 1, 2 (mod 4), sine series in 0, 3; the
// lower half turn negates.
CallDouble octant_value(int p, CallDouble s, CallDouble c) {
  CallDouble v = ((p + 1) & 2) ? c : s;
  return (p & 4) ? -v : v;
}

MathErrCode function_index(int kind) {
  return kind == TRIG_SIN ? FUNC_SIN : kind == TRIG_TAN ? FUNC_TAN : FUNC_COS;
}

// Reduction of |x| by the double pi/4 (through __fprem_), octant rules, then the Taylor series
// of sine and cosine, shortened by trig_skip as |r| falls and replaced by r and 1 below 2^-27
// (the next term is below half an ulp there). Sine and tangent are odd and cosine even: the
// sign is restored by symmetry, so x and -x give results of equal magnitude bit for bit.
// |x| >= 2^31 (and non-finite x) is a total loss: the double pi/4 has no bits left to reduce
// with. From 2^27 on the result is reported as a partial loss, computed value as default.
// The tangent's zero cosine (x a multiple of the double pi/2) is a range error without report.
double trig_core(double x, int kind) {
  const MathErrCode func = function_index(kind);
  int ex;
  frexp(x, &ex);
  if (ex >= 32 || !bits::is_finite(x)) return __math1err(func | M_TLOSS | V_ZERO, &x);
  const bool negate = kind != TRIG_COS && bits::sign(x);

  int q;
  double rem;
  __fprem_(IF_DFABS(x), kPiOver4, &q, &rem);
  const int o = (q + (kind & 2)) & 7;
  CallDouble r = rem;
  if (o & 1) r = CallDouble(kPiOver4) - r;

  CallDouble s, c;
  int er;
  frexp(r.v, &er);
  if (er < -26) {
    s = r;
    c = 1.0;
  } else {
    const int n = -er < 0 ? 0 : -er > 8 ? 8 : -er;
    const int k = trig::trig_skip[n];
    const bool cosine = ((o + 1) & 2) != 0;
    if (cosine || kind == TRIG_TAN) c = _EvalPoly((r * r).v, trig::cos_coeffs + k, 8 - k);
    if (!cosine || kind == TRIG_TAN) s = _OddPoly(r.v, trig::sin_coeffs + k, 8 - k);
  }

  CallDouble result = octant_value(o, s, c);
  if (kind == TRIG_TAN) {
    const CallDouble d = octant_value((o + 2) & 7, s, c);
    if (bits::is_zero(d.v)) {
      __set_ERANGE();
      const bool positive = (result > CallDouble(0.0)) != negate;
      return positive ? _HugeValue : (-CallDouble(_HugeValue)).v;
    }
    result = result / d;
  }
  if (negate) result = -result;

  double value = result.v;
  if (ex >= 28) return __math2err(func | M_PLOSS, &x, &value);
  return value;
}

} // namespace

// Partial remainder of |x| by the extended pi/4; the quotient bits give the octant, and the
// complement in odd octants leaves 0 <= r <= pi/4. Sine and cosine of r come from the
// partial tangent's pair (Y, X) over its length, so a coprocessor that returns (tan r, 1) and
// one that returns another pair of the same ratio agree. The cosine is even, the sine odd.
namespace {
NUMLIB_INLINE double sincos87(double x, int s) {
  ld a = x;
  if (a < 0.0L) { // -0.0 is not negative
    a = -a;
    if (s == 0) s = 4;
  }
  unsigned sw;
  a = reduce(a, kPiOver4x, sw);
  int o = 0;
  if (sw & x87::C1) {
    o = 1;
    a = kPiOver4x - a;
  }
  if (sw & x87::C3) o += 2;
  if (sw & x87::C0) o += 4;
  ld y, xx;
  partial_tangent(a, y, xx);
  ld h = x87::fsqrt(xx * xx + y * y);
  o = (o + s) & 7;
  if (o >= 4) h = -h;
  // Selector 13: ST(1) = Y or X divided by ST(0) = H.
  const ld v = (o & 3) == 0 || (o & 3) == 3 ? x87::divide_st1_by_st0(y, h) : x87::divide_st1_by_st0(xx, h);
  return static_cast<double>(v);
}
} // namespace

extern "C" double __sin87(double x) { return sincos87(x, 0); }
extern "C" double __cos87(double x) { return sincos87(x, 2); }

// Partial remainder of |x| by the coprocessor's pi, then folds at the extended pi/2 and pi/4
// into [0, pi/4], where the partial tangent is taken; a fold past pi/4 turns the ratio into
// its inverse (the cotangent), a fold past pi/2 also changes the sign.
extern "C" double __tan87(double x) {
  ld a = x;
  bool negate = false, cotangent = false;
  if (a < 0.0L) {
    a = -a;
    negate = true;
  }
  unsigned sw;
  a = reduce(a, x87::fldpi(), sw);
  if (a > kPiOver2x) {
    a = a - kPiOver2x;
    cotangent = !cotangent;
    negate = !negate;
  }
  if (a > kPiOver4x) {
    a = kPiOver2x - a;
    cotangent = !cotangent;
  }
  ld y, xx;
  partial_tangent(a, y, xx);
  // After the partial tangent ST(0) = X and ST(1) = Y: selector 15 gives X/Y, 13 gives Y/X.
  ld t = cotangent ? x87::divide_st0_by_st1_popped(xx, y) : x87::divide_st1_by_st0(y, xx);
  if (negate) t = -t;
  return static_cast<double>(t);
}

extern "C" double IF_DSIN(double x) { return __real87 ? __sin87(x) : trig_core(x, TRIG_SIN); }
extern "C" double IF_DCOS(double x) { return __real87 ? __cos87(x) : trig_core(x, TRIG_COS); }
extern "C" double IF_DTAN(double x) { return __real87 ? __tan87(x) : trig_core(x, TRIG_TAN); }

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/trig_entries.inc"
