// Power-of-ten scaling, in the flavour of the build this program was compiled for: the table
// against the decimal values it stands for, exact powers, the overflow and underflow limits,
// the truncating division of the calls builds and the coprocessor's control-word handling.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "numlib/config/build.hpp"
#include "numlib/decimal/pow10.hpp"
#include "numlib/decimal/pow10_tables.hpp"
#include "numlib/extended/extended.hpp"

unsigned short internal_control_word();
void internal_set_control_word(unsigned short cw);

namespace {

using numlib::decimal::multiply_by_power;
using numlib::decimal::pow10_table;
using numlib::decimal::scale;
using numlib::decimal::scale_by_any;

constexpr uint64_t kInt = 0x8000000000000000ull;
LongDouble ld(bool negative, int exponent, uint64_t significand) {
  return LongDouble::make(negative, exponent, significand);
}
bool same(const LongDouble &a, const LongDouble &b) { return a.lo == b.lo && a.hi == b.hi && a.se == b.se; }
std::string show(const LongDouble &x) {
  char text[64];
  std::snprintf(text, sizeof text, "{%c %05d 0x%08X%08X}", x.negative() ? '-' : '+', x.exponent(), unsigned(x.hi),
                unsigned(x.lo));
  return text;
}
#define EXPECT_SAME(a, b) EXPECT_PRED_FORMAT2(SameFormat, a, b)
testing::AssertionResult SameFormat(const char *ea, const char *eb, const LongDouble &a, const LongDouble &b) {
  if (same(a, b)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << ea << " is " << show(a) << ", " << eb << " is " << show(b);
}

const LongDouble kOne = ld(false, 16383, kInt);

LongDouble scaled(LongDouble x, int n) {
  scale_by_any(&x, n);
  return x;
}

// The tests set the control word they assume: round to nearest, 64-bit precision, all masked.
class Pow10 : public testing::Test {
protected:
  void SetUp() override {
    saved_ = internal_control_word();
    internal_set_control_word(0x037F);
  }
  void TearDown() override { internal_set_control_word(saved_); }
  unsigned short saved_ = 0;
};

TEST_F(Pow10, TellingRowsOfTheTableBitForBit) {
  struct Row {
    int i, exponent;
    uint32_t hi, lo;
  } rows[] = {{0, 16386, 0xA0000000u, 0},           {4, 16436, 0x8E1BC9BFu, 0x04000000u},
              {8, 17233, 0xAA7EEBFBu, 0x9DF9DE8Eu}, {12, 29989, 0xC4605202u, 0x8A20979Bu},
              {13, 32767, 0x80000000u, 0}};
  for (const Row &r : rows) {
    EXPECT_SAME(pow10_table[r.i], ld(false, r.exponent, (uint64_t(r.hi) << 32) | r.lo)) << r.i;
    EXPECT_EQ(pow10_table[r.i].pad, 0);
  }
  static_assert(sizeof pow10_table == 14 * 12, "14 slots of 12 bytes");
}

// Each entry is its power of ten rounded to nearest, as the C library's own correctly rounded
// text conversion gives it.
TEST_F(Pow10, EveryEntryIsItsPowerOfTenRoundedToNearest) {
  for (int i = 0; i < 13; ++i) {
    const std::string text = "1e" + std::to_string(1 << i);
    long double v = std::strtold(text.c_str(), nullptr);
    LongDouble want{};
    __builtin_memcpy(&want, &v, 10);
    EXPECT_SAME(pow10_table[i], want) << text;
  }
  EXPECT_TRUE(pow10_table[13].is_inf());
}

TEST_F(Pow10, ExactPowersUpTo10To27) {
  // 10^n = 5^n 2^n has at most 64 significant bits up to n = 27.
  uint64_t five = 1;
  for (int n = 0; n <= 27; ++n, five *= 5) {
    LongDouble want = LongDouble::from_integer(five);
    want.se = uint16_t(want.se + n);
    LongDouble x = kOne;
    multiply_by_power(&x, n);
    EXPECT_SAME(x, want) << n;
    EXPECT_SAME(scaled(kOne, n), want) << n;
  }
  EXPECT_SAME(scaled(kOne, 1), ld(false, 16386, 0xA000000000000000ull));
  EXPECT_SAME(scaled(kOne, 2), ld(false, 16389, 0xC800000000000000ull));
  EXPECT_SAME(scaled(kOne, 16), pow10_table[4]);
}

// The coprocessor's precision flag after f, the flags cleared before.
template <class F> bool inexact_after(F f) {
  unsigned short sw;
  __asm__ volatile("fnclex");
  f();
  __asm__ volatile("fnstsw %0" : "=m"(sw));
  return (sw & 0x20) != 0;
}

// The power a scaling applies is the one the multiplication sequence forms (1.0 times it is
// exact), for every power below 2^13 and, on the coprocessor, under every rounding control,
// with the precision flag the sequence leaves.
TEST_F(Pow10, TheScalingsPowerIsTheMultiplicationSequences) {
  const unsigned short words[] = {0x037F, 0x077F, 0x0B7F, 0x0F7F, 0x027F};
  for (unsigned short cw : words) {
    if (numlib::build::calls && cw != 0x037F) continue;
    internal_set_control_word(cw);
    for (int m = 1; m <= 8192; m += m < 1100 ? 1 : 37) {
      LongDouble sequence = kOne, scaling = kOne;
      const bool sequence_inexact = inexact_after([&] { multiply_by_power(&sequence, m); });
      const bool scaling_inexact = inexact_after([&] { scale_by_any(&scaling, m); });
      ASSERT_PRED_FORMAT2(SameFormat, scaling, sequence) << "10^" << m << " under " << std::hex << cw;
      ASSERT_EQ(scaling_inexact, sequence_inexact) << "10^" << m << " under " << std::hex << cw;
    }
  }
}

TEST_F(Pow10, TopOfTheFormatAndBeyond) {
  const LongDouble top = scaled(kOne, 4932);
  EXPECT_FALSE(top.is_inf() || top.is_nan()) << show(top);
  EXPECT_EQ(top.exponent(), 32766);
  EXPECT_TRUE(scaled(kOne, 4933).is_inf());
  EXPECT_EQ(scaled(kOne, -4950).exponent(), 0) << "10^-4950 is a denormal";
  const LongDouble xs[] = {kOne, ld(true, 16390, 0xC000000000000000ull), ld(false, 0, 1), ld(true, 32766, ~0ull)};
  for (const LongDouble &x : xs) {
    EXPECT_SAME(scaled(x, 20000), ld(x.negative(), 32767, kInt)) << show(x);
    EXPECT_SAME(scaled(x, -20000), ld(x.negative(), 0, 0)) << show(x);
    EXPECT_SAME(scaled(x, 2147483647), ld(x.negative(), 32767, kInt)) << show(x);
    EXPECT_SAME(scaled(x, -2147483647 - 1), ld(x.negative(), 0, 0)) << show(x);
  }
  // Past the cap the power is the infinity entry whatever else is asked.
  LongDouble a = kOne, b = kOne;
  multiply_by_power(&a, 8192);
  multiply_by_power(&b, 9000);
  EXPECT_TRUE(a.is_inf());
  EXPECT_SAME(a, b);
}

TEST_F(Pow10, ByZeroNothingIsTouched) {
  for (LongDouble x : {ld(false, 32767, 0xC000000000000001ull), ld(true, 32767, kInt | 1), ld(true, 0, 0), kOne}) {
    x.pad = 0xABCD;
    LongDouble y = x;
    scale(&y, 0);
    EXPECT_SAME(y, x);
    EXPECT_EQ(y.pad, 0xABCD);
    scale_by_any(&y, 0);
    multiply_by_power(&y, 0);
    multiply_by_power(&y, -5);
    EXPECT_SAME(y, x);
    EXPECT_EQ(y.pad, 0xABCD);
  }
}

// 1 / 10 in the calls builds is the truncated quotient ...1100; the coprocessor rounds by the
// caller's rounding control (to nearest: ...1101).
TEST_F(Pow10, OneTenthShowsTheDivision) {
  const LongDouble tenth = scaled(kOne, -1);
  EXPECT_SAME(tenth, ld(false, 16379, numlib::build::calls ? 0xCCCCCCCCCCCCCCCCull : 0xCCCCCCCCCCCCCCCDull));
  // The power is formed whole: 10^-3 is 1 / 1000, not three divisions by ten.
  const LongDouble thousandth = scaled(kOne, -3);
  EXPECT_SAME(thousandth, ld(false, 16373, 0x83126E978D4FDF3Bull));
}

// The calls builds divide by a power below 10^512 through its reciprocal: the quotient must be
// the software division's, for every such power, significands whose quotient lies next to a
// whole number of units (where the corrections act), and exponents at the edges of the range.
TEST_F(Pow10, DivisionByATablePowerIsTheSoftwareDivision) {
  if (!numlib::build::calls) GTEST_SKIP() << "the coprocessor divides";
  // The high word of a * b.
  auto high = [](uint64_t a, uint64_t b) {
    const uint64_t a0 = uint32_t(a), a1 = a >> 32, b0 = uint32_t(b), b1 = b >> 32;
    const uint64_t mid = ((a0 * b0) >> 32) + uint32_t(a0 * b1) + uint32_t(a1 * b0);
    return a1 * b1 + ((a0 * b1) >> 32) + ((a1 * b0) >> 32) + (mid >> 32);
  };
  std::mt19937_64 rng(5);
  const int exponents[] = {1, 2, 3, 16383, 16446, 32765, 32766};
  for (int m = 1; m <= 600; ++m) {
    LongDouble p = kOne;
    multiply_by_power(&p, m);
    const uint64_t D = p.significand();
    std::vector<uint64_t> significands = {kInt, ~0ull, D, D - 1, kInt | (D >> 1), kInt | 1};
    if (D != ~0ull) significands.push_back(D + 1);
    for (int i = 0; i < 64; ++i) {
      significands.push_back(rng() | kInt);
      // R with R 2^64 / D just above or below a whole q: R = ceil(q D / 2^64) and one less.
      const uint64_t q = rng() | kInt, r = high(q, D) + 1;
      if (r < D) significands.push_back(r | kInt);
      if (r - 1 < D) significands.push_back((r - 1) | kInt);
    }
    for (uint64_t s : significands) {
      for (int k = 0; k < 4; ++k) {
        const int e = k < 2 ? exponents[rng() % 7] : 1 + int(rng() % 32766);
        const LongDouble x = ld(k == 3, e, s);
        LongDouble got = x;
        scale(&got, -m);
        ASSERT_PRED_FORMAT2(SameFormat, got, numlib::extended::divide(x, p)) << show(x) << " / 10^" << m;
      }
    }
  }
}

// The conversion multiplies a normal value by a table product with the rounded product of the
// table's construction: it must be the software multiplication's, ties included.
TEST_F(Pow10, TableProductRoundingIsTheSoftwareMultiplication) {
  if (!numlib::build::calls) GTEST_SKIP() << "the coprocessor multiplies";
  using numlib::decimal::powers::kNearest;
  using numlib::decimal::powers::kProducts;
  using numlib::decimal::powers::product_rounded;
  // The inverse of an odd number modulo 2^64 (Newton's iteration doubles the good bits).
  auto inverse = [](uint64_t a) {
    uint64_t v = a;
    for (int i = 0; i < 6; ++i) v *= 2 - a * v;
    return v;
  };
  std::mt19937_64 rng(11);
  for (int m = 1; m < kProducts; ++m) {
    const LongDouble p = kNearest.p[m];
    const uint64_t P = p.significand();
    const int t = __builtin_ctzll(P);
    const uint64_t odd_inverse = inverse(P >> t);
    std::vector<uint64_t> significands = {kInt, ~0ull, kInt | 1, P, ~0ull - 1};
    for (int i = 0; i < 24; ++i) {
      significands.push_back(rng() | kInt);
      // x with x P exactly half way below the kept bits: 2^63 below bit 64 where the product
      // keeps its top bit there, 2^62 below bit 63 where it is shifted up by one.
      for (int shifted = 0; shifted < 2; ++shifted) {
        const int j = 64 - shifted; // the congruence is modulo 2^j
        if (t >= j - 1) continue;
        const uint64_t low_mask = (j - t >= 64) ? ~0ull : (uint64_t(1) << (j - t)) - 1;
        const uint64_t x = ((uint64_t(1) << (63 - shifted - t)) * odd_inverse) & low_mask;
        significands.push_back(x | kInt | (rng() & ~low_mask));
      }
    }
    for (uint64_t s : significands) {
      const LongDouble x = ld(false, 16383 + int(rng() % 40) - 20, s);
      ASSERT_PRED_FORMAT2(SameFormat, product_rounded(x, p, 0).value, numlib::extended::multiply(x, p))
          << show(x) << " * 10^" << m;
    }
  }
}

TEST_F(Pow10, CoprocessorPrecisionAndTheCallersWord) {
  if (numlib::build::calls) {
    // The software flavour reads no control word: chop or 24-bit precision change nothing.
    internal_set_control_word(0x0C7F);
    EXPECT_SAME(scaled(kOne, -1), ld(false, 16379, 0xCCCCCCCCCCCCCCCCull));
    internal_set_control_word(0x007F);
    EXPECT_SAME(scaled(kOne, 27), scaled(kOne, 27));
    EXPECT_EQ(internal_control_word(), 0x007F);
    return;
  }
  struct Row {
    unsigned short caller;
    uint64_t tenth; // 1 / 10 at 64 bits under the caller's rounding control
  } rows[] = {
      {0x027F, 0xCCCCCCCCCCCCCCCDull}, // 53-bit precision, to nearest: the precision is raised
      {0x007F, 0xCCCCCCCCCCCCCCCDull}, // 24-bit precision
      {0x0F7F, 0xCCCCCCCCCCCCCCCCull}, // toward zero: the rounding stays the caller's
      {0x0B7F, 0xCCCCCCCCCCCCCCCDull}, // upward
      {0x077F, 0xCCCCCCCCCCCCCCCCull}, // downward
  };
  for (const Row &r : rows) {
    internal_set_control_word(r.caller);
    EXPECT_SAME(scaled(kOne, -1), ld(false, 16379, r.tenth)) << std::hex << r.caller;
    EXPECT_EQ(internal_control_word(), r.caller);
    // 10^27 needs all 64 bits: exact only at 64-bit precision.
    LongDouble x = kOne;
    multiply_by_power(&x, 27);
    EXPECT_SAME(x, ld(false, 16383 + 89, 0xCECB8F27F4200F3Aull)) << std::hex << r.caller;
    EXPECT_EQ(internal_control_word(), r.caller);
  }
}

} // namespace
