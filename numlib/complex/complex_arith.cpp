// Complex multiply and divide of the Fortran interface, for the single, double and extended
// (double-held) complex kinds. Nothing is reported, and a zero divisor is the arithmetic's 0/0;
// overflow, NaNs and infinities are the steps' except where two mends test for them:
// - products with an infinite or NaN part (from finite operands, or an infinity beside a
//   finite product that overflowed) and finite operands whose quotient steps overflow, or
//   lose the quotient to a subnormal ratio or divisor, take the same steps again in a real
//   with a wider exponent (double for the single kind, the 64-bit extended for the double
//   kinds: the calls builds' software extended arithmetic, the coprocessor's registers without
//   the stores in between) and are rounded once;
// - where infinite operands leave both parts NaN (a quotient also one part, from finite parts
//   that are not NaN), C99 Annex G's recovery gives the infinity (or, for an infinite divisor,
//   the zero) that the operation has.
#include "numlib/complex/complex.hpp"
#include "numlib/complex/parts.hpp"

namespace {

namespace bits = numlib::bits;
using numlib::rounded;
using numlib::cplx::Part;
using numlib::cplx::Wide;

// -x, exactly (the software extended record by its sign bit).
template <class T> T negated(T x) { return -x; }
#if defined(NUMLIB_FLAVOUR_CALLS)
template <> numlib::CallExtended negated(numlib::CallExtended x) {
  x.v.se ^= 0x8000;
  return x;
}
#endif

// +-1 for an infinite part, +-0 otherwise (Annex G's boxing of an infinite operand).
template <class P> P boxed(P x) {
  if constexpr (sizeof(P) == 4) return bits::make(bits::sign(x), bits::is_finite(x) || bits::is_nan(x) ? 0 : 127, 0u);
  else return bits::make(bits::sign(x), bits::is_finite(x) || bits::is_nan(x) ? 0 : 1023, uint64_t(0));
}

bool finite(float x) { return bits::is_finite(x); }
bool finite(double x) { return bits::is_finite(x); }
template <class C> bool finite_parts(const C &x) { return finite(x.re) && finite(x.im); }
template <class P> bool nan_or_inf(P x) { return !finite(x); }
template <class P> bool inf_part(P x) { return finite(x) ? false : !bits::is_nan(x); }
template <class P> bool nan_part(P x) { return bits::is_nan(x); }

// The textbook product: both products of each part first, then one addition or subtraction.
template <class T> struct Parts {
  T re, im;
};
template <class T> Parts<T> product(T a, T b, T u, T v) { return {a * u - b * v, b * u + a * v}; }

// Annex G's recovery of a product whose infinite operand left a part NaN: each infinity
// becomes +-1 and each other part that is NaN a signed 0, and the product of the rest is
// scaled by infinity.
template <class P> bool recover_product(P &a, P &b, P &u, P &v) {
  auto box = [](P &x) { x = boxed(x); };
  auto zero_nan = [](P &x) {
    if (nan_part(x)) x = boxed(x);
  };
  bool recalc = false;
  if (inf_part(a) || inf_part(b)) {
    box(a), box(b), zero_nan(u), zero_nan(v);
    recalc = true;
  }
  if (inf_part(u) || inf_part(v)) {
    box(u), box(v), zero_nan(a), zero_nan(b);
    recalc = true;
  }
  return recalc;
}
// infinity * d (NaN for a zero d) or +0 * d, by d's sign: the recoveries' last step.
template <class P> P scaled(P d, bool infinite) {
  constexpr int top = sizeof(P) == 4 ? 0xFF : 0x7FF;
  if (bits::is_nan(d)) return d;
  if (infinite && bits::is_zero(d)) return P(bits::make(false, top, decltype(bits::of(d))(1) << (sizeof(P) == 4 ? 22 : 51)));
  return P(bits::make(bits::sign(d), infinite ? top : 0, decltype(bits::of(d))(0)));
}
// Both parts NaN (Annex G); for a quotient also one NaN part when no operand part is NaN, where
// the steps' inf - inf hides a zero or an infinity that the boxed operands give.
template <class C> bool recoverable(Part<C> re, Part<C> im, const C &x, const C &y, bool quotient) {
  if (nan_part(re) && nan_part(im)) return true;
  bool nan_operand = nan_part(x.re) || nan_part(x.im) || nan_part(y.re) || nan_part(y.im);
  return quotient && (nan_part(re) || nan_part(im)) && !nan_operand;
}

// A product with an infinite or NaN part: the same steps once more, wide (a product overflowed,
// or an infinity met one that did), then Annex G's recovery where both parts stay NaN. Apart
// from multiply, so that the plain steps stay as short as they were.
template <class C> [[gnu::noinline]] void mend_product(Part<C> &r, Part<C> &i, const C &x, const C &y) {
  using P = Part<C>;
  using W = Wide<P>;
  auto w = product(W::from(x.re), W::from(x.im), W::from(y.re), W::from(y.im));
  r = W::to(w.re);
  i = W::to(w.im);
  if (!recoverable(r, i, x, y, false)) return;
  P pa = x.re, pb = x.im, pu = y.re, pv = y.im;
  if (recover_product(pa, pb, pu, pv)) { // wide, so that finite parts beside +-1 cannot overflow
    w = product(W::from(pa), W::from(pb), W::from(pu), W::from(pv));
    r = scaled(W::to(w.re), true);
    i = scaled(W::to(w.im), true);
  }
}

template <class C> C *multiply(C *result, C x, C y) {
  using P = Part<C>;
  using T = numlib::RealOf<P>;
  T a = x.re, b = x.im, u = y.re, v = y.im;
  Parts<T> p = product(a, b, u, v);
  P r = rounded<P>(p.re), i = rounded<P>(p.im);
  if (nan_or_inf(r) || nan_or_inf(i)) mend_product(r, i, x, y);
  result->re = r;
  result->im = i;
  return result;
}

// Smith's division over T, arranged so that one formula serves both cases: when |u| > |v|
// dividend and divisor are first multiplied by i (exact), so that afterwards |u| <= |v| and the
// ratio r = u / v never exceeds one. Each dividend part is divided by s = v + u*r before the
// parts are combined (three divisions), which keeps well-scaled quotients clear of overflow: the
// textbook formula would overflow in u*u + v*v for divisors near 1e300. With stored, the
// coprocessor build rounds the scaled parts to the operand width (P); the ratio, the scaled
// parts and the larger divisor part are handed back for the checks of the caller.
template <class P, class T> struct Quotient {
  T re, im, r, s, as, bs, v;
};
template <class P, bool stored, class T> Quotient<P, T> smith(T a, T b, T u, T v, bool swap) {
  using numlib::divide;
  if (swap) {
    T na = negated(b), nu = negated(v);
    b = a;
    a = na;
    v = u;
    u = nu;
  }
  T r = divide(u, v);
  T s = v + u * r;
  T as = divide(a, s);
  T bs = divide(b, s);
  if constexpr (stored) {
    as = numlib::round_to<P>(as);
    bs = numlib::round_to<P>(bs);
  }
  return {as * r + bs, bs * r - as, r, s, as, bs, v};
}

// The plain steps are unsound for finite operands and a nonzero divisor where they overflow:
// an infinite or NaN part (a scaled part that overflowed shows there too, through
// b'*r - a'); in the calls builds also an s = v + u*r that overflowed (it leaves zero parts), a
// subnormal ratio (its lost bits reach a result whose dividend is large), and a larger divisor
// part so small that v + u*r is formed from subnormals. The coprocessor's extended s, r and v
// lose nothing; every value tested is a stored one, read by its fields.
template <class P, class T> bool unsound_quotient(P re, P im, const Quotient<P, T> &q) {
  if (nan_or_inf(re) || nan_or_inf(im)) return true;
  if constexpr (numlib::build::calls) {
    constexpr int small = sizeof(P) == 4 ? 25 : 54; // below 2^-101 (2^-969 for doubles)
    P r = rounded<P>(q.r);
    if (nan_or_inf(rounded<P>(q.s)) || (!bits::is_zero(r) && bits::exponent_field(r) == 0)) return true;
    return bits::exponent_field(rounded<P>(q.v)) < small;
  }
  return false;
}

// The quotient where the plain steps were unsound (finite operands: the same steps once more,
// wide) or left a NaN part from special operands (Annex G's recovery: an infinite dividend over
// a finite divisor is an infinity, a finite dividend over an infinite divisor a zero, each with
// the signs of the boxed operands' quotient). A zero divisor keeps the arithmetic's 0/0. Apart
// from divide, so that the plain steps stay as short as they were.
template <class C> [[gnu::noinline]] void mend_quotient(Part<C> &re, Part<C> &im, const C &x, const C &y, bool swap) {
  using P = Part<C>;
  using W = Wide<P>;
  if (bits::is_zero(y.re) && bits::is_zero(y.im)) return;
  if (finite_parts(x) && finite_parts(y)) {
    Quotient<P, typename W::type> w =
        smith<P, false>(W::from(x.re), W::from(x.im), W::from(y.re), W::from(y.im), swap);
    re = W::to(w.re);
    im = W::to(w.im);
    return;
  }
  if (!recoverable(re, im, x, y, true)) return;
  bool dividend_inf = inf_part(x.re) || inf_part(x.im), divisor_inf = inf_part(y.re) || inf_part(y.im);
  P a = x.re, b = x.im, u = y.re, v = y.im;
  if (dividend_inf && finite_parts(y)) {
    a = boxed(x.re), b = boxed(x.im);
  } else if (divisor_inf && finite_parts(x)) {
    u = boxed(y.re), v = boxed(y.im);
  } else {
    return;
  }
  // Wide, so that finite parts beside +-1 cannot overflow.
  typename W::type wa = W::from(a), wb = W::from(b), wu = W::from(u), wv = W::from(v);
  re = scaled(W::to(wa * wu + wb * wv), dividend_inf);
  im = scaled(W::to(wb * wu - wa * wv), dividend_inf);
}

template <class C> C *divide(C *result, C x, C y) {
  using P = Part<C>;
  using T = numlib::RealOf<P>;
  bool swap = numlib::cplx::larger(T(y.re), T(y.im));
  Quotient<P, T> q = smith<P, true>(T(x.re), T(x.im), T(y.re), T(y.im), swap);
  P re = rounded<P>(q.re), im = rounded<P>(q.im);
  if (unsound_quotient(re, im, q)) mend_quotient(re, im, x, y, swap);
  result->re = re;
  result->im = im;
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
