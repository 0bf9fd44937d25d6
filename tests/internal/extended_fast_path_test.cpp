// The address entries __FLDA, __FLDS, __FLDM, __FLDD against their portable bodies, bit for
// bit, on millions of seeded operand pairs. On i686 (the product under Wine) the entries are the
// assembly path for normal operands, so this is where the two are held side by side; on the host
// both are the same C++. The operands weigh the edges of the assembly path: exponent gaps 0 to
// 66 (cancellation, the shift across 32 and 64 bits), sums that carry and round up to the next
// binade, products and quotients at both ends of the exponent range, dividends just above and
// below the divisor (a partial remainder whose high word is the divisor's), ties, and every
// class the path must hand on: zeros, denormals, pseudo-denormals, unnormals, pseudo-infinities,
// pseudo-NaNs, infinities, NaNs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "numlib/extended/extended.hpp"

namespace {

constexpr uint64_t kInt = 0x8000000000000000ull;
using Entry = void(const LongDouble *, const LongDouble *, LongDouble *);

std::string show(const LongDouble &x) {
  char text[64];
  std::snprintf(text, sizeof text, "{se 0x%04X sig 0x%08X%08X}", unsigned(x.se), unsigned(x.hi), unsigned(x.lo));
  return text;
}
bool same(const LongDouble &a, const LongDouble &b) { return a.lo == b.lo && a.hi == b.hi && a.se == b.se; }

class Pairs {
public:
  explicit Pairs(uint64_t seed) : rng_(seed) {}

  uint64_t significand() {
    const uint64_t r = rng_();
    switch (below(8)) {
    case 0: return ~0ull << below(64); // runs of ones: carries through every word
    case 1: return kInt | (uint64_t(1) << below(63));
    case 2: { // few bits: exact sums and products, ties
      const int keep = 1 + below(40);
      return ((r | kInt) >> (64 - keep)) << (64 - keep);
    }
    case 3: return kInt | (r >> below(64)); // mostly zeros below the integer bit
    default: return r | kInt;
    }
  }
  int exponent() {
    switch (below(6)) {
    case 0: return 1 + below(32766);
    case 1: return 1 + below(70); // products and differences near the denormals
    case 2: return 32766 - below(70); // sums and products near overflow
    default: return 16383 - 40 + below(80);
    }
  }
  LongDouble special(bool s) {
    const uint64_t r = rng_();
    switch (below(8)) {
    case 0: return LongDouble::make(s, 0, 0);
    case 1: return LongDouble::make(s, 0, (r >> 1) >> below(63)); // denormal (or zero)
    case 2: return LongDouble::make(s, 0, r | kInt); // pseudo-denormal
    case 3: return LongDouble::make(s, 1 + below(32766), (r >> 1) >> below(63)); // unnormal
    case 4: return LongDouble::make(s, 32767, kInt);
    case 5: return LongDouble::make(s, 32767, r | kInt); // NaN, quiet or signalling
    case 6: return LongDouble::make(s, 32767, 0); // pseudo-infinity
    default: return LongDouble::make(s, 32767, (r >> 1) | 1); // pseudo-NaN
    }
  }
  LongDouble any() {
    const bool s = rng_() & 1;
    if (below(10) == 0) return special(s);
    return LongDouble::make(s, exponent(), significand());
  }
  // Mostly a normal partner at a small gap, to reach every branch of the alignment.
  LongDouble partner(const LongDouble &a) {
    const bool s = rng_() & 1;
    switch (below(8)) {
    case 0: return any();
    case 1: { // the same significand or one ulp off, at gap 0 or 1: deep cancellation
      int e = a.exponent() + below(3) - 1;
      e = e < 1 ? 1 : e > 32766 ? 32766 : e;
      return LongDouble::make(s, e, (a.significand() + below(3) - 1) | kInt);
    }
    case 2: {
      LongDouble b = a;
      b.se ^= 0x8000;
      return b;
    }
    default: {
      int e = a.exponent() + below(133) - 66;
      e = e < 1 ? 1 : e > 32766 ? 32766 : e;
      return LongDouble::make(s, e, significand());
    }
    }
  }
  // Exponents whose product or quotient lies near the ends of the range.
  LongDouble factor_for(const LongDouble &a, bool quotient) {
    const bool s = rng_() & 1;
    if (below(4) != 0 || a.exponent() == 0 || a.exponent() == 32767) return partner(a);
    const int target = below(2) ? 32766 - 4 + below(9) : -4 + below(9);
    int e = quotient ? a.exponent() - target + 16383 : target - a.exponent() + 16383;
    e = e < 1 ? 1 : e > 32766 ? 32766 : e;
    return LongDouble::make(s, e, significand());
  }

private:
  int below(int n) { return int(rng_() % uint64_t(n)); }
  std::mt19937_64 rng_;
};

enum Kind { kSum, kProduct, kQuotient };

void check(const char *name, Entry *entry, Entry *portable, Kind kind, uint64_t seed) {
  Pairs pairs(seed);
  int failures = 0;
  constexpr int kPairs = 2000000;
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    LongDouble a = pairs.any();
    LongDouble b = kind == kSum ? pairs.partner(a) : pairs.factor_for(a, kind == kQuotient);
    if (i & 1) std::swap(a, b);
    LongDouble want{}, got{};
    portable(&a, &b, &want);
    entry(&a, &b, &got);
    // The result in an operand's place: both operands are read before it is written.
    LongDouble in_a = a, in_b = b;
    entry(&in_a, &b, &in_a);
    entry(&a, &in_b, &in_b);
    if (!same(got, want) || !same(in_a, want) || !same(in_b, want)) {
      ++failures;
      ADD_FAILURE() << name << " of " << show(a) << " and " << show(b) << ": " << show(got) << " (in place "
                    << show(in_a) << ", " << show(in_b) << "), portable " << show(want);
    }
  }
}

TEST(ExtendedFastPath, TheEntriesMatchThePortableBodies) {
  check("__FLDA", __FLDA, NUMLIB_PORTABLE(__FLDA), kSum, 0xFA57A00u);
  check("__FLDS", __FLDS, NUMLIB_PORTABLE(__FLDS), kSum, 0xFA57500u);
  check("__FLDM", __FLDM, NUMLIB_PORTABLE(__FLDM), kProduct, 0xFA57300u);
  check("__FLDD", __FLDD, NUMLIB_PORTABLE(__FLDD), kQuotient, 0xFA57D00u);
}

} // namespace
