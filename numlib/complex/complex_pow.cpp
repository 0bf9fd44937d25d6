// Complex powers of the Fortran interface, and the real-to-integer power IF@PowXI.
//
// A complex exponent goes through the exponential form exp(y log x), built from the library's
// real logarithm, arc tangent, exponential, cosine and sine; those report their own failures.
// An integer exponent is done by repeated squaring and multiplication and never reports
// overflow. A zero base is the only case tested here: reported as a domain error of "pow"
// (or "dpowi") unless the power is plainly zero.
#include "numlib/complex/complex.hpp"
#include "numlib/complex/complex_kinds.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

namespace cx = numlib::cplx;
using cx::Double;
using cx::Single;

constexpr MathErrCode kPowDomain = M_DOMAIN | V_ZERO | FUNC_POW;     // 0x2047
constexpr MathErrCode kDpowiDomain = M_DOMAIN | V_ZERO | FUNC_DPOWI; // 0x204F

// The magnitude of a 32-bit exponent; that of -2^31 has no int of its own.
unsigned magnitude(int n) { return n < 0 ? 0u - unsigned(n) : unsigned(n); }

// L = 0.5 log(a*a + b*b), the squares added first. When the sum overflows or underflows in the
// calls builds while the modulus is a positive finite double, L is the logarithm of IF@CDABS's
// overflow-free modulus instead (or, when the modulus too is above the largest double, of the
// larger part and the ratio); every other argument keeps the plain formula and its bits.
// The coprocessor's extended sum neither overflows nor underflows for finite double parts.
Double::T half_log_modulus(Double::T a, Double::T b, Complex16 x) {
  Double::T sum = a * a + b * b;
#if defined(NUMLIB_CALLS_BUILD)
  if (cx::out_of_range(sum.v)) {
    double m = IF_CDABS(x);
    if (cx::representable(m)) return IF_DLOG(m);
    if (cx::wide_modulus(x.re, x.im, m)) return cx::log_of_wide_modulus(x.re, x.im);
  }
#endif
  return Double::T(IF_DLOG(cx::raw(sum))) * Double::T(cx::half);
}

// A zero base settles the power: +0 for an exponent whose real part is positive and whose
// imaginary part is zero, the domain report otherwise. True when it was a zero base.
template <class C, class T, class Report>
bool zero_base(C *result, T a, T b, T u, T v, T zero, const C &x, const C &y, Report report) {
  if (!(a == zero && b == zero)) return false;
  if (v == zero && u > zero) {
    result->re = 0;
    result->im = 0;
  } else {
    *result = report(kPowDomain, &x, &y);
  }
  return true;
}

// x^y for the double kind, and for the single kind in the coprocessor build, where the stored
// values (theta, m and the result parts) are rounded to the kind's width.
template <class K> typename K::C *complex_power(typename K::C *result, typename K::C x, typename K::C y) {
  using T = typename K::T;
  T a = K::load(x.re), b = K::load(x.im), u = K::load(y.re), v = K::load(y.im);
  if (zero_base(result, a, b, u, v, K::load(0), x, y, K::report)) return result;
  T L = half_log_modulus(a, b, Complex16{x.re, x.im});
  T theta = K::round(IF_DATAN2(cx::raw(b), cx::raw(a))); // ordinate first
  T m = K::round(IF_DEXP(cx::raw(u * L - v * theta)));
  T phi = v * L + u * theta;
  T re = cx::times(m, T(IF_DCOS(cx::raw(phi)))); // the real part first: cos reports before sin
  T im = cx::times(m, T(IF_DSIN(cx::raw(phi)))); // an overflowed m beside sin 0 gives 0
  result->re = K::store(re);
  result->im = K::store(im);
  return result;
}

#if defined(NUMLIB_CALLS_BUILD)
// x^y for the single kind of the calls builds: single-precision algebra around the double
// functions, each double result narrowed where the steps keep it.
Complex8 *single_power_calls(Complex8 *result, Complex8 x, Complex8 y) {
  using numlib::CallDouble;
  using numlib::CallFloat;
  using numlib::narrow;
  using numlib::widen;
  CallFloat a = x.re, b = x.im, u = y.re, v = y.im;
  if (zero_base(result, a, b, u, v, CallFloat(0.0f), x, y, __zmath2err)) return result;
  CallFloat sum = a * a + b * b;
  CallFloat L;
  double m2 = 0;
  // The single sum under- or overflows long before the modulus does: take the modulus in
  // double then (1e-30 would otherwise be a logarithm singularity).
  if (cx::out_of_range(sum.v)) m2 = IF_CDABS(Complex16{widen(a.v), widen(b.v)});
  if (cx::out_of_range(sum.v) && cx::representable(m2))
    L = narrow(IF_DLOG(m2));
  else
    L = narrow((CallDouble(IF_DLOG(widen(sum.v))) * CallDouble(cx::half)).v);
  CallFloat theta = narrow(IF_DATAN2(widen(b.v), widen(a.v)));
  CallFloat m = narrow(IF_DEXP(widen((u * L - v * theta).v)));
  double phi = widen((v * L + u * theta).v);
  CallDouble md = widen(m.v);
  float re = narrow(cx::times(md, CallDouble(IF_DCOS(phi))).v);
  float im = narrow(cx::times(md, CallDouble(IF_DSIN(phi))).v);
  result->re = re;
  result->im = im;
  return result;
}
#endif

// The stored part's binary exponent (that of the largest normal below it for a subnormal), and
// 2^k as a T for k within the part's normal range: the scaled power's bookkeeping.
template <class K> int binary_exponent(typename K::T x) {
  auto v = K::store(x);
  if constexpr (sizeof(v) == 4) return numlib::bits::exponent_field(v) == 0 ? -126 : numlib::bits::exponent_field(v) - 127;
  else return numlib::bits::exponent_field(v) == 0 ? -1022 : numlib::bits::exponent_field(v) - 1023;
}
template <class K> bool stored_zero(typename K::T x) { return (numlib::bits::of(K::store(x)) << 1) == 0; }
template <class K> typename K::T power_of_two(int k) {
  if constexpr (sizeof(K::store(typename K::T{})) == 4)
    return K::load(numlib::bits::make(false, k + 127, uint32_t(0)));
  else
    return K::load(numlib::bits::make(false, k + 1023, uint64_t(0)));
}

// x^n kept as (a + ib) 2^e with the larger part in [1, 2): the fallback of integer_power where
// its plain steps leave the range (an overflowing square gives inf * 0 = NaN for a zero part; a
// reciprocal of a tiny base divides by an underflowed a*a + b*b). Each step rescales by a power
// of two, which is exact, so the parts carry the plain steps' relative accuracy; the final
// scaling gives the infinities, zeros and subnormals of the true result.
template <class K> typename K::C *scaled_integer_power(typename K::C *result, typename K::T a, typename K::T b, int n) {
  using T = typename K::T;
  constexpr bool single = sizeof(K::store(T{})) == 4;
  constexpr int kMax = single ? 127 : 1023, kMin = single ? -126 : -1022;
  long long e = 0;
  // Brings the larger part of (u, v) into [1, 2), adding the shift to exponent.
  auto normalize = [](T &u, T &v, long long &exponent) {
    if (stored_zero<K>(u) && stored_zero<K>(v)) return;
    int k = binary_exponent<K>(K::larger(u, v) ? u : v);
    if (k == kMin) { // subnormal or smallest binade: lift first, then measure again
      T lift = power_of_two<K>(kMax / 2);
      u = K::round(u * lift);
      v = K::round(v * lift);
      exponent -= kMax / 2;
      k = binary_exponent<K>(K::larger(u, v) ? u : v);
    }
    // 2^-k in two factors when it is below the normal range (k = 1023, or 127 for the single kind)
    T s = power_of_two<K>(-k < kMin ? kMin : -k), s2 = power_of_two<K>(-k < kMin ? -k - kMin : 0);
    u = K::round(K::round(u * s) * s2);
    v = K::round(K::round(v * s) * s2);
    exponent += k;
  };
  normalize(a, b, e);
  unsigned count = magnitude(n);
  if (n < 0) {
    T t = a * a + b * b; // in [1, 4): no under- or overflow
    T na = K::round(K::div(a, t));
    b = K::round(K::div(-b, t));
    a = na;
    e = -e;
    normalize(a, b, e);
  }
  constexpr long long kClamp = 1 << 20; // far beyond any result's range; keeps e from overflowing
  T rr = K::load(1), ri = K::load(0);
  long long er = 0;
  while (count > 0) {
    if ((count & 1) == 0) {
      T na = a * a - b * b;
      T nb = (a * T(cx::two)) * b;
      a = K::round(na);
      b = K::round(nb);
      e = e * 2;
      normalize(a, b, e);
      count /= 2;
    } else {
      T nr = rr * a - ri * b;
      T ni = rr * b + ri * a;
      rr = K::round(nr);
      ri = K::round(ni);
      er += e;
      normalize(rr, ri, er);
      count -= 1;
    }
    if (e > kClamp) e = kClamp;
    if (e < -kClamp) e = -kClamp;
    if (er > kClamp) er = kClamp;
    if (er < -kClamp) er = -kClamp;
  }
  // rr 2^er, ri 2^er in steps the part's range can hold; a zero part stays a zero.
  while (er != 0) {
    int step = er > kMax ? kMax : er < kMin ? kMin : int(er);
    T s = power_of_two<K>(step);
    rr = K::round(rr * s);
    ri = K::round(ri * s);
    er -= step;
    if (er > 4 * kMax || er < 4 * kMin) { // a further step cannot bring the parts back
      T last = power_of_two<K>(er > 0 ? kMax : kMin);
      for (int i = 0; i < 3; ++i) {
        rr = K::round(rr * last);
        ri = K::round(ri * last);
      }
      break;
    }
  }
  result->re = K::store(rr);
  result->im = K::store(ri);
  return result;
}

// x^n by repeated squaring: a negative n takes the reciprocal of x first. The coprocessor build
// rounds the base and the result to the kind's width after every step. Where these steps leave
// the range of the parts (a NaN part from a finite base, or a reciprocal whose a*a + b*b is out
// of range) the scaled form above gives the result instead.
template <class K> typename K::C *integer_power(typename K::C *result, typename K::C x, int n) {
  using T = typename K::T;
  T a = K::load(x.re), b = K::load(x.im);
  T zero = K::load(0);
  if (a == zero && b == zero) {
    if (n > 0) {
      result->re = 0;
      result->im = 0;
      return result;
    }
    typename K::C exponent{K::part(n), 0};
    *result = K::report(kPowDomain, &x, &exponent);
    return result;
  }
  bool finite_base = numlib::bits::is_finite(x.re) && numlib::bits::is_finite(x.im);
  unsigned count = magnitude(n);
  if (n < 0) {
    T t = a * a + b * b;
    // The coprocessor's extended sum stays in range for any finite parts.
    if (numlib::build::calls && finite_base && cx::out_of_range(K::store(t)))
      return scaled_integer_power<K>(result, a, b, n);
    T na = K::round(K::div(a, t));
    b = K::round(K::div(-b, t));
    a = na;
  }
  T rr = K::load(1), ri = zero;
  while (count > 0) {
    if ((count & 1) == 0) {
      T na = a * a - b * b;
      T nb = (a * T(cx::two)) * b;
      a = K::round(na);
      b = K::round(nb);
      count /= 2;
    } else {
      T nr = rr * a - ri * b;
      T ni = rr * b + ri * a;
      rr = K::round(nr);
      ri = K::round(ni);
      count -= 1;
    }
  }
  auto re = K::store(rr), im = K::store(ri);
  if (finite_base && (numlib::bits::is_nan(re) || numlib::bits::is_nan(im)))
    return scaled_integer_power<K>(result, K::load(x.re), K::load(x.im), n);
  result->re = re;
  result->im = im;
  return result;
}

} // namespace

extern "C" {

Complex8 *IF_C8Pow(Complex8 *result, Complex8 x, Complex8 y) {
#if defined(NUMLIB_CALLS_BUILD)
  return single_power_calls(result, x, y);
#else
  return complex_power<Single>(result, x, y);
#endif
}

Complex16 *IF_C16Pow(Complex16 *result, Complex16 x, Complex16 y) { return complex_power<Double>(result, x, y); }

// The extended kind has the double kind's layout: the double entry computes and reports.
Complex32 *IF_C32Pow(Complex32 *result, Complex32 x, Complex32 y) {
  Complex16 r;
  IF_C16Pow(&r, x, y);
  *result = r;
  return result;
}

Complex8 *IF_C8PowI(Complex8 *result, Complex8 x, int n) { return integer_power<Single>(result, x, n); }
Complex16 *IF_C16PowI(Complex16 *result, Complex16 x, int n) { return integer_power<Double>(result, x, n); }

Complex32 *IF_C32PowI(Complex32 *result, Complex32 x, int n) {
  Complex16 r;
  IF_C16PowI(&r, x, n);
  *result = r;
  return result;
}

// x^n by repeated squaring in every build, for any base; 0^n with n <= 0 is a domain error of
// "dpowi" through __math2err (the exponent reported as a double).
numlib::ireal IF_PowXI(numlib::ireal x, int n) {
  using T = Double::T;
  T base = Double::round(x); // the base is a double; the coprocessor caller widened it exactly
  if (base == T(0.0)) {
    if (n > 0) return 0.0;
    double arg1 = Double::store(base), arg2 = Double::part(n);
    return __math2err(kDpowiDomain, &arg1, &arg2);
  }
  unsigned count = magnitude(n);
  if (n < 0) base = Double::round(Double::div(T(cx::one), base));
  T r = T(cx::one);
  while (count > 0) {
    if ((count & 1) == 0) {
      base = Double::round(base * base);
      count /= 2;
    } else {
      r = Double::round(r * base);
      count -= 1;
    }
  }
  return cx::raw(r);
}

} // extern "C"
