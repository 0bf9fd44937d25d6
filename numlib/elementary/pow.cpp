// Powers. pow works through the logarithm and the exponential and switches to repeated
// multiplication for integral exponents of moderate size (calls builds: any that fits 32 bits;
// coprocessor build: 1 <= |y| < 65536, at extended precision). The integer-exponent entries
// multiply directly; the integer power wraps modulo 2^32.
#include "numlib/elementary/pow.hpp"

#include "numlib/elementary/exp_kernel.hpp"
#include "numlib/elementary/exp_log.hpp"
#include "numlib/elementary/exp_log_tables.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/entry_forms.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

namespace {

namespace bits = numlib::bits;
namespace x87 = numlib::x87;
using numlib::CallDouble;
using ld = long double;

// pow's overflow test on t = y ln|x| uses the exponential's threshold.
[[maybe_unused]] inline constexpr double kPowLimit = numlib::exp_log::kExpLimit; // 709.782712893384
inline constexpr int kNoInt = int(0x80000000u);                 // __FDI4's answer out of range

double report2(MathErrCode code, double x, double y) { return __math2err(code, &x, &y); }

// Overflow is reported by the sign of the true result: a negative base with an even exponent
// overflows to plus _HugeValue.
MathErrCode pow_overflow(bool negative_result) {
  return negative_result ? (M_OVERFLOW | V_NEG_HUGEVAL | FUNC_POW) : (M_OVERFLOW | V_HUGEVAL | FUNC_POW);
}

// The reporter's double as an int, truncated; out of range (or a NaN) it is 0x80000000, as the
// machine's own conversions give, never undefined.
int truncate_to_int(double d) {
  if constexpr (numlib::build::calls) {
    return CallDouble(d).to_int_trunc();
  } else {
    ld v = d;
    if (!(v > -2147483649.0L && v < 2147483648.0L)) return kNoInt;
    return static_cast<int>(v);
  }
}

[[maybe_unused]] inline bool is_nan(ld x) { return x != x; }
[[maybe_unused]] inline ld to_double(ld x) { return x87::store_double(x); } // rounded, kept on the coprocessor

} // namespace

namespace numlib {

// Steps shared by IF@DPOWI (after its coprocessor test) and the complex family's IF@PowXI: a
// zero base with a power not above zero reports for "dpowi" with 0.0; otherwise square and
// multiply from the lowest bit, every product rounded to double. The magnitude of n is taken
// unsigned, so n = -2^31 is 2^31 multiplications' worth of squarings, not an overflow.
ireal pow_int_multiply(ireal x, int n) {
  unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  if constexpr (build::calls) {
    if (bits::is_zero(x)) {
      if (n > 0) return 0.0;
      return report2(M_DOMAIN | V_ZERO | FUNC_DPOWI, x, CallDouble::from_int(n).v);
    }
    CallDouble b = x;
    if (n < 0) b = CallDouble(1.0) / b;
    CallDouble r = 1.0;
    while (m > 0) {
      if (m & 1) {
        r = r * b;
        m -= 1;
      } else {
        b = b * b;
        m /= 2;
      }
    }
    return r.v;
  } else {
    if (x == 0.0L) {
      if (n > 0) return 0.0L;
      return report2(M_DOMAIN | V_ZERO | FUNC_DPOWI, to_double(x), static_cast<double>(n));
    }
    ld b = x;
    if (n < 0) b = to_double(x87::divide(8, 1.0L, b));
    ld r = 1.0L;
    while (m > 0) {
      if (m & 1) {
        r = to_double(r * b);
        m -= 1;
      } else {
        b = to_double(b * b);
        m /= 2;
      }
    }
    return r;
  }
}

} // namespace numlib

extern "C" {

#if defined(NUMLIB_CALLS_BUILD)

// pow in the calls builds: a zero base is settled first (reports for y <= 0, x itself for
// y > 0); a negative base needs an integral exponent, whose parity comes from its 32-bit
// conversion; t = y ln|x| decides overflow (report) and underflow (+0.0 with ERANGE only);
// integral exponents that fit 32 bits are computed by repeated squaring, the others as e^t.
// NaN arguments, which the steps leave open, give a NaN without a report.
double IF_DPOW(double x, double y) {
  if (bits::is_nan(x) || bits::is_nan(y)) return (CallDouble(x) + CallDouble(y)).v;
  if (bits::is_zero(x)) {
    if (CallDouble(y) < 0.0) return report2(M_DOMAIN | V_HUGEVAL | FUNC_POW, x, y);
    if (bits::is_zero(y)) return report2(M_DOMAIN | V_ONE | FUNC_POW, x, y);
    return x;
  }
  double whole;
  double fr = modf(y, &whole);
  int n = CallDouble(whole).to_int_trunc();
  int s = 1;
  if (CallDouble(x) < 0.0) {
    if (!bits::is_zero(fr)) return report2(M_DOMAIN | V_ZERO | FUNC_POW, x, y);
    x = (-CallDouble(x)).v;
    s = (n & 1) ? -1 : 0;
  }
  CallDouble t = CallDouble(IF_DLOG(x)) * y;
  if (CallDouble(bits::abs(t.v)) > kPowLimit) {
    if (bits::sign(t.v)) {
      __set_ERANGE();
      return 0.0;
    }
    return report2(pow_overflow(s < 0), x, y);
  }
  CallDouble r;
  if (!bits::is_zero(fr) || n == kNoInt) {
    r = IF_DEXP(t.v);
  } else {
    unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    CallDouble b = x;
    if (n < 0) b = CallDouble(1.0) / b;
    if (m == 1) {
      r = b;
    } else {
      // The square after the last bit is not used; the loop is as short as the exponent.
      r = 1.0;
      while (m != 0) {
        if (m & 1) r = r * b;
        b = b * b;
        m >>= 1;
      }
    }
  }
  if (s < 0) r = -r;
  return r.v;
}

double IF_DPOWI(double x, int n) {
  if (__real87) return IF_DPOW(x, CallDouble::from_int(n).v);
  return numlib::pow_int_multiply(x, n);
}

float IF_POWI(float x, int n) { return numlib::narrow(IF_DPOWI(numlib::widen(x), n)); }

double IF_PowRI(double x, int n) { return IF_DPOWI(x, n); }

// Unlike pow, a negative base is refused whatever the exponent, and 0 to a power not above 0
// gives the 0.0 of a domain error.
double IF_PowRR(double x, double y) {
  if (CallDouble(x) < 0.0 || (CallDouble(x) == 0.0 && CallDouble(y) <= 0.0))
    return report2(M_DOMAIN | V_ZERO | FUNC_POW, x, y);
  return IF_DPOW(x, y);
}

#else

// pow in the coprocessor build, at extended precision and rounded to double on every path. A
// zero or NaN base is settled first; a negative base needs an integral exponent (y equal to
// itself rounded), whose parity is the remainder of y by 2 (a reduction left incomplete, or the
// invalid remainder of an infinity, counts as even). Integral exponents with 1 <= |y| < 65536 are
// computed by binary powering of x itself (the sign comes with it); the others as e^t with
// t = y ln|x| through the exponential routine, negated for an odd parity. Overflow is reported by the sign of
// the true result.
long double IF_DPOW(long double x, long double y) {
  double xd = x87::store_double(x), yd = x87::store_double(y);
  if (x == 0.0L || is_nan(x)) {
    if (y == 0.0L) return report2(M_DOMAIN | V_ONE | FUNC_POW, xd, yd);
    if (y < 0.0L) return report2(M_DOMAIN | V_HUGEVAL | FUNC_POW, xd, yd);
    return 0.0L;
  }
  bool integral = x87::frndint(y) == y;
  if (x < 0.0L && !integral) return report2(M_DOMAIN | V_ZERO | FUNC_POW, xd, yd);
  bool odd = false;
  if (x < 0.0L) {
    unsigned sw;
    ld rem = x87::prem(y, 2.0L, sw);
    odd = !(sw & x87::C2) && x87::fabs(rem) == 1.0L;
  }
  ld ay = x87::fabs(y);
  if (integral && ay >= 1.0L && ay < 65536.0L) {
    unsigned m = static_cast<unsigned>(ay);
    ld b = x;
    while (!(m & 1)) {
      b = b * b;
      m >>= 1;
    }
    ld r = b;
    for (m >>= 1; m != 0; m >>= 1) {
      b = b * b;
      if (m & 1) r = r * b;
    }
    if (y < 0.0L) r = x87::divide(8, 1.0L, r);
    double rd = x87::store_double(r);
    if (bits::is_inf(rd)) return report2(pow_overflow(bits::sign(rd)), xd, yd);
    return rd;
  }
  ld t = y * x87::fyl2x(x87::fabs(x), x87::fldln2());
  // The exponential routine with FUNC_POW: on overflow pow reports for itself, with t.
  if (numlib::exp_log::exp_overflows(t)) return report2(pow_overflow(odd), xd, x87::store_double(t));
  ld r = numlib::exp_log::exp_extended(t);
  if (odd) r = -r;
  return to_double(r);
}

long double IF_DPOWI(long double x, int n) {
  if (__real87) return IF_DPOW(x, static_cast<ld>(n));
  return numlib::pow_int_multiply(x, n);
}

long double IF_POWI(long double x, int n) { return IF_DPOWI(x87::store_float(x), n); }

long double IF_PowRI(long double x, int n) { return IF_DPOWI(to_double(x), n); }

long double IF_PowRR(long double x, long double y) {
  if (x < 0.0L || (x == 0.0L && y <= 0.0L))
    return report2(M_DOMAIN | V_ZERO | FUNC_POW, x87::store_double(x), x87::store_double(y));
  return to_double(IF_DPOW(x, y));
}

#endif

NUMLIB_C_ENTRY2(pow, IF_DPOW)
NUMLIB_SINGLE_INTRINSIC2(IF_POW, IF_DPOW)

// Integer power: 0 to a power not above 0 is a domain error whose result (1.0 by default) is
// truncated to int; other negative powers are 0 unless |i| = 1; the rest square and multiply
// in unsigned arithmetic, wrapping modulo 2^32.
int IF_IPOW(int i, int n) {
  if (i == 0) {
    if (n > 0) return 0;
    double zero = 0.0;
    return truncate_to_int(__math1err(M_DOMAIN | V_ONE | FUNC_IPOW, &zero));
  }
  if (n < 0) {
    if (i == 1) return 1;
    if (i == -1) return (n & 1) ? -1 : 1;
    return 0;
  }
  unsigned b = static_cast<unsigned>(i), r = 1, m = static_cast<unsigned>(n);
  while (m > 0) {
    if (m & 1) {
      r *= b;
      m -= 1;
    } else {
      b *= b;
      m /= 2;
    }
  }
  return static_cast<int>(r); // modulo 2^32
}

int IF_PowII(int i, int n) { return IF_IPOW(i, n); }

} // extern "C"
