// The formatter's 17 digits by the 128-bit product against the table of powers of five
// (wide_product.hpp), decided exactly where the product leaves the rounding open.
#include "numlib/decimal/nearest.hpp"

#include "numlib/config/build.hpp"
#include "numlib/decimal/exact.hpp"
#include "numlib/decimal/pow10.hpp"
#include "numlib/decimal/wide_powers.hpp"
#include "numlib/decimal/wide_product.hpp"
#include "numlib/extended/long_double.hpp"
#include "numlib/frame/real.hpp"
#include "numlib/frame/wide_int.hpp"

namespace numlib::decimal {
namespace {

using namespace wide_powers;
using namespace wide_product;

// Whether m 2^e is n exactly, for m and n non-zero.
bool equals(uint64_t m, int e, uint64_t n) {
  if (e >= 0) return bit_length(m) + e <= 64 && (m << e) == n;
  return -e < 64 && (m & ((uint64_t(1) << -e) - 1)) == 0 && (m >> -e) == n;
}

constexpr uint64_t kTen16 = 10000000000000000ull, kTen17 = 100000000000000000ull;


} // namespace

Digits17 seventeen_digits(int field, uint64_t S) {
  const int b = field - LongDouble::bias; // S 2^(b - 63), from 2^b to 2^(b + 1)
  const int e = b - 63;
  int D = floor_log10_pow2(b);            // 10^D <= 2^b; the value is below 10^(D + 2)
  const int k1 = D + 1;
  if (in_range(k1) && in_range(16 - D) && in_range(15 - D)) {
    // 10^(D + 1) has its leading bit at 2^b or above; at 2^b the significands decide.
    const Entry &t1 = of(k1);
    if (127 + binary_exponent(k1) + k1 == b && (S > t1.hi || (S == t1.hi && t1.lo == 0 && exact(k1)))) D = k1;
    const int k = 16 - D;
    const Product p = times(S, of(k));
    const int hs = -(e + binary_exponent(k) + k) - 128;
    Cut c = cut(p, hs, exact(k));
    bool up = c.verdict == Verdict::up;
    if (c.verdict == Verdict::undecided) {
      const int s = compare_exact(S, e + 1, 2 * c.kept + 1, -k); // the value against the midpoint
      up = s > 0 || (s == 0 && (c.kept & 1));
    }
    uint64_t N = c.kept + (up ? 1 : 0);
    bool inexact = c.inexact;
    if constexpr (build::coprocessor) {
      // For k < 0 the digits are x / 10^-k: exact where 5^-k divides S and the rest is N.
      uint64_t quotient;
      if (inexact && k < 0 && exact_quotient(S, -k, quotient)) inexact = !equals(quotient, e + k, N);
    }
    if (N == kTen17) {
      N = kTen16;
      ++D;
    }
    return {N, D, inexact};
  }
  // Beyond the doubles' range (extended values only): the exponent by comparison, a first estimate
  // of the digits by the scaling, and the exact search from there, one step at a time.
  while (compare_exact(S, e, 1, D + 1) >= 0) ++D;
  while (compare_exact(S, e, 1, D) < 0) --D;
  LongDouble y = LongDouble::make(false, field, S);
  {
    numlib::ExtendedPrecision pc;
    scale_by_any_held(&y, 16 - D);
  }
  const int sh = LongDouble::bias + 63 - y.exponent();
  uint64_t N = sh <= 0 ? kTen17 - 1 : sh >= 64 ? kTen16 : y.significand() >> sh;
  if (N < kTen16) N = kTen16;
  if (N >= kTen17) N = kTen17 - 1;
  for (;;) { // above the midpoint to N + 1 (at it, to the even one)
    const int s = compare_exact(S, e + 1, 2 * N + 1, D - 16);
    if (!(s > 0 || (s == 0 && (N & 1)))) break;
    ++N;
  }
  for (;;) { // below the midpoint to N - 1
    const int s = compare_exact(S, e + 1, 2 * N - 1, D - 16);
    if (!(s < 0 || (s == 0 && (N & 1)))) break;
    --N;
  }
  bool inexact = compare_exact(S, e, N, D - 16) != 0;
  if (N == kTen17) {
    N = kTen16;
    ++D;
  }
  return {N, D, inexact};
}

} // namespace numlib::decimal
