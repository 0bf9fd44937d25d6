// Bessel functions of integer order by the recurrence C(k+1) = (2k/x) C(k) - C(k-1).
// Y runs it upward from y0 and y1, which is stable. J runs upward only while the order is
// below the argument; otherwise downward from an order m well above n with arbitrary starting
// values, rescaled by 1e-10 whenever a value passes 1e10, and is normalised by
// J0 + 2 (J2 + J4 + ...) = 1. The start m = n + sqrt(400 n), made even, puts the starting
// error far enough above n that the result is good to a few units in the last place (a factor
// of 40 left jn(1, 1.0) wrong in the fifth digit). Order 0 is j0 (y0); negative orders follow
// J-n = (-1)^n Jn and Y-n = (-1)^n Yn; J of a negative argument (a negative zero included)
// follows Jn(-x) = (-1)^n Jn(x).
//
// Where the recurrence as written goes wrong, or would run too long, its result is known
// otherwise (docs/accuracy.md, "Integer-order Bessel functions"):
// - NaN in, NaN out; Jn(inf) = Yn(inf) = 0, the limit.
// - Jn underflows to zero whenever (|x|/2)^n / n!, which bounds |Jn(x)|, is below 2^-1075.
// - A tiny argument's step factor 2j/x makes the fixed 1e-10 rescaling too weak: when the
//   downward run overflows it is run again rescaled by exact powers of two after each step;
//   below 2^-500 J1(x) is x/2 rounded toward zero.
// - Yn overflows once the run leaves the double range (it only grows from there): the
//   infinity of Yn's sign with an overflow report, at once. Yn(0) is y0(0), with its report.
// - Past kMaxSteps steps and below the order, Kapteyn's bound on Jn shows the underflow, and
//   with the Wronskian Yn's overflow, where the factorial bound is too weak (near x = n).
// - Past kMaxSteps steps, an argument so large that every step's product term is below a
//   quarter unit of the value it is taken from gives the run's result without running it:
//   the values cycle through C0, C1, -C0, -C1.
// - Past kMaxSteps steps otherwise, the uniform expansion of large order (bessel_large.cpp).
#include "numlib/bessel/bessel.hpp"

#include "numlib/bessel/bessel_large.hpp"
#include "numlib/bessel/bessel_tables.hpp"
#include "numlib/elementary/real_functions.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/powering.hpp"
#include "numlib/frame/real.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

using namespace numlib::bessel;
using numlib::abs;
using numlib::divide;
using numlib::from_unsigned;
using numlib::logarithm;
using numlib::magnitude;
using numlib::rounded;
using numlib::square_root;
using numlib::bits::dbl;
namespace bits = numlib::bits;

constexpr double kTwo = 0x1p1;                       // 2.0
constexpr double kStartFactor = 0x1.9p8;             // 400.0, start order m = n + sqrt(400 n)
constexpr double kRescaleAbove = 0x1.2a05f2p33;      // 1e10, rescaling threshold
constexpr double kRescaleBy = 0x1.b7cdfd9d7bdbbp-34; // 1e-10 (nearest double), rescaling factor
constexpr double kTwoM70 = 0x1p-70;                  // 2^-70, a quarter unit of either precision, and room
constexpr double kTwoM500 = 0x1p-500;                // 2^-500: below it J1(x) = x/2 to the last bit
constexpr double kTwo1023 = 0x1p1023;                // 2^1023
constexpr double kTwo77 = 0x1p77;                    // 2^77, with 2^1023 the coprocessor's overflow mark

// The longest recurrence run a call makes where a shortcut exists, a bound on one call's time on
// the slowest path (docs/performance.md).
constexpr unsigned kMaxSteps = 20000;
constexpr double kOne = 0x1p0;                      // 1.0
constexpr double kLnUnderflow = -0x1.77p9;          // -750.0, below ln 2^-1075 = -745.13
constexpr double kLnOverflow = 0x1.68p9;            // 720.0, above ln DBL_MAX = 709.78

// floor(log2 ax) of a positive finite double.
int exponent_of(double ax) {
  int field = bits::exponent_field(ax);
  if (field) return field - 1023;
  return -1074 + 63 - __builtin_clzll(bits::fraction(ax));
}

// |Jn(x)| <= (|x|/2)^n / n! < 2^(n e) / n! with e = floor(log2 |x|), and n! >= (n/e)^n, so
// log2 of the bound is below n (e - floor(log2 n) + 1.4427); 5910/4096 rounds log2(e) up.
bool j_underflows(unsigned n, double ax) {
  long long e = exponent_of(ax), order = n;
  if (order * e <= -1075) return true;
  long long log2n = 31 - __builtin_clz(n);
  return order * (4096 * (e - log2n) + 5910) <= -1075LL * 4096;
}

// ln of Kapteyn's bound, 0 < Jn(x) <= z^n e^(n s) / (1 + s)^n with z = x/n <= 1 and
// s = sqrt(1 - z^2): n (ln z + s - ln(1 + s)). Near x = n it is close to the true value, where
// the factorial bound above is far too large; it costs two logarithms, so only long runs use it.
T log_kapteyn(unsigned n, T ax) {
  T z = divide(ax, from_unsigned(n));
  T s = square_root((T(kOne) - z) * (T(kOne) + z));
  return from_unsigned(n) * ((logarithm(z) + s) - logarithm(T(kOne) + s));
}

// Past kMaxSteps, below the order: Jn under half the smallest subnormal (ln 2^-1075 = -745.13,
// with room for the logarithms' rounding).
bool j_underflows_long(unsigned n, T ax) {
  return n > kMaxSteps && !(ax > from_unsigned(n)) && log_kapteyn(n, ax) < T(kLnUnderflow);
}

// Past kMaxSteps, below the order: the Wronskian J(n) Y(n-1) - J(n-1) Y(n) = 2/(pi x), with every
// term's sign known for x <= n - 1 (below the first zeros), gives |Yn(x)| > 2/(pi x J(n-1)(x)),
// and Kapteyn's bound on J(n-1) makes that beyond the double range (ln of the largest double is
// 709.78) without running the recurrence.
bool y_overflows_long(unsigned n, T x) {
  if (n <= kMaxSteps || !(x <= from_unsigned(n - 1))) return false;
  T ln_front = logarithm(divide(T(numlib::bessel_tables::two_over_pi), x)); // ln 2/(pi x)
  return ln_front - log_kapteyn(n - 1, x) > T(kLnOverflow);
}

// x/2 rounded toward zero (J1's value below 2^-500, whose next term pulls it under x/2).
double half_toward_zero(double ax) {
  int field = bits::exponent_field(ax);
  if (field >= 2) return bits::with_exponent_field(ax, field - 1);
  uint64_t m = bits::fraction(ax) | (field ? 0x0010000000000000ull : 0);
  return dbl(m >> 1);
}

bool finite(T v) { return v - v == T(0.0); }

// Past the double range for good: infinity in the calls builds, 2^1100 in the coprocessor's.
bool beyond_double(T v) {
  if constexpr (numlib::build::coprocessor) return abs(v) > T(kTwo1023) * T(kTwo77);
  return bits::is_inf(rounded(v));
}

// The upward run from C0 and C1 over n - 1 steps, when every step's product term (j tox) C(j)
// is below a quarter unit of C(j-1): each step then negates C(j-1) exactly. Gives false when
// that cannot be shown. Two zeros stay +0 after three steps.
bool cyclic_upward(unsigned n, T tox, T c0, T c1, T &out) {
  T a0 = abs(c0), a1 = abs(c1);
  if (a0 == T(0.0) && a1 == T(0.0)) {
    out = 0.0;
    return n >= 4;
  }
  T lo = a0 < a1 ? a0 : a1, hi = a0 < a1 ? a1 : a0;
  if (!(lo > T(0.0)) || !((from_unsigned(n) * tox) * hi < lo * T(kTwoM70))) return false;
  switch (n & 3) {
  case 0: out = c0; break;
  case 1: out = c1; break;
  case 2: out = negate(c0); break;
  default: out = negate(c1); break;
  }
  return true;
}

// The downward run from m, normalised by the sum of the even orders. With exact scaling every
// value is brought back into [1, 2) by a power of two after any step that passes 1, so no
// step can overflow for arguments from 2^-990 on.
T jn_downward(unsigned n, T ax, T tox, bool exact_scaling) {
  // n + trunc(sqrt(400 n)) stays below 2^32 for every n up to 2^31.
  unsigned m = 2 * ((n + numlib::truncated(square_root(T(kStartFactor) * from_unsigned(n)))) / 2);
  bool jsum = false;
  T bjp = 0.0, sum = 0.0, bj = 1.0, ans = 0.0;
  for (unsigned j = m; j >= 1; --j) {
    T bjm = (from_unsigned(j) * tox) * bj - bjp;
    bjp = bj;
    bj = bjm;
    if (exact_scaling) {
      if (abs(bj) > T(1.0)) {
        T s = bits::make(false, 2046 - bits::exponent_field(rounded(abs(bj))), uint64_t(0)); // 2^-e, e the exponent of bj
        bj *= s;
        bjp *= s;
        ans *= s;
        sum *= s;
      }
    } else if (abs(bj) > T(kRescaleAbove)) {
      bj *= T(kRescaleBy);
      bjp *= T(kRescaleBy);
      ans *= T(kRescaleBy);
      sum *= T(kRescaleBy);
    }
    if (jsum) sum += bj;
    jsum = !jsum;
    if (j == n) ans = bjp;
  }
  sum = T(kTwo) * sum - bj;
  if (!exact_scaling && !(finite(sum) && finite(ans))) return jn_downward(n, ax, tox, true);
  return divide(ans, sum);
}

// Jn(|x|) for n >= 1, the argument finite, non-zero and not known to underflow.
T jn_magnitude(unsigned n, T ax) {
  if (n == 1 && ax < T(kTwoM500)) return half_toward_zero(rounded(ax));
  T tox = divide(T(kTwo), ax);
  if (!(ax > from_unsigned(n))) return n > kMaxSteps ? jn_large(n, ax) : jn_downward(n, ax, tox, false);
  T bjm = j0(rounded(ax)), bj = j1(rounded(ax));
  T out;
  if (n > kMaxSteps) return cyclic_upward(n, tox, bjm, bj, out) ? out : jn_large(n, ax);
  for (unsigned j = 1; j < n; ++j) {
    T bjp = (from_unsigned(j) * tox) * bj - bjm;
    bjm = bj;
    bj = bjp;
  }
  return bj;
}

// Jn(x) for n >= 1.
T jn_positive(unsigned n, double x) {
  T ax = abs(x);
  if (bits::is_nan(x)) return ax + ax;
  T ans = 0.0;
  if (bits::is_finite(x) && !bits::is_zero(x) && !j_underflows(n, rounded(ax)) && !j_underflows_long(n, ax))
    ans = jn_magnitude(n, ax);
  if (bits::sign(x) && (n & 1)) ans = negate(ans);
  return ans;
}

// The overflow of Yn, with the infinity's sign (a negative odd order flips it).
double yn_overflow(bool negative, double x) {
  return __math1err(M_OVERFLOW | (negative ? V_NEG_HUGEVAL : V_HUGEVAL) | FUNC_YN, &x); // 0x1115, 0x8115
}

} // namespace

extern "C" {

double jn(int n, double x) {
  if (n == 0) return bits::is_inf(x) ? 0.0 : j0(x);
  unsigned order = magnitude(n);
  T r = jn_positive(order, x);
  if (n < 0 && (order & 1)) r = negate(r);
  return rounded(r);
}

double yn(int n, double x) {
  // Reported before y0 or y1 could report the same argument.
  if (T(x) < T(0.0)) return __math1err(M_DOMAIN | V_NEG_HUGEVAL | FUNC_YN, &x); // 0x1055
  unsigned order = magnitude(n);
  bool flip = n < 0 && (order & 1);
  if (order != 0 && bits::is_nan(x)) return rounded(T(x) + T(x));
  if (bits::is_inf(x)) return flip ? -0.0 : 0.0;
  T bym = y0(x);
  if (order == 0) return rounded(bym);
  if (bits::is_zero(x)) return rounded(flip ? negate(bym) : bym); // y0(0), its report made
  T tox = divide(T(kTwo), x); // before y1 is called
  T by = y1(x);
  T out;
  if (beyond_double(by)) return yn_overflow(bits::sign(rounded(by)) != flip, x);
  if (y_overflows_long(order, x)) return yn_overflow(!flip, x); // Yn < 0 below its first zero
  if (order > kMaxSteps) {
    by = cyclic_upward(order, tox, bym, by, out) ? out : yn_large(order, T(x));
  } else {
    for (unsigned j = 1; j < order; ++j) {
      T byp = (from_unsigned(j) * tox) * by - bym;
      bym = by;
      by = byp;
      if (beyond_double(by)) return yn_overflow(bits::sign(rounded(by)) != flip, x);
    }
  }
  if (flip) by = negate(by);
  double r = rounded(by);
  if (bits::is_inf(r)) return yn_overflow(bits::sign(r), x);
  return r;
}

} // extern "C"
