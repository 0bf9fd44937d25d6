// Complex powers of the Fortran interface, and the real-to-integer power IF@PowXI.
//
// A complex exponent goes through the exponential form exp(y log x), built from the library's
// real logarithm, arc tangent, exponential, cosine and sine; those report their own failures.
// An integer exponent is done by repeated squaring and multiplication and never reports
// overflow. A zero base is the only case reported here: a domain error of "pow" (or "dpowi")
// unless the power is plainly zero. The complex exponent's mends (the cut, the half-log, exp's
// range, the single kind's range, a log below the double range, special operands) are
// described at complex_power.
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
using numlib::abs;

bool finite(float x) { return numlib::bits::is_finite(x); }
bool finite(double x) { return numlib::bits::is_finite(x); }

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

// x^y with an infinite or NaN part in x or y: 1 for a zero y, otherwise exp(y log x) through
// the double entries, which give Annex G's values for their special operands (C99 leaves
// cpow's own open).
template <class C> C *special_power(C *result, C x, C y) {
  using P = Part<C>;
  if (numlib::bits::is_zero(y.re) && numlib::bits::is_zero(y.im)) { // x^0 = 1, as pow(x, 0)
    result->re = 1;
    result->im = 0;
    return result;
  }
  auto wide = [](P p) { return rounded(widened(RealOf<P>(p))); };
  Complex16 l, p, r;
  IF_CDLOG(&l, Complex16{wide(x.re), wide(x.im)});
  // A part of log x below the double range still makes an infinite exponent part's product an
  // infinity of its sign: it takes the smallest subnormal's place.
  auto infinite = [](P p) { return !finite(p) && !numlib::bits::is_nan(p); };
  if (finite(x.re) && finite(x.im) && (infinite(y.re) || infinite(y.im))) {
    cx::LostLog lost = cx::lost_log(wide(x.re), wide(x.im), Real(l.re), Real(l.im));
    if (lost.modulus && numlib::bits::is_zero(l.re)) l.re = numlib::bits::make(false, 0, uint64_t(1));
    if (lost.angle && numlib::bits::is_zero(l.im)) l.im = numlib::bits::make(numlib::bits::sign(wide(x.im)), 0, uint64_t(1));
  }
  IF_C16Mul(&p, Complex16{wide(y.re), wide(y.im)}, l);
  IF_CDEXP(&r, p);
  result->re = rounded<P>(numlib::narrowed<P>(Real(r.re)));
  result->im = rounded<P>(numlib::narrowed<P>(Real(r.im)));
  return result;
}

// |phi| below 2^-26, where sin phi rounds to phi.
bool tiny_phase(Real phi) {
  if constexpr (numlib::build::calls) return numlib::bits::exponent_field(rounded(phi)) < 1023 - 26;
  else return abs(phi) < Real(0x1p-26);
}

// The tail of x^y from t = u*L - v*theta and the phase phi = v*L + u*theta (formed after exp,
// as the steps do): m = exp(t) rounded to the part's width, and m times the cosine and sine.
// Beyond exp's range the parts are e^(t/2) e^(t/2) times the cosine and sine, with exp's
// overflow reported for a part that overflows; an m above the single range stays a double.
template <class C, class Phase>
C *power_tail(C *result, Real t, Phase phase_of, const cx::Wide<double>::type *wide_phase = nullptr) {
  using P = Part<C>;
  // A phase beyond the largest double (from finite operands) has no digit left to reduce; as
  // +-DBL_MAX it still gives the modulus, where an infinity would give NaN parts.
  auto phase = [&] {
    Real phi = phase_of();
    // Not stored on the coprocessor (a subnormal phase would raise the underflow flag): there
    // an infinity is what gives a NaN when taken from itself.
    bool infinite;
    if constexpr (numlib::build::calls) infinite = numlib::bits::is_inf(rounded(phi));
    else infinite = phi == phi && phi - phi != phi - phi;
    if (infinite) phi = Real(numlib::bits::make(numlib::bits::sign(rounded(phi)), 0x7FE, ~uint64_t(0) >> 12));
    return phi;
  };
  Real re, im;
  if (cx::beyond_exp_range(t)) {
    Real phi = phase();
    Real c = IF_DCOS(raw(phi)); // the real part first: cos reports before sin
    Real s = IF_DSIN(raw(phi));
    if (t > Real(0.0)) cx::lost_cosine(c, s);
    re = cx::exp_times(c, t, false);
    if (wide_phase && tiny_phase(phi)) {
      // sin phi = phi, which may lie below the double range: the product in the wide real, and
      // for exp's report a factor of phi's sign.
      im = cx::exp_times_wide(*wide_phase, t);
      if (cx::zero(s)) s = Real(numlib::bits::make(numlib::bits::sign(cx::Wide<double>::to(*wide_phase)), 0, uint64_t(1)));
    } else {
      im = cx::exp_times(s, t, false);
    }
    cx::report_overflow(re, c, im, s, t);
  } else {
    Real e = IF_DEXP(raw(t));
    RealOf<P> m = round_to<P>(numlib::narrowed<P>(e));
    Real phi = phase();
    Real mw = finite(rounded<P>(m)) ? widened(m) : e;
    re = cx::times(mw, Real(IF_DCOS(raw(phi)))); // the real part first: cos reports before sin
    im = cx::times(mw, Real(IF_DSIN(raw(phi)))); // an overflowed m beside sin 0 gives 0
  }
  result->re = rounded<P>(numlib::narrowed<P>(re));
  result->im = rounded<P>(numlib::narrowed<P>(im));
  return result;
}

// x^y for double parts where log|x| or arg x lies below the double range (cx::lost_log) and
// t = u L - v theta beyond exp's range: a phase far below 1 beside a modulus far above the
// largest double may still give an infinite part, or fix its sign. L = c^2/2 (c the part
// beside +-1) and theta = b/a where lost, t and phi in the wide real. False where t is not
// beyond the range: the steps are sound there.
template <class C> bool lost_log_power(C *result, const C &x, const C &y, Real L, Real theta, cx::LostLog lost) {
  using W = cx::Wide<double>;
  using V = W::type;
  auto wide = [](auto r) -> V {
    if constexpr (numlib::build::calls) return W::from(raw(r));
    else return r;
  };
  V Lw = wide(L), tw = wide(theta);
  if (lost.modulus) {
    V c = W::from(cx::unit(x.re) ? x.im : x.re);
    Lw = (c * c) * W::from(cx::half);
  }
  if (lost.angle) tw = divide(W::from(x.im), W::from(x.re));
  V u = W::from(y.re), v = W::from(y.im);
  V t = u * Lw - v * tw;
  if (!(W::from(cx::kExpOver) < t)) return false;
  V phi = v * Lw + u * tw;
  auto real = [](auto w) -> Real {
    if constexpr (numlib::build::calls) return Real(W::to(w));
    else return w;
  };
  power_tail(result, real(t), [&] { return real(phi); }, &phi);
  return true;
}

// 88.72283172607422, the largest single t whose e^t is below the largest single.
constexpr double kSingleExpEdge = 0x1.62e42ep+6;

// x^y. The stored values (theta, m and the result parts) are rounded to the part's width; the
// calls builds' single kind does its algebra in single precision around the double functions,
// each double result narrowed where the steps keep it. Mended: a negative zero b puts x below
// the cut (theta = -pi); the half-log near the unit circle, for a tiny modulus and for a large
// exponent (parts.hpp); u*L - v*theta beyond exp's range (power_tail), with L or theta below
// the double range in the double kinds (lost_log_power); and in the single kind
// an angle below the single range, an m above it or a t or phi that overflows, where the single
// algebra loses the value: there L, t and phi are doubles; in the calls builds' double kinds a
// t or phi that overflows is formed in the extended range.
template <class C> C *complex_power(C *result, C x, C y) {
  using P = Part<C>;
  using T = RealOf<P>;
  T a = x.re, b = x.im, u = y.re, v = y.im;
  if (zero_base(result, a, b, u, v, T(P(0)), x, y)) return result;
  if (!finite(x.re) || !finite(x.im) || !finite(y.re) || !finite(y.im)) return special_power(result, x, y);
  cx::HalfLog use = cx::power_use<P>(u, v);
  T L = cx::half_log_modulus<P>(a, b, use);
  Real angle = IF_DATAN2(raw(widened(b)), raw(widened(a))); // ordinate first
  if (numlib::bits::is_zero(x.im) && numlib::bits::sign(x.im) && !numlib::bits::is_zero(x.re)) angle = -abs(angle);
  T theta = round_to<P>(numlib::narrowed<P>(angle));
  T ts = u * L - v * theta;
  Real t = widened(ts);
  if constexpr (sizeof(P) == 4) {
    // theta is stored as a single: its fields tell a subnormal or zero without a comparison.
    bool tiny_angle = !cx::zero(angle) && numlib::bits::exponent_field(rounded<P>(theta)) == 0;
    // The calls builds' single algebra overflows (the coprocessor's extended one does not).
    bool overflow = numlib::build::calls && (!finite(rounded<P>(ts)) || !finite(rounded<P>(v * L + u * theta)));
    bool wide_m = cx::above<double>(t, kSingleExpEdge) && !cx::beyond_exp_range(t);
    // L below the single range (a part +-1 beside a tiny one) beside t beyond exp's: the phase
    // v L decides the part it carries.
    bool lost_log = cx::beside_unit(x.re, x.im) && cx::below_normal<P>(L) && cx::above<double>(t, cx::kExpOver);
    if (tiny_angle || overflow || wide_m || lost_log) {
      // Beyond the single range even a part tiny beside the modulus may overflow: L exactly.
      Real Ld = cx::half_log_modulus<double>(widened(a), widened(b), cx::HalfLog::power_big_exponent);
      Real uw = widened(u), vw = widened(v);
      return power_tail(result, uw * Ld - vw * angle, [&] { return vw * Ld + uw * angle; });
    }
  }
  if constexpr (sizeof(P) == 8) {
    cx::LostLog lost = cx::lost_log(x.re, x.im, widened(L), widened(theta));
    if ((lost.modulus || lost.angle) && lost_log_power(result, x, y, widened(L), widened(theta), lost)) return result;
  }
  if constexpr (sizeof(P) == 8 && numlib::build::calls) {
    // A product of the exponent with L or theta beyond the double range: t and phi in the
    // extended range, so that inf - inf does not hide their sign.
    if (!finite(rounded<P>(ts)) || !finite(rounded<P>(v * L + u * theta))) {
      using W = cx::Wide<P>;
      auto uw = W::from(y.re), vw = W::from(y.im), lw = W::from(rounded<P>(L)), tw = W::from(rounded<P>(theta));
      return power_tail(result, Real(W::to(uw * lw - vw * tw)), [&] { return Real(W::to(vw * lw + uw * tw)); });
    }
  }
  return power_tail(result, t, [&] { return widened(v * L + u * theta); });
}

// A complex value (re + i im), the plain steps' working value.
template <class T> struct Pair {
  T re, im;
};

// r x and x^2 with both parts rounded to the part's width, the products of each part first.
template <class P, class T> Pair<T> multiply_rounded(Pair<T> r, Pair<T> x) {
  T nr = r.re * x.re - r.im * x.im;
  T ni = r.re * x.im + r.im * x.re;
  return {round_to<P>(nr), round_to<P>(ni)};
}
template <class P, class T> Pair<T> square_rounded(Pair<T> x) {
  T na = x.re * x.re - x.im * x.im;
  T nb = (x.re * T(cx::two)) * x.im;
  return {round_to<P>(na), round_to<P>(nb)};
}

// x^n for finite parts by the wide power, each part rounded once to the part's width: the true
// infinities, zeros and subnormals where the plain steps leave the range.
template <class C> C *wide_integer_power(C *result, RealOf<Part<C>> a, RealOf<Part<C>> b, int n) {
  using P = Part<C>;
  numlib::wide::Parts p = numlib::wide::power(widened(a), widened(b), n, true, numlib::bits::is_inf(rounded<P>(a)),
                                              numlib::bits::is_inf(rounded<P>(b)));
  result->re = rounded<P>(numlib::narrowed<P>(p.re));
  result->im = rounded<P>(numlib::narrowed<P>(p.im));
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
// the range of the parts (a NaN or infinite part from a finite base, which may be a finite part
// beside an overflowed one, or a reciprocal whose a*a + b*b is out of range) the wide power gives
// the result instead.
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
  // An infinite part beside a NaN is still an infinity, of unknown phase: its powers are that
  // infinity (+inf, NaN) and its reciprocal powers zeros, where the steps give NaNs in both parts.
  bool nan_re = numlib::bits::is_nan(x.re), nan_im = numlib::bits::is_nan(x.im);
  if (n != 0 && nan_re != nan_im && !numlib::bits::is_finite(nan_re ? x.im : x.re)) {
    P nan_part = nan_re ? x.re : x.im;
    if (n > 0) {
      result->re = cx::infinity<P>();
      result->im = nan_part;
    } else {
      result->re = 0;
      result->im = 0;
    }
    return result;
  }
  // An infinite part beside a number: the limits (an infinity's power, or zeros for n < 0) where
  // the steps' inf - inf and 0 * inf give NaNs, from n = 1 on.
  if (!finite_base && n != 0 && !numlib::bits::is_nan(x.re) && !numlib::bits::is_nan(x.im))
    return wide_integer_power(result, a, b, n);
  if (finite_base && count > kComplexSquaringLimit) return wide_integer_power(result, a, b, n);
  if (n < 0) {
    T t = a * a + b * b;
    // The coprocessor's extended sum stays in range for any finite parts.
    if (numlib::build::calls && finite_base && cx::out_of_range(rounded<P>(t)))
      return wide_integer_power(result, a, b, n);
    T na = round_to<P>(divide(a, t));
    b = round_to<P>(divide(-b, t));
    a = na;
  }
  Pair<T> r = repeated_squaring<Squaring::to_last_bit>(Pair<T>{T(P(1)), zero}, Pair<T>{a, b}, count,
                                                       multiply_rounded<P, T>, square_rounded<P, T>);
  P re = rounded<P>(r.re), im = rounded<P>(r.im);
  if (finite_base && !(numlib::bits::is_finite(re) && numlib::bits::is_finite(im)))
    return wide_integer_power(result, T(x.re), T(x.im), n);
  result->re = re;
  result->im = im;
  return result;
}

// The extended kind has the double kind's layout: the double entry computes and reports into a
// local record, whose 16 bytes are copied to the caller's.
template <class Entry, class E> Complex32 *through_double_entry(Complex32 *result, Entry entry, Complex32 x, E e) {
  Complex16 r;
  entry(&r, x, e);
  *result = r;
  return result;
}

} // namespace

extern "C" {

Complex8 *IF_C8Pow(Complex8 *result, Complex8 x, Complex8 y) { return complex_power(result, x, y); }

Complex16 *IF_C16Pow(Complex16 *result, Complex16 x, Complex16 y) { return complex_power(result, x, y); }

Complex32 *IF_C32Pow(Complex32 *result, Complex32 x, Complex32 y) { return through_double_entry(result, IF_C16Pow, x, y); }

Complex8 *IF_C8PowI(Complex8 *result, Complex8 x, int n) { return integer_power(result, x, n); }
Complex16 *IF_C16PowI(Complex16 *result, Complex16 x, int n) { return integer_power(result, x, n); }

Complex32 *IF_C32PowI(Complex32 *result, Complex32 x, int n) { return through_double_entry(result, IF_C16PowI, x, n); }

// IF@DPOWI's multiplying steps in every build, for any base (the coprocessor caller widened
// the double exactly).
numlib::RawReal IF_PowXI(numlib::RawReal x, int n) { return numlib::pow_int_multiply(raw(round_to(Real(x))), n); }

} // extern "C"
