// pow and the real powers with an integer exponent, calls flavour: every double operation
// through the companion; integral exponents that fit 32 bits by repeated squaring.
#include "numlib/elementary/pow.hpp"

#include "numlib/elementary/exp_log.hpp"

#include "numlib/elementary/calls/exp_kernel.hpp"
#include "numlib/elementary/exp_log_tables.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/powering.hpp"
#include "numlib/frame/wide_power.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

namespace bits = numlib::bits;
using numlib::CallDouble;
using numlib::magnitude;
using numlib::repeated_squaring;
using numlib::Squaring;
using numlib::powers::kNoInt;
using numlib::powers::pow_overflow;
using numlib::powers::report2;

// pow's overflow test on t = y ln|x| uses the exponential's threshold.
inline constexpr double kPowLimit = numlib::exp_log::kExpLimit; // 709.782712893384
// A base of exactly +1.0, told by its bits: no comparison through the companion.
inline constexpr uint64_t kOneBits = bits::of(1.0);

// The parity of the integral double w whose 32-bit conversion is n: n's low bit while w fits
// 32 bits, else the bit of unit weight in w's significand (none from 2^53 on: even).
bool odd_integer(double w, int n) {
  if (n != kNoInt) return (n & 1) != 0;
  int e = bits::exponent_field(w) - 1023;
  if (e > 52) return false;
  return ((bits::fraction(w) | 0x0010000000000000ull) >> (52 - e) & 1) != 0;
}

// x < 0 for a non-zero x that is not a NaN: the sign bit where x is normal or infinite, for which
// the companion's comparison raises no flag; a subnormal is compared as the steps say.
bool negative(double x) {
  if (bits::exponent_field(x) != 0) return bits::sign(x);
  return CallDouble(x) < 0.0;
}

// The powers whose infinity is exact (C99 Annex F), for a base magnitude m other than 0 and 1:
// an infinite base to a positive power, m > 1 to +inf, m < 1 to -inf. No overflow happens
// there, so none is reported, although t = y ln m is infinite.
bool infinite_power(double m, double y) {
  if (bits::is_inf(m)) return !bits::is_zero(y) && !bits::sign(y);
  return bits::is_inf(y) && bits::sign(y) == (bits::of(m) < kOneBits);
}

// pow's overflow edge. The steps decide by t = y ln x rounded to double (some 1e-13 off), which
// can put a result just below the largest double past the bound, or one just above it inside;
// the repeated squares of a small integral y err by about |y| ulps there too. Within 2^-20 of
// the bound an integral y that fits 32 bits takes the wide power (which tells the edge by its
// exponent), and one of 2^31 or more, for which x is within 2^-21 of 1 (|ln x| <= 710 / 2^31),
// T = y ln(1 + f), f = x - 1 exact, in two words (the series to f^5: about 2^-100 relative),
// held against ln(2^1024 - 2^970), from which on the result rounds to an infinity.
inline constexpr double kEdgeLo = 0x1.aac9e3b39803fp-46; // ln(2^1024 - 2^970) - kPowLimit
inline constexpr uint64_t kEdgeWindow = uint64_t(1) << 23; // t within 2^-20 of the bound, in ulps

bool near_the_edge(CallDouble t) {
  if (bits::sign(t.v)) return false;
  uint64_t a = bits::of(t.v), b = bits::of(kPowLimit);
  return (a > b ? a - b : b - a) <= kEdgeWindow;
}
bool huge_exponent(double y) { return bits::is_finite(y) && bits::exponent_field(y) >= 1023 + 31; }

struct Edge {
  bool overflows;
  numlib::wide::Word t; // y ln x in two words
};
Edge overflow_edge(double x, double y) {
  namespace wide = numlib::wide;
  CallDouble f = CallDouble(x) - 1.0;
  wide::Word f2 = wide::two_product(f, f);
  CallDouble tail = f * f2.hi * (CallDouble(0x1.5555555555555p-2) - f * (CallDouble(0.25) - f * 0.2));
  wide::Word s = wide::two_sum(f, -(f2.hi * 0.5));
  wide::Word l = wide::fast_two_sum(s.hi, s.lo + (tail - f2.lo * 0.5));
  wide::Word p = wide::two_product(l.hi, y);
  wide::Word t = wide::fast_two_sum(p.hi, p.lo + l.lo * y);
  CallDouble d = (t.hi - kPowLimit) + (t.lo - kEdgeLo); // the first difference exact
  return {!bits::sign(d.v), t};
}

// e^T for T at most a few 1e-13 below the edge: 2^1024 e^u with u = T - 1024 ln2 (kPowLimit is
// its high part), where e^u = 1 + u + u^2/2 well within the rounding.
inline constexpr double kLn2Lo1024 = 0x1.abc9e3b39803fp-46; // 1024 ln2 - kPowLimit
CallDouble exp_at_edge(numlib::wide::Word t) {
  CallDouble u = (t.hi - kPowLimit) + (t.lo - kLn2Lo1024);
  CallDouble r = (CallDouble(1.0) + (u + u * u * 0.5)) * 2.0 * 0x1p1023;
  return bits::is_inf(r.v) ? CallDouble(0x1.fffffffffffffp1023) : r;
}

CallDouble times(CallDouble r, CallDouble b) { return r * b; }
CallDouble square(CallDouble b) { return b * b; }

// |x|^y where t = y ln|x| is below -kPowLimit, so that the result is below the normal range:
// the repeated squaring of an exponent that fits 32 bits (exact where the result is, as 2^-1074
// is), else (e^(t/2))^2, t/2 exact, which rounds once into the subnormals. Zero where even these
// underflow.
CallDouble power_below_range(double x, CallDouble t, bool integral, int n) {
  if (t <= CallDouble(numlib::powers::kPowFloor)) return 0.0; // e^t under half the least subnormal
  if (!integral) {
    CallDouble h = IF_DEXP((t * 0.5).v);
    return h * h;
  }
  CallDouble b = x;
  if (n < 0) b = CallDouble(1.0) / b;
  return repeated_squaring<Squaring::past_last_bit>(CallDouble(1.0), b, magnitude(n), times, square);
}

} // namespace

extern "C" {

// pow in the calls builds: a zero base is settled first (reports for y <= 0, x itself for
// y > 0); a negative base needs an integral exponent, whose parity comes from its 32-bit
// conversion; t = y ln|x| decides overflow (report) and underflow (+0.0 with ERANGE only);
// integral exponents that fit 32 bits are computed by repeated squaring, the others as e^t.
// NaN arguments, which the steps leave open, give a NaN without a report.
double IF_DPOW(double x, double y) {
  if (bits::is_nan(x) || bits::is_nan(y)) {
    // C99 Annex F: pow(1, y) and pow(x, +-0) are 1 for any y or x; else NaN in, NaN out.
    if (bits::of(x) == kOneBits || bits::is_zero(y)) return 1.0;
    return (CallDouble(x) + CallDouble(y)).v;
  }
  if (bits::is_zero(x)) {
    if (CallDouble(y) < 0.0) return report2(M_DOMAIN | V_HUGEVAL | FUNC_POW, x, y);
    if (bits::is_zero(y)) return report2(M_DOMAIN | V_ONE | FUNC_POW, x, y);
    return x;
  }
  // modf's split, with the companion's __ModF called here for a finite y (what modf does for it).
  double whole, fr;
  if (bits::is_inf(y)) {
    fr = modf(y, &whole);
  } else {
    fr = y;
    __ModF(&fr, &whole);
  }
  int n = CallDouble(whole).to_int_trunc();
  int s = 1;
  if (negative(x)) {
    if (!bits::is_zero(fr)) return report2(M_DOMAIN | V_ZERO | FUNC_POW, x, y);
    x = (-CallDouble(x)).v;
    s = odd_integer(whole, n) ? -1 : 0;
  }
  // |x| = 1 with an infinite y: 1 (C99), where t = 0 * inf would be a NaN.
  if (bits::of(x) == kOneBits && bits::is_inf(y)) return 1.0;
  if (infinite_power(x, y)) return bits::make(s < 0, 0x7FF, uint64_t(0));
  // x is positive here: the logarithm's own tests are left for an infinite x.
  CallDouble t = CallDouble(bits::is_finite(x) ? numlib::exp_log::log_positive(x) : IF_DLOG(x)) * y;
  const bool integral = bits::is_zero(fr) && n != kNoInt;
  // Above kSquaringLimit the repeated squares' error would grow with n: the wide power, rounded
  // once, which also tells an overflow from a result just below it better than t can (and so
  // at the overflow edge, where x^1 = x needs neither).
  const unsigned power = integral ? magnitude(n) : 0;
  if ((power > numlib::kSquaringLimit || (power > 1 && near_the_edge(t))) && numlib::powers::wide_base(x)) {
    CallDouble r = numlib::wide::power(x, 0.0, n, false).re;
    if (bits::is_inf(r.v)) return report2(pow_overflow(s < 0), x, y);
    if (CallDouble(numlib::unsplit_abs(t.v)) > numlib::unsplit(kPowLimit) && bits::sign(t.v))
      __set_ERANGE();
    return (s < 0 ? -r : r).v;
  }
  if (huge_exponent(y) && near_the_edge(t)) {
    Edge e = overflow_edge(x, y);
    bool past = bits::of(t.v) > bits::of(kPowLimit); // the steps' judgement
    if (e.overflows && !past) return report2(pow_overflow(s < 0), x, y);
    if (!e.overflows && past) {
      CallDouble r = exp_at_edge(e.t);
      return (s < 0 ? -r : r).v;
    }
  }
  // An ordinary t (|t| from kExpTiny to the limit, normal) is in range without the companion's
  // comparison, which raises no flag on it, and is what the exponential only tests again.
  const uint64_t mt = bits::of(t.v) & 0x7FFFFFFFFFFFFFFFull;
  if (!integral && mt >= bits::of(numlib::exp_log::kExpTiny) && mt <= bits::of(kPowLimit)) {
    CallDouble r = numlib::exp_log::exp_in_range<true>(t.v);
    return (s < 0 ? -r : r).v;
  }
  // |t| by fabs: a NaN t (inf * 0) is the companion's product, quiet, which the x87 passes as is.
  if (CallDouble(numlib::unsplit_abs(t.v)) > numlib::unsplit(kPowLimit)) {
    if (bits::sign(t.v)) {
      __set_ERANGE();
      CallDouble r = power_below_range(x, t, bits::is_zero(fr) && n != kNoInt, n);
      // The zero keeps the sign of the true result: -0 for a negative base to an odd power.
      if (bits::is_zero(r.v)) return s < 0 ? -0.0 : 0.0;
      return (s < 0 ? -r : r).v;
    }
    return report2(pow_overflow(s < 0), x, y);
  }
  CallDouble r;
  if (!bits::is_zero(fr) || n == kNoInt) {
    r = IF_DEXP(t.v);
  } else {
    unsigned m = magnitude(n);
    CallDouble b = x;
    if (n < 0) b = CallDouble(1.0) / b;
    // The square after the last bit is not used; the loop is as short as the exponent.
    r = m == 1 ? b : repeated_squaring<Squaring::past_last_bit>(CallDouble(1.0), b, m, times, square);
    // At the edge a power of two squares exactly to 2^1024 where t stayed at the bound.
    if (bits::is_inf(r.v) && near_the_edge(t)) return report2(pow_overflow(s < 0), x, y);
  }
  if (s < 0) r = -r;
  return r.v;
}

double IF_DPOWI(double x, int n) {
  if (__real87) return IF_DPOW(x, CallDouble::from_int(n).v);
  return numlib::pow_int_multiply(x, n);
}

// Unlike pow, a negative base is refused whatever the exponent, and 0 to a power not above 0
// gives the 0.0 of a domain error.
double IF_PowRR(double x, double y) {
  if (CallDouble(x) < 0.0 || (CallDouble(x) == 0.0 && CallDouble(y) <= 0.0))
    return report2(M_DOMAIN | V_ZERO | FUNC_POW, x, y);
  return IF_DPOW(x, y);
}

} // extern "C"

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/pow_entries.inc"
