// Exponential and logarithms, calls flavour: the range is tested on every path, then the
// coprocessor routine (__exp87, __log87) is chosen while __real87 is set, the software routine
// otherwise.
#include "numlib/elementary/exp_log.hpp"

#include "numlib/config/build.hpp"
#include "numlib/elementary/calls/exp_kernel.hpp"
#include "numlib/elementary/exp_log_tables.hpp"
#include "numlib/elementary/poly.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

namespace bits = numlib::bits;
namespace x87 = numlib::x87;
using namespace numlib::exp_log;
using numlib::CallDouble;
using ld = long double;

using numlib::quiet_nan;
using numlib::unsplit;

// The integral part of a non-negative a below 2^31, truncated, and as an int: n from the bits,
// its double exact, so that the split costs one exact subtraction and no calls of modf and the
// conversion.
double integral_part(double a, int &n) {
  int e = bits::exponent_field(a) - 1023;
  if (e < 0) {
    n = 0;
    return 0.0;
  }
  n = int(((bits::of(a) & 0x000FFFFFFFFFFFFFull) | 0x0010000000000000ull) >> (52 - e));
  return numlib::unsplit_from_int(n);
}

// The checks every logarithm makes first: true when *result holds the answer already.
// NaNs come back as they are (quieted), without a report, whatever their sign; zero and a set
// sign bit go to __log87_err (SING or DOMAIN, minus _HugeValue); +infinity comes back as it is.
bool log_special(double x, unsigned func, double *result) {
  if (bits::is_nan(x)) { // a negative NaN too: NaN in, NaN out, no report
    *result = quiet_nan(x);
    return true;
  }
  if (bits::sign(x) || bits::is_zero(x)) {
    *result = __log87_err(x, func);
    return true;
  }
  if (!bits::is_finite(x)) {
    *result = quiet_nan(x);
    return true;
  }
  return false;
}

} // namespace

namespace numlib::exp_log {

// Software e^x for kExpTiny <= |x| <= kExpLimit. t = x log2(e) is split as n + k/16 + f with
// n integral, k in 0..15 and 0 <= f < 1/16; 2^f comes from a rational form good to double
// precision on that interval, 2^(k/16) from the table, 2^n from the exponent field (ldexp,
// which would flush results below the normal range to +0; they are scaled in two steps). Where t rounds to 1024 (the last few
// doubles below kExpLimit) 2^n would overflow although e^x does not: see kExpTopBinade.
double exp_software(double x) {
  CallDouble t = CallDouble(x) * unsplit(kLog2E);
  if (t >= kExpTopBinade) {
    // e^r = 1 + r + r^2 / 2 to double precision for |r| < 2^-40; the scaling by 2^1023 is exact.
    CallDouble r = (CallDouble(x) - kTopLn2High) - unsplit(kTopLn2Low);
    CallDouble e = CallDouble(1.0) + (r + (r * r) * 0.5);
    return ldexp((e + e).v, 1023);
  }
  CallDouble mag = numlib::unsplit_abs(t.v);
  int n;
  CallDouble f = mag - integral_part(mag.v, n); // |t| <= 1025: exact

  if (bits::sign(t.v)) {
    // Floor of a negative t: one below the truncation unless t is integral.
    n = -n;
    if (!bits::is_zero(f.v)) {
      f = CallDouble(1.0) - f;
      n = n - 1;
    }
  }
  int k = 0;
  if (!bits::is_zero(f.v)) {
    CallDouble f16 = ldexp(f.v, 4);
    CallDouble r = f16 - integral_part(f16.v, k);
    f = bits::is_zero(r.v) ? 0.0 : ldexp(r.v, -4);
  }
  CallDouble g = f * f;
  CallDouble a = g + unsplit(kExpA0);
  CallDouble b = f * (g * unsplit(kExpB1) + unsplit(kExpB0));
  CallDouble result = (a + b) / (a - b);
  for (int i = 0; i < 4; ++i)
    if (k & (1 << i)) result = result * kExpSixteenths[i];
  // Below the normal range ldexp would flush to +0: the last scaling is a product instead, which
  // rounds once into the subnormals.
  if (n < kExpNormalLow) return (CallDouble(ldexp(result.v, n + kExpSubnormalShift)) * kExpSubnormalScale).v;
  return ldexp(result.v, n);
}

// Software ln x for a positive finite x (Cody and Waite): x = m 2^e, m taken into
// (sqrt(1/2), sqrt 2], z = 2 (m - 1) / (m + 1) with the halvings exact, ln m = z + z w A(w) / B(w)
// with w = z^2, and e ln 2 added in two parts so that e * kLn2High is exact.
double log_software(double x) {
  int e;
  CallDouble m = frexp(x, &e);
  CallDouble num, den;
  if (m > unsplit(kSqrtHalf)) {
    num = (m - 0.5) - 0.5;
    den = m * 0.5 + 0.5;
  } else {
    e = e - 1;
    num = m - 0.5;
    den = num * 0.5 + 0.5;
  }
  CallDouble z = num / den;
  CallDouble w = z * z;
  CallDouble t = z * w;
  t = t * _EvalPoly(w.v, kLogA, 2);
  CallDouble q = t / _EvalPoly(w.v, kLogB, 3);
  CallDouble r = z + q;
  if (e == 0) return r.v;
  CallDouble xn = CallDouble::from_int(e);
  return ((xn * unsplit(kLn2Low) + r) + xn * kLn2High).v;
}

} // namespace numlib::exp_log

using numlib::exp_log::exp87;
using numlib::exp_log::exp_software;
using numlib::exp_log::log_positive; // what passed log_special: log10 and log2 check no second time

// On i686 IF_DEXP and the logarithms are the assembly entries of i686/exp_log.S, which take the
// coprocessor routine for an ordinary argument and hand every other to these bodies.

extern "C" {

// e^x: 1 + x below kExpTiny (x^2 / 2 is under 2^-100 there; 1.0 itself below kExpOne), +0.0
// silently below -kExpLimit, +infinity for +infinity (exact: no report), an OVERFLOW report
// above kExpLimit, then the coprocessor or software routine.
double NUMLIB_PORTABLE(IF_DEXP)(double x) {
  if (bits::is_nan(x)) return quiet_nan(x);
  // Magnitudes compare as their bit patterns: no call for the range tests.
  uint64_t a = bits::of(bits::abs(x));
  if (a < bits::of(kExpTiny)) {
    if (a < bits::of(kExpOne)) return 1.0;
    return (CallDouble(1.0) + x).v;
  }
  if (a > bits::of(kExpLimit)) {
    if (bits::sign(x)) return 0.0;
    if (bits::is_inf(x)) return x;
    // A copy is reported: taking x's own address would copy the argument in halves on i686,
    // which the coprocessor path's 8-byte load would then wait for.
    const double arg = x;
    return __math1err(M_OVERFLOW | V_HUGEVAL | FUNC_EXP, &arg);
  }
  return numlib::exp_log::exp_in_range(x);
}

double __exp87(double x) { return exp87(x); }

double __log87(double x) { return x87::store_double(x87::fyl2x(x, x87::fldln2())); }

double NUMLIB_PORTABLE(IF_DLOG)(double x) {
  double r;
  if (log_special(x, FUNC_LOG, &r)) return r;
  return log_positive(x);
}

double NUMLIB_PORTABLE(IF_DLOG10)(double x) {
  double r;
  if (log_special(x, FUNC_LOG10, &r)) return r;
  return (CallDouble(log_positive(x)) * unsplit(kLog10E)).v;
}

// The natural logarithm rounded to double, times log2(e): log2(8) is 2.9999999999999996.
double NUMLIB_PORTABLE(log2)(double x) {
  double r;
  if (log_special(x, FUNC_LOG2, &r)) return r;
  return (CallDouble(log_positive(x)) * unsplit(kLog2E)).v;
}

} // extern "C"

#if defined(__i386__)
// The paths of IF_DEXP for kExpTiny <= |x| <= kExpLimit, the assembly entry's targets.
extern "C" double numlib_exp87_in_range(double x) { return numlib::exp_log::exp87_in_range<false>(x); }
extern "C" double numlib_exp_software(double x) { return exp_software(x); }
// The logarithms of a positive normal x on either path: the portable bodies' steps past
// log_special.
extern "C" double numlib_log10_87(double x) { return (CallDouble(__log87(x)) * unsplit(kLog10E)).v; }
extern "C" double numlib_log2_87(double x) { return (CallDouble(__log87(x)) * unsplit(kLog2E)).v; }
extern "C" double numlib_log_software(double x) { return numlib::exp_log::log_software(x); }
extern "C" double numlib_log10_software(double x) {
  return (CallDouble(numlib::exp_log::log_software(x)) * unsplit(kLog10E)).v;
}
extern "C" double numlib_log2_software(double x) {
  return (CallDouble(numlib::exp_log::log_software(x)) * unsplit(kLog2E)).v;
}

// The bounds whose high words the assembly entry of IF_DEXP (i686/exp_log.S) tests.
static_assert((bits::of(kExpTiny) >> 32) == 0x3CC003C9 && (bits::of(kExpLimit) >> 32) == 0x40862E42);
#endif

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/exp_log_entries.inc"
