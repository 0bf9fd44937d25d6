// What the complex entries share, over the flavour's working real of their part width
// (numlib::RealOf<P>, P the part's type): the calls builds do every step through the
// companion's single or double helpers, the coprocessor build keeps intermediates on the
// coprocessor and rounds only where a step stores a value.
#pragma once

#include "numlib/complex/complex.hpp"
#include "numlib/complex/complex_types.hpp"
#include "numlib/elementary/real_functions.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/real.hpp"

namespace numlib::cplx {

inline constexpr double half = 0x1p-1;
inline constexpr double one = 0x1p0;
inline constexpr double two = 0x1p1;

// The part type of a complex record.
template <class C> using Part = decltype(C::re);

// The complex reporter of each kind.
inline Complex8 report(MathErrCode code, const Complex8 *x, const Complex8 *y) { return __zmath2err(code, x, y); }
inline Complex16 report(MathErrCode code, const Complex16 *x, const Complex16 *y) { return __qmath2err(code, x, y); }

// |u| > |v|, single parts compared as doubles.
template <class T> inline bool larger(T u, T v) { return abs(widened(u)) > abs(widened(v)); }

// m * f where one factor may be an overflowed magnitude (an infinity from exp, cosh or sinh) and
// the other exactly zero (the sine or hyperbolic sine of 0): the true product is that zero,
// signed as a product, not the NaN of inf * 0. Every other pair is the plain product m * f (in
// that order, which decides the NaN a NaN operand passes on). The calls builds look at the
// doubles' fields, the coprocessor build compares its extended values.
template <class T> inline T times(T m, T f) {
  if constexpr (build::calls) {
    if (bits::is_zero(raw(f)) && bits::is_inf(raw(m))) return f * T(bits::sign(raw(m)) ? -one : one);
    if (bits::is_zero(raw(m)) && bits::is_inf(raw(f))) return m * T(bits::sign(raw(f)) ? -one : one);
  } else {
    auto infinite = [](T v) { return v == v && !(v - v == v - v); };
    if (f == 0 && infinite(m)) return f * (m < 0 ? -1.0L : 1.0L);
    if (m == 0 && infinite(f)) return m * (f < 0 ? -1.0L : 1.0L);
  }
  return m * f;
}

// A zero or subnormal exponent (a square sum that underflowed) or an all-ones one (one that
// overflowed, or a NaN).
constexpr bool out_of_range(double x) { return bits::exponent_field(x) == 0 || bits::exponent_field(x) == 0x7FF; }
constexpr bool out_of_range(float x) { return bits::exponent_field(x) == 0 || bits::exponent_field(x) == 0xFF; }
// A modulus that is a positive finite double.
constexpr bool representable(double m) { return bits::is_finite(m) && !bits::is_zero(m); }

// log|a + ib| when |a + ib| itself is above the largest double (both parts finite; calls
// builds): the larger magnitude p and the ratio r = q/p give log p + 0.5 log(1 + r*r), with
// 1 + r*r in [1, 2].
inline Real log_of_wide_modulus(double a, double b) {
  Real p = abs(Real(a)), q = abs(Real(b));
  if (q > p) {
    Real t = p;
    p = q;
    q = t;
  }
  Real r = q / p;
  return Real(IF_DLOG(raw(p))) + Real(IF_DLOG(raw(Real(one) + r * r))) * Real(half);
}
// Both parts finite and the modulus m (from IF@CDABS) an overflow.
inline bool wide_modulus(double a, double b, double m) {
  return bits::is_finite(a) && bits::is_finite(b) && bits::is_inf(m);
}

// L = 0.5 log(a*a + b*b), the squares added first. When the sum overflows or underflows in the
// calls builds while the modulus is a positive finite double, L is the logarithm of IF@CDABS's
// overflow-free modulus instead (or, when the modulus too is above the largest double, of the
// larger part and the ratio); every other argument keeps the plain formula and its bits. The
// coprocessor's extended sum neither overflows nor underflows for finite parts. Single parts
// take the modulus and the logarithm in double, and keep L narrowed to single.
template <class P> inline RealOf<P> half_log_modulus(RealOf<P> a, RealOf<P> b) {
  RealOf<P> sum = a * a + b * b;
  if constexpr (build::calls) {
    if (out_of_range(rounded<P>(sum))) {
      double re = raw(widened(a)), im = raw(widened(b));
      double m = IF_CDABS(Complex16{re, im});
      if (representable(m)) return narrowed<P>(IF_DLOG(m));
      if (wide_modulus(re, im, m)) return narrowed<P>(log_of_wide_modulus(re, im));
    }
  }
  return narrowed<P>(Real(IF_DLOG(raw(widened(sum)))) * Real(half));
}

} // namespace numlib::cplx
