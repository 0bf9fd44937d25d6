// The double complex intrinsics CDABS, CDCOS, CDEXP, CDLOG, CDSIN and CDSQRT: short
// compositions of the library's real functions, which make every report under their own
// names. Only the modulus and the square root have logic of their own, both dividing the
// smaller part by the larger so that no square of a part is formed.
#include "numlib/complex/complex.hpp"
#include "numlib/complex/parts.hpp"

namespace {

namespace cx = numlib::cplx;
using numlib::abs;
using numlib::divide;
using numlib::raw;
using numlib::square_root;
using T = numlib::Real;

Complex16 *put(Complex16 *result, T re, T im) {
  result->re = numlib::rounded(re);
  result->im = numlib::rounded(im);
  return result;
}

} // namespace

extern "C" {

// |x| as p*sqrt(1 + (q/p)^2) with p the larger magnitude: no intermediate exceeds the result,
// so any modulus that is a double is found without overflow or underflow.
numlib::RawReal IF_CDABS(Complex16 x) {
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
  T a = x.re, b = x.im;
  T re = cx::half_log_modulus<double>(a, b);
  T im = IF_DATAN2(raw(b), raw(a));
  return put(result, re, im);
}

// The principal root, real part never negative. The axes are taken apart (a negative zero
// part counts as zero); otherwise w = sqrt((|a| + |x|)/2) without forming a*a + b*b, and the
// other part is b / (2w) with the sign of b.
Complex16 *IF_CDSQRT(Complex16 *result, Complex16 x) {
  T a = x.re, b = x.im;
  T zero = 0.0;
  if (b == zero) {
    if (a < zero) return put(result, zero, square_root(-a));
    return put(result, square_root(a), zero);
  }
  if (a == zero) {
    if (b > zero) {
      T t = square_root(b * T(cx::half));
      return put(result, t, t);
    }
    T t = square_root((-b) * T(cx::half));
    return put(result, t, -t);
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
