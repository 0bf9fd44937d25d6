// hypot and cabs on every path (no overflow or underflow of the squares, the plain formula kept
// where they are in range, NaN and infinite components), difftime over the unsigned range, and
// the in-place single-precision ceiling and square root with their reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numlib/complex/complex_types.hpp"
#include "tests/support/math_checks.hpp"
#include "tests/support/reports.hpp"

namespace {

using th::bits_of;
using th::from_bits;
using th::ulp_distance;
using th::coprocessor_settings;

using L = std::numeric_limits<double>;

class Hypot : public testing::Test {
protected:
  void SetUp() override {
    hypot_ = th::fn<double(double, double)>("hypot");
    cabs_ = th::fn<double(Complex16)>("cabs");
    ASSERT_TRUE(hypot_ && cabs_);
  }
  double (*hypot_)(double, double) = nullptr;
  double (*cabs_)(Complex16) = nullptr;
};

TEST_F(Hypot, ExactLengthsSpecialComponentsAndNoReports) {
  const double nan = from_bits(0x7FF8000000000042), minus_nan = from_bits(0xFFF8000000000042);
  struct Row {
    double x, y, want;
  } rows[] = {
      {3.0, 4.0, 5.0},
      {-3.0, 4.0, 5.0},
      {0.0, 0.0, 0.0},
      {-0.0, -0.0, 0.0},
      {0.0, -7.5, 7.5},
      {1e300, 1.0, 1e300},
      {from_bits(3), from_bits(4), from_bits(5)}, // subnormal components: 3, 4, 5 times 2^-1074
      {3e-160, 4e-160, 5e-160},
      {L::infinity(), nan, L::infinity()},
      {minus_nan, -L::infinity(), L::infinity()},
      {nan, 1.0, nan},
      {1.0, minus_nan, nan}, // a NaN, and no domain error from the root of its square
  };
  for (bool coprocessor : coprocessor_settings()) {
    th::Paths p(coprocessor);
    th::StderrCapture err;
    errno = 0;
    for (const Row &r : rows) {
      double h = hypot_(r.x, r.y), c = cabs_(Complex16{r.x, r.y});
      if (std::isnan(r.want)) {
        EXPECT_TRUE(std::isnan(h) && std::isnan(c)) << r.x << ", " << r.y;
      } else {
        EXPECT_EQ(bits_of(h), bits_of(r.want)) << "hypot(" << r.x << ", " << r.y << ") coprocessor " << coprocessor;
        EXPECT_EQ(bits_of(c), bits_of(r.want)) << "cabs(" << r.x << ", " << r.y << ") coprocessor " << coprocessor;
      }
    }
    EXPECT_EQ(err.take(), "");
    EXPECT_EQ(errno, 0);
  }
}

// Components whose squares overflow or underflow in double still give their length.
TEST_F(Hypot, ExtremeComponentsKeepTheirLength) {
  const double root2 = std::sqrt(2.0);
  struct Row {
    double x, y, want;
  } rows[] = {
      {1e200, 1e200, 1e200 * root2},
      {1e-200, 1e-200, 1e-200 * root2},
      {-1e300, 1e300, 1e300 * root2},
      {L::max() / 2, L::max() / 2, (L::max() / 2) * root2},
      {1e308, 1e-308, 1e308},
      {from_bits(1), 0.0, from_bits(1)},
      {3e-320, 4e-320, 5e-320},
  };
  for (bool coprocessor : coprocessor_settings()) {
    th::Paths p(coprocessor);
    for (const Row &r : rows) {
      EXPECT_LE(ulp_distance(hypot_(r.x, r.y), r.want), 1) << "hypot(" << r.x << ", " << r.y << ") = " << hypot_(r.x, r.y);
      EXPECT_LE(ulp_distance(cabs_(Complex16{r.x, r.y}), r.want), 1) << "cabs(" << r.x << ", " << r.y << ")";
    }
    EXPECT_EQ(hypot_(L::max(), L::max()), L::infinity()) << "a length beyond the double range";
  }
}

// Where the squares are in range the calls builds' result is the plain formula's, bit for bit:
// IF@DSQRT of the rounded sum of the rounded squares, on either path. The sample straddles the
// thresholds where the scaling starts.
TEST_F(Hypot, CallsBuildsKeepThePlainFormulaWhereTheSquaresAreInRange) {
  if (!th::calls_build()) GTEST_SKIP() << "the coprocessor build sums in extended precision";
  auto root = th::fn<double(double)>("IF@DSQRT");
  ASSERT_NE(root, nullptr);
  std::mt19937_64 rng(99);
  for (bool coprocessor : coprocessor_settings()) {
    th::Paths p(coprocessor);
    for (int i = 0; i < 20000; ++i) {
      int e = int(rng() % 1020) - 510; // larger component from 2^-510 to 2^510
      double x = std::ldexp(1.0 + double(rng() >> 12) / 0x1p52, e);
      int ey = std::max(e - int(rng() % 40), -511); // both squares normal
      double y = std::ldexp(1.0 + double(rng() >> 12) / 0x1p52, ey);
      if (rng() & 1) std::swap(x, y);
      double plain = root(x * x + y * y); // the test's own double arithmetic rounds once per step
      ASSERT_EQ(bits_of(hypot_(x, y)), bits_of(plain)) << x << ", " << y << " coprocessor " << coprocessor;
      ASSERT_EQ(bits_of(cabs_(Complex16{x, y})), bits_of(plain)) << x << ", " << y;
    }
  }
}

TEST(Difftime, SubtractsUnsignedTimesInDouble) {
  auto difftime_ = th::fn<double(unsigned, unsigned)>("difftime");
  ASSERT_NE(difftime_, nullptr);
  struct Row {
    unsigned t1, t0;
    double want;
  } rows[] = {{10, 4, 6.0},
              {4, 10, -6.0},
              {4294967295u, 0, 4294967295.0},
              {0, 4294967295u, -4294967295.0},
              {2147483648u, 2147483647u, 1.0},
              {7, 7, 0.0}};
  for (const Row &r : rows) EXPECT_EQ(bits_of(difftime_(r.t1, r.t0)), bits_of(r.want)) << r.t1 << " - " << r.t0;
}

TEST(InPlace, CeilingAndSquareRootReplaceTheFloat) {
  auto ceil_ = th::fn<void(float *)>("_GR_ceil");
  auto sqrt_ = th::fn<void(float *)>("_GR_sqrt");
  ASSERT_TRUE(ceil_ && sqrt_);
  struct Row {
    float in, ceil, sqrt;
  } rows[] = {{2.5f, 3.0f, 1.5811388f}, {4.0f, 4.0f, 2.0f}, {1e30f, 1e30f, 1e15f}, {0.0f, 0.0f, 0.0f}};
  for (bool coprocessor : coprocessor_settings()) {
    th::Paths p(coprocessor);
    for (const Row &r : rows) {
      float a = r.in, b = r.in;
      ceil_(&a);
      sqrt_(&b);
      EXPECT_EQ(a, r.ceil) << r.in;
      EXPECT_EQ(b, r.sqrt) << r.in;
    }
    float z = -0.5f, s = -0.0f;
    ceil_(&z);
    sqrt_(&s);
    EXPECT_TRUE(z == 0.0f && std::signbit(z)) << "ceil(-0.5) is -0.0";
    EXPECT_TRUE(s == 0.0f && std::signbit(s));
  }
}

TEST(InPlace, TheSquareRootReportsUnderItsOwnName) {
  auto sqrt_ = th::fn<void(float *)>("_GR_sqrt");
  ASSERT_NE(sqrt_, nullptr);
  for (bool coprocessor : coprocessor_settings()) {
    th::Paths p(coprocessor);
    {
      float v = -1.0f;
      th::StderrCapture err;
      errno = 0;
      sqrt_(&v);
      EXPECT_EQ(err.take(), "Domain error in sqrt\n");
      EXPECT_EQ(errno, EDOM);
      EXPECT_EQ(v, 0.0f);
    }
    th::RecordingHandler h;
    h.replace(1e300); // the handler's answer is narrowed on the way back
    float v = -2.0f;
    sqrt_(&v);
    EXPECT_EQ(v, std::numeric_limits<float>::infinity());
    ASSERT_EQ(h.calls(), 1);
    EXPECT_STREQ(h.last().name, "sqrt");
    EXPECT_EQ(h.last().arg1, -2.0);
  }
}

} // namespace
