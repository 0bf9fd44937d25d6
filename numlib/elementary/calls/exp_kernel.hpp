// The calls builds' exponential, logarithm and square root past their argument tests, inline
// for the families built on them (hyperbolic functions, pow): where the caller already knows the
// argument is ordinary, the entry's call, its tests again and a trip of the argument and result
// through memory are saved. Each gives what the entry gives for such an argument.
#pragma once

#include "numlib/elementary/sqrt.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/companion.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib::exp_log {

double exp_software(double x); // e^x for kExpTiny <= |x| <= kExpLimit
double log_software(double x); // ln x for a positive finite x

// e^x on the coprocessor: t = x log2(e) split at its floor n, 2^f for the fraction f as the
// square of 2^(f/2) (f2xm1 is specified on [0, 1/2] on the oldest coprocessors), scaled by 2^n.
[[gnu::always_inline]] inline double exp87(double x) {
  using ld = long double;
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

// exp87 for |x| <= kExpLimit, where |t| is at most 1024 and the clamps at 2^15 never act; f = 0
// needs no branch of its own, as f2xm1(0) is 0 and the square 1. The floor's step goes either
// way at random: as a branch it lets the next call start early where exp stands alone, while at
// the end of pow's dependent chain a conditional move is cheaper than the mispredictions.
template <bool kSelect> [[gnu::always_inline]] inline double exp87_in_range(double x) {
  using ld = long double;
  ld t = static_cast<ld>(x) * x87::fldl2e();
  ld n = x87::frndint(t);
  if constexpr (kSelect) {
    ld below = n - 1.0L; // exact: |n| <= 1024
    __asm__("fcomi %2, %0\n\tfcmovnbe %1, %0" : "+t"(n) : "f"(below), "f"(t) : "cc");
  } else {
    if (n > t) n = n - 1.0L;
  }
  ld h = x87::f2xm1((t - n) * 0.5L) + 1.0L;
  return x87::store_double(x87::fscale(h * h, n));
}

// IF_DEXP(x) for kExpTiny <= |x| <= kExpLimit: no test is left but the path's.
template <bool kSelect = false> [[gnu::always_inline]] inline double exp_in_range(double x) {
  if (__real87) return exp87_in_range<kSelect>(x);
  return exp_software(x);
}

// IF_DLOG(x) for a positive finite x.
[[gnu::always_inline]] inline double log_positive(double x) {
  if (__real87) return x87::store_double(x87::fyl2x(x, x87::fldln2()));
  return log_software(x);
}

// IF_DSQRT(x) for a positive finite x (not zero).
[[gnu::always_inline]] inline double sqrt_positive(double x) {
  if (__real87) return x87::store_double(x87::fsqrt(x));
  return __sqrtd(x);
}

} // namespace numlib::exp_log
