// The 128-bit product of a 64-bit significand and a table power of five, and its rounding at a
// bit, for the correctly rounded conversions in both directions (nearest.hpp).
//
// Method: for a value v = W 2^s 5^k (W of 64 bits with its top bit set), the 192-bit product Pi
// of W and the table's T (5^k = (T + theta) 2^t, 0 <= theta < 1) lies at most W theta < 2^64
// below v's product, so every bit of Pi above its low word is v's, unless a carry from that
// word reaches them. Rounding Pi at a bit r >= 129 is therefore v's rounding, except where the
// bits below r are within 2^64 under the half: then the exact comparison decides (for random
// inputs once in about 2^70). Where theta = 0 (5^k exact in 128 bits) Pi is v itself.
#pragma once

#include <stdint.h>

#include "numlib/decimal/wide_powers.hpp"
#include "numlib/frame/wide_int.hpp"

namespace numlib::decimal::wide_product {

using wide_powers::Entry;

struct Product {
  uint64_t p2, p1, p0; // high to low
};

[[gnu::always_inline]] inline Product times(uint64_t W, const Entry &t) {
  uint64_t a0, b0;
#if !defined(__SIZEOF_INT128__)
  // Four 32-bit products a 64-bit one here: 5^0 to 5^27 have no low word.
  if (t.lo == 0) {
    const uint64_t b1 = wide::mul_64x64(W, t.hi, b0);
    return {b1, b0, 0};
  }
#endif
  const uint64_t a1 = wide::mul_64x64(W, t.lo, a0);
  const uint64_t b1 = wide::mul_64x64(W, t.hi, b0);
  const uint64_t p1 = a1 + b0;
  return {b1 + (p1 < a1 ? 1 : 0), p1, a0};
}

enum class Verdict { down, up, undecided };

// Pi >> (128 + hs) and the rounding of the bits below, hs from 1 to 64.
struct Cut {
  uint64_t kept;
  Verdict verdict;
  bool inexact;
};
[[gnu::always_inline]] inline Cut cut(const Product &p, int hs, bool exact) {
  const uint64_t kept = hs == 64 ? 0 : p.p2 >> hs;
  const uint64_t rest = hs == 64 ? p.p2 : p.p2 & ((uint64_t(1) << hs) - 1);
  const uint64_t half = uint64_t(1) << (hs - 1);
  if (exact) {
    const bool below = (p.p1 | p.p0) != 0;
    const bool up = rest > half || (rest == half && (below || (kept & 1)));
    return {kept, up ? Verdict::up : Verdict::down, rest != 0 || below};
  }
  // v lies in [Pi, Pi + 2^64): at or above the half it is above it (theta > 0); just under it
  // (the half less one in the top part and all ones in the middle word) it may reach it.
  if (rest >= half) return {kept, Verdict::up, true};
  if (rest == half - 1 && p.p1 == ~uint64_t(0)) return {kept, Verdict::undecided, true};
  return {kept, Verdict::down, true};
}

// 5^0 to 5^27, the powers below 2^64 (w < 2^64 has no larger one as a factor), with their
// inverses modulo 2^64 and the largest quotients: m is a multiple of 5^k exactly where
// m inverse(5^k) mod 2^64 is at most (2^64 - 1) / 5^k, and that product is then the quotient.
struct Fives {
  uint64_t p[28], inverse[28], limit[28];
};
constexpr Fives make_fives() {
  Fives t{};
  constexpr uint64_t inverse5 = 0xCCCCCCCCCCCCCCCDull; // 5 inverse5 = 1 mod 2^64
  t.p[0] = t.inverse[0] = 1;
  t.limit[0] = ~uint64_t(0);
  for (int i = 1; i < 28; ++i) {
    t.p[i] = t.p[i - 1] * 5;
    t.inverse[i] = t.inverse[i - 1] * inverse5;
    t.limit[i] = ~uint64_t(0) / t.p[i];
  }
  return t;
}
inline constexpr Fives kFives = make_fives();

inline int bit_length(uint64_t v) { return 64 - __builtin_clzll(v); }

// Whether a product against an inexact table entry of 5^-k (k from 1 to 27) was exact after all:
// m 10^-k is a whole multiple of 2^e only where 5^k divides m. For the coprocessor's precision
// flag, which the scaling's own steps left clear in those cases. The quotient comes with it.
inline bool exact_quotient(uint64_t m, int k, uint64_t &quotient) {
  if (k > 27) return false;
  quotient = m * kFives.inverse[k];
  return quotient <= kFives.limit[k];
}

} // namespace numlib::decimal::wide_product
