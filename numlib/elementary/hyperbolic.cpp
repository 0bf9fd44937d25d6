// Hyperbolic and inverse hyperbolic functions: sinh, cosh and tanh from one exponential and its
// reciprocal, their inverses from the logarithmic formulas. No series of their own, so near zero
// sinh and tanh keep the cancellation of e - 1/e (below the small-argument threshold they return
// x). NaN arguments, left open, come back as a NaN without a report.
#include "numlib/elementary/hyperbolic.hpp"

#include "numlib/elementary/exp_kernel.hpp"
#include "numlib/elementary/exp_log.hpp"
#include "numlib/elementary/hyperbolic_tables.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/sqrt.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/entry_forms.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

namespace {

namespace bits = numlib::bits;
namespace x87 = numlib::x87;
using namespace numlib::hyperbolic;
using numlib::CallDouble;
using ld = long double;

#if defined(NUMLIB_CALLS_BUILD)

using numlib::quiet_nan;

// ln(a + sqrt(a^2 + c)) for a >= 1 (c = -1) or a >= 0 (c = 1); from kLarge on ln a + ln 2,
// which is what the formula rounds to there, without the square that overflows above 2^512.
CallDouble log_of_sum(CallDouble a, CallDouble c) {
  if (a >= kLarge) return CallDouble(IF_DLOG(a.v)) + kLn2;
  return IF_DLOG((a + CallDouble(IF_DSQRT((a * a + c).v))).v);
}

#else

inline ld ln(ld v) { return x87::fyl2x(v, x87::fldln2()); }
inline bool sign_bit(ld x) { return x < 0.0L || (x == 0.0L && bits::sign(x87::store_double(x))); }

// e^a for 0 <= a <= kFpuLimit (the exponential routine's overflow test is made by the caller).
inline ld exp_of(ld a) { return numlib::exp_log::exp_extended(a); }

#endif

} // namespace

extern "C" {

#if defined(NUMLIB_CALLS_BUILD)

// cosh: OVERFLOW above ln of the largest double, 1.0 at and below 2^-26 + 1 ulp, else
// (e + 1/e) / 2 with e = e^|x|. Even, so |x|: for x below about -708 e^x itself is below the
// normal range (ldexp flushes it to 0), and its reciprocal would be infinite.
double IF_DCOSH(double x) {
  if (bits::is_nan(x)) return quiet_nan(x);
  CallDouble a = IF_DFABS(x);
  if (a > kLimit) return __math1err(M_OVERFLOW | V_HUGEVAL | FUNC_COSH, &x);
  if (a <= kTiny) return 1.0;
  CallDouble e = IF_DEXP(a.v);
  return ((e + CallDouble(1.0) / e) * kHalf).v;
}

// sinh: the reports of cosh signed by x, x itself at and below the small threshold, else
// (e - 1/e) / 2 with e = e^|x| and the sign of x (odd, and sound for the same reason as cosh).
double IF_DSINH(double x) {
  if (bits::is_nan(x)) return quiet_nan(x);
  CallDouble a = IF_DFABS(x);
  if (a > kLimit) {
    MathErrCode code = CallDouble(x) < 0.0 ? M_OVERFLOW | V_NEG_HUGEVAL | FUNC_SINH : M_OVERFLOW | V_HUGEVAL | FUNC_SINH;
    return __math1err(code, &x);
  }
  if (a <= kTiny) return x;
  CallDouble e = IF_DEXP(a.v);
  CallDouble r = (e - CallDouble(1.0) / e) * kHalf;
  return bits::sign(x) ? (-r).v : r.v;
}

// tanh: +-1 from |x| = 64 on (no exponential), x at and below the small threshold, else
// (1 - e) / (e + 1) with e = e^(-2x).
double IF_DTANH(double x) {
  if (bits::is_nan(x)) return quiet_nan(x);
  CallDouble a = IF_DFABS(x);
  if (a >= kSaturate) return CallDouble(x) < 0.0 ? -1.0 : 1.0;
  if (a <= kTiny) return x;
  CallDouble e = IF_DEXP((CallDouble(x) * -2.0).v);
  return ((CallDouble(1.0) - e) / (e + 1.0)).v;
}

// acosh: DOMAIN (minus _HugeValue) below 1, else ln(x + sqrt(x^2 - 1)).
double acosh(double x) {
  if (bits::is_nan(x)) return quiet_nan(x);
  if (CallDouble(x) < 1.0) return __math1err(M_DOMAIN | V_NEG_HUGEVAL | FUNC_ACOSH, &x);
  return log_of_sum(x, -1.0).v;
}

// asinh: ln(|x| + sqrt(x^2 + 1)) with the sign of x restored, so that negative arguments do
// not cancel in x + sqrt(x^2 + 1). No reports.
double asinh(double x) {
  if (bits::is_nan(x)) return quiet_nan(x);
  CallDouble r = log_of_sum(IF_DFABS(x), 1.0);
  return bits::sign(x) ? (-r).v : r.v;
}

// atanh: DOMAIN (minus _HugeValue) for |x| >= 1, +-1 included, else ln((1 + x) / (1 - x)) / 2.
double atanh(double x) {
  if (bits::is_nan(x)) return quiet_nan(x);
  if (CallDouble(IF_DFABS(x)) >= 1.0) return __math1err(M_DOMAIN | V_NEG_HUGEVAL | FUNC_ATANH, &x);
  CallDouble q = (CallDouble(x) + 1.0) / (CallDouble(1.0) - x);
  return (CallDouble(IF_DLOG(q.v)) * kHalf).v;
}

NUMLIB_DOUBLE_INTRINSIC_TO_C1(IF_DASINH, asinh)
NUMLIB_DOUBLE_INTRINSIC_TO_C1(IF_DACOSH, acosh)
NUMLIB_DOUBLE_INTRINSIC_TO_C1(IF_DATANH, atanh)

#else

// The coprocessor forms hold every intermediate in the extended format, so the squares of
// acosh and asinh do not overflow. cosh and sinh take e^|x| (at x = -709.78..., the bound of
// the exponential routine, e^x is 0 and 1/e^x would be infinite).
long double IF_DCOSH(long double x) {
  if (x != x) return x + x;
  ld a = x87::fabs(x);
  if (a < kFpuTiny) return 1.0L;
  if (a > kFpuLimit) return __math87_err(x87::store_double(x), FUNC_COSH);
  ld e = exp_of(a);
  return (e + x87::divide(8, 1.0L, e)) * kFpuHalf;
}

long double IF_DSINH(long double x) {
  if (x != x) return x + x;
  ld a = x87::fabs(x);
  if (a < kFpuTiny) return x;
  if (a > kFpuLimit) return __math87_err(x87::store_double(x), FUNC_SINH);
  ld e = exp_of(a);
  ld s = (e - x87::divide(8, 1.0L, e)) * kFpuHalf;
  return sign_bit(x) ? -s : s;
}

// tanh: +-1 from |x| = 64 on, x below 2^-26, else (e - 1/e) / (e + 1/e) with e = e^x.
long double IF_DTANH(long double x) {
  if (x != x) return x + x;
  ld a = x87::fabs(x);
  if (a >= 64.0L) return sign_bit(x) ? -1.0L : 1.0L;
  if (a < kFpuTiny) return x;
  ld e = numlib::exp_log::exp_extended(x);
  ld r = x87::divide(8, 1.0L, e);
  return x87::divide(13, e + r, e - r); // (e - r) / (e + r)
}

long double IF_DACOSH(long double x) {
  if (x != x) return x + x;
  if (!(x >= 1.0L)) return __log87_err(x87::store_double(x), FUNC_ACOSH);
  return ln(x + x87::fsqrt(x * x - 1.0L));
}

// asinh: symmetric, -ln(s - x) for a negative x with s = sqrt(x^2 + 1). No reports.
long double IF_DASINH(long double x) {
  if (x != x) return x + x;
  ld s = x87::fsqrt(x * x + 1.0L);
  return sign_bit(x) ? -ln(s - x) : ln(s + x);
}

long double IF_DATANH(long double x) {
  if (x != x) return x + x;
  if (!(x87::fabs(x) < 1.0L)) return __log87_err(x87::store_double(x), FUNC_ATANH);
  ld q = x87::divide(13, 1.0L - x, 1.0L + x); // (1 + x) / (1 - x)
  return x87::divide(8, ln(q), 2.0L);
}

NUMLIB_C_ENTRY1(asinh, IF_DASINH)
NUMLIB_C_ENTRY1(acosh, IF_DACOSH)
NUMLIB_C_ENTRY1(atanh, IF_DATANH)

#endif

NUMLIB_C_ENTRY1(sinh, IF_DSINH)
NUMLIB_C_ENTRY1(cosh, IF_DCOSH)
NUMLIB_C_ENTRY1(tanh, IF_DTANH)
NUMLIB_SINGLE_INTRINSIC1(IF_SINH, IF_DSINH)
NUMLIB_SINGLE_INTRINSIC1(IF_COSH, IF_DCOSH)
NUMLIB_SINGLE_INTRINSIC1(IF_TANH, IF_DTANH)

} // extern "C"
