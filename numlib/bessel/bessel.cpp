// Bessel functions of order zero and one. Below 8 a rational function of x*x (for the second
// kind with the logarithmic term 2/pi J(x) log x); from 8 on the Hankel asymptotic form
// sqrt(2/(pi x)) (P cos(xx) - Q (8/x) sin(xx)) with P and Q rational in (8/x)^2, xx = x - pi/4
// or x - 3pi/4. The split at 8 is where both forms meet to about 3e-15. y0 and y1 reject
// negative arguments; a zero one reaches the logarithm, which reports its singularity.
#include "numlib/bessel/bessel.hpp"

#include "numlib/bessel/bessel_arith.hpp"
#include "numlib/bessel/bessel_tables.hpp"
#include "numlib/frame/matherr.hpp"

namespace {

namespace bt = numlib::bessel_tables;
using namespace numlib::bessel;
using numlib::bits::dbl;

constexpr double kMinusQuarterPi = dbl(0xBFE921FB54442D18ull);      // -0.7853981633974483, -pi/4
constexpr double kMinusThreeQuarterPi = dbl(0xC002D97C7F3321D2ull); // -2.356194490192345, -3pi/4
constexpr double kEight = bt::split;                                 // 8.0, also the scale of z = 8/x
constexpr double kOne = dbl(0x3FF0000000000000ull);                  // 1.0

// N(t) / D(t), the numerator evaluated first.
T ratio(T t, const double *num, int n, const double *den, int d) {
  T p = poly(t, num, n);
  return div(p, poly(t, den, d));
}

// Sine and cosine of xx. The calls builds call the library's functions in the order given (it
// decides whose loss-of-significance report comes first); the coprocessor build takes both
// from one fsincos, and past its operand range (2^63) from the build's own sine and cosine.
struct SinCos {
  T s, c;
};
SinCos sin_cos(T xx, bool sine_first) {
#if defined(NUMLIB_CALLS_BUILD)
  if (sine_first) {
    T s = IF_DSIN(xx.v);
    return {s, IF_DCOS(xx.v)};
  }
  T c = IF_DCOS(xx.v);
  return {IF_DSIN(xx.v), c};
#else
  (void)sine_first;
  long double s, c;
  unsigned sw;
  numlib::x87::fsincos(xx, s, c, sw);
  if (sw & numlib::x87::C2) return {IF_DSIN(xx), IF_DCOS(xx)};
  return {s, c};
#endif
}

// The asymptotic branch shared by all four: sqrt(2/(pi ax)) (p-term -/+ q-term), for the first
// kind (sine first, minus) or the second (cosine first, plus, sine and cosine exchanged).
T asymptotic(T ax, bool order_one, bool second_kind) {
  const double *pn = order_one ? bt::p1_num : bt::p0_num, *pd = order_one ? bt::p1_den : bt::p0_den;
  const double *qn = order_one ? bt::q1_num : bt::q0_num, *qd = order_one ? bt::q1_den : bt::q0_den;
  int qd_degree = order_one ? 4 : 5;
  T z = div(T(kEight), ax);
  T t = z * z;
  T xx = ax + T(order_one ? kMinusThreeQuarterPi : kMinusQuarterPi);
  T q = ratio(t, qn, 4, qd, qd_degree);
  SinCos sc = sin_cos(xx, !second_kind);
  T front = sqrt_(div(T(bt::two_over_pi), ax)); // the quotient first, one square root
  if (!second_kind) {
    T pterm = div(sc.c * poly(t, pn, 4), poly(t, pd, 5));
    T qterm = (z * sc.s) * q;
    return front * (pterm - qterm);
  }
  T qterm = (z * sc.c) * q;
  T pterm = div(sc.s * poly(t, pn, 4), poly(t, pd, 5));
  return front * (pterm + qterm);
}

T j0_(T x) {
  T ax = abs(x);
  if (ax < T(bt::split)) {
    T t = x * x;
    return ratio(t, bt::j0_num, 10, bt::j0_den, 4);
  }
  return asymptotic(ax, false, false);
}

T j1_(T x) {
  T ax = abs(x);
  if (ax < T(bt::split)) {
    T t = x * x;
    return div(x * poly(t, bt::j1_num, 7), poly(t, bt::j1_den, 7)); // x carries the sign
  }
  T r = asymptotic(ax, true, false);
  return x < T(0.0) ? negate(r) : r;
}

} // namespace

extern "C" {

double j0(double x) { return result(j0_(x)); }

double j1(double x) { return result(j1_(x)); }

double y0(double x) {
  if (T(x) < T(0.0)) return __math1err(M_DOMAIN | V_NEG_HUGEVAL | FUNC_Y0, &x); // 0x1053
  if (T(x) < T(bt::split)) {
    T t = T(x) * T(x);
    T L = (T(j0(x)) * T(bt::two_over_pi)) * log_(x); // j0 before the logarithm
    return result(ratio(t, bt::y0_num, 7, bt::y0_den, 8) + L);
  }
  return result(asymptotic(x, false, true));
}

double y1(double x) {
  if (T(x) < T(0.0)) return __math1err(M_DOMAIN | V_NEG_HUGEVAL | FUNC_Y1, &x); // 0x1054
  if (T(x) < T(bt::split)) {
    T t = T(x) * T(x);
    T jl = T(j1(x)) * log_(x); // j1, then the logarithm, then the reciprocal
    T L = (jl - div(T(kOne), x)) * T(bt::two_over_pi);
    return result(div(T(x) * poly(t, bt::y1_num, 10), poly(t, bt::y1_den, 4)) + L);
  }
  return result(asymptotic(x, true, true));
}

} // extern "C"
