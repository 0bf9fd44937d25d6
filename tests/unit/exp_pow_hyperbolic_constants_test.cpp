// The constants of the exponential, logarithm and hyperbolic families against the decimal
// values they stand for, so that a typo in a bit pattern cannot hide.
#include <gtest/gtest.h>

#include "numlib/elementary/exp_log_tables.hpp"
#include "numlib/elementary/hyperbolic_tables.hpp"

namespace {

TEST(ExpLogConstants, MatchTheirDecimalValues) {
  using namespace numlib::exp_log;
  EXPECT_EQ(kExpTiny, 4.445e-16);
  EXPECT_EQ(kExpLimit, 709.782712893384);
  EXPECT_EQ(kLog2E, 1.4426950408889634);
  EXPECT_EQ(kExpA0, 20.813771196523035);
  EXPECT_EQ(kExpB1, 0.057761135831801924);
  EXPECT_EQ(kExpB0, 7.213503410844819);
  const double sixteenths[4] = {1.0442737824274138, 1.0905077326652577, 1.189207115002721, 1.4142135623730951};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(kExpSixteenths[i], sixteenths[i]) << i;
  EXPECT_EQ(kSqrtHalf, 0.7071067811865476);
  EXPECT_EQ(kLn2High, 0.693359375);
  EXPECT_EQ(kLn2Low, -0.0002121944400546906);
  const double a[3] = {-0.7895611288749126, 16.383943563021536, -64.12494342374558};
  const double b[4] = {1.0, -35.66797773903465, 312.03222091924533, -769.4993210849487};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kLogA[i], a[i]) << i;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(kLogB[i], b[i]) << i;
  EXPECT_EQ(kLog10E, 0.4342944819032518);
  EXPECT_EQ(kDexpHigh, 709.7827128933839);
  EXPECT_EQ(kDexpLow, -709.7827128933839);
  // The two parts of ln 2 add up to it within double precision.
  EXPECT_EQ(kLn2High + kLn2Low, 0.6931471805599453);
}

TEST(HyperbolicConstants, MatchTheirDecimalValues) {
  using namespace numlib::hyperbolic;
  EXPECT_EQ(kLimit, 709.782712893384);
  EXPECT_EQ(kTiny, 1.490116119384766e-08);
  EXPECT_EQ(kTiny, 0x1p-26 + 0x1p-78);
  EXPECT_EQ(kSaturate, 64.0);
  EXPECT_EQ(kHalf, 0.5);
  EXPECT_EQ(kLarge, 0x1p500);
  EXPECT_EQ(kLn2, 0.6931471805599453);
  EXPECT_EQ(kFpuLimit, 709.7827128933839);
  EXPECT_EQ(kFpuTiny, 0x1p-26f);
  EXPECT_EQ(kFpuHalf, 0.5f);
}

} // namespace
