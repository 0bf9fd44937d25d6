// The powers of five as 128-bit significands, for the correctly rounded conversions in both
// directions (nearest.cpp): 5^k = (hi 2^64 + lo + theta) 2^binary_exponent(k) with 0 <= theta < 1,
// theta = 0 for k from 0 to 55. The range covers every double: a text's 19 digits times 10^q for
// q from -342 (below, the value is under half the smallest denormal) to 308, and 10^(16 - D) for
// the decimal exponents D of the doubles. The table is generated (scripts/gen-wide-powers).
#pragma once

#include <stdint.h>

namespace numlib::decimal::wide_powers {

inline constexpr int kMin = -342, kMax = 342;

struct Entry {
  uint64_t hi, lo;
};
extern const Entry table[kMax - kMin + 1];

inline const Entry &of(int k) { return table[k - kMin]; }
inline constexpr bool in_range(int k) { return k >= kMin && k <= kMax; }
inline constexpr bool exact(int k) { return k >= 0 && k <= 55; }
// floor(k log2 5) - 127: 1217359 / 2^19 is log2 5 close enough over the table's range.
inline constexpr int binary_exponent(int k) { return ((k * 1217359) >> 19) - 127; }

} // namespace numlib::decimal::wide_powers
