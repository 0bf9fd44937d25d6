// Bessel functions of the first kind: exact values at zero, symmetry bit for bit, the two
// branches meeting at 8, values at 1 and 10, and the integer orders (both recurrences, the
// mended start order, order 0, negative orders and negative arguments).
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/support/math_checks.hpp"

namespace {

using th::bits_of;
using th::error_ulps;

using F1 = double(double);
using Fn = double(int, double);

class BesselFirstKind : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(j0 && j1 && jn); }
  F1 *j0 = th::fn<F1>("j0"), *j1 = th::fn<F1>("j1");
  Fn *jn = th::fn<Fn>("jn");
};

TEST_F(BesselFirstKind, ZeroGivesTheConstantTerms) {
  EXPECT_EQ(bits_of(j0(0.0)), bits_of(1.0));
  EXPECT_EQ(bits_of(j0(-0.0)), bits_of(1.0));
  EXPECT_EQ(bits_of(j1(0.0)), bits_of(0.0));
  EXPECT_EQ(bits_of(j1(-0.0)), bits_of(-0.0));
}

// References from MPFR. The asymptotic form is good to a few 1e-16 absolute; near its zeros
// that is many ulps.
TEST_F(BesselFirstKind, ValuesAtOneAndTen) {
  EXPECT_LE(error_ulps(j0(1), 0.76519768655796661), 8);
  EXPECT_LE(error_ulps(j1(1), 0.4400505857449335), 8);
  EXPECT_NEAR(j0(10), -0.24593576445134835, 5e-16);
  EXPECT_NEAR(j1(10), 0.043472746168861438, 5e-16);
}

TEST_F(BesselFirstKind, J0IsEvenAndJ1OddBitForBit) {
  for (double x : {0.25, 1.0, 5.0, 7.999999999999999, 8.0, 10.0, 123.456, 1e10}) {
    EXPECT_EQ(bits_of(j0(-x)), bits_of(j0(x))) << x;
    EXPECT_EQ(bits_of(j1(-x)), bits_of(j1(x)) ^ 0x8000000000000000ull) << x;
  }
}

// The limits at +-inf are zeros (j1, odd, gives -0 at -inf); a NaN gives a NaN with no report.
TEST_F(BesselFirstKind, InfinitiesGiveTheirLimitsAndNaNItself) {
  th::ReportWatch w;
  EXPECT_EQ(bits_of(j0(INFINITY)), bits_of(0.0));
  EXPECT_EQ(bits_of(j0(-INFINITY)), bits_of(0.0));
  EXPECT_EQ(bits_of(j1(INFINITY)), bits_of(0.0));
  EXPECT_EQ(bits_of(j1(-INFINITY)), bits_of(-0.0));
  EXPECT_TRUE(std::isnan(j0(NAN)));
  EXPECT_TRUE(std::isnan(j1(NAN)));
  EXPECT_TRUE(w.Silent());
}

TEST_F(BesselFirstKind, BranchesMeetAtEight) {
  double below = std::nextafter(8.0, 0.0);
  EXPECT_NEAR(j0(8.0), j0(below), 3e-15);
  EXPECT_NEAR(j1(8.0), j1(below), 3e-15);
}

TEST_F(BesselFirstKind, IntegerOrders) {
  // Odd orders are odd functions down to the sign of zero.
  for (int n : {1, 2, 7, 100}) {
    EXPECT_EQ(bits_of(jn(n, 0.0)), bits_of(0.0)) << n;
    EXPECT_EQ(bits_of(jn(n, -0.0)), bits_of(n & 1 ? -0.0 : 0.0)) << n;
  }
  struct Row {
    int n;
    double x, want;
  } rows[] = {{2, 3.0, 0.48609126058589108},    {5, 10.0, -0.23406152818679363},
              {2, 1.0, 0.11490348493190047},    {10, 1.0, 2.6306151236874534e-10},
              {50, 1.0, 2.9060049481732392e-80}, {3, 2.5, 0.21660039103911352},
              {20, 20.0, 0.16474777377532654},  {30, 1e-3, 3.5110745564222172e-132}};
  // References from MPFR. The downward run gathers a few ulps per ten orders; jn(50, 1) passes
  // through several rescalings without overflow.
  for (const Row &r : rows)
    EXPECT_LE(std::fabs(jn(r.n, r.x) - r.want), 3e-14 * std::fabs(r.want)) << "jn(" << r.n << ", " << r.x << ")";
  // The downward run from n + sqrt(400 n) agrees with j1 at order one.
  for (double x : {0.001, 0.5, 1.0}) EXPECT_LE(error_ulps(jn(1, x), j1(x)), 4) << x;
  EXPECT_EQ(bits_of(jn(1, 2.0)), bits_of(j1(2.0))); // upward: j1 itself
}

TEST_F(BesselFirstKind, OrdersZeroAndNegativeAndNegativeArguments) {
  for (double x : {0.0, 0.5, 3.0, -7.5, 12.0}) {
    EXPECT_EQ(bits_of(jn(0, x)), bits_of(j0(x))) << x;
    for (int n : {1, 2, 3, 6}) {
      uint64_t flip = (n & 1) ? 0x8000000000000000ull : 0;
      if (x != 0) EXPECT_EQ(bits_of(jn(-n, x)), bits_of(jn(n, x)) ^ flip) << n << " " << x;
      EXPECT_EQ(bits_of(jn(n, -x)), bits_of(jn(n, x)) ^ flip) << n << " " << x;
    }
  }
}

} // namespace
