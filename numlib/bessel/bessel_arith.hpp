// The working arithmetic of the Bessel functions: the companion's double helpers in the calls
// builds, the coprocessor at its own precision in the coprocessor build (divisions by the
// build's flawed-divider rule, results rounded to double on return).
#pragma once

#include "numlib/config/build.hpp"
#include "numlib/elementary/exp_log.hpp"
#include "numlib/elementary/hyperbolic.hpp"
#include "numlib/elementary/poly.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/sqrt.hpp"
#include "numlib/elementary/trig.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/entry_forms.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib::bessel {

#if defined(NUMLIB_CALLS_BUILD)
using T = CallDouble;
inline double raw(T x) { return x.v; }
inline T abs(T x) { return IF_DFABS(x.v); }
inline T div(T a, T b) { return a / b; }
inline T negate(T x) { return -x; }
inline double result(T x) { return x.v; }
// Orders and loop counters: __I4FD where the value is an int, as every order but -2^31's is.
inline T real(unsigned k) { return k <= 0x7FFFFFFFu ? T::from_int(int(k)) : T::from_unsigned(k); }
// trunc(x) for a non-negative x below 2^31
inline unsigned truncate(T x) { return unsigned(x.to_int_trunc()); }

// Sine and cosine of xx from the library's functions in the order given (it decides whose
// loss-of-significance report comes first).
struct SinCos {
  T s, c;
};
inline SinCos sin_cos(T xx, bool sine_first) {
  if (sine_first) {
    T s = IF_DSIN(xx.v);
    return {s, IF_DCOS(xx.v)};
  }
  T c = IF_DCOS(xx.v);
  return {IF_DSIN(xx.v), c};
}
#else
using T = long double;
inline long double raw(T x) { return x; }
inline T abs(T x) { return x87::fabs(x); }
inline T div(T a, T b) { return x87::divide(a, b); }
// The sign of the stored result is flipped, not computed.
inline T negate(T x) { return bits::dbl(bits::of(x87::store_double(x)) ^ 0x8000000000000000ull); }
inline double result(T x) { return x87::store_double(x); }
inline T real(unsigned k) { return k; }
// Rounded toward zero with the rounding control set to chop for the one instruction.
inline unsigned truncate(T x) { return unsigned(x87::frndint_chop(x)); }

// Sine and cosine of xx from one fsincos, and past its operand range (2^63) from the build's
// own sine and cosine; the order of the calls does not matter, nothing is reported.
struct SinCos {
  T s, c;
};
inline SinCos sin_cos(T xx, bool) {
  long double s, c;
  unsigned sw;
  x87::fsincos(xx, s, c, sw);
  if (sw & x87::C2) return {IF_DSIN(xx), IF_DCOS(xx)};
  return {s, c};
}
#endif

inline T poly(T t, const double *c, int n) { return _EvalPoly(result(t), c, n); }
inline T sqrt_(T x) { return IF_DSQRT(raw(x)); }
inline T log_(T x) { return IF_DLOG(raw(x)); }

} // namespace numlib::bessel
