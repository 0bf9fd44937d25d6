// Integer-order Bessel functions at extreme orders and arguments: every call returns (the
// recurrence is never run for billions of steps) with its value and report. Their time is in
// bench/bessel_complex_bench.cpp, not here.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <limits>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/math_checks.hpp"

namespace {

using th::bits_of;
using th::Same;
using Fn = double(double);
using FnN = double(int, double);

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTiny = 4.9406564584124654e-324;

class BesselWorkBound : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(j0 && j1 && y0 && y1 && jn && yn); }
  Fn *j0 = th::fn<Fn>("j0"), *j1 = th::fn<Fn>("j1"), *y0 = th::fn<Fn>("y0"), *y1 = th::fn<Fn>("y1");
  FnN *jn = th::fn<FnN>("jn"), *yn = th::fn<FnN>("yn");

  // One call with its report line and errno.
  struct Call {
    double r;
    std::string line;
    int err;
  };
  Call call(FnN *f, int n, double x) {
    errno = 0;
    th::StderrCapture capture;
    double r = f(n, x);
    int e = errno;
    return {r, capture.take(), e};
  }
};

bool odd(int n) { return n & 1; }
// (-1)^n applied to v for a negative odd order.
double order_sign(int n, double v) { return n < 0 && odd(n) ? -v : v; }

const int kHugeOrders[] = {INT_MIN, INT_MIN + 1, -1000000, 1000000, INT_MAX, -999999, 999999};
const double kSmallArgs[] = {kTiny, 1e-300, 0.5, 1.0, 10.0};

TEST_F(BesselWorkBound, FirstKindAtHugeOrders) {
  for (bool cop : th::coprocessor_settings()) {
    th::Paths paths(cop);
    double c[2] = {j0(1e300), j1(1e300)};
    for (int n : kHugeOrders) {
      // Below the order the value is far below the smallest subnormal: a zero of Jn's sign.
      unsigned k = n < 0 ? 0u - unsigned(n) : unsigned(n);
      std::vector<double> below(std::begin(kSmallArgs), std::end(kSmallArgs));
      for (double r : {0.5, 0.9, 0.98}) below.push_back(r * k);
      for (double x : below)
        for (double sx : {x, -x}) {
          Call got = call(jn, n, sx);
          bool negative = odd(n) && ((n < 0) != (sx < 0));
          EXPECT_TRUE(Same(got.r, negative ? -0.0 : 0.0)) << "jn(" << n << ", " << sx << ")";
          EXPECT_EQ(got.line, "");
        }
      for (double z : {0.0, -0.0, kInf, -kInf}) {
        bool negative = odd(n) && ((n < 0) != std::signbit(z));
        EXPECT_TRUE(Same(jn(n, z), negative ? -0.0 : 0.0)) << "jn(" << n << ", " << z << ")";
      }
      EXPECT_TRUE(std::isnan(jn(n, kNaN))) << n;
      // Far above the order every step negates the value two orders down: C0, C1, -C0, -C1
      // (the software path's sine and cosine of 1e300 have lost every digit and give zeros).
      double cycle = c[0] == 0 && c[1] == 0 ? 0.0 : (k & 2 ? -1 : 1) * c[k & 1]; // zeros settle at +0
      EXPECT_TRUE(Same(jn(n, 1e300), order_sign(n, cycle))) << "jn(" << n << ", 1e300)";
    }
  }
}

TEST_F(BesselWorkBound, SecondKindAtHugeOrders) {
  for (bool cop : th::coprocessor_settings()) {
    th::Paths paths(cop);
    double c[2] = {y0(1e300), y1(1e300)};
    for (int n : kHugeOrders) {
      unsigned k = n < 0 ? 0u - unsigned(n) : unsigned(n);
      std::vector<double> below(std::begin(kSmallArgs), std::end(kSmallArgs));
      for (double r : {0.5, 0.9, 0.98}) below.push_back(r * k);
      for (double x : below) {
        Call got = call(yn, n, x);
        EXPECT_TRUE(Same(got.r, order_sign(n, -kInf))) << "yn(" << n << ", " << x << ")";
        // After y0's and y1's own reports (the software path's sine and cosine of a large x).
        const std::string line = "Overflow range error in yn\n";
        EXPECT_TRUE(got.line.size() >= line.size() && got.line.compare(got.line.size() - line.size(), line.size(), line) == 0)
            << "yn(" << n << ", " << x << "): " << got.line;
        EXPECT_EQ(got.err, ERANGE);
      }
      Call zero = call(yn, n, 0.0);
      EXPECT_TRUE(Same(zero.r, order_sign(n, -kInf))) << n;
      EXPECT_EQ(zero.line, "Argument singularity in log\n") << n; // y0(0)'s report
      EXPECT_TRUE(Same(yn(n, kInf), order_sign(n, 0.0))) << n;
      Call nan = call(yn, n, kNaN);
      EXPECT_TRUE(std::isnan(nan.r)) << n;
      EXPECT_EQ(nan.line, "") << n;
      double cycle = c[0] == 0 && c[1] == 0 ? 0.0 : (k & 2 ? -1 : 1) * c[k & 1]; // zeros settle at +0
      EXPECT_TRUE(Same(yn(n, 1e300), order_sign(n, cycle))) << "yn(" << n << ", 1e300)";
    }
  }
}

// (x/2)^n / n! (1 - x^2 / (4 (n + 1))): the series to well below a unit for these arguments.
long double series(int n, double x) {
  long double t = 1.0L, h = (long double)x / 2;
  for (int k = 1; k <= n; ++k) t *= h / k;
  return t * (1.0L - h * h / (n + 1));
}

TEST_F(BesselWorkBound, FirstKindOfTinyArgumentsIsTheSeries) {
  double bound = th::calls_build() ? 4.0 : 1.0;
  for (bool cop : th::coprocessor_settings()) {
    th::Paths paths(cop);
    for (int n : {1, 2, 3, 10, 20})
      for (double x : {1e-300, 1e-150, 1e-100, 1e-50, 1e-24, 1e-18, 1e-13, 1e-8}) {
        long double want = series(n, x);
        double got = jn(n, x), w = double(want);
        if (w == 0 || std::fpclassify(w) == FP_SUBNORMAL) {
          EXPECT_LE(th::ulp_distance(got, w), 1u) << "jn(" << n << ", " << x << ")";
          continue;
        }
        double ulp = std::nextafter(w, kInf) - w;
        EXPECT_LE(std::fabs((long double)got - want) / ulp, bound) << "jn(" << n << ", " << x << ") = " << got;
        EXPECT_TRUE(Same(jn(n, -x), odd(n) ? -got : got));
      }
    EXPECT_TRUE(Same(jn(1, kTiny), 0.0)); // x/2 - x^3/16 rounds down
    EXPECT_TRUE(Same(jn(1, -kTiny), -0.0));
    EXPECT_TRUE(Same(jn(1, 3 * kTiny), kTiny)); // 1.5 units, below the midpoint's pull up
    EXPECT_TRUE(Same(jn(1, -0.0), -0.0));
    EXPECT_TRUE(Same(jn(-1, -0.0), 0.0));
    EXPECT_TRUE(Same(jn(2, -0.0), 0.0));
    // Order one on every scale: within a few units of j1.
    for (double x = 1e-300; x < 100; x *= 1.4142) EXPECT_LE(th::error_ulps(jn(1, x), j1(x)), 4) << x;
  }
}

TEST_F(BesselWorkBound, SecondKindOverflowsToInfinityWithItsReport) {
  for (bool cop : th::coprocessor_settings()) {
    th::Paths paths(cop);
    struct Row {
      int n;
      double x;
    } rows[] = {{1, kTiny}, {2, 1e-300}, {1000, 0.5}, {1000, 1.0}, {1000, 10.0}, {-1001, 10.0}, {200, 1.0}};
    for (const Row &r : rows) {
      Call got = call(yn, r.n, r.x);
      EXPECT_TRUE(Same(got.r, order_sign(r.n, -kInf))) << "yn(" << r.n << ", " << r.x << ")";
      EXPECT_EQ(got.line, "Overflow range error in yn\n") << "yn(" << r.n << ", " << r.x << ")";
      EXPECT_EQ(got.err, ERANGE);
    }
    for (int n : {1, 2, -1, 1000})
      for (double z : {0.0, -0.0}) {
        Call got = call(yn, n, z);
        EXPECT_TRUE(Same(got.r, order_sign(n, -kInf))) << "yn(" << n << ", " << z << ")";
        EXPECT_EQ(got.line, "Argument singularity in log\n");
      }
    // Just inside the range the value is finite and unreported.
    Call finite = call(yn, 100, 1.0);
    EXPECT_TRUE(std::isfinite(finite.r) && finite.r < -1e180) << finite.r;
    EXPECT_EQ(finite.line, "");
  }
}

} // namespace
