// The power-of-ten table and the powers 10^m for m below 2^9 as the multiplication sequence
// forms them, shared by both flavours' scaling (calls/pow10.cpp, fpu/pow10.cpp).
#pragma once

#include <cstdint>

#include "numlib/extended/long_double.hpp"
#include "numlib/frame/wide_int.hpp"

namespace numlib::decimal {

// Entry i (0 to 12) is 10^(2^i) rounded to the nearest LongDouble (entries 0 to 4 exact);
// entry 13 is +infinity, standing for 10^8192. 12-byte slots, read-only.
inline constexpr LongDouble pow10_table[14] = {
    LongDouble::make(false, 16386, 0xA000000000000000ull), // 10 (exact)
    LongDouble::make(false, 16389, 0xC800000000000000ull), // 10^2 (exact)
    LongDouble::make(false, 16396, 0x9C40000000000000ull), // 10^4 (exact)
    LongDouble::make(false, 16409, 0xBEBC200000000000ull), // 10^8 (exact)
    LongDouble::make(false, 16436, 0x8E1BC9BF04000000ull), // 10^16 (exact)
    LongDouble::make(false, 16489, 0x9DC5ADA82B70B59Eull), // 10^32, rounded up
    LongDouble::make(false, 16595, 0xC2781F49FFCFA6D5ull), // 10^64, rounded down
    LongDouble::make(false, 16808, 0x93BA47C980E98CE0ull), // 10^128, rounded up
    LongDouble::make(false, 17233, 0xAA7EEBFB9DF9DE8Eull), // 10^256, rounded up
    LongDouble::make(false, 18083, 0xE319A0AEA60E91C7ull), // 10^512, rounded up
    LongDouble::make(false, 19784, 0xC976758681750C17ull), // 10^1024, rounded down
    LongDouble::make(false, 23186, 0x9E8B3B5DC53D5DE5ull), // 10^2048, rounded up
    LongDouble::make(false, 29989, 0xC46052028A20979Bull), // 10^4096, rounded up
    LongDouble::make(false, 32767, 0x8000000000000000ull), // +infinity, for 10^8192
};

namespace powers {

// Entry m is the product of the table entries of m's set bits, taken in rising order from the
// first entry itself, each product rounded to 64 bits by the rounding of the flavour: the value
// the sequence gives, so a table lookup in its place changes no bit. It is made at compile time
// by that sequence: entry m is entry (m without its top bit) times the top bit's table entry, a
// multiplication of positive normal values that neither overflows nor underflows below 10^512,
// rounded by `rounding` (the x87 rounding-control field: 0 nearest with ties to even, 1 down,
// 2 up, 3 toward zero; the calls builds' software multiplication is the nearest one).

inline constexpr int kProductBits = 9;
inline constexpr int kProducts = 1 << kProductBits;

// The product rounded, and whether the rounding dropped anything (the coprocessor's precision
// flag, which the sequence raises and so the lookup must too).
struct Rounded {
  LongDouble value;
  bool inexact;
};
constexpr Rounded product_rounded(const LongDouble &a, const LongDouble &b, int rounding) {
  uint64_t lo;
  uint64_t hi = wide::mul_64x64(a.significand(), b.significand(), lo);
  int e = a.exponent() + b.exponent() - (LongDouble::bias - 1);
  if ((hi >> 63) == 0) { // the product of two significands in [1, 2) is below 2
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    e -= 1;
  }
  const bool half = (lo >> 63) != 0, rest = (lo << 1) != 0;
  const bool up = rounding == 0 ? half && (rest || (hi & 1)) : rounding == 2 ? (half || rest) : false;
  if (up && ++hi == 0) {
    hi = LongDouble::integer_bit;
    e += 1;
  }
  return {LongDouble::make(false, e, hi), half || rest};
}

struct Products {
  LongDouble p[kProducts];           // p[0] is unused: 10^0 is never scaled by
  uint32_t inexact[kProducts / 32];  // bit m: a product of m's sequence was rounded
  constexpr bool rounded(int m) const { return (inexact[m >> 5] >> (m & 31)) & 1; }
};

constexpr Products make_products(int rounding) {
  Products t{};
  for (int m = 1; m < kProducts; ++m) {
    const int top = 31 - __builtin_clz(unsigned(m));
    const int below = m - (1 << top);
    if (below == 0) {
      t.p[m] = pow10_table[top];
    } else {
      const Rounded r = product_rounded(t.p[below], pow10_table[top], rounding);
      t.p[m] = r.value;
      if (r.inexact || t.rounded(below)) t.inexact[m >> 5] |= uint32_t(1) << (m & 31);
    }
  }
  return t;
}

inline constexpr Products kNearest = make_products(0);

inline constexpr int kCap = 8192;  // 10^8192 is the infinity entry; more changes nothing
inline constexpr int kStep = 4096; // the step scale_by_any splits off

// |n| capped at 8192, so that the power reaches the infinity entry and no further.
inline int capped_magnitude(int n) { return n < -kCap || n > kCap ? kCap : n < 0 ? -n : n; }

// The entry of the lowest set bit of m (1 to 8192), m shifted past it: a power starts from that
// entry itself, as 1.0 times the entry is the entry exactly (the infinity for the last).
inline int first_entry(int &m) {
  const int i = __builtin_ctz(unsigned(m));
  m >>= i + 1;
  return i;
}

} // namespace powers
} // namespace numlib::decimal
