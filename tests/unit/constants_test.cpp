// The constants that stand for mathematical values, against those values computed in extended
// precision: each is the double nearest its value, or the stated neighbour of it. (Fitted
// coefficients and thresholds have no such value and are not here.)
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "numlib/bessel/bessel_tables.hpp"
#include "numlib/elementary/exp_log_tables.hpp"
#include "numlib/elementary/hyperbolic_tables.hpp"
#include "numlib/elementary/trig_tables.hpp"

namespace {

const long double kPiL = std::strtold("3.14159265358979323846264338327950288", nullptr);

// The double nearest v: v is good to about 2^-63 relative, far closer than any tie here.
double nearest(long double v) { return static_cast<double>(v); }

TEST(Constants, AreTheDoublesNearestTheirValues) {
  struct Case {
    const char *name;
    double stored;
    long double value;
  } cases[] = {
      {"exp_log::kLog2E", numlib::exp_log::kLog2E, 1 / std::log(2.0L)},
      {"exp_log::kLog10E", numlib::exp_log::kLog10E, 1 / std::log(10.0L)},
      {"exp_log::kSqrtHalf", numlib::exp_log::kSqrtHalf, std::sqrt(0.5L)},
      {"exp_log::kLn2High + kLn2Low", numlib::exp_log::kLn2High + numlib::exp_log::kLn2Low, std::log(2.0L)},
      {"hyperbolic::kLn2", numlib::hyperbolic::kLn2, std::log(2.0L)},
      {"trig::kPiOver4", numlib::trig::kPiOver4, kPiL / 4},
      {"trig::kPiOver2", numlib::trig::kPiOver2, kPiL / 2},
      {"trig::kPi", numlib::trig::kPi, kPiL},
      {"trig::kThreePiOver4", numlib::trig::kThreePiOver4, 3 * kPiL / 4},
      {"trig::kPiOver6", numlib::trig::kPiOver6, kPiL / 6},
      {"trig::kFold", numlib::trig::kFold, 2 - std::sqrt(3.0L)},
      {"trig::kSqrt3Minus1", numlib::trig::kSqrt3Minus1, std::sqrt(3.0L) - 1},
      {"trig::kSqrt3", numlib::trig::kSqrt3, std::sqrt(3.0L)},
      {"bessel_tables::two_over_pi", numlib::bessel_tables::two_over_pi, 2 / kPiL},
  };
  for (const Case &c : cases) EXPECT_EQ(c.stored, nearest(c.value)) << c.name;
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(numlib::exp_log::kExpSixteenths[i], nearest(std::exp2((1 << i) / 16.0L))) << "2^(2^" << i << "/16)";
}

TEST(Constants, NeighboursAreTheStatedOnes) {
  using namespace numlib;
  // ln 2 split so that e * kLn2High is exact for every exponent e: 9 significant bits.
  EXPECT_EQ(std::fmod(std::ldexp(exp_log::kLn2High, 9), 1.0), 0.0);
  // The exponential's overflow bound: the double nearest ln of the largest double, which lies
  // below it, in every build; the coprocessor build's underflow bound the negated double below.
  const long double ln_max = std::log(static_cast<long double>(DBL_MAX));
  EXPECT_EQ(exp_log::kExpLimit, nearest(ln_max));
  EXPECT_LT(exp_log::kExpLimit, ln_max);
  EXPECT_EQ(exp_log::kDexpLow, -std::nextafter(exp_log::kExpLimit, 0.0));
  // sinh and cosh overflow where e^x / 2 does: the last double below ln(2 DBL_MAX).
  const long double ln_twice_max = ln_max + std::log(2.0L);
  EXPECT_LT(hyperbolic::kHypLimit, ln_twice_max);
  EXPECT_GT(std::nextafter(hyperbolic::kHypLimit, 1000.0), ln_twice_max);
  // The reduction of the software exponential's top binade: 1024 ln 2 in the two parts.
  EXPECT_EQ(exp_log::kTopLn2High, 1024 * exp_log::kLn2High);
  EXPECT_EQ(exp_log::kTopLn2Low, 1024 * exp_log::kLn2Low);
  // Two units above the nearest pi/2.
  EXPECT_EQ(trig::kPiOver2Up, std::nextafter(std::nextafter(trig::kPiOver2, 2.0), 2.0));
}

// The constant terms give the series' limits at t = 0.
TEST(Constants, BesselRatiosAtZeroAreTheSeriesLimits) {
  using namespace numlib::bessel_tables;
  EXPECT_EQ(j0_num[10] / j0_den[4], 1.0);
  EXPECT_EQ(j1_num[7] / j1_den[7], 0.5);
  EXPECT_EQ(p0_num[4] / p0_den[5], 1.0);
  EXPECT_EQ(p1_num[4] / p1_den[5], 1.0);
  // The fitted Q corrections meet theirs to about 2e-15 only.
  EXPECT_NEAR(q0_num[4] / q0_den[5], -1.0 / 64, 1e-16);
  EXPECT_NEAR(q1_num[4] / q1_den[4], 3.0 / 64, 1e-16);
}

} // namespace
