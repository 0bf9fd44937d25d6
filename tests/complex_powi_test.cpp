// Integer powers of complex and real bases: exact repeated products, the zero base and its
// reports, and the exponent -2^31.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numlib/complex/complex_types.hpp"
#include "tests/support/harness.hpp"

namespace {

using th::bits_of;

using PowI8 = Complex8 *(Complex8 *, Complex8, int);
using PowI16 = Complex16 *(Complex16 *, Complex16, int);

// IF@PowXI takes and returns the coprocessor's extended format in numfpu_stack.
double powxi(double x, int n) {
  if (th::fpu_build()) return double(th::fn<long double(long double, int)>("IF@PowXI")(x, n));
  return th::fn<double(double, int)>("IF@PowXI")(x, n);
}

struct Pows {
  PowI8 *powi8 = th::fn<PowI8>("IF@C8PowI");
  PowI16 *powi16 = th::fn<PowI16>("IF@C16PowI");
  PowI16 *powi32 = th::fn<PowI16>("IF@C32PowI");
  bool all() const { return powi8 && powi16 && powi32 && th::find("IF@PowXI"); }
};

class ComplexPowI : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(op.all()); }
  Pows op;
};

TEST_F(ComplexPowI, IntegerPowersAreRepeatedProducts) {
  struct Row {
    Complex16 x;
    int n;
    Complex16 want;
  } rows[] = {{{3, 4}, 0, {1, 0}},    {{0, 1}, 2, {-1, 0}},    {{0, 2}, -1, {0, -0.5}},
              {{1, 1}, 8, {16, 0}},   {{2, -1}, 3, {2, -11}},  {{-1, 0}, INT_MIN, {1, 0}},
              {{0, 1}, 7, {0, -1}},   {{4, 0}, -2, {0.0625, 0}}};
  for (const Row &w : rows) {
    for (PowI16 *powi : {op.powi16, op.powi32}) {
      Complex16 r{7, 7};
      EXPECT_EQ(powi(&r, w.x, w.n), &r);
      EXPECT_EQ(r.re, w.want.re) << w.x.re << "," << w.x.im << "^" << w.n;
      if (std::isnan(w.want.im)) EXPECT_TRUE(std::isnan(r.im)) << w.x.re << "," << w.x.im << "^" << w.n;
      else EXPECT_EQ(r.im, w.want.im) << w.x.re << "," << w.x.im << "^" << w.n;
    }
    Complex8 r8{7, 7};
    EXPECT_EQ(op.powi8(&r8, {float(w.x.re), float(w.x.im)}, w.n), &r8);
    EXPECT_EQ(r8.re, float(w.want.re)) << w.x.re << "," << w.x.im << "^" << w.n;
    if (std::isnan(w.want.im)) EXPECT_TRUE(std::isnan(r8.im)) << w.x.re << "," << w.x.im << "^" << w.n;
    else EXPECT_EQ(r8.im, float(w.want.im)) << w.x.re << "," << w.x.im << "^" << w.n;
  }
}

TEST_F(ComplexPowI, IntegerPowersOfZero) {
  for (int n : {5, 0, -3}) {
    std::string want = n > 0 ? "" : "Domain error in pow\n";
    Complex16 r{7, 7};
    errno = 1234;
    th::StderrCapture err;
    op.powi16(&r, {0, -0.0}, n);
    op.powi32(&r, {0, 0}, n);
    Complex8 r8{7, 7};
    op.powi8(&r8, {-0.0f, 0}, n);
    EXPECT_EQ(err.take(), want + want + want) << n;
    EXPECT_EQ(errno, 1234);
    EXPECT_EQ(bits_of(r.re) | bits_of(r.im), 0u);
    EXPECT_EQ(bits_of(r8.re) | bits_of(r8.im), 0u);
  }
}

// -2^31 has no int negation: its magnitude is used, so the power is computed, not 1.
TEST_F(ComplexPowI, ExponentMinusTwoToTheThirtyOneIsComputed) {
  double x = 1 + 0x1p-40, want = std::exp(-0x1p-9); // (1 + 2^-40)^(-2^31)
  Complex16 r;
  op.powi16(&r, {x, 0}, INT_MIN);
  EXPECT_NEAR(r.re, want, 1e-6);
  EXPECT_EQ(r.im, 0.0);
  Complex8 r8;
  op.powi8(&r8, {2, 0}, INT_MIN);
  EXPECT_EQ(r8.re, 0.0f);
  EXPECT_NEAR(powxi(x, INT_MIN), want, 1e-6);
  EXPECT_EQ(powxi(2, INT_MIN), 0.0);
  EXPECT_EQ(powxi(0.5, INT_MIN), INFINITY);
}

// Where the repeated products leave the range of a part (a square that overflows beside an exact
// zero part, a reciprocal of a base whose a*a + b*b underflows), the result is still the true
// one: an infinity where it overflows, a zero part kept zero, never a NaN from inf * 0.
TEST_F(ComplexPowI, PowersThatLeaveTheRangeGiveInfinitiesAndZerosNotNaN) {
  struct Row {
    Complex16 x;
    int n;
    Complex16 want;
  } rows[] = {{{1e-300, 0}, -1, {1e300, -0.0}},           {{2, 0}, 1024, {INFINITY, 0}},
              {{2, 0}, 100000, {INFINITY, 0}},            {{2, 0}, 1 << 30, {INFINITY, 0}},
              {{2, 0}, INT_MAX, {INFINITY, 0}},           {{0.5, 0.5}, INT_MIN, {INFINITY, 0}},
              {{1e-300, 0}, INT_MIN, {INFINITY, 0}},      {{0, 1e-200}, -2, {-INFINITY, 0}},
              {{1e-160, 1e-160}, -2, {0, -INFINITY}},     {{1e200, 0}, -1, {1e-200, -0.0}},
              {{0, 2}, 1025, {0, INFINITY}},              {{1e-8, -1.7976931348623157e308}, -1840, {0, 0}},
              {{1.7976931348623157e308, 0}, -1, {5.562684646268003e-309, -0.0}}};
  for (const Row &w : rows) {
    for (PowI16 *powi : {op.powi16, op.powi32}) {
      Complex16 r{7, 7};
      powi(&r, w.x, w.n);
      EXPECT_FALSE(std::isnan(r.re) || std::isnan(r.im)) << w.x.re << "," << w.x.im << "^" << w.n;
      if (std::isinf(w.want.re) || w.want.re == 0) EXPECT_EQ(r.re, w.want.re) << w.x.re << "," << w.x.im << "^" << w.n;
      else EXPECT_NEAR(r.re / w.want.re, 1.0, 1e-15) << w.x.re << "," << w.x.im << "^" << w.n;
      if (std::isinf(w.want.im) || w.want.im == 0) EXPECT_EQ(r.im, w.want.im) << w.x.re << "," << w.x.im << "^" << w.n;
      else EXPECT_NEAR(r.im / w.want.im, 1.0, 1e-15) << w.x.re << "," << w.x.im << "^" << w.n;
    }
  }
  // The single kind: its square sum leaves the range from 1e-19 on.
  Complex8 r8{7, 7};
  op.powi8(&r8, {1e-30f, 0}, -1);
  EXPECT_NEAR(r8.re, 1e30f, 1e23f);
  EXPECT_EQ(r8.im, 0.0f);
  op.powi8(&r8, {2, 0}, 200);
  EXPECT_EQ(r8.re, INFINITY);
  EXPECT_EQ(r8.im, 0.0f);
}

// Above |n| = 2 a finite base takes the wide power, rounded once: each part within an ulp of the
// true one (repeated squaring erred by about |n| ulps of the modulus, and near |n| = 2^31 gave
// parts of the wrong sign and infinities: (-inf, +inf) for the single kind's first row).
TEST_F(ComplexPowI, LargeExponentsAreWithinAnUlp) {
  Complex8 r8;
  op.powi8(&r8, {0x1.92b53ep-8f, 0x1.fffd86p-1f}, -2147483647);
  EXPECT_EQ(r8.re, 0x1.117b5ap+44f);
  EXPECT_EQ(r8.im, -0x1.53d85cp+46f);
  struct Row {
    Complex16 x;
    int n;
    Complex16 want;
  } rows[] = {
      {{0.6, 0.8}, 2147483647, {-0x1.f691ce0253009p-1, 0x1.8743135625b35p-3}},
      {{0.6, 0.8}, INT_MIN, {-0x1.7bcb49e62745bp-1, 0x1.575dc62926b3ap-1}},
      {{1.0000001, 1e-7}, 1000000000, {0x1.0a17eacd6ea7dp+144, -0x1.3883c23d34cc8p+143}},
      {{-0.7071067811865476, 0.7071067811865475}, 1001, {-0x1.6a09e667f3d8p-1, 0x1.6a09e667f3997p-1}},
      {{3, 4}, 440, {0x1.720550c4fc968p+1021, -0x1.36668b44f21dbp+1020}},
      {{3, 4}, -441, {0x0.385d20ba08122p-1022, -0x0.21091adbf4098p-1022}}, // subnormal parts
      {{0.5, -0.5}, 2047, {0x1p-1024, 0x1p-1024}},
      {{1.5, 2.5}, 3, {-24.75, 1.25}},
  };
  auto ulps = [](double got, double want) {
    return std::fabs(got - want) / std::fmax(std::fabs(std::nextafter(want, INFINITY) - want), 0x1p-1074);
  };
  for (const Row &w : rows) {
    for (PowI16 *powi : {op.powi16, op.powi32}) {
      Complex16 r;
      powi(&r, w.x, w.n);
      EXPECT_LE(ulps(r.re, w.want.re), 1.0) << w.x.re << "," << w.x.im << "^" << w.n << ": " << r.re;
      EXPECT_LE(ulps(r.im, w.want.im), 1.0) << w.x.re << "," << w.x.im << "^" << w.n << ": " << r.im;
    }
  }
}

// An infinite part beside a number gives the power's limits, never the NaNs of the plain steps'
// inf - inf and 0 * inf: the base itself for n = 1, infinities above, zeros below.
TEST_F(ComplexPowI, InfinitePartsGiveTheLimits) {
  const double inf = INFINITY;
  struct Row {
    Complex16 x;
    int n;
    Complex16 want;
  } rows[] = {
      {{inf, 5}, 1, {inf, 5}},       {{inf, 5}, 2, {inf, inf}},   {{0, -inf}, 3, {0, inf}},
      {{-inf, 0}, 3, {-inf, 0}},     {{-inf, inf}, -6, {0, 0}},   {{inf, -2}, -1, {0, 0}},
      {{-inf, 3}, 2147483647, {-inf, inf}},
      // An infinity beside a NaN part: an infinity of unknown phase, its reciprocal powers zeros.
      {{inf, NAN}, 1, {inf, NAN}},   {{NAN, -inf}, 2, {inf, NAN}}, {{-inf, NAN}, 3, {inf, NAN}},
      {{NAN, inf}, -1, {0, 0}},      {{-inf, NAN}, -2147483647, {0, 0}},
  };
  // A NaN part is any NaN; other parts to the bit of their value.
  auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; };
  for (const Row &w : rows) {
    for (PowI16 *powi : {op.powi16, op.powi32}) {
      Complex16 r;
      powi(&r, w.x, w.n);
      EXPECT_EQ(r.re, w.want.re) << w.x.re << "," << w.x.im << "^" << w.n;
      EXPECT_TRUE(same(r.im, w.want.im)) << r.im << " " << w.x.re << "," << w.x.im << "^" << w.n;
    }
    Complex8 r8;
    op.powi8(&r8, {float(w.x.re), float(w.x.im)}, w.n);
    EXPECT_EQ(r8.re, float(w.want.re)) << w.x.re << "," << w.x.im << "^" << w.n;
    EXPECT_TRUE(same(r8.im, float(w.want.im))) << r8.im << " " << w.x.re << "," << w.x.im << "^" << w.n;
  }
}

TEST_F(ComplexPowI, RealToIntegerPower) {
  struct Row {
    double x;
    int n;
    double want;
  } rows[] = {{2, 10, 1024}, {2, -2, 0.25}, {-2, 3, -8}, {0, 3, 0}, {-0.0, 3, 0}, {5, 0, 1}, {3, 40, 12157665459056928801.0},
              {1.5, -3, 0.2962962962962963}};
  for (const Row &w : rows) {
    double r = powxi(w.x, w.n);
    EXPECT_EQ(bits_of(r), bits_of(w.want)) << w.x << "^" << w.n << " = " << r;
  }
  for (int n : {0, -1}) {
    errno = 0;
    th::StderrCapture err;
    double r = powxi(0.0, n);
    EXPECT_EQ(err.take(), "Domain error in dpowi\n");
    EXPECT_EQ(errno, EDOM);
    EXPECT_EQ(bits_of(r), bits_of(0.0));
  }
}

} // namespace
