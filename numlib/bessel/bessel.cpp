// Bessel functions of order zero and one. Below 8 a rational function of x*x (for the second
// kind with the logarithmic term 2/pi J(x) log x); from 8 on the Hankel asymptotic form
// sqrt(2/(pi x)) (P cos(xx) - Q (8/x) sin(xx)) with P and Q rational in (8/x)^2, xx = x - pi/4
// or x - 3pi/4. The split at 8 is where both forms meet to about 3e-15. y0 and y1 reject
// negative arguments; a zero one reaches the logarithm, which reports its singularity. A NaN
// gives itself without a report; the limits at +-inf are zeros.
#include "numlib/bessel/bessel.hpp"

#include "numlib/bessel/bessel_tables.hpp"
#include "numlib/elementary/real_functions.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/real.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

namespace bt = numlib::bessel_tables;
using numlib::abs;
using numlib::divide;
using numlib::logarithm;
using numlib::rounded;
using numlib::square_root;
using namespace numlib::bessel;

constexpr double kMinusQuarterPi = -0x1.921fb54442d18p-1;            // -0.7853981633974483, -pi/4
constexpr double kMinusThreeQuarterPi = -0x1.2d97c7f3321d2p1;        // -2.356194490192345, -3pi/4
constexpr double kEight = bt::split;                                 // 8.0, also the scale of z = 8/x
constexpr double kOne = 0x1p0;                                       // 1.0
constexpr double kReciprocalOverflows = 0x1p-1024;                   // 2^-1024: from it down 1/x overflows

// N(t) / D(t), the numerator evaluated first.
T ratio(T t, const double *num, int n, const double *den, int d) {
  T p = poly(t, num, n);
  return divide(p, poly(t, den, d));
}

// The asymptotic branch shared by all four: sqrt(2/(pi ax)) (p-term -/+ q-term), for the first
// kind (sine first, minus) or the second (cosine first, plus, sine and cosine exchanged).
T asymptotic(T ax, bool order_one, bool second_kind) {
  const double *pn = order_one ? bt::p1_num : bt::p0_num, *pd = order_one ? bt::p1_den : bt::p0_den;
  const double *qn = order_one ? bt::q1_num : bt::q0_num, *qd = order_one ? bt::q1_den : bt::q0_den;
  int qd_degree = order_one ? 4 : 5;
  T z = divide(T(kEight), ax);
  T t = z * z;
  T xx = ax + T(order_one ? kMinusThreeQuarterPi : kMinusQuarterPi);
  T q = ratio(t, qn, 4, qd, qd_degree);
  SinCos sc = sin_cos(xx, !second_kind);
  T front = square_root(divide(T(bt::two_over_pi), ax)); // the quotient first, one square root
  if (!second_kind) {
    T pterm = divide(sc.c * poly(t, pn, 4), poly(t, pd, 5));
    T qterm = (z * sc.s) * q;
    return front * (pterm - qterm);
  }
  T qterm = (z * sc.c) * q;
  T pterm = divide(sc.s * poly(t, pn, 4), poly(t, pd, 5));
  return front * (pterm + qterm);
}

T j0_real(T x) {
  T ax = abs(x);
  if (ax < T(bt::split)) {
    T t = x * x;
    return ratio(t, bt::j0_num, 10, bt::j0_den, 4);
  }
  return asymptotic(ax, false, false);
}

T j1_real(T x) {
  T ax = abs(x);
  if (ax < T(bt::split)) {
    T t = x * x;
    return divide(x * poly(t, bt::j1_num, 7), poly(t, bt::j1_den, 7)); // x carries the sign
  }
  T r = asymptotic(ax, true, false);
  return x < T(0.0) ? negate(r) : r;
}

// A NaN argument gives itself without a report; at +-inf all four tend to 0 (j1, odd, to -0 at
// -inf), which the asymptotic form cannot give (the sine of an infinity).
double limit_at_infinity(double x, bool odd) {
  if (numlib::bits::is_nan(x)) return x;
  return odd && numlib::bits::sign(x) ? -0.0 : 0.0;
}

} // namespace

extern "C" {

double j0(double x) {
  if (!numlib::bits::is_finite(x)) return limit_at_infinity(x, false);
  return rounded(j0_real(x));
}

double j1(double x) {
  if (!numlib::bits::is_finite(x)) return limit_at_infinity(x, true);
  return rounded(j1_real(x));
}

double y0(double x) {
  if (numlib::bits::is_nan(x) || (numlib::bits::is_inf(x) && !numlib::bits::sign(x))) return limit_at_infinity(x, false);
  if (T(x) < T(0.0)) return __math1err(M_DOMAIN | V_NEG_HUGEVAL | FUNC_Y0, &x); // 0x1053
  if (T(x) < T(bt::split)) {
    T t = T(x) * T(x);
    T L = (T(j0(x)) * T(bt::two_over_pi)) * logarithm(x); // j0 before the logarithm
    return rounded(ratio(t, bt::y0_num, 7, bt::y0_den, 8) + L);
  }
  return rounded(asymptotic(x, false, true));
}

double y1(double x) {
  if (numlib::bits::is_nan(x) || (numlib::bits::is_inf(x) && !numlib::bits::sign(x))) return limit_at_infinity(x, false);
  if (T(x) < T(0.0)) return __math1err(M_DOMAIN | V_NEG_HUGEVAL | FUNC_Y1, &x); // 0x1054
  // At zero (of either sign) the limit is -inf, with the logarithm's singularity report as y0(0)
  // makes; j1(0) log 0 - 1/0 would be the NaN of 0 * inf, or a handler's value times zero.
  if (numlib::bits::is_zero(x)) {
    logarithm(x);
    return -__builtin_inf();
  }
  if (T(x) < T(bt::split)) {
    T t = T(x) * T(x);
    T jl = T(j1(x)) * logarithm(x); // j1, then the logarithm, then the reciprocal
    T L = (jl - divide(T(kOne), x)) * T(bt::two_over_pi);
    // From 2^-1024 down the double 1/x overflows though (2/pi)/x need not: the factor goes in first.
    if (numlib::build::calls && T(x) <= T(kReciprocalOverflows))
      L = jl * T(bt::two_over_pi) - divide(T(bt::two_over_pi), x);
    return rounded(divide(T(x) * poly(t, bt::y1_num, 10), poly(t, bt::y1_den, 4)) + L);
  }
  return rounded(asymptotic(x, true, true));
}

} // extern "C"
