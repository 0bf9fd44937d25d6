// pow and the real powers with an integer exponent, coprocessor flavour: at extended precision
// on the x87, integral exponents with 1 <= |y| < 65536 by binary powering.
#include "numlib/elementary/pow.hpp"

#include "numlib/elementary/fpu/exp_kernel.hpp"
#include "numlib/elementary/exp_log.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/powering.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

namespace bits = numlib::bits;
namespace x87 = numlib::x87;
using numlib::powers::pow_overflow;
using numlib::powers::report2;
using ld = long double;
using numlib::repeated_squaring;
using numlib::Squaring;

inline bool is_nan(ld x) { return x != x; }
inline ld to_double(ld x) { return x87::store_double(x); } // rounded, kept on the coprocessor

} // namespace

extern "C" {

// pow in the coprocessor build, at extended precision and rounded to double on every path. A
// zero or NaN base is settled first; a negative base needs an integral exponent (y equal to
// itself rounded), whose parity is the remainder of y by 2 (a reduction left incomplete, or the
// invalid remainder of an infinity, counts as even). Integral exponents with 1 <= |y| < 65536 are
// computed by binary powering of x itself (the sign comes with it); the others as e^t with
// t = y ln|x| through the exponential routine, negated for an odd parity. Overflow is reported by the sign of
// the true result.
long double IF_DPOW(long double x, long double y) {
  // C99 Annex F for NaNs: pow(1, y) and pow(x, +-0) are 1 for any y or x; else NaN in, NaN out.
  if (is_nan(x) || is_nan(y)) {
    if (x == 1.0L || y == 0.0L) return 1.0L;
    return x + y;
  }
  double xd = x87::store_double(x), yd = x87::store_double(y);
  if (x == 0.0L) {
    if (y == 0.0L) return report2(M_DOMAIN | V_ONE | FUNC_POW, xd, yd);
    if (y < 0.0L) return report2(M_DOMAIN | V_HUGEVAL | FUNC_POW, xd, yd);
    return 0.0L;
  }
  // C99: pow(+-inf, +-0) = 1 and pow(+-1, +-inf) = 1, where t = y ln|x| would be 0 * inf.
  auto infinite = [](ld v) { return v - v != v - v; };
  if ((y == 0.0L && infinite(x)) || (x87::fabs(x) == 1.0L && infinite(y))) return 1.0L;
  bool integral = x87::frndint(y) == y;
  if (x < 0.0L && !integral) return report2(M_DOMAIN | V_ZERO | FUNC_POW, xd, yd);
  bool odd = false;
  if (x < 0.0L) {
    unsigned sw;
    ld rem = x87::prem(y, 2.0L, sw);
    odd = !(sw & x87::C2) && x87::fabs(rem) == 1.0L;
  }
  // The exact infinities (C99 Annex F): an infinite base to a positive power, |x| > 1 to +inf
  // and |x| < 1 to -inf. No overflow happens there, so none is reported. (Compared, not
  // subtracted: inf - inf would raise the invalid flag.)
  const ld inf = __builtin_infl();
  if ((x87::fabs(x) == inf && y > 0.0L) || (x87::fabs(y) == inf && (y > 0.0L) == (x87::fabs(x) > 1.0L)))
    return odd ? -inf : inf;
  ld ay = x87::fabs(y);
  if (integral && ay >= 1.0L && ay < 65536.0L) {
    ld r = repeated_squaring<Squaring::from_low_bit>(
        x, x, static_cast<unsigned>(ay), [](ld r, ld b) { return r * b; }, [](ld b) { return b * b; });
    if (y < 0.0L) r = x87::divide(1.0L, r);
    double rd = x87::store_double(r);
    if (bits::is_inf(rd)) return report2(pow_overflow(bits::sign(rd)), xd, yd);
    return rd;
  }
  ld t = y * x87::fyl2x(x87::fabs(x), x87::fldln2());
  // The exponential routine with FUNC_POW: on overflow pow reports for itself, with t. Just
  // above its bound the extended e^t can still round to a double below the overflow edge.
  if (numlib::exp_log::exp_overflows(t)) {
    if (t <= static_cast<ld>(numlib::powers::kPowCeiling)) {
      ld r = numlib::exp_log::exp_in_range(t);
      double rd = x87::store_double(odd ? -r : r);
      if (!bits::is_inf(rd)) return rd;
    }
    return report2(pow_overflow(odd), xd, x87::store_double(t));
  }
  ld r = numlib::exp_log::exp_extended(t);
  // Below the routine's bound the result is below the normal range of a double, not zero: the
  // same steps without the bound (the extended format holds e^t), rounded once at the store.
  // From -746 down e^t is under half the least subnormal, and the zero stays as it was.
  if (!(t > static_cast<ld>(numlib::exp_log::kDexpLow)) && t > static_cast<ld>(numlib::powers::kPowFloor)) {
    ld l = t * x87::fldl2e();
    ld n = x87::frndint(l);
    r = x87::fscale(x87::f2xm1(l - n) + 1.0L, n);
  }
  if (odd) r = -r;
  return to_double(r);
}

long double IF_DPOWI(long double x, int n) {
  if (__real87) return IF_DPOW(x, static_cast<ld>(n));
  return numlib::pow_int_multiply(x, n);
}

namespace {
// IF@DPOWI of the base b that x rounds to. A finite x that rounds to an infinity overflows in its
// power: pow's report for it (by the steps, pow's of the infinite b), not the silence of an exact
// infinity.
long double rounded_base_power(long double x, long double b, int n) {
  const ld inf = __builtin_infl();
  if (__real87 && n > 0 && x87::fabs(b) == inf && x87::fabs(x) != inf) {
    bool odd = (n & 1) && b < 0.0L;
    return report2(pow_overflow(odd), x87::store_double(b), n < 65536 ? double(n) : x87::store_double(inf));
  }
  return IF_DPOWI(b, n);
}
} // namespace

long double IF_POWI(long double x, int n) { return rounded_base_power(x, x87::store_float(x), n); }

long double IF_PowRI(long double x, int n) { return rounded_base_power(x, to_double(x), n); }

long double IF_PowRR(long double x, long double y) {
  if (x < 0.0L || (x == 0.0L && y <= 0.0L))
    return report2(M_DOMAIN | V_ZERO | FUNC_POW, x87::store_double(x), x87::store_double(y));
  return to_double(IF_DPOW(x, y));
}

} // extern "C"

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/pow_entries.inc"
