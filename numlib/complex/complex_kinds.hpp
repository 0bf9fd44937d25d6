// The working arithmetic of the complex entries, one kind per operand width: the calls builds
// do every step through the companion's single or double helpers, the coprocessor build keeps
// intermediates on the coprocessor and rounds only where a step stores a value.
//
// A kind K gives: T (the working type), load (a stored part into T), store (T rounded to the
// part), round (T rounded to the part's width and kept as T), div (the build's division: the
// flaw-safe form in the coprocessor build), abs, larger (|u| > |v|), part (an int as a part,
// for the reporters) and report (the kind's complex reporter).
#pragma once

#include "numlib/config/build.hpp"
#include "numlib/complex/complex_types.hpp"
#include "numlib/complex/real_functions.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib::cplx {

inline constexpr double half = bits::dbl(0x3FE0000000000000ull); // 0.5
inline constexpr double one = bits::dbl(0x3FF0000000000000ull);  // 1.0
inline constexpr double two = bits::dbl(0x4000000000000000ull);  // 2.0

#if defined(NUMLIB_CALLS_BUILD)

struct Single {
  using C = Complex8;
  using T = CallFloat;
  static T load(float x) { return x; }
  static float store(T x) { return x.v; }
  static T round(T x) { return x; }
  static T div(T a, T b) { return a / b; }
  // The magnitudes are widened and compared in double (IF@DFABS, __FDC).
  static bool larger(T u, T v) { return CallDouble(IF_DFABS(widen(u.v))) > CallDouble(IF_DFABS(widen(v.v))); }
  static float part(int n) { return CallFloat::from_int(n).v; }
  static C report(MathErrCode code, const C *x, const C *y) { return __zmath2err(code, x, y); }
};

struct Double {
  using C = Complex16;
  using T = CallDouble;
  static T load(double x) { return x; }
  static double store(T x) { return x.v; }
  static T round(T x) { return x; }
  static T div(T a, T b) { return a / b; }
  static T abs(T x) { return IF_DFABS(x.v); }
  static bool larger(T u, T v) { return abs(u) > abs(v); }
  static double part(int n) { return CallDouble::from_int(n).v; }
  static C report(MathErrCode code, const C *x, const C *y) { return __qmath2err(code, x, y); }
};

// The argument of a real double function.
inline double raw(CallDouble x) { return x.v; }

#else

struct Single {
  using C = Complex8;
  using T = long double;
  static T load(float x) { return x; }
  static float store(T x) { return x87::store_float(x); }
  static T round(T x) { return x87::store_float(x); }
  static T div(T a, T b) { return x87::divide(a, b); }
  static bool larger(T u, T v) { return x87::fabs(u) > x87::fabs(v); }
  static float part(int n) { return x87::store_float(n); }
  static C report(MathErrCode code, const C *x, const C *y) { return __zmath2err(code, x, y); }
};

struct Double {
  using C = Complex16;
  using T = long double;
  static T load(double x) { return x; }
  static double store(T x) { return x87::store_double(x); }
  static T round(T x) { return x87::store_double(x); }
  static T div(T a, T b) { return x87::divide(a, b); }
  static T abs(T x) { return x87::fabs(x); }
  static bool larger(T u, T v) { return abs(u) > abs(v); }
  static double part(int n) { return x87::store_double(n); }
  static C report(MathErrCode code, const C *x, const C *y) { return __qmath2err(code, x, y); }
};

inline long double raw(long double x) { return x; }

#endif

// m * f where one factor may be an overflowed magnitude (an infinity from exp, cosh or sinh) and
// the other exactly zero (the sine or hyperbolic sine of 0): the true product is that zero,
// signed as a product, not the NaN of inf * 0. Every other pair is the plain product m * f (in
// that order, which decides the NaN a NaN operand passes on).
#if defined(NUMLIB_CALLS_BUILD)
inline CallDouble times(CallDouble m, CallDouble f) {
  if (bits::is_zero(f.v) && bits::is_inf(m.v)) return f * CallDouble(bits::sign(m.v) ? -one : one);
  if (bits::is_zero(m.v) && bits::is_inf(f.v)) return m * CallDouble(bits::sign(f.v) ? -one : one);
  return m * f;
}
#else
inline long double times(long double m, long double f) {
  auto infinite = [](long double v) { return v == v && !(v - v == v - v); };
  if (f == 0 && infinite(m)) return f * (m < 0 ? -1.0L : 1.0L);
  if (m == 0 && infinite(f)) return m * (f < 0 ? -1.0L : 1.0L);
  return m * f;
}
#endif

// A zero or subnormal exponent (a square sum that underflowed) or an all-ones one (one that
// overflowed, or a NaN).
constexpr bool out_of_range(double x) { return bits::exponent_field(x) == 0 || bits::exponent_field(x) == 0x7FF; }
constexpr bool out_of_range(float x) { return bits::exponent_field(x) == 0 || bits::exponent_field(x) == 0xFF; }
// A modulus that is a positive finite double.
constexpr bool representable(double m) { return bits::is_finite(m) && !bits::is_zero(m); }

#if defined(NUMLIB_CALLS_BUILD)
// log|a + ib| when |a + ib| itself is above the largest double (both parts finite): the larger
// magnitude p and the ratio r = q/p give log p + 0.5 log(1 + r*r), with 1 + r*r in [1, 2].
inline CallDouble log_of_wide_modulus(double a, double b) {
  CallDouble p = IF_DFABS(a), q = IF_DFABS(b);
  if (q > p) {
    CallDouble t = p;
    p = q;
    q = t;
  }
  CallDouble r = q / p;
  return CallDouble(IF_DLOG(p.v)) + CallDouble(IF_DLOG((CallDouble(one) + r * r).v)) * CallDouble(half);
}
// Both parts finite and the modulus m (from IF@CDABS) an overflow.
inline bool wide_modulus(double a, double b, double m) {
  return bits::is_finite(a) && bits::is_finite(b) && bits::is_inf(m);
}
#endif

} // namespace numlib::cplx
