// The double complex intrinsics CDABS, CDCOS, CDEXP, CDLOG, CDSIN and CDSQRT: short
// compositions of the library's real functions, which make every report under their own
// names. Only the modulus and the square root have logic of their own, both dividing the
// smaller part by the larger so that no square of a part is formed.
#include "numlib/complex/complex.hpp"
#include "numlib/complex/complex_kinds.hpp"

namespace {

namespace cx = numlib::cplx;
using K = cx::Double;
using T = K::T;

T sqrt_(T x) { return IF_DSQRT(cx::raw(x)); }

Complex16 *put(Complex16 *result, T re, T im) {
  result->re = K::store(re);
  result->im = K::store(im);
  return result;
}

} // namespace

extern "C" {

// |x| as p*sqrt(1 + (q/p)^2) with p the larger magnitude: no intermediate exceeds the result,
// so any modulus that is a double is found without overflow or underflow.
numlib::ireal IF_CDABS(Complex16 x) {
  T p = K::abs(K::load(x.re)), q = K::abs(K::load(x.im));
  if (p > q) {
    T r = K::div(q, p);
    return cx::raw(p * sqrt_(T(cx::one) + r * r));
  }
  if (q == T(0.0)) return cx::raw(p); // both zero
  T r = K::div(p, q);
  return cx::raw(q * sqrt_(T(cx::one) + r * r));
}

// cos(a + ib) = cos a cosh b - i sin a sinh b; the calls in this order decide which report
// comes first. sin a is negated before the product, so cos(0) has the imaginary part -0.0.
Complex16 *IF_CDCOS(Complex16 *result, Complex16 x) {
  T c = IF_DCOS(x.re);
  T ch = IF_DCOSH(x.im);
  T s = IF_DSIN(x.re);
  T sh = IF_DSINH(x.im);
  return put(result, cx::times(c, ch), cx::times(-s, sh));
}

// sin(a + ib) = sin a cosh b + i cos a sinh b.
Complex16 *IF_CDSIN(Complex16 *result, Complex16 x) {
  T s = IF_DSIN(x.re);
  T ch = IF_DCOSH(x.im);
  T c = IF_DCOS(x.re);
  T sh = IF_DSINH(x.im);
  return put(result, cx::times(s, ch), cx::times(c, sh));
}

// exp(a + ib) = e^a (cos b + i sin b).
Complex16 *IF_CDEXP(Complex16 *result, Complex16 x) {
  T m = IF_DEXP(x.re);
  T c = IF_DCOS(x.im);
  T s = IF_DSIN(x.im);
  return put(result, cx::times(m, c), cx::times(m, s));
}

// log x = 0.5 log(a*a + b*b) + i atan2(b, a), the logarithm first. The plain square sum is
// kept wherever it is a normal double; only when it over- or underflows while |x| is a
// positive double (calls builds) is the real part log(IF@CDABS(x)), and when |x| is above the
// largest double it is log of the larger part plus the ratio's term. Zero reports both the
// logarithm's singularity and, where atan2 does, its domain error.
Complex16 *IF_CDLOG(Complex16 *result, Complex16 x) {
  T a = K::load(x.re), b = K::load(x.im);
  T sum = a * a + b * b;
  T re;
  double m = 0;
  if constexpr (numlib::build::calls)
    if (cx::out_of_range(K::store(sum))) m = IF_CDABS(x);
  if (cx::representable(m))
    re = IF_DLOG(m);
#if defined(NUMLIB_CALLS_BUILD)
  else if (cx::wide_modulus(x.re, x.im, m))
    re = cx::log_of_wide_modulus(x.re, x.im);
#endif
  else
    re = T(IF_DLOG(cx::raw(sum))) * T(cx::half);
  T im = IF_DATAN2(cx::raw(b), cx::raw(a));
  return put(result, re, im);
}

// The principal root, real part never negative. The axes are taken apart (a negative zero
// part counts as zero); otherwise w = sqrt((|a| + |x|)/2) without forming a*a + b*b, and the
// other part is b / (2w) with the sign of b.
Complex16 *IF_CDSQRT(Complex16 *result, Complex16 x) {
  T a = K::load(x.re), b = K::load(x.im);
  T zero = 0.0;
  if (b == zero) {
    if (a < zero) return put(result, zero, sqrt_(-a));
    return put(result, sqrt_(a), zero);
  }
  if (a == zero) {
    if (b > zero) {
      T t = sqrt_(b * T(cx::half));
      return put(result, t, t);
    }
    T t = sqrt_((-b) * T(cx::half));
    return put(result, t, -t);
  }
  T p = K::abs(a), q = K::abs(b);
  T w;
  if (p >= q) {
    T r = K::div(q, p);
    w = sqrt_(p) * sqrt_(T(cx::half) * (T(cx::one) + sqrt_(T(cx::one) + r * r)));
  } else {
    T r = K::div(p, q);
    w = sqrt_(q) * sqrt_(T(cx::half) * (r + sqrt_(T(cx::one) + r * r)));
  }
  if (a > zero) return put(result, w, K::div(b, T(cx::two) * w));
  T v = b > zero ? w : -w;
  return put(result, K::div(b, T(cx::two) * v), v);
}

} // extern "C"
