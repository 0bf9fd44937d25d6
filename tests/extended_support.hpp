// Helpers of the extended-precision tests: building LongDouble values by their fields,
// comparing them bit for bit with a readable failure, and counting the companion's hooks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "numlib/extended/long_double.hpp"
#include "tests/support/harness.hpp"

inline bool operator==(const LongDouble &a, const LongDouble &b) {
  return a.lo == b.lo && a.hi == b.hi && a.se == b.se;
}
inline void PrintTo(const LongDouble &x, std::ostream *os) {
  char text[64];
  std::snprintf(text, sizeof text, "{%c %05d 0x%08X%08X}", x.negative() ? '-' : '+', x.exponent(),
                unsigned(x.hi), unsigned(x.lo));
  *os << text;
}

namespace xt {

// Sign, exponent field, significand.
inline LongDouble ld(bool negative, int exponent, uint64_t significand) {
  return LongDouble::make(negative, exponent, significand);
}
inline constexpr uint64_t kInt = 0x8000000000000000ull; // the integer bit alone
inline LongDouble pos(int exponent, uint64_t significand = kInt) { return ld(false, exponent, significand); }
inline LongDouble neg(int exponent, uint64_t significand = kInt) { return ld(true, exponent, significand); }
inline const LongDouble kPlusZero = ld(false, 0, 0), kMinusZero = ld(true, 0, 0);
inline const LongDouble kPlusInf = ld(false, 32767, kInt), kMinusInf = ld(true, 32767, kInt);
inline const LongDouble kIndefinite = ld(true, 32767, 0xC000000000000000ull);
inline LongDouble negated_copy(LongDouble x) {
  x.se ^= 0x8000;
  return x;
}
// 2^k exactly.
inline LongDouble pow2(int k) { return pos(16383 + k); }

using th::bits_of;
inline double dbl(uint64_t b) { return th::from_bits(b); }
inline float flt(uint32_t b) { return th::float_from_bits(b); }

// The companion's floating-point hook counts since construction.
enum Hook { kDivZero = 0, kInvalid = 1, kOverflow = 2 };
class Hooks {
public:
  Hooks() { th::rt().reset_hook_counts(); }
  unsigned operator[](Hook h) const { return th::rt().hook_count(h); }
  void reset() { th::rt().reset_hook_counts(); }
};

} // namespace xt
