// Complex multiply and divide of the Fortran interface, for the single, double and extended
// (double-held) complex kinds. Nothing is tested or reported: zero divisors, overflow, NaNs and
// infinities are whatever the build's arithmetic makes of them.
#include "numlib/complex/complex.hpp"
#include "numlib/complex/parts.hpp"

namespace {

using numlib::rounded;
using numlib::cplx::Part;

// The textbook product: both products of each part first, then one addition or subtraction.
template <class C> C *multiply(C *result, C x, C y) {
  using P = Part<C>;
  using T = numlib::RealOf<P>;
  T a = x.re, b = x.im, u = y.re, v = y.im;
  T re = a * u - b * v;
  T im = b * u + a * v;
  result->re = rounded<P>(re);
  result->im = rounded<P>(im);
  return result;
}

// Smith's division, arranged so that one formula serves both cases: when |u| > |v| dividend
// and divisor are first multiplied by i (exact), so that afterwards |u| <= |v| and the ratio
// r = u / v never exceeds one. Each dividend part is divided by s = v + u*r before the parts are
// combined (three divisions), which keeps well-scaled quotients clear of overflow: the textbook
// formula would overflow in u*u + v*v for divisors near 1e300. The coprocessor build rounds
// only the scaled parts and the result to the operand width.
template <class C> C *divide(C *result, C x, C y) {
  using P = Part<C>;
  using T = numlib::RealOf<P>;
  using numlib::divide;
  using numlib::round_to;
  T a = x.re, b = x.im, u = y.re, v = y.im;
  if (numlib::cplx::larger(u, v)) {
    T na = -b, nu = -v;
    b = a;
    a = na;
    v = u;
    u = nu;
  }
  T r = divide(u, v);
  T s = v + u * r;
  T as = round_to<P>(divide(a, s));
  T bs = round_to<P>(divide(b, s));
  T re = as * r + bs;
  T im = bs * r - as;
  result->re = rounded<P>(re);
  result->im = rounded<P>(im);
  return result;
}

} // namespace

extern "C" {

Complex8 *IF_C8Mul(Complex8 *result, Complex8 x, Complex8 y) { return multiply(result, x, y); }
Complex8 *IF_C8Div(Complex8 *result, Complex8 x, Complex8 y) { return divide(result, x, y); }
Complex16 *IF_C16Mul(Complex16 *result, Complex16 x, Complex16 y) { return multiply(result, x, y); }
Complex16 *IF_C16Div(Complex16 *result, Complex16 x, Complex16 y) { return divide(result, x, y); }
// The extended kind is held exactly as the double kind: the same operations, the same bits.
Complex32 *IF_C32Mul(Complex32 *result, Complex32 x, Complex32 y) { return multiply(result, x, y); }
Complex32 *IF_C32Div(Complex32 *result, Complex32 x, Complex32 y) { return divide(result, x, y); }

} // extern "C"
