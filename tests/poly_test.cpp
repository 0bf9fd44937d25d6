// Polynomial evaluation: Horner's rule in each build's precision, and the rounded square of
// the odd form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/support/harness.hpp"

namespace {

using th::from_bits;

using Poly = double(double, const double *, int);

TEST(Poly, HornersRuleHighestPowerFirst) {
  auto eval = th::fn<Poly>("_EvalPoly");
  auto odd = th::fn<Poly>("_OddPoly");
  ASSERT_TRUE(eval && odd);
  const double c[] = {1.0, 2.0, 3.0};
  EXPECT_EQ(eval(2.0, c, 2), 11.0); // (1*2 + 2)*2 + 3
  EXPECT_EQ(odd(2.0, c, 2), 54.0);  // 2*((1*4 + 2)*4 + 3)
  EXPECT_EQ(eval(2.0, c, 1), 4.0);  // only n + 1 entries are read
  const double d[] = {0.5, -1.0, 0.25, 2.0};
  EXPECT_EQ(eval(-3.0, d, 3), -0.5 * 27 - 9.0 - 0.75 + 2.0);
}

// (1 + 2^-30)^2 = 1 + 2^-29 + 2^-60: the calls builds round the product to double before
// adding, the coprocessor build keeps the 2^-60 in extended precision until the end.
TEST(Poly, EachBuildRoundsInItsOwnPrecision) {
  auto eval = th::fn<Poly>("_EvalPoly");
  auto odd = th::fn<Poly>("_OddPoly");
  ASSERT_TRUE(eval && odd);
  const double x = from_bits(0x3FF0000000400000);           // 1 + 2^-30
  const double c[] = {x, -from_bits(0x3FF0000000800000)}; // x, -(1 + 2^-29)
  EXPECT_EQ(eval(x, c, 1), th::fpu_build() ? from_bits(0x3C30000000000000) : 0.0); // 2^-60 or 0
  // In the odd form x*x is rounded to double first in every build, so the 2^-60 is gone.
  const double e[] = {1.0, -from_bits(0x3FF0000000800000)};
  EXPECT_EQ(odd(x, e, 1), 0.0);
}

} // namespace
