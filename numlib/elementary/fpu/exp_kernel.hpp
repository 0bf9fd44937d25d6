// The coprocessor build's exponential kernel, inline so that its callers (the exponential
// entries, the hyperbolic functions, pow) keep their values on the coprocessor: an extended
// value passed through memory stalls on its 80-bit reload.
#pragma once

#include "numlib/elementary/exp_log_tables.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib::exp_log {

// e^x at extended precision for -709.78... < x <= 709.78...: t = x log2(e) rounded by the
// current rounding control to n, 2^(t - n) by f2xm1, scaled by 2^n.
inline long double exp_in_range(long double x) {
  long double t = x * x87::fldl2e();
  long double n = x87::frndint(t);
  return x87::fscale(x87::f2xm1(t - n) + 1.0L, n);
}

// e^x at extended precision for -709.78... < x; +0 at and below that bound and for a NaN.
inline long double exp_extended(long double x) {
  if (!(x > static_cast<long double>(kDexpLow))) return 0.0L;
  return exp_in_range(x);
}

// Above this the exponential routine reports (or, for pow, hands the argument back).
inline bool exp_overflows(long double x) { return x > static_cast<long double>(kDexpHigh); }

} // namespace numlib::exp_log
