// Correct rounding between decimal and binary: a 128-bit product against the table of powers of
// five, with an exact comparison where the product cannot decide. Integers only, so that the
// calls builds stay off the coprocessor.
#pragma once

#include <stdint.h>

namespace numlib::decimal {

// w 10^q rounded to the nearest double, ties to even (w from 1 to 2^64 - 1).
struct NearestDouble {
  uint64_t bits; // of the magnitude: a zero, a denormal, a normal value or the infinity
  bool inexact;  // the double is not the value exactly
  bool tiny;     // the value is below 2^-1022
  bool huge;     // the value is 2^1024 or more
};
NearestDouble nearest_double(uint64_t w, int q);

// A normal extended value S 2^(field - 16446) (S with its integer bit) rounded to 17 significant
// digits, nearest with ties to even: the digits as an integer from 10^16 to 10^17 - 1 and the
// decimal exponent of the first. Outside the doubles' range (extended values only) the flavour's
// scaling gives a first estimate for an exact search (at 64-bit precision, held there).
struct Digits17 {
  uint64_t digits;
  int exponent;
  bool inexact;
};
Digits17 seventeen_digits(int field, uint64_t S);

// floor(b log10 2), exactly for |b| below 16,500: the decimal exponent of 2^b.
inline int floor_log10_pow2(int b) { return int((int64_t(b) * 1292913986) >> 32); }

} // namespace numlib::decimal
