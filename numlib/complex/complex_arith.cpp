// Complex multiply and divide of the Fortran interface, for the single, double and extended
// (double-held) complex kinds. Nothing is tested or reported: zero divisors, overflow, NaNs and
// infinities are whatever the build's arithmetic makes of them.
#include "numlib/complex/complex.hpp"
#include "numlib/complex/complex_kinds.hpp"

namespace {

using numlib::cplx::Double;
using numlib::cplx::Single;

// The textbook product: both products of each part first, then one addition or subtraction.
template <class K> typename K::C *multiply(typename K::C *result, typename K::C x, typename K::C y) {
  using T = typename K::T;
  T a = K::load(x.re), b = K::load(x.im), u = K::load(y.re), v = K::load(y.im);
  T re = a * u - b * v;
  T im = b * u + a * v;
  result->re = K::store(re);
  result->im = K::store(im);
  return result;
}

// Smith's division, arranged so that one formula serves both cases: when |u| > |v| dividend
// and divisor are first multiplied by i (exact), so that afterwards |u| <= |v| and the ratio
// r = u / v never exceeds one. Each dividend part is divided by s = v + u*r before the parts are
// combined (three divisions), which keeps well-scaled quotients clear of overflow: the textbook
// formula would overflow in u*u + v*v for divisors near 1e300. The coprocessor build rounds
// only the scaled parts and the result to the operand width.
template <class K> typename K::C *divide(typename K::C *result, typename K::C x, typename K::C y) {
  using T = typename K::T;
  T a = K::load(x.re), b = K::load(x.im), u = K::load(y.re), v = K::load(y.im);
  if (K::larger(u, v)) {
    T na = -b, nu = -v;
    b = a;
    a = na;
    v = u;
    u = nu;
  }
  T r = K::div(u, v);
  T s = v + u * r;
  T as = K::round(K::div(a, s));
  T bs = K::round(K::div(b, s));
  T re = as * r + bs;
  T im = bs * r - as;
  result->re = K::store(re);
  result->im = K::store(im);
  return result;
}

} // namespace

extern "C" {

Complex8 *IF_C8Mul(Complex8 *result, Complex8 x, Complex8 y) { return multiply<Single>(result, x, y); }
Complex8 *IF_C8Div(Complex8 *result, Complex8 x, Complex8 y) { return divide<Single>(result, x, y); }
Complex16 *IF_C16Mul(Complex16 *result, Complex16 x, Complex16 y) { return multiply<Double>(result, x, y); }
Complex16 *IF_C16Div(Complex16 *result, Complex16 x, Complex16 y) { return divide<Double>(result, x, y); }
// The extended kind is held exactly as the double kind: the same operations, the same bits.
Complex32 *IF_C32Mul(Complex32 *result, Complex32 x, Complex32 y) { return multiply<Double>(result, x, y); }
Complex32 *IF_C32Div(Complex32 *result, Complex32 x, Complex32 y) { return divide<Double>(result, x, y); }

} // extern "C"
