// Power-of-ten scaling in the software arithmetic: products round to nearest, the final
// division truncates; no control word is read or changed.
#include "numlib/decimal/pow10.hpp"

#include "numlib/decimal/pow10_tables.hpp"
#include "numlib/extended/extended.hpp"
#include "numlib/frame/wide_int.hpp"

namespace numlib::decimal {
namespace {

using namespace powers;

// ---- The division by a table power, by its reciprocal ----
// The software division's quotient of significands is floor(R 2^64 / D) for R < D (after the
// leading bit), D the power's significand. For a D known in advance that is one 64 x 64-bit
// product and at most two corrections with v = floor((2^128 - 1) / D) - 2^64 (Moller and
// Granlund, "Improved division by invariant integers", 2011, algorithm 4, proven exact for every
// normalized D and R < D): the same quotient, without the two dependent 64-by-32 divisions.

// floor((2^128 - 1) / d) - 2^64 for d >= 2^63, by binary long division (at compile time).
constexpr uint64_t reciprocal(uint64_t d) {
  uint64_t r = 0, q = 0;
  for (int bit = 127; bit >= 0; --bit) {
    const bool carry = (r >> 63) != 0; // 2r + 1 may pass 2^64; the true remainder stays below 2d
    r = (r << 1) | 1;
    const bool take = carry || r >= d;
    if (take) r -= d;
    q = (q << 1) | (take ? 1 : 0); // the quotient's bits above 64 are the 2^64 taken off
  }
  return q;
}

struct Reciprocals {
  uint64_t v[kProducts];
};
constexpr Reciprocals make_reciprocals() {
  Reciprocals t{};
  for (int m = 1; m < kProducts; ++m) t.v[m] = reciprocal(kNearest.p[m].significand());
  return t;
}
constexpr Reciprocals kReciprocals = make_reciprocals();

// floor(R 2^64 / d) for R < d, d normalized, v its reciprocal.
inline uint64_t quotient_by_reciprocal(uint64_t R, uint64_t d, uint64_t v) {
  uint64_t q0;
  uint64_t q1 = wide::mul_64x64(v, R, q0) + R + 1; // (v R + R 2^64) / 2^64 + 1; the low word adds 0
  uint64_t r = 0 - q1 * d;                         // R 2^64 - q1 d, modulo 2^64
  if (r > q0) {
    q1 -= 1;
    r += d;
  }
  if (r >= d) q1 += 1;
  return q1;
}

// x / 10^m for m below 512 as the software division gives it, where x is normal and the
// quotient's exponent field is normal on both sides of the leading bit; otherwise false.
bool divide_by_table_power(LongDouble &x, int m) {
  const LongDouble &p = kNearest.p[m];
  const uint64_t N = x.significand(), D = p.significand();
  const int P = x.exponent() - p.exponent() + LongDouble::bias;
  if ((N >> 63) == 0 || x.exponent() == 0 || x.exponent() == LongDouble::max_exponent || P < 2 ||
      P > LongDouble::max_exponent - 1)
    return false;
  const bool leading = N >= D;
  uint64_t q = quotient_by_reciprocal(leading ? N - D : N, D, kReciprocals.v[m]);
  q = leading ? (q >> 1) | LongDouble::integer_bit : q;
  x = LongDouble::make(x.negative(), leading ? P : P - 1, q);
  return true;
}

// acc * 10^n, each entry copied out of the table before its multiplication.
// The bits of n weigh entries i, i + 1, ... (the whole table from i = 0).
LongDouble times_power(LongDouble acc, int n, int i = 0) {
  for (; n > 0; ++i, n >>= 1) {
    if (n & 1) {
      const LongDouble entry = pow10_table[i];
      acc = extended::multiply(acc, entry);
    }
  }
  return acc;
}

} // namespace

void multiply_by_power(LongDouble *acc, int n) {
  if (n <= 0) return;
  if (n > kCap) n = kCap;
  store(acc, times_power(load(acc), n));
}

// The power is formed whole before x is touched, so that x is divided once by the product of
// the entries and not by each in turn.
void scale_held(LongDouble *x, int n) {
  if (n == 0) return;
  int m = capped_magnitude(n);
  if (n < 0 && m < kProducts) {
    LongDouble v = load(x);
    if (divide_by_table_power(v, m)) {
      store(x, v);
      return;
    }
  }
  LongDouble p;
  if (const int low = m & (kProducts - 1); low != 0) {
    p = times_power(kNearest.p[low], m >> kProductBits, kProductBits);
  } else {
    const int i = first_entry(m);
    p = times_power(pow10_table[i], m, i + 1);
  }
  const LongDouble v = load(x);
  store(x, n > 0 ? extended::multiply(v, p) : extended::divide(v, p));
}

void scale(LongDouble *x, int n) { scale_held(x, n); }

void scale_by_any(LongDouble *x, int n) {
  if (n == 0) return;
  scale_by_any_held(x, n);
}

} // namespace numlib::decimal
