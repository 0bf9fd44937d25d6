// Hyperbolic and inverse hyperbolic functions, calls flavour: sinh, cosh and tanh from one
// exponential and its reciprocal in double, their inverses from the logarithmic formulas.
// Where those formulas cancel, near the zeros (sinh and tanh below 1/2, asinh below 1/4, atanh
// below 1/8, acosh below 1 + 1/16), Taylor series take their place; between ln of the largest
// double and ln of twice it sinh and cosh are e^(x/2) e^(x/2) / 2, finite where e^x is not.
// NaN arguments, left open, come back as a NaN without a report.
#include "numlib/elementary/hyperbolic.hpp"

#include "numlib/elementary/exp_log.hpp"

#include "numlib/elementary/calls/exp_kernel.hpp"
#include "numlib/elementary/hyperbolic_tables.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/sqrt.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/matherr.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

namespace bits = numlib::bits;
using namespace numlib::hyperbolic;
using numlib::CallDouble;

using numlib::quiet_nan;
using numlib::exp_log::exp_in_range;
using numlib::exp_log::log_positive;
using numlib::unsplit_abs;
using numlib::exp_log::sqrt_positive;
using numlib::unsplit;

// The fast paths below take the arguments whose range the bits tell, ordinary values all: there
// the companion's comparisons would answer the same and raise no flag, and the exponential,
// logarithm and square root get arguments their entries would only test again. The others
// (zeros, subnormals, the thresholds' far sides, NaNs) take the tests as they are written.
constexpr uint64_t bits_of(double v) { return bits::of(v); }

// Horner's rule on t over n coefficients, highest order first.
template <size_t N> CallDouble horner(CallDouble t, const std::array<double, N> &c) {
  CallDouble p = c[0];
  for (size_t i = 1; i < N; ++i) p = p * t + c[i];
  return p;
}

// sinh a for kTiny < a < kSinhSeriesEnd: a + a t P(t), t = a^2, which keeps every digit where
// (e - 1/e) / 2 cancels.
CallDouble sinh_series(CallDouble a) {
  CallDouble t = a * a;
  return a + (a * t) * horner(t, kSinhSeries);
}

// e^a / 2 for kLimit < a <= kHypLimit, where e^a itself overflows: (e^(a/2) / 2) e^(a/2), the
// halving exact. An infinity when even that overflows (the caller reports).
CallDouble half_exp_beyond_limit(CallDouble a) {
  CallDouble e = IF_DEXP((a * kHalf).v);
  return (e * kHalf) * e;
}

// ln(a + sqrt(a^2 + c)) for a >= 1 (c = -1) or a >= 0 (c = 1); from kLarge on ln a + ln 2,
// which is what the formula rounds to there, without the square that overflows above 2^512.
CallDouble log_of_sum(CallDouble a, CallDouble c) {
  if (a >= unsplit(kLarge)) return CallDouble(IF_DLOG(a.v)) + unsplit(kLn2);
  return IF_DLOG((a + CallDouble(IF_DSQRT((a * a + c).v))).v);
}

// log_of_sum below kLarge for acosh's a from kAcoshSeriesEnd and asinh's from kAsinhSeriesEnd:
// a^2 + c is positive and finite there, and so is the sum.
CallDouble log_of_sum_ordinary(CallDouble a, CallDouble c) {
  return log_positive((a + CallDouble(sqrt_positive((a * a + c).v))).v);
}

} // namespace

extern "C" {

// cosh: OVERFLOW where e^|x| / 2 overflows (+infinity for an infinite x, exact, unreported),
// 1.0 at and below 2^-26 + 1 ulp, else (e + 1/e) / 2 with e = e^|x|. Even, so |x|: for x below
// about -708 e^x itself is below the normal range (ldexp flushes it to 0), and its reciprocal
// would be infinite.
double IF_DCOSH(double x) {
  uint64_t m = bits::of(bits::abs(x));
  if (m > bits_of(kTiny) && m <= bits_of(kLimit)) {
    CallDouble e = exp_in_range(unsplit_abs(x));
    return ((e + CallDouble(1.0) / e) * kHalf).v;
  }
  if (bits::is_nan(x)) return quiet_nan(x);
  CallDouble a = IF_DFABS(x);
  if (a > unsplit(kLimit)) {
    if (a <= unsplit(kHypLimit)) {
      CallDouble r = half_exp_beyond_limit(a);
      if (bits::is_finite(r.v)) return r.v;
    }
    if (bits::is_inf(x)) return a.v; // exact: no report
    const double arg = x; // a copy: see the note at exp
    return __math1err(M_OVERFLOW | V_HUGEVAL | FUNC_COSH, &arg);
  }
  if (a <= unsplit(kTiny)) return 1.0;
  CallDouble e = IF_DEXP(a.v);
  return ((e + CallDouble(1.0) / e) * kHalf).v;
}

// sinh: the reports of cosh signed by x, x itself at and below the small threshold, else
// (e - 1/e) / 2 with e = e^|x| and the sign of x (odd, and sound for the same reason as cosh).
double IF_DSINH(double x) {
  uint64_t m = bits::of(bits::abs(x));
  if (m > bits_of(kTiny) && m <= bits_of(kLimit)) {
    CallDouble r;
    if (m < bits_of(kSinhSeriesEnd)) {
      r = sinh_series(unsplit_abs(x));
    } else {
      CallDouble e = exp_in_range(unsplit_abs(x));
      r = (e - CallDouble(1.0) / e) * kHalf;
    }
    return bits::sign(x) ? (-r).v : r.v;
  }
  if (bits::is_nan(x)) return quiet_nan(x);
  CallDouble a = IF_DFABS(x);
  if (a > unsplit(kLimit)) {
    if (a <= unsplit(kHypLimit)) {
      CallDouble r = half_exp_beyond_limit(a);
      if (bits::is_finite(r.v)) return bits::sign(x) ? (-r).v : r.v;
    }
    if (bits::is_inf(x)) return x; // exact: no report
    MathErrCode code = CallDouble(x) < 0.0 ? M_OVERFLOW | V_NEG_HUGEVAL | FUNC_SINH : M_OVERFLOW | V_HUGEVAL | FUNC_SINH;
    const double arg = x; // a copy: see the note at exp
    return __math1err(code, &arg);
  }
  if (a <= unsplit(kTiny)) return x;
  CallDouble r;
  if (a < kSinhSeriesEnd) {
    r = sinh_series(a);
  } else {
    CallDouble e = IF_DEXP(a.v);
    r = (e - CallDouble(1.0) / e) * kHalf;
  }
  return bits::sign(x) ? (-r).v : r.v;
}

// tanh: +-1 from |x| = 64 on (no exponential), x at and below the small threshold, else
// (1 - e) / (e + 1) with e = e^(-2x).
double IF_DTANH(double x) {
  uint64_t m = bits::of(bits::abs(x));
  if (m >= bits_of(kSinhSeriesEnd) && m < bits_of(kSaturate)) {
    CallDouble e = exp_in_range((CallDouble(x) * -2.0).v); // |2x| from 1 to 128
    return ((CallDouble(1.0) - e) / (e + 1.0)).v;
  }
  if (bits::is_nan(x)) return quiet_nan(x);
  CallDouble a = IF_DFABS(x);
  if (a >= kSaturate) return CallDouble(x) < 0.0 ? -1.0 : 1.0;
  if (a <= unsplit(kTiny)) return x;
  if (a < kSinhSeriesEnd) {
    // s / sqrt(1 + s^2) with s = sinh a from its series: 1 - e^(-2x) cancels here.
    CallDouble s = sinh_series(a);
    CallDouble r = s / CallDouble(IF_DSQRT((CallDouble(1.0) + s * s).v));
    return bits::sign(x) ? (-r).v : r.v;
  }
  CallDouble e = IF_DEXP((CallDouble(x) * -2.0).v);
  return ((CallDouble(1.0) - e) / (e + 1.0)).v;
}

// acosh: DOMAIN (minus _HugeValue) below 1, else ln(x + sqrt(x^2 - 1)).
double acosh(double x) {
  if (bits::of(x) >= bits_of(kAcoshSeriesEnd) && bits::of(x) < bits_of(kLarge)) return log_of_sum_ordinary(x, -1.0).v;
  if (bits::is_nan(x)) return quiet_nan(x);
  if (CallDouble(x) < 1.0) {
    const double arg = x; // a copy: see the note at exp
    return __math1err(M_DOMAIN | V_NEG_HUGEVAL | FUNC_ACOSH, &arg);
  }
  if (CallDouble(x) < kAcoshSeriesEnd) {
    // sqrt(2t) Q(t) with t = x - 1 (exact): x^2 - 1 cancels here.
    CallDouble t = CallDouble(x) - 1.0;
    CallDouble root = IF_DSQRT((t + t).v);
    return (root + (root * t) * horner(t, kAcoshSeries)).v;
  }
  return log_of_sum(x, -1.0).v;
}

// asinh: ln(|x| + sqrt(x^2 + 1)) with the sign of x restored, so that negative arguments do
// not cancel in x + sqrt(x^2 + 1). No reports.
double asinh(double x) {
  uint64_t m = bits::of(bits::abs(x));
  if (m >= bits_of(kAsinhSeriesEnd) && m < bits_of(kLarge)) {
    CallDouble r = log_of_sum_ordinary(unsplit_abs(x), 1.0);
    return bits::sign(x) ? (-r).v : r.v;
  }
  if (bits::is_nan(x)) return quiet_nan(x);
  CallDouble a = IF_DFABS(x);
  CallDouble r;
  if (a < kAsinhSeriesEnd) {
    // The odd series: 1 + x is rounded before the logarithm here, down to every digit of x.
    CallDouble t = a * a;
    r = a + (a * t) * horner(t, kAsinhSeries);
  } else {
    r = log_of_sum(a, 1.0);
  }
  return bits::sign(x) ? (-r).v : r.v;
}

// atanh: DOMAIN (minus _HugeValue) for |x| >= 1, +-1 included, else ln((1 + x) / (1 - x)) / 2.
double atanh(double x) {
  uint64_t m = bits::of(bits::abs(x));
  if (m >= bits_of(kAtanhSeriesEnd) && m < bits_of(1.0)) {
    // The quotient is positive and finite: at most 2 / 2^-53.
    CallDouble q = (CallDouble(x) + 1.0) / (CallDouble(1.0) - x);
    return (CallDouble(log_positive(q.v)) * kHalf).v;
  }
  if (bits::is_nan(x)) return quiet_nan(x);
  CallDouble a = IF_DFABS(x);
  if (a >= 1.0) {
    const double arg = x; // a copy: see the note at exp
    return __math1err(M_DOMAIN | V_NEG_HUGEVAL | FUNC_ATANH, &arg);
  }
  if (a < kAtanhSeriesEnd) {
    // The odd series: (1 + x) / (1 - x) is rounded before the logarithm here.
    CallDouble t = a * a;
    CallDouble r = a + (a * t) * horner(t, kAtanhSeries);
    return bits::sign(x) ? (-r).v : r.v;
  }
  CallDouble q = (CallDouble(x) + 1.0) / (CallDouble(1.0) - x);
  return (CallDouble(IF_DLOG(q.v)) * kHalf).v;
}

} // extern "C"

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/hyperbolic_entries.inc"
