// Complex powers of the Fortran interface, and the real-to-integer power IF@PowXI.
//
// A complex exponent goes through the exponential form exp(y log x), built from the library's
// real logarithm, arc tangent, exponential, cosine and sine; those report their own failures.
// An integer exponent is done by repeated squaring and multiplication and never reports
// overflow. A zero base is the only case tested here: reported as a domain error of "pow"
// (or "dpowi") unless the power is plainly zero.
#include "numlib/complex/complex.hpp"
#include "numlib/complex/complex_kinds.hpp"

namespace {

namespace cx = numlib::cplx;
using cx::Double;
using cx::Single;

constexpr MathErrCode kPowDomain = M_DOMAIN | V_ZERO | FUNC_POW;     // 0x2047
constexpr MathErrCode kDpowiDomain = M_DOMAIN | V_ZERO | FUNC_DPOWI; // 0x204F

// The magnitude of a 32-bit exponent; that of -2^31 has no int of its own.
unsigned magnitude(int n) { return n < 0 ? 0u - unsigned(n) : unsigned(n); }

// x^n by repeated squaring: a negative n takes the reciprocal of x first. The coprocessor build
// rounds the base and the result to the kind's width after every step.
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
  unsigned count = magnitude(n);
  if (n < 0) {
    T t = a * a + b * b;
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
  result->re = K::store(rr);
  result->im = K::store(ri);
  return result;
}

} // namespace

extern "C" {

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
