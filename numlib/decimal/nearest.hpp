// Correct rounding between decimal and binary: a 128-bit product against the table of powers of
// five, with an exact comparison where the product cannot decide. Integers only, so that the
// calls builds stay off the coprocessor.
#pragma once

#include <stdint.h>

#include "numlib/config/build.hpp"
#include "numlib/decimal/exact.hpp"
#include "numlib/decimal/wide_powers.hpp"
#include "numlib/decimal/wide_product.hpp"

namespace numlib::decimal {

// w 10^q rounded to the nearest double, ties to even (w from 1 to 2^64 - 1). Inline: it is
// strtod's whole arithmetic, and a call would cost it a tenth.
struct NearestDouble {
  uint64_t bits; // of the magnitude: a zero, a denormal, a normal value or the infinity
  bool inexact;  // the double is not the value exactly
  bool tiny;     // the value is below 2^-1022
  bool huge;     // the value is 2^1024 or more
};
[[gnu::always_inline]] inline NearestDouble nearest_double(uint64_t w, int q) {
  using namespace wide_powers;
  using namespace wide_product;
  constexpr uint64_t kInfinity = uint64_t(0x7FF) << 52;
  // Below 10^-342 a value of 19 digits is under 10^-323, less than half the smallest denormal;
  // above 10^308 a value is at least 10^309.
  if (q < kMin) return {0, true, true, false};
  if (q > 308) return {kInfinity, true, false, true};
  const int lz = __builtin_clzll(w);
  const Product p = times(w << lz, of(q));
  const int lead = (p.p2 >> 63) ? 191 : 190;
  const int scale = binary_exponent(q) + q - lz; // v is Pi 2^scale
  const int E = lead + scale;                    // v from 2^E to 2^(E + 1)
  if (E >= 1024) return {kInfinity, true, false, true};
  const int r = E >= -1022 ? lead - 52 : -1074 - scale; // the lowest bit kept: 53 bits, or down to 2^-1074
  if (r >= lead + 2) return {0, true, true, false};   // below 2^-1075
  Cut c = cut(p, r - 128, exact(q));
  bool up = c.verdict == Verdict::up;
  if (c.verdict == Verdict::undecided) {
    const int s = compare_exact(2 * c.kept + 1, r - 1 + scale, w, q); // the midpoint against v
    up = s < 0 || (s == 0 && (c.kept & 1));
  }
  const uint64_t kept = c.kept + (up ? 1 : 0);
  // A carry out of the 53 bits raises the exponent field, one out of the denormals makes it 1.
  uint64_t bits = E >= -1022 ? (uint64_t(E + 1022) << 52) + kept : kept;
  if (bits > kInfinity) bits = kInfinity;
  bool inexact = c.inexact;
  if constexpr (build::coprocessor) {
    // w 10^q for q < 0 is (w / 5^-q) 2^q where 5^-q divides w: a double where that has at most 53
    // significant bits at or above 2^-1074.
    uint64_t m;
    if (inexact && q < 0 && exact_quotient(w, -q, m)) {
      const int tz = __builtin_ctzll(m);
      m >>= tz;
      inexact = !(bit_length(m) <= 53 && q + tz >= -1074);
    }
  }
  bool tiny = E < -1022;
  // The bits of Pi may all be ones down to its low word, where v can still be 2^-1022.
  if (tiny && bits == (uint64_t(1) << 52) && !exact(q)) tiny = compare_exact(1, -1022, w, q) > 0;
  return {bits, inexact, tiny, false};
}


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
