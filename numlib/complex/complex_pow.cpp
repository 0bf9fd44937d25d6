// Complex powers of the Fortran interface, and the real-to-integer power IF@PowXI.
//
// A complex exponent goes through the exponential form exp(y log x), built from the library's
// real logarithm, arc tangent, exponential, cosine and sine; those report their own failures.
// An integer exponent is done by repeated squaring and multiplication and never reports
// overflow. A zero base is the only case tested here: reported as a domain error of "pow"
// (or "dpowi") unless the power is plainly zero.
#include "numlib/complex/complex.hpp"
#include "numlib/complex/parts.hpp"
#include "numlib/elementary/pow.hpp"
#include "numlib/frame/powering.hpp"
#include "numlib/frame/wide_power.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

namespace cx = numlib::cplx;
using cx::Part;
using numlib::divide;
using numlib::magnitude;
using numlib::repeated_squaring;
using numlib::Squaring;
using numlib::raw;
using numlib::Real;
using numlib::RealOf;
using numlib::round_to;
using numlib::rounded;
using numlib::widened;

constexpr MathErrCode kPowDomain = M_DOMAIN | V_ZERO | FUNC_POW;     // 0x2047

// A zero base settles the power: +0 for an exponent whose real part is positive and whose
// imaginary part is zero, the domain report otherwise. True when it was a zero base.
template <class C, class T> bool zero_base(C *result, T a, T b, T u, T v, T zero, const C &x, const C &y) {
  if (!(a == zero && b == zero)) return false;
  if (v == zero && u > zero) {
    result->re = 0;
    result->im = 0;
  } else {
    *result = cx::report(kPowDomain, &x, &y);
  }
  return true;
}

// x^y. The stored values (theta, m and the result parts) are rounded to the part's width; the
// calls builds' single kind does its algebra in single precision around the double functions,
// each double result narrowed where the steps keep it.
template <class C> C *complex_power(C *result, C x, C y) {
  using P = Part<C>;
  using T = RealOf<P>;
  T a = x.re, b = x.im, u = y.re, v = y.im;
  if (zero_base(result, a, b, u, v, T(P(0)), x, y)) return result;
  T L = cx::half_log_modulus<P>(a, b);
  T theta = round_to<P>(numlib::narrowed<P>(IF_DATAN2(raw(widened(b)), raw(widened(a))))); // ordinate first
  T m = round_to<P>(numlib::narrowed<P>(IF_DEXP(raw(widened(u * L - v * theta)))));
  Real phi = widened(v * L + u * theta);
  Real mw = widened(m);
  Real re = cx::times(mw, Real(IF_DCOS(raw(phi)))); // the real part first: cos reports before sin
  Real im = cx::times(mw, Real(IF_DSIN(raw(phi)))); // an overflowed m beside sin 0 gives 0
  result->re = rounded<P>(numlib::narrowed<P>(re));
  result->im = rounded<P>(numlib::narrowed<P>(im));
  return result;
}

// The stored part's binary exponent (that of the largest normal below it for a subnormal), and
// 2^k as a T for k within the part's normal range: the scaled power's bookkeeping.
template <class P> int binary_exponent(RealOf<P> x) {
  P v = rounded<P>(x);
  if constexpr (sizeof(v) == 4) return numlib::bits::exponent_field(v) == 0 ? -126 : numlib::bits::exponent_field(v) - 127;
  else return numlib::bits::exponent_field(v) == 0 ? -1022 : numlib::bits::exponent_field(v) - 1023;
}
template <class P> bool stored_zero(RealOf<P> x) { return (numlib::bits::of(rounded<P>(x)) << 1) == 0; }
template <class P> RealOf<P> power_of_two(int k) {
  if constexpr (sizeof(P) == 4)
    return RealOf<P>(numlib::bits::make(false, k + 127, uint32_t(0)));
  else
    return RealOf<P>(numlib::bits::make(false, k + 1023, uint64_t(0)));
}

// A complex value (re + i im) 2^e, the powers' working value; the plain steps leave e at 0.
template <class T> struct Scaled {
  T re, im;
  long long e;
};

// r x and x^2 with both parts rounded to the part's width, the products of each part first.
template <class P, class T> Scaled<T> multiply_rounded(Scaled<T> r, Scaled<T> x) {
  T nr = r.re * x.re - r.im * x.im;
  T ni = r.re * x.im + r.im * x.re;
  return {round_to<P>(nr), round_to<P>(ni), r.e};
}
template <class P, class T> Scaled<T> square_rounded(Scaled<T> x) {
  T na = x.re * x.re - x.im * x.im;
  T nb = (x.re * T(cx::two)) * x.im;
  return {round_to<P>(na), round_to<P>(nb), x.e};
}

// x^n kept as (a + ib) 2^e with the larger part in [1, 2): the fallback of integer_power where
// its plain steps leave the range (an overflowing square gives inf * 0 = NaN for a zero part; a
// reciprocal of a tiny base divides by an underflowed a*a + b*b). Each step rescales by a power
// of two, which is exact, so the parts carry the plain steps' relative accuracy; the final
// scaling gives the infinities, zeros and subnormals of the true result.
template <class C> C *scaled_integer_power(C *result, RealOf<Part<C>> a, RealOf<Part<C>> b, int n) {
  using P = Part<C>;
  using T = RealOf<P>;
  constexpr bool single = sizeof(P) == 4;
  constexpr int kMax = single ? 127 : 1023, kMin = single ? -126 : -1022;
  long long e = 0;
  // Brings the larger part of (u, v) into [1, 2), adding the shift to exponent.
  auto normalize = [](T &u, T &v, long long &exponent) {
    if (stored_zero<P>(u) && stored_zero<P>(v)) return;
    int k = binary_exponent<P>(cx::larger(u, v) ? u : v);
    if (k == kMin) { // subnormal or smallest binade: lift first, then measure again
      T lift = power_of_two<P>(kMax / 2);
      u = round_to<P>(u * lift);
      v = round_to<P>(v * lift);
      exponent -= kMax / 2;
      k = binary_exponent<P>(cx::larger(u, v) ? u : v);
    }
    // 2^-k in two factors when it is below the normal range (k = 1023, or 127 for the single kind)
    T s = power_of_two<P>(-k < kMin ? kMin : -k), s2 = power_of_two<P>(-k < kMin ? -k - kMin : 0);
    u = round_to<P>(round_to<P>(u * s) * s2);
    v = round_to<P>(round_to<P>(v * s) * s2);
    exponent += k;
  };
  normalize(a, b, e);
  unsigned count = magnitude(n);
  if (n < 0) {
    T t = a * a + b * b; // in [1, 4): no under- or overflow
    T na = round_to<P>(divide(a, t));
    b = round_to<P>(divide(-b, t));
    a = na;
    e = -e;
    normalize(a, b, e);
  }
  // Far beyond any result's range; keeps the exponents from overflowing.
  constexpr long long kClamp = 1 << 20;
  auto clamp = [](long long k) { return k > kClamp ? kClamp : k < -kClamp ? -kClamp : k; };
  Scaled<T> r = repeated_squaring<Squaring::to_last_bit>(
      Scaled<T>{T(P(1)), T(P(0)), 0}, Scaled<T>{a, b, e}, count,
      [&](Scaled<T> r, Scaled<T> x) {
        Scaled<T> p = multiply_rounded<P>(r, x);
        p.e = r.e + x.e;
        normalize(p.re, p.im, p.e);
        p.e = clamp(p.e);
        return p;
      },
      [&](Scaled<T> x) {
        Scaled<T> q = square_rounded<P>(x);
        q.e = x.e * 2;
        normalize(q.re, q.im, q.e);
        q.e = clamp(q.e);
        return q;
      });
  T rr = r.re, ri = r.im;
  long long er = r.e;
  // rr 2^er, ri 2^er in steps the part's range can hold; a zero part stays a zero.
  while (er != 0) {
    int step = er > kMax ? kMax : er < kMin ? kMin : int(er);
    T s = power_of_two<P>(step);
    rr = round_to<P>(rr * s);
    ri = round_to<P>(ri * s);
    er -= step;
    if (er > 4 * kMax || er < 4 * kMin) { // a further step cannot bring the parts back
      T last = power_of_two<P>(er > 0 ? kMax : kMin);
      for (int i = 0; i < 3; ++i) {
        rr = round_to<P>(rr * last);
        ri = round_to<P>(ri * last);
      }
      break;
    }
  }
  result->re = rounded<P>(rr);
  result->im = rounded<P>(ri);
  return result;
}

// Repeated squaring's error in a part grows with n and with the part's smallness beside the
// modulus, where a^2 - b^2 cancels: a part 2^-10 of the modulus errs by up to about 2^10 (2, 7,
// 6, 13) units of the last place for n = 2, -2, 4, -3. Up to this |n| that is within 2^-40
// (2^-11 for the single kind: the same units of the last place); above it a finite base takes
// the wide power, rounded once.
constexpr unsigned kComplexSquaringLimit = 2;

// x^n by repeated squaring: a negative n takes the reciprocal of x first. The coprocessor build
// rounds the base and the result to the kind's width after every step. Where these steps leave
// the range of the parts (a NaN part from a finite base, or a reciprocal whose a*a + b*b is out
// of range) the scaled form above gives the result instead.
template <class C> C *integer_power(C *result, C x, int n) {
  using P = Part<C>;
  using T = RealOf<P>;
  T a = x.re, b = x.im;
  T zero = T(P(0));
  if (a == zero && b == zero) {
    if (n > 0) {
      result->re = 0;
      result->im = 0;
      return result;
    }
    C exponent{rounded<P>(numlib::from_int<P>(n)), 0};
    *result = cx::report(kPowDomain, &x, &exponent);
    return result;
  }
  bool finite_base = numlib::bits::is_finite(x.re) && numlib::bits::is_finite(x.im);
  unsigned count = magnitude(n);
  if (finite_base && count > kComplexSquaringLimit) {
    numlib::wide::Parts p = numlib::wide::power(widened(a), widened(b), n, true);
    result->re = rounded<P>(numlib::narrowed<P>(p.re));
    result->im = rounded<P>(numlib::narrowed<P>(p.im));
    return result;
  }
  if (n < 0) {
    T t = a * a + b * b;
    // The coprocessor's extended sum stays in range for any finite parts.
    if (numlib::build::calls && finite_base && cx::out_of_range(rounded<P>(t)))
      return scaled_integer_power(result, a, b, n);
    T na = round_to<P>(divide(a, t));
    b = round_to<P>(divide(-b, t));
    a = na;
  }
  Scaled<T> r = repeated_squaring<Squaring::to_last_bit>(Scaled<T>{T(P(1)), zero, 0}, Scaled<T>{a, b, 0}, count,
                                                         multiply_rounded<P, T>, square_rounded<P, T>);
  P re = rounded<P>(r.re), im = rounded<P>(r.im);
  if (finite_base && (numlib::bits::is_nan(re) || numlib::bits::is_nan(im)))
    return scaled_integer_power(result, T(x.re), T(x.im), n);
  result->re = re;
  result->im = im;
  return result;
}

} // namespace

extern "C" {

Complex8 *IF_C8Pow(Complex8 *result, Complex8 x, Complex8 y) { return complex_power(result, x, y); }

Complex16 *IF_C16Pow(Complex16 *result, Complex16 x, Complex16 y) { return complex_power(result, x, y); }

// The extended kind has the double kind's layout: the double entry computes and reports.
Complex32 *IF_C32Pow(Complex32 *result, Complex32 x, Complex32 y) {
  Complex16 r;
  IF_C16Pow(&r, x, y);
  *result = r;
  return result;
}

Complex8 *IF_C8PowI(Complex8 *result, Complex8 x, int n) { return integer_power(result, x, n); }
Complex16 *IF_C16PowI(Complex16 *result, Complex16 x, int n) { return integer_power(result, x, n); }

Complex32 *IF_C32PowI(Complex32 *result, Complex32 x, int n) {
  Complex16 r;
  IF_C16PowI(&r, x, n);
  *result = r;
  return result;
}

// IF@DPOWI's multiplying steps in every build, for any base (the coprocessor caller widened
// the double exactly).
numlib::RawReal IF_PowXI(numlib::RawReal x, int n) { return numlib::pow_int_multiply(raw(round_to(Real(x))), n); }

} // extern "C"
