// The double complex intrinsics CDABS, CDCOS, CDEXP, CDLOG, CDSIN and CDSQRT: short
// compositions of the library's real functions, which make every report under their own
// names. Only the modulus and the square root have logic of their own, both dividing the
// smaller part by the larger so that no square of a part is formed.
//
// Special cases: an infinite or NaN part is settled first, by C99 Annex G (the square root's
// and the logarithm's cut by the sign of a zero imaginary part, as the Fortran standard asks),
// without calling the real functions. Finite arguments take the steps, except where the steps
// lose the value: an exponential or hyperbolic factor beyond exp's range (e^(t/2) e^(t/2) f, so
// that a finite product is not an overflow), a half-root of a subnormal part (scaled by 2^600),
// and the logarithm's half-log near the unit circle and for a subnormal modulus (parts.hpp).
#include "numlib/complex/complex.hpp"
#include "numlib/complex/parts.hpp"
#include "numlib/elementary/hypot.hpp"

namespace {

namespace bits = numlib::bits;
namespace cx = numlib::cplx;
using numlib::abs;
using numlib::divide;
using numlib::raw;
using numlib::square_root;
using T = numlib::Real;

constexpr double kHypOver = 0x1.633ce8fb9f87dp+9; // 710.4758600739439: cosh and sinh finite up to here

Complex16 *put(Complex16 *result, T re, T im) {
  result->re = numlib::rounded(re);
  result->im = numlib::rounded(im);
  return result;
}
Complex16 *put_parts(Complex16 *result, double re, double im) {
  result->re = re;
  result->im = im;
  return result;
}

// The NaN a special result carries: the argument's (quiet) if it has one.
double nan_of(double x, double y) {
  double n = bits::is_nan(x) ? x : bits::is_nan(y) ? y : bits::dbl(0x7FF8000000000000ull);
  return bits::dbl(bits::of(n) | 0x0008000000000000ull);
}
double with_sign_of(double v, double s) { return bits::sign(s) ? bits::negated(bits::abs(v)) : bits::abs(v); }
constexpr double kInf = bits::make(false, 0x7FF, uint64_t(0));

// csinh (odd) or ccosh of x + iy with a part that is infinite or NaN, by C99 Annex G; an
// unspecified sign is taken from the argument's zero or infinity.
void hyperbolic_special(bool odd, double x, double y, double &re, double &im) {
  if (!bits::is_finite(y)) {
    if (bits::is_zero(x)) {
      re = odd ? x : nan_of(x, y);
      im = odd ? nan_of(x, y) : x;
    } else if (bits::is_inf(x)) {
      re = odd ? x : kInf;
      im = nan_of(x, y);
    } else {
      re = im = nan_of(x, y);
    }
    return;
  }
  if (bits::is_nan(x)) {
    re = nan_of(x, y);
    im = bits::is_zero(y) ? y : re;
    return;
  }
  // x infinite, y finite: +-inf cis(y), with the symmetries of each function.
  if (bits::is_zero(y)) {
    re = odd ? x : kInf;
    im = odd || !bits::sign(x) ? y : bits::negated(y);
    return;
  }
  T c = IF_DCOS(y), s = IF_DSIN(y);
  cx::lost_cosine(c, s);
  double cr = numlib::rounded(cx::times(T(kInf), c)), sr = numlib::rounded(cx::times(T(kInf), s));
  re = odd && bits::sign(x) ? bits::negated(cr) : cr;
  im = !odd && bits::sign(x) ? bits::negated(sr) : sr;
}

// sin(a + ib) or cos(a + ib) with |b| beyond the hyperbolic functions' range: cosh b and
// |sinh b| are both e^|b| / 2 there. Where a part overflows, cosh and sinh are called as the
// steps call them, for their reports, and an overflowed part is the factor times the value
// they return (the infinity, or what a handler put in its place).
Complex16 *wide_trigonometric(Complex16 *result, T re_factor, T im_factor, double b) {
  T t = abs(T(b));
  T im_sign = bits::sign(b) ? -im_factor : im_factor; // sinh b = -sinh |b|
  T re = cx::exp_times(re_factor, t, true);
  T im = cx::exp_times(im_sign, t, true);
  bool re_over = cx::overflowed(re, re_factor), im_over = cx::overflowed(im, im_factor);
  if (re_over || im_over) {
    T ch = IF_DCOSH(b);
    T sh = IF_DSINH(b);
    if (re_over) re = cx::times(re_factor, ch);
    if (im_over) im = cx::times(im_factor, sh);
  }
  return put(result, re, im);
}

} // namespace

extern "C" {

// |x| as p*sqrt(1 + (q/p)^2) with p the larger magnitude: no intermediate exceeds the result,
// so any modulus that is a double is found without overflow or underflow. An infinite part
// gives +inf, else a NaN part a NaN, as hypot does.
numlib::RawReal IF_CDABS(Complex16 x) {
  double special;
  if (numlib::hypot_special(x.re, x.im, special)) return special;
  T p = abs(T(x.re)), q = abs(T(x.im));
  if (p > q) {
    T r = divide(q, p);
    return raw(p * square_root(T(cx::one) + r * r));
  }
  if (q == T(0.0)) return raw(p); // both zero
  T r = divide(p, q);
  return raw(q * square_root(T(cx::one) + r * r));
}

// cos(a + ib) = cos a cosh b - i sin a sinh b; the calls in this order decide which report
// comes first. sin a is negated before the product, so cos(0) has the imaginary part -0.0.
// ccosh(-b + ia) of Annex G for a part that is not finite.
Complex16 *IF_CDCOS(Complex16 *result, Complex16 x) {
  if (!bits::is_finite(x.re) || !bits::is_finite(x.im)) {
    double re, im;
    hyperbolic_special(false, bits::negated(x.im), x.re, re, im);
    return put_parts(result, re, im);
  }
  T c = IF_DCOS(x.re);
  if (cx::abs_above<double>(T(x.im), kHypOver)) {
    T s = IF_DSIN(x.re);
    cx::lost_cosine(c, s);
    return wide_trigonometric(result, c, -s, x.im);
  }
  T ch = IF_DCOSH(x.im);
  T s = IF_DSIN(x.re);
  T sh = IF_DSINH(x.im);
  return put(result, cx::times(c, ch), cx::times(-s, sh));
}

// sin(a + ib) = sin a cosh b + i cos a sinh b; -i csinh(-b + ia) of Annex G for a part that
// is not finite.
Complex16 *IF_CDSIN(Complex16 *result, Complex16 x) {
  if (!bits::is_finite(x.re) || !bits::is_finite(x.im)) {
    double re, im;
    hyperbolic_special(true, bits::negated(x.im), x.re, re, im);
    return put_parts(result, im, bits::negated(re));
  }
  T s = IF_DSIN(x.re);
  if (cx::abs_above<double>(T(x.im), kHypOver)) {
    T c = IF_DCOS(x.re);
    cx::lost_cosine(c, s);
    return wide_trigonometric(result, s, c, x.im);
  }
  T ch = IF_DCOSH(x.im);
  T c = IF_DCOS(x.re);
  T sh = IF_DSINH(x.im);
  return put(result, cx::times(s, ch), cx::times(c, sh));
}

// exp(a + ib) = e^a (cos b + i sin b). Beyond exp's range (above 709.78, where e^a overflows,
// and below -709.78, where it is specified as 0) the factor is applied in halves; exp's
// overflow is reported only where a part overflows.
Complex16 *IF_CDEXP(Complex16 *result, Complex16 x) {
  double a = x.re, b = x.im;
  if (!bits::is_finite(a) || !bits::is_finite(b)) {
    if (bits::is_nan(a)) return put_parts(result, nan_of(a, b), bits::is_zero(b) ? b : nan_of(a, b));
    if (!bits::is_finite(b)) {
      if (bits::is_inf(a) && bits::sign(a)) return put_parts(result, 0.0, 0.0);
      return put_parts(result, bits::is_inf(a) ? kInf : nan_of(a, b), nan_of(a, b));
    }
    if (bits::sign(a)) { // e^-inf = +0 times cis b
      T c = IF_DCOS(b), s = IF_DSIN(b);
      return put(result, T(0.0) * c, T(0.0) * s);
    }
    if (bits::is_zero(b)) return put_parts(result, a, b);
    T c = IF_DCOS(b), s = IF_DSIN(b);
    cx::lost_cosine(c, s);
    return put(result, cx::times(T(a), c), cx::times(T(a), s));
  }
  if (cx::beyond_exp_range(T(a))) {
    T c = IF_DCOS(b);
    T s = IF_DSIN(b);
    if (T(a) > T(0.0)) cx::lost_cosine(c, s);
    T re = cx::exp_times(c, T(a), false);
    T im = cx::exp_times(s, T(a), false);
    cx::report_overflow(re, c, im, s, T(a));
    return put(result, re, im);
  }
  T m = IF_DEXP(a);
  T c = IF_DCOS(b);
  T s = IF_DSIN(b);
  return put(result, cx::times(m, c), cx::times(m, s));
}

// log x = 0.5 log(a*a + b*b) + i atan2(b, a), the logarithm first (the half-log's mends in
// parts.hpp). Zero reports both the logarithm's singularity and, where atan2 does, its domain
// error. A negative zero b puts the argument below the cut: -pi for a < 0, -0 for a > 0,
// whatever the build's atan2 makes of the zero's sign.
Complex16 *IF_CDLOG(Complex16 *result, Complex16 x) {
  double a = x.re, b = x.im;
  if (!bits::is_finite(a) || !bits::is_finite(b)) {
    if (bits::is_nan(a) || bits::is_nan(b)) {
      double re = bits::is_inf(a) || bits::is_inf(b) ? kInf : nan_of(a, b);
      return put_parts(result, re, nan_of(a, b));
    }
    T im = IF_DATAN2(b, a);
    if (bits::is_zero(b) && bits::sign(b)) im = -abs(im);
    return put(result, T(kInf), im);
  }
  T re = cx::half_log_modulus<double>(a, b, cx::HalfLog::logarithm);
  T im = IF_DATAN2(b, a);
  if (bits::is_zero(b) && bits::sign(b) && !bits::is_zero(a)) im = -abs(im);
  return put(result, re, im);
}

// The principal root, real part never negative. The axes are taken apart (a zero part counts
// as zero; on the negative real axis the root's imaginary part takes the sign of b, -0 below
// the cut); otherwise w = sqrt((|a| + |x|)/2) without forming a*a + b*b, and the other part is
// b / (2w) with the sign of b. Annex G's values for an infinite or NaN part.
Complex16 *IF_CDSQRT(Complex16 *result, Complex16 x) {
  if (!bits::is_finite(x.re) || !bits::is_finite(x.im)) {
    double a = x.re, b = x.im;
    if (bits::is_inf(b)) return put_parts(result, kInf, b);
    if (bits::is_nan(a)) return put_parts(result, nan_of(a, b), nan_of(a, b));
    if (bits::is_nan(b)) {
      if (bits::is_inf(a)) return bits::sign(a) ? put_parts(result, nan_of(a, b), kInf) : put_parts(result, kInf, b);
      return put_parts(result, nan_of(a, b), nan_of(a, b));
    }
    if (bits::sign(a)) return put_parts(result, 0.0, with_sign_of(kInf, b)); // -inf + ib
    return put_parts(result, kInf, with_sign_of(0.0, b));                    // +inf + ib
  }
  T a = x.re, b = x.im;
  T zero = 0.0;
  if (b == zero) {
    if (a < zero) {
      T r = square_root(-a);
      return put(result, zero, bits::sign(x.im) ? -r : r);
    }
    return put(result, square_root(a), zero);
  }
  if (a == zero) {
    T h = b > zero ? b : -b;
    T t;
    if (bits::exponent_field(x.im) > 1) {
      t = square_root(h * T(cx::half));
    } else { // halving a subnormal would round off its last bit: root of 2^600 h / 2, times 2^-300
      t = square_root((h * T(0x1p600)) * T(cx::half)) * T(0x1p-300);
    }
    return put(result, t, b > zero ? t : -t);
  }
  T p = abs(a), q = abs(b);
  T w;
  if (p >= q) {
    T r = divide(q, p);
    w = square_root(p) * square_root(T(cx::half) * (T(cx::one) + square_root(T(cx::one) + r * r)));
  } else {
    T r = divide(p, q);
    w = square_root(q) * square_root(T(cx::half) * (r + square_root(T(cx::one) + r * r)));
  }
  if (a > zero) return put(result, w, divide(b, T(cx::two) * w));
  T v = b > zero ? w : -w;
  return put(result, divide(b, T(cx::two) * v), v);
}

} // extern "C"
