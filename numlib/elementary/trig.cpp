// Sine, cosine and tangent; in the coprocessor build also the cotangent; the in-place
// single-precision sine and cosine.
#include "numlib/elementary/trig.hpp"

#include "numlib/elementary/poly.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/trig_tables.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/companion.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

namespace {

namespace x87 = numlib::x87;
using x87::ld;

#define NUMLIB_INLINE inline __attribute__((always_inline))

// The remainder of x by m from repeated partial remainders, until the coprocessor reports the
// reduction complete (C2 clear); sw is the status word of the last step, which carries the
// quotient's low bits. The flaw-safe forms take their operand in memory; they live out of
// line, so that x stays on the register stack in the unflawed loop.
__attribute__((noinline)) ld reduce_flaw_safe(ld x, ld m, unsigned &sw) {
  do x = x87::prem(x, m, sw);
  while (sw & x87::C2);
  return x;
}
NUMLIB_INLINE ld reduce(ld x, ld m, unsigned &sw) {
  if (x87::flawed()) return reduce_flaw_safe(x, m, sw);
  do x = x87::fprem(x, m, sw);
  while (sw & x87::C2);
  return x;
}

// The partial tangent's pair (Y, X) of an operand below 2^63, through __fptan_chk while the
// flaw flag is set.
struct Pair {
  ld y, one;
};
__attribute__((noinline)) Pair partial_tangent_flaw_safe(ld x) {
  Pair p;
  unsigned sw;
  x87::ptan(x, p.y, p.one, sw);
  return p;
}
NUMLIB_INLINE void partial_tangent(ld x, ld &y, ld &one) {
  if (x87::flawed()) {
    const Pair p = partial_tangent_flaw_safe(x);
    y = p.y;
    one = p.one;
  } else {
    x87::fptan(x, y, one);
  }
}

} // namespace

#if defined(NUMLIB_CALLS_BUILD)

namespace {

using numlib::CallDouble;
using numlib::bits::dbl;

using numlib::trig::kPiOver4; // the double pi/4: reduction modulus and complement point

// pi/4 and pi/2 extended: C90FDAA22168C235 is pi rounded to 64 bits.
constexpr ld kPiOver4x = x87::extended(false, 0x3FFE, 0xC90FDAA22168C235ull);
constexpr ld kPiOver2x = x87::extended(false, 0x3FFF, 0xC90FDAA22168C235ull);

// The value for octant p: cosine series in octants 1, 2 (mod 4), sine series in 0, 3; the
// lower half turn negates.
CallDouble octant_value(int p, CallDouble s, CallDouble c) {
  CallDouble v = ((p + 1) & 2) ? c : s;
  return (p & 4) ? -v : v;
}

MathErrCode function_index(int kind) {
  return kind == numlib::TRIG_SIN ? FUNC_SIN : kind == numlib::TRIG_TAN ? FUNC_TAN : FUNC_COS;
}

} // namespace

// Reduction of |x| by the double pi/4 (through __fprem_), octant rules, then the Taylor series
// of sine and cosine, shortened by trig_skip as |r| falls and replaced by r and 1 below 2^-27
// (the next term is below half an ulp there). Sine and tangent are odd and cosine even: the
// sign is restored by symmetry, so x and -x give results of equal magnitude bit for bit.
// |x| >= 2^31 (and non-finite x) is a total loss: the double pi/4 has no bits left to reduce
// with. From 2^27 on the result is reported as a partial loss, computed value as default.
// The tangent's zero cosine (x a multiple of the double pi/2) is a range error without report.
double numlib::__trig_core(double x, int kind) {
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
  const ld v = (o & 3) == 0 || (o & 3) == 3 ? x87::divide(13, h, y) : x87::divide(13, h, xx);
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
  ld t = cotangent ? x87::divide(15, xx, y) : x87::divide(13, xx, y);
  if (negate) t = -t;
  return static_cast<double>(t);
}

extern "C" double IF_DSIN(double x) { return __real87 ? __sin87(x) : numlib::__trig_core(x, numlib::TRIG_SIN); }
extern "C" double IF_DCOS(double x) { return __real87 ? __cos87(x) : numlib::__trig_core(x, numlib::TRIG_COS); }
extern "C" double IF_DTAN(double x) { return __real87 ? __tan87(x) : numlib::__trig_core(x, numlib::TRIG_TAN); }


#else // the coprocessor build

namespace {
// 2*pi extended (pi rounded to 64 bits, doubled): the modulus of the out-of-range retry.
constexpr ld kTwoPix = x87::extended(false, 0x4001, 0xC90FDAA22168C235ull);

// The instructions leave |x| >= 2^63 unreduced and set C2; the retry reduces by 2*pi and runs
// them again. Below 2^63 (the one case in which C2 stays clear for a finite operand) the
// instruction runs alone, without a status word to wait for; infinities and NaNs take the
// retry, whose remainder is the NaN the instruction would give.
constexpr ld kInRange = 0x1p63L; // 9.223372036854775808e18: the instructions' operand limit

NUMLIB_INLINE bool in_range(ld x) { return x87::fabs(x) < kInRange; }
NUMLIB_INLINE ld reduced(ld x) {
  unsigned sw;
  return reduce(x, kTwoPix, sw);
}

// The cores, inline in the intrinsics and in the C and 80-bit entries alike, so that a value
// does not pass through memory (an 80-bit store and reload) on its way to the instruction.
NUMLIB_INLINE ld sine(ld x) { return x87::fsin(in_range(x) ? x : reduced(x)); }
NUMLIB_INLINE ld cosine(ld x) { return x87::fcos(in_range(x) ? x : reduced(x)); }
// Beyond 2^63 the partial tangent would leave the operand as it is; it is reduced by the same
// 2*pi as the sine and cosine instead, so the tangent stays finite and agrees with their quotient.
NUMLIB_INLINE ld tangent(ld x, ld &one) {
  ld y;
  partial_tangent(in_range(x) ? x : reduced(x), y, one);
  return y;
}
NUMLIB_INLINE ld tangent(ld x) {
  ld one;
  return tangent(x, one);
}
} // namespace

// The sine and cosine instructions, with the retry modulo 2*pi for |x| >= 2^63.
extern "C" ld IF_DSIN(ld x) { return sine(x); }
extern "C" ld IF_DCOS(ld x) { return cosine(x); }

// The partial tangent, its 1.0 discarded.
extern "C" ld IF_DTAN(ld x) { return tangent(x); }

// 1.0 over the partial tangent (selector 15: ST(0) = 1.0 divided by ST(1) = tan). A zero
// tangent divides by zero on the coprocessor, as the instruction does, with nothing reported.
extern "C" ld IF_DCOTAN(ld x) {
  ld one;
  ld t = tangent(x, one);
  return x87::divide(15, one, t);
}

// The C entries: the double loaded, the routine's computation, the result rounded to double.
extern "C" double sin(double x) { return static_cast<double>(sine(x)); }
extern "C" double cos(double x) { return static_cast<double>(cosine(x)); }
extern "C" double tan(double x) { return static_cast<double>(tangent(x)); }

extern "C" double _sinl(LongDouble x) { return static_cast<double>(sine(x87::load(x))); }
extern "C" double _cosl(LongDouble x) { return static_cast<double>(cosine(x87::load(x))); }
extern "C" double _tanl(LongDouble x) { return static_cast<double>(tangent(x87::load(x))); }


#endif

#if defined(NUMLIB_CALLS_BUILD)
NUMLIB_C_ENTRY1(sin, IF_DSIN)
NUMLIB_C_ENTRY1(cos, IF_DCOS)
NUMLIB_C_ENTRY1(tan, IF_DTAN)
#endif
NUMLIB_SINGLE_INTRINSIC1(IF_SIN, IF_DSIN)
NUMLIB_SINGLE_INTRINSIC1(IF_COS, IF_DCOS)
NUMLIB_INPLACE_SINGLE(_GR_sin, IF_DSIN)
NUMLIB_INPLACE_SINGLE(_GR_cos, IF_DCOS)
NUMLIB_SINGLE_INTRINSIC1(IF_TAN, IF_DTAN)
