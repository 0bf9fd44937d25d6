// Exponential and logarithms. The calls builds test the range on every path and then choose the
// coprocessor routine (__exp87, __log87) while __real87 is set, the software routine otherwise.
// The coprocessor build computes on the x87 at extended precision and rounds once, at the
// caller's store.
#include "numlib/elementary/exp_log.hpp"

#include "numlib/elementary/exp_kernel.hpp"
#include "numlib/elementary/exp_log_tables.hpp"
#include "numlib/elementary/poly.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/entry_forms.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

namespace {

namespace bits = numlib::bits;
namespace x87 = numlib::x87;
using namespace numlib::exp_log;
using numlib::CallDouble;
using ld = long double;

#if defined(NUMLIB_CALLS_BUILD)

using numlib::quiet_nan;

// The integral part of a non-negative a below 2^31, truncated, and as an int: bit-level work
// (the fraction bits cleared), so that the split costs one exact subtraction and no calls of
// modf and the conversion.
double integral_part(double a, int &n) {
  int e = bits::exponent_field(a) - 1023;
  if (e < 0) {
    n = 0;
    return 0.0;
  }
  uint64_t low = (uint64_t(1) << (52 - e)) - 1;
  n = int(((bits::of(a) & 0x000FFFFFFFFFFFFFull) | 0x0010000000000000ull) >> (52 - e));
  return bits::dbl(bits::of(a) & ~low);
}

// Software e^x for kExpTiny <= |x| <= kExpLimit. t = x log2(e) is split as n + k/16 + f with
// n integral, k in 0..15 and 0 <= f < 1/16; 2^f comes from a rational form good to double
// precision on that interval, 2^(k/16) from the table, 2^n from the exponent field (ldexp,
// which flushes results below the normal range to +0).
double exp_software(double x) {
  CallDouble t = CallDouble(x) * kLog2E;
  CallDouble mag = bits::abs(t.v);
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
  CallDouble a = g + kExpA0;
  CallDouble b = f * (g * kExpB1 + kExpB0);
  CallDouble result = (a + b) / (a - b);
  for (int i = 0; i < 4; ++i)
    if (k & (1 << i)) result = result * kExpSixteenths[i];
  return ldexp(result.v, n);
}

// Software ln x for a positive finite x (Cody and Waite): x = m 2^e, m taken into
// (sqrt(1/2), sqrt 2], z = 2 (m - 1) / (m + 1) with the halvings exact, ln m = z + z w A(w) / B(w)
// with w = z^2, and e ln 2 added in two parts so that e * kLn2High is exact.
double log_software(double x) {
  int e;
  CallDouble m = frexp(x, &e);
  CallDouble num, den;
  if (m > kSqrtHalf) {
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
  return ((xn * kLn2Low + r) + xn * kLn2High).v;
}

// The checks every logarithm makes first: true when *result holds the answer already.
// Zero and a set sign bit go to __log87_err (SING or DOMAIN, minus _HugeValue); +infinity and
// a positive NaN, which the algorithms leave open, come back as they are.
bool log_special(double x, unsigned func, double *result) {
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

#else

// The logarithm routine all three coprocessor logarithms share: c * log2(x) with the
// coprocessor's constant for the base. Zero, negative values and NaNs are reported.
ld log_routine(ld x, unsigned func) {
  if (x > 0.0L) {
    ld c = func == FUNC_LOG10 ? x87::fldlg2() : func == FUNC_LOG2 ? 1.0L : x87::fldln2();
    return x87::fyl2x(x, c);
  }
  return __log87_err(x87::store_double(x), func);
}

#endif

} // namespace

extern "C" {

#if defined(NUMLIB_CALLS_BUILD)

// e^x: 1.0 below kExpTiny (e^x - 1 is under half an ulp of 1 there), +0.0 silently below
// -kExpLimit, an OVERFLOW report above kExpLimit, then the coprocessor or software routine.
double IF_DEXP(double x) {
  if (bits::is_nan(x)) return quiet_nan(x);
  // Magnitudes compare as their bit patterns: no call for the range tests.
  uint64_t a = bits::of(bits::abs(x));
  if (a < bits::of(kExpTiny)) return 1.0;
  if (a > bits::of(kExpLimit)) {
    if (bits::sign(x)) return 0.0;
    return __math1err(M_OVERFLOW | V_HUGEVAL | FUNC_EXP, &x);
  }
  if (__real87) return __exp87(x);
  return exp_software(x);
}

// e^x on the coprocessor: t = x log2(e) split at its floor n, 2^f for the fraction f as the
// square of 2^(f/2) (f2xm1 is specified on [0, 1/2] on the oldest coprocessors), scaled by 2^n.
double __exp87(double x) {
  ld t = static_cast<ld>(x) * x87::fldl2e();
  if (t < -32767.0L) return 0.0;
  // Floor whatever the rounding control says: round, then step down if that went up.
  ld n = x87::frndint(t);
  if (n > t) n = n - 1.0L;
  if (n > 32767.0L) {
    n = 32767.0L;
    t = 32767.0L;
  }
  ld f = t - n;
  ld r;
  if (f == 0.0L) {
    r = x87::fscale(1.0L, n);
  } else {
    ld h = x87::f2xm1(f * 0.5L) + 1.0L;
    r = x87::fscale(h * h, n);
  }
  return x87::store_double(r);
}

double __log87(double x) { return x87::store_double(x87::fyl2x(x, x87::fldln2())); }

double IF_DLOG(double x) {
  double r;
  if (log_special(x, FUNC_LOG, &r)) return r;
  if (__real87) return __log87(x);
  return log_software(x);
}

double IF_DLOG10(double x) {
  double r;
  if (log_special(x, FUNC_LOG10, &r)) return r;
  return (CallDouble(IF_DLOG(x)) * kLog10E).v;
}

// The natural logarithm rounded to double, times log2(e): log2(8) is 2.9999999999999996.
double log2(double x) {
  double r;
  if (log_special(x, FUNC_LOG2, &r)) return r;
  return (CallDouble(IF_DLOG(x)) * kLog2E).v;
}
NUMLIB_DOUBLE_INTRINSIC_TO_C1(IF_DLOG2, log2)

#else

// e^x without an overflow test (the kernel: +0 at and below -709.78... and for a NaN).
long double __at_DEXP1(long double x) { return exp_extended(x); }

// The kernel with the overflow test above 709.78...: the report is made under the caller's
// function index, except for pow, which reports for itself and gets its argument back.
int __at_DEXP(long double *value, unsigned func) {
  ld x = *value;
  if (exp_overflows(x)) {
    if ((func & FUNC_MASK) != FUNC_POW) *value = __math87_err(x87::store_double(x), static_cast<unsigned char>(func));
    return 1;
  }
  *value = exp_extended(x);
  return 0;
}

long double IF_DEXP(long double x) {
  if (exp_overflows(x)) return __math87_err(x87::store_double(x), FUNC_EXP);
  return exp_extended(x);
}

long double IF_DLOG(long double x) { return log_routine(x, FUNC_LOG); }
long double IF_DLOG10(long double x) { return log_routine(x, FUNC_LOG10); }
long double IF_DLOG2(long double x) { return log_routine(x, FUNC_LOG2); }
NUMLIB_C_ENTRY1(log2, IF_DLOG2)

#endif

NUMLIB_C_ENTRY1(exp, IF_DEXP)
NUMLIB_C_ENTRY1(log, IF_DLOG)
NUMLIB_C_ENTRY1(log10, IF_DLOG10)
NUMLIB_SINGLE_INTRINSIC1(IF_EXP, IF_DEXP)
NUMLIB_SINGLE_INTRINSIC1(IF_LOG, IF_DLOG)
NUMLIB_SINGLE_INTRINSIC1(IF_LOG10, IF_DLOG10)

NUMLIB_INPLACE_SINGLE(_GR_log, IF_DLOG)
NUMLIB_INPLACE_SINGLE(_GR_log10, IF_DLOG10)

} // extern "C"
