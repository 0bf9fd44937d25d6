// Hyperbolic and inverse hyperbolic functions, coprocessor flavour: the same formulas on the
// x87 with every intermediate in the extended format. Near the zeros, where they cancel even
// there, e^x - 1 and ln(1 + u) come from f2xm1 and fyl2xp1 (sinh below 1/4, tanh and atanh
// below 1/8, asinh below 1/4, acosh below 1 + 1/32); sinh and cosh overflow only where e^x / 2
// does. NaN arguments come back as a NaN without a report.
#include "numlib/elementary/hyperbolic.hpp"

#include "numlib/elementary/fpu/exp_kernel.hpp"
#include "numlib/elementary/hyperbolic_tables.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

namespace bits = numlib::bits;
namespace x87 = numlib::x87;
using namespace numlib::hyperbolic;
using ld = long double;

inline ld ln(ld v) { return x87::fyl2x(v, x87::fldln2()); }
inline bool sign_bit(ld x) { return x < 0.0L || (x == 0.0L && bits::sign(x87::store_double(x))); }

// e^a for 0 <= a <= kHypLimit (the exponential routine's overflow test is made by the caller).
inline ld exp_of(ld a) { return numlib::exp_log::exp_extended(a); }

} // namespace

extern "C" {

// The coprocessor forms hold every intermediate in the extended format, so the squares of
// acosh and asinh do not overflow. cosh and sinh take e^|x| (at x = -709.78..., the bound of
// the exponential routine, e^x is 0 and 1/e^x would be infinite).
long double IF_DCOSH(long double x) {
  if (x != x) return x + x;
  ld a = x87::fabs(x);
  if (a < kFpuTiny) return 1.0L;
  // e^a / 2 is finite up to kHypLimit; the extended e^a does not overflow on the way.
  if (a > kHypLimit) {
    if (a == __builtin_infl()) return a; // exact: no report
    return __math87_err(x87::store_double(x), FUNC_COSH);
  }
  ld e = exp_of(a);
  return (e + x87::divide(1.0L, e)) * kFpuHalf;
}

long double IF_DSINH(long double x) {
  if (x != x) return x + x;
  ld a = x87::fabs(x);
  if (a < kFpuTiny) return x;
  if (a > kHypLimit) {
    if (a == __builtin_infl()) return x; // exact: no report
    return __math87_err(x87::store_double(x), FUNC_SINH);
  }
  if (a < kFpuSinhSeriesEnd) {
    // From e^a - 1 (f2xm1 on a log2 e): (m + m / (m + 1)) / 2, where e - 1/e would cancel.
    ld m = x87::f2xm1(a * x87::fldl2e());
    ld s = (m + x87::divide(m, m + 1.0L)) * kFpuHalf;
    return sign_bit(x) ? -s : s;
  }
  ld e = exp_of(a);
  ld s = (e - x87::divide(1.0L, e)) * kFpuHalf;
  return sign_bit(x) ? -s : s;
}

// tanh: +-1 from |x| = 64 on, x below 2^-26, else (e - 1/e) / (e + 1/e) with e = e^x.
long double IF_DTANH(long double x) {
  if (x != x) return x + x;
  ld a = x87::fabs(x);
  if (a >= 64.0L) return sign_bit(x) ? -1.0L : 1.0L;
  if (a < kFpuTiny) return x;
  if (a < kFpuTanhSeriesEnd) {
    // m / (m + 2) with m = e^(2a) - 1 from f2xm1, where e - 1/e would cancel.
    ld m = x87::f2xm1((a + a) * x87::fldl2e());
    ld r = x87::divide(m, m + 2.0L);
    return sign_bit(x) ? -r : r;
  }
  ld e = numlib::exp_log::exp_extended(x);
  ld r = x87::divide(1.0L, e);
  return x87::divide_st1_by_st0(e - r, e + r);
}

long double IF_DACOSH(long double x) {
  if (x != x) return x + x;
  if (!(x >= 1.0L)) return __log87_err(x87::store_double(x), FUNC_ACOSH);
  if (x < kFpuAcoshEnd) {
    // ln(1 + u), u = t + sqrt(2t + t^2) with t = x - 1 (exact), by fyl2xp1: x^2 - 1 cancels.
    ld t = x - 1.0L;
    return x87::fyl2xp1(t + x87::fsqrt((t + t) + t * t), x87::fldln2());
  }
  return ln(x + x87::fsqrt(x * x - 1.0L));
}

// asinh: symmetric, -ln(s - x) for a negative x with s = sqrt(x^2 + 1). No reports.
long double IF_DASINH(long double x) {
  if (x != x) return x + x;
  ld a = x87::fabs(x);
  if (a < kFpuAsinhEnd) {
    // ln(1 + u), u = a + a^2 / (1 + sqrt(1 + a^2)), by fyl2xp1: 1 + a alone would round a away.
    ld u = a + x87::divide(a * a, 1.0L + x87::fsqrt(a * a + 1.0L));
    ld r = x87::fyl2xp1(u, x87::fldln2());
    return sign_bit(x) ? -r : r;
  }
  ld s = x87::fsqrt(x * x + 1.0L);
  return sign_bit(x) ? -ln(s - x) : ln(s + x);
}

long double IF_DATANH(long double x) {
  if (x != x) return x + x;
  if (!(x87::fabs(x) < 1.0L)) return __log87_err(x87::store_double(x), FUNC_ATANH);
  ld a = x87::fabs(x);
  if (a < kFpuAtanhEnd) {
    // ln(1 + u) / 2, u = 2a / (1 - a), by fyl2xp1: the quotient (1 + x) / (1 - x) rounds a away.
    ld r = x87::fyl2xp1(x87::divide(a + a, 1.0L - a), x87::fldln2()) * kFpuHalf;
    return sign_bit(x) ? -r : r;
  }
  ld q = x87::divide_st1_by_st0(1.0L + x, 1.0L - x);
  return x87::divide(ln(q), 2.0L);
}

} // extern "C"

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/hyperbolic_entries.inc"
