// What the complex entries share, over the flavour's working real of their part width
// (numlib::RealOf<P>, P the part's type): the calls builds do every step through the
// companion's single or double helpers, the coprocessor build keeps intermediates on the
// coprocessor and rounds only where a step stores a value.
#pragma once

#include "numlib/complex/complex.hpp"
#include "numlib/complex/complex_types.hpp"
#include "numlib/elementary/real_functions.hpp"
#include "numlib/extended/extended_real.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/real.hpp"

namespace numlib::cplx {

inline constexpr double half = 0x1p-1;
inline constexpr double one = 0x1p0;
inline constexpr double two = 0x1p1;

// The part type of a complex record.
template <class C> using Part = decltype(C::re);

// The wide real of each part type, where products and quotients of parts cannot overflow or
// underflow: double for single parts, the 64-bit extended for double ones; the conversions to
// it (exact) and back (rounded once).
template <class P> struct Wide;
template <> struct Wide<float> {
  using type = RealOf<double>;
  static type from(float x) { return widened(RealOf<float>(x)); }
  static float to(type x) { return rounded<float>(narrowed<float>(x)); }
};
template <> struct Wide<double> {
#if defined(NUMLIB_FLAVOUR_CALLS)
  using type = CallExtended;
  static type from(double x) { return widened_record(x); }
  static double to(type x) { return narrowed_record(x.v); }
#else
  using type = long double;
  static type from(double x) { return x; }
  static double to(type x) { return rounded<double>(x); }
#endif
};


// x > limit and x <= -limit for a limit > 0 (false for a NaN). The calls builds read the
// stored value's fields: the companion's comparison of a subnormal would raise its denormal
// flag where the steps raise none. The coprocessor compares its extended values.
template <class P> inline bool above(RealOf<P> x, double limit) {
  if constexpr (build::calls) {
    P v = rounded<P>(x), l = P(limit);
    return !bits::sign(v) && !bits::is_nan(v) && bits::of(v) > bits::of(l);
  } else {
    return x > RealOf<P>(limit);
  }
}
template <class P> inline bool at_or_below_minus(RealOf<P> x, double limit) {
  if constexpr (build::calls) {
    P v = rounded<P>(x), l = P(limit);
    return bits::sign(v) && !bits::is_nan(v) && (bits::of(v) << 1) >= (bits::of(l) << 1);
  } else {
    return x <= RealOf<P>(-limit);
  }
}
template <class P> inline bool abs_above(RealOf<P> x, double limit) {
  if constexpr (build::calls) {
    P v = rounded<P>(x), l = P(limit);
    return !bits::is_nan(v) && (bits::of(v) << 1) > (bits::of(l) << 1);
  } else {
    return abs(widened(x)) > Real(limit);
  }
}

// x == 0, by the fields in the calls builds (as above).
inline bool zero(Real x) {
  if constexpr (build::calls) return bits::is_zero(rounded(x));
  else return x == Real(0.0);
}

// The complex reporter of each kind.
inline Complex8 report(MathErrCode code, const Complex8 *x, const Complex8 *y) { return __zmath2err(code, x, y); }
inline Complex16 report(MathErrCode code, const Complex16 *x, const Complex16 *y) { return __qmath2err(code, x, y); }

// +inf of a part's type.
template <class P> inline P infinity() {
  if constexpr (sizeof(P) == 4) return bits::make(false, 0xFF, 0u);
  else return bits::make(false, 0x7FF, uint64_t(0));
}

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

inline constexpr double kExpOver = 0x1.62e42fefa39efp+9; // 709.782712893384: e^x is finite up to here

// f e^t for t beyond exp's range, and with halve set f e^t / 2, the way of cosh and sinh
// there: e^(t/2) (or e^(t/4) above twice the range) applied factor by factor, so the product
// rounds to a double only where it is one (the coprocessor's extended intermediates need no
// care), and a zero f stays that zero. Far above, any nonzero f gives the overflow.
inline Real exp_times(Real f, Real t, bool halve) {
  if (f == Real(0.0)) return f;
  if (t > Real(4 * kExpOver)) return Real(bits::make(bits::sign(rounded(f)), 0x7FF, uint64_t(0)));
  bool quarter = t > Real(2 * kExpOver);
  Real h = IF_DEXP(raw(t * Real(quarter ? 0x1p-2 : half)));
  Real last = halve ? h * Real(half) : h;
  Real r = f * h;
  if (quarter) r = (r * h) * h;
  return r * last;
}
// A part that overflowed although its trigonometric factor is not zero: exp's report is due.
inline bool overflowed(Real part, Real f) { return bits::is_inf(rounded(part)) && !(f == Real(0.0)); }
// Where a part of f e^t overflowed, exp(t) is called as the steps call it, for its report, and
// each overflowed part is its factor times the value exp returns (the infinity, or what a
// handler put in its place).
inline void report_overflow(Real &re, Real c, Real &im, Real s, Real t) {
  bool re_over = overflowed(re, c), im_over = overflowed(im, s);
  if (!re_over && !im_over) return;
  Real m = IF_DEXP(raw(t));
  if (re_over) re = times(m, c);
  if (im_over) im = times(m, s);
}
// f e^t as exp_times (halve unset) for an f in the wide real of double parts: a sine below the
// double range beside a modulus above it, multiplied there and rounded once.
inline Real exp_times_wide(Wide<double>::type f, Real t) {
#if defined(NUMLIB_FLAVOUR_CALLS)
  using W = Wide<double>;
  W::type zero = W::from(0.0);
  bool negative = f < zero;
  if (!negative && !(zero < f)) return Real(W::to(f));
  if (t > Real(4 * kExpOver)) return Real(bits::make(negative, 0x7FF, uint64_t(0)));
  bool quarter = t > Real(2 * kExpOver);
  W::type h = W::from(IF_DEXP(raw(t * Real(quarter ? 0x1p-2 : half))));
  W::type r = (f * h) * h;
  if (quarter) r = (r * h) * h;
  return Real(W::to(r));
#else
  return exp_times(f, t, false); // the coprocessor's own range is the wide one
#endif
}
// t outside the range where e^t is a double, or where 0 is exp's specified underflow: above
// 709.78, or at and below -709.78 (a NaN t keeps the steps).
inline bool beyond_exp_range(Real t) { return above<double>(t, kExpOver) || at_or_below_minus<double>(t, kExpOver); }

// The total loss of the sine and cosine (software path, beyond their reduction's bound) gives
// both as zeros; beside a magnitude that overflows the value still has an infinite part, so the
// lost cosine counts as 1 there.
inline void lost_cosine(Real &c, Real s) {
  if (c == Real(0.0) && s == Real(0.0)) c = one;
}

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

// log|a + ib| when |a + ib| is below the smallest normal double (calls builds): both parts are
// then below 2^-1022, so scaled by 2^600 they stay exact and their square sum is a normal
// double; 600 ln 2 is taken off in two parts, the high one short enough that 600 times it is
// exact.
inline constexpr double kTinyScale = 0x1p600;
inline constexpr double kTinyLn2Hi = 600 * 0x1.62e42fefa3000p-1; // 600 ln 2, high part (exact)
inline constexpr double kTinyLn2Lo = 600 * 0x1.3de6af278ece6p-42; // the rest
inline Real log_of_tiny_modulus(double a, double b) {
  Real x = Real(a) * Real(kTinyScale), y = Real(b) * Real(kTinyScale);
  Real l = Real(IF_DLOG(raw(x * x + y * y))) * Real(half);
  return (l - Real(kTinyLn2Hi)) - Real(kTinyLn2Lo);
}

// x*x = hi + lo exactly: Dekker's product over Veltkamp's split at half the working precision
// (53 bits in the calls builds, 64 on the coprocessor under an ExtendedPrecision).
inline void exact_square(Real x, Real &hi, Real &lo) {
  constexpr double split = build::calls ? 0x1p27 + 1 : 0x1p32 + 1;
  Real c = Real(split) * x;
  Real xh = c - (c - x);
  Real xl = x - xh;
  hi = x * x;
  lo = ((xh * xh - hi) + (Real(two) * xh) * xl) + xl * xl;
}
// a + b = s + e exactly.
inline void exact_sum(Real a, Real b, Real &s, Real &e) {
  s = a + b;
  Real bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}

// 0.5 log(a*a + b*b) near the unit circle, where the rounded square sum would cancel against
// 1: s = a*a + b*b - 1 from the exact squares and -1, summed faithfully by three passes of
// exact sums, then log1p(s) by Kahan's form log(u) * s / (u - 1) with u = 1 + s, whose
// roundings cancel.
inline Real half_log_near_one(Real a, Real b) {
  ExtendedPrecision precision;
  Real ah, al, bh, bl;
  exact_square(a, ah, al);
  exact_square(b, bh, bl);
  if (bh > ah) {
    Real t = ah;
    ah = bh;
    bh = t;
    t = al;
    al = bl;
    bl = t;
  }
  Real p[5] = {0.0, bh, al, bl, 0.0};
  exact_sum(ah, Real(-one), p[4], p[0]);
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 1; i < 5; ++i) {
      Real s, e;
      exact_sum(p[i], p[i - 1], s, e);
      p[i] = s;
      p[i - 1] = e;
    }
  Real s = (((p[0] + p[1]) + p[2]) + p[3]) + p[4];
  Real u = Real(one) + s;
  Real log1p = u == Real(one) ? s : Real(IF_DLOG(raw(u))) * divide(s, u - Real(one));
  return log1p * Real(half);
}

// x is zero or below the smallest normal of P: by the stored value's fields in the calls
// builds, on the coprocessor by its extended value (a store would raise its flags).
template <class P> inline bool below_normal(RealOf<P> x) {
  if constexpr (build::calls) return bits::exponent_field(rounded<P>(x)) == 0;
  else return abs(x) < Real(sizeof(P) == 4 ? 0x1p-126 : 0x1p-1022);
}
// A part +-1 beside a nonzero part, by the fields.
inline bool unit(double p) { return (bits::of(p) << 1) == (bits::of(one) << 1); }
inline bool unit(float p) { return uint32_t(bits::of(p) << 1) == uint32_t(bits::of(1.0f) << 1); }
inline bool nonzero(double p) { return !bits::is_zero(p); }
inline bool nonzero(float p) { return uint32_t(bits::of(p) << 1) != 0; }
template <class P> inline bool beside_unit(P a, P b) { return (unit(a) && nonzero(b)) || (unit(b) && nonzero(a)); }
// Where log|x| or arg x is not zero but below the double range, so that L or theta lost it: a
// part +-1 beside a nonzero part c (|x|^2 = 1 + c^2 within 2^-1021 of 1, or a plain square sum
// that rounded 1 + c^2 to 1), and a positive real part beside an imaginary part below 2^-1022
// of it (the arc tangent underflowed). L and theta as the power or the logarithm formed them.
struct LostLog {
  bool modulus, angle;
};
inline LostLog lost_log(double a, double b, Real L, Real theta) {
  return {beside_unit(a, b) && below_normal<double>(L), nonzero(b) && below_normal<double>(theta)};
}

// Where the plain square sum leaves too few correct bits of its logarithm. For the logarithm
// itself (relative): in the calls builds anywhere in [1/2, 2], where the half-log's relative
// error is the sum's rounding over its difference from 1 (189 ulp at |x| = 1.001); on the
// coprocessor, whose sum carries 64 bits, within 2^-10 of 1 (2^-54 at most outside). For a
// power only L's absolute error counts, magnified by the exponent into the phase v*L and into
// u*L: in [1/2, 2] when a part of the exponent is above 8 (2^14 on the coprocessor), from
// where a part of the result that is not tiny beside the modulus would pass 2^-40.
enum class HalfLog { logarithm, power, power_big_exponent };
template <class P> inline bool near_one(RealOf<P> sum, HalfLog use) {
  bool wide = use == HalfLog::power_big_exponent || (use == HalfLog::logarithm && build::calls);
  if (wide) return !above<P>(sum, two) && above<P>(sum, 0x1.fffffffffffffp-2); // [1/2, 2]
  // Coprocessor only (the calls builds' logarithm takes the wide test).
  return use == HalfLog::logarithm && sum > RealOf<P>(one - 0x1p-10) && sum < RealOf<P>(one + 0x1p-10);
}
// How a power with exponent (u, v) uses the half-log.
template <class P> inline HalfLog power_use(RealOf<P> u, RealOf<P> v) {
  constexpr double big = build::calls ? 0x1p3 : 0x1p14;
  return abs_above<P>(u, big) || abs_above<P>(v, big) ? HalfLog::power_big_exponent : HalfLog::power;
}

// L = 0.5 log(a*a + b*b), the squares added first. When the sum overflows or underflows in the
// calls builds while the modulus is a normal double, L is the logarithm of IF@CDABS's
// overflow-free modulus instead; when the modulus is above the largest double, log of the
// larger part plus the ratio's term; when it is below the smallest normal, the square sum of
// the parts scaled by 2^600. Near the unit circle (near_one) the sum's difference from 1 is
// formed exactly. Every other argument keeps the plain
// formula and its bits. The coprocessor's extended sum neither overflows nor underflows for
// finite parts. Single parts take the modulus and the logarithm in double, and keep L
// narrowed to single.
template <class P> inline RealOf<P> half_log_modulus(RealOf<P> a, RealOf<P> b, HalfLog use) {
  RealOf<P> sum = a * a + b * b;
  if constexpr (build::calls) {
    if (out_of_range(rounded<P>(sum))) {
      double re = raw(widened(a)), im = raw(widened(b));
      double m = IF_CDABS(Complex16{re, im});
      if (representable(m) && bits::exponent_field(m) != 0) return narrowed<P>(IF_DLOG(m));
      if (wide_modulus(re, im, m)) return narrowed<P>(log_of_wide_modulus(re, im));
      if (representable(m)) return narrowed<P>(log_of_tiny_modulus(re, im));
    }
  }
  if (near_one<P>(sum, use)) return narrowed<P>(half_log_near_one(widened(a), widened(b)));
  return narrowed<P>(Real(IF_DLOG(raw(widened(sum)))) * Real(half));
}

} // namespace numlib::cplx
