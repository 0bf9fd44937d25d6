// Integer-order Bessel functions at extreme orders and arguments: every call returns (the
// recurrence is never run for billions of steps) with its value and report. Their time is in
// bench/bessel_complex_bench.cpp, not here.
#include <gtest/gtest.h>

#include <algorithm>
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

// Orders past 20,000 with x near and above the order, where the recurrence would run for n
// steps: values from the uniform expansion against references. n = 1e5 and 1e6 by MPFR at 320
// bits (Miller's downward recurrence normalised by J0 + 2 (J2 + J4 + ...) = 1, and Yn upward
// from y0 and y1); n = 1e8 and 2^31 - 1 by the same
// expansion taken to 40 digits with the exact Airy functions, which agrees with the MPFR values
// at n = 1e5 and 1e6 to 1e-20. The error is relative to max(|Jn|, |Yn|), the size of the
// oscillation. Then Jn(-x), J-n and Y-n, and the Wronskian J(n+1) Yn - Jn Y(n+1) = 2/(pi x) at
// x = n = 2^31 - 2, where no reference was computed.
TEST_F(BesselWorkBound, LargeOrdersNearAndAboveTheOrder) {
  struct Row {
    int n;
    double x, j, y;
  } rows[] = {
      {100000, 100000.0, 0.009636944011337863, -0.01669167675170571},
      {100000, 100010.0, 0.011508379030593372, -0.013338397126054771},
      {100000, 99990.0, 0.007759011549171732, -0.020056383196971988},
      {100000, 100099.99999999999, -0.006729033739038765, 0.009801228215681463},
      {100000, 99900.0, 0.0002961382436167194, -0.24273161476396468},
      {100000, 101000.0, 0.0025872595203564257, -0.006181377744129126},
      {100000, 99000.0, 2.481286891333077e-44, -9.09389574193382e+38},
      {100000, 98000.0, 3.8257176454081036e-120, -4.1810950130558124e+114},
      {100000, 110000.00000000001, -0.0028439774371239917, 0.002409143951651523},
      {100000, 150000.0, 0.0020535094110516374, -0.0012154009402445367},
      {1000000, 1000000.0, 0.004473073183377774, -0.007747590021617344},
      {1000000, 1000100.0, 0.0065343127009251075, 0.0006525335293077985},
      {1000000, 999900.0, 0.001239674349813618, -0.018868059508361824},
      {1000000, 1000999.9999999999, -0.0027888805883854026, -0.0025402219588976462},
      {1000000, 999000.0, 2.0927709394549056e-16, -34021698622.477627},
      {1000000, 1010000.0, -9.393190111447033e-05, 0.0021169662486854686},
      {1000000, 1100000.0, 0.0011776738709008993, 4.798426580450573e-05},
      {1000000, 1500000.0, -0.000115485058677514, 0.0007457031822082297},
      {100000000, 100001000.0, -0.00067429791745005, 0.000979346483338069},
      {100000000, 99999000.0, 2.964930423341136e-05, -0.024238342978351365},
      {100000000, 100010000.0, 0.0004875803295634448, -0.00046087830315022255},
      {100000000, 99990000.0, 3.7828637028606027e-45, -5.950160580476128e+37},
      {100000000, 100099999.99999999, 0.00018179131264569465, 0.00033055839337395223},
      {100000000, 101000000.0, 0.00018446119762905052, 0.00010429651532884324},
      {100000000, 150000000.0, 3.228674578133828e-05, -6.820312598546088e-05},
      {100000000, 400000000.0, -3.805114874098379e-05, 1.399482989019614e-05},
      {100000000, 100100000000.0, 1.1906675276627403e-06, 2.223095116707904e-06},
      {2147483647, 2147505121.83647, 0.00023643395171405143, 0.00010191050339083255},
      {2147483647, 2147462172.16353, 2.009713857215936e-32, -1.6492233796063891e+24},
      {2147483647, 2147698395.3647, 0.00011909981804791197, 8.232151420172388e-05},
      {2147483647, 2149631130.647, -1.6320292408096122e-05, 7.975460314659047e-05},
      {2147483647, 2168958483.47, -4.078950394563958e-05, 2.066900293798798e-05},
      {2147483647, 3221225470.5, 9.980587727598923e-06, -1.2866237931704494e-05},
      {2147483647, 8589934588.0, 7.927339593939423e-07, -8.712888312817807e-06},
      {2147483647, 2149631130647.0, -4.884461096880594e-07, 2.399449427389014e-07},
  };
  // Within 12 units of 2^-53 in the calls builds, 5 in numfpu_stack (a sweep of the turning
  // point's neighbourhood gave those), with room.
  double bound = th::calls_build() ? 0x1p-48 : 0x1p-50;
  // The order-zero and order-one functions behind a (n, x) signature, for call().
  static Fn *f0, *f1, *g0, *g1;
  f0 = j0, f1 = j1, g0 = y0, g1 = y1;
  FnN *j0n = [](int, double x) { return f0(x); }, *j1n = [](int, double x) { return f1(x); };
  FnN *y0n = [](int, double x) { return g0(x); }, *y1n = [](int, double x) { return g1(x); };
  for (bool cop : th::coprocessor_settings()) {
    th::Paths paths(cop);
    for (const Row &r : rows) {
      double size = std::max(std::fabs(r.j), std::fabs(r.y));
      Call j = call(jn, r.n, r.x), y = call(yn, r.n, r.x);
      // The software path's sine and cosine keep no digits of a large x: j0 and j1 (y0 and y1)
      // report the loss and give zeros, and the run from two zeros gives +0, as before.
      Call c[4] = {call(j0n, 0, r.x), call(j1n, 0, r.x), call(y0n, 0, r.x), call(y1n, 0, r.x)};
      if (c[0].r != 0 || c[1].r != 0 || !(r.x > r.n))
        EXPECT_LE(std::fabs(j.r - r.j), bound * size) << "jn(" << r.n << ", " << r.x << ") = " << j.r;
      else
        EXPECT_TRUE(Same(j.r, 0.0));
      if (c[2].r != 0 || c[3].r != 0)
        EXPECT_LE(std::fabs(y.r - r.y), bound * size) << "yn(" << r.n << ", " << r.x << ") = " << y.r;
      else
        EXPECT_TRUE(Same(y.r, 0.0));
      // Reports only from j0 and j1 (upward, x above the order) and y0 and y1.
      EXPECT_EQ(j.line, r.x > r.n ? c[0].line + c[1].line : "");
      EXPECT_EQ(y.line, c[2].line + c[3].line);
      double sign = odd(r.n) ? -1.0 : 1.0;
      EXPECT_TRUE(Same(jn(r.n, -r.x), sign * j.r));
      EXPECT_TRUE(Same(jn(-r.n, r.x), sign * j.r));
      EXPECT_TRUE(Same(yn(-r.n, r.x), sign * y.r));
    }
    // At the edge of the double range, where the bounds above leave the call to the expansion:
    // subnormal values of Jn within a unit, Yn's overflow with its report (references as above).
    EXPECT_LE(th::ulp_distance(jn(1000000, 991640.0), 7.5974026263918714e-318), 1u);
    EXPECT_LE(th::ulp_distance(jn(1000000, 991600.0), 4.1394525811698428e-320), 1u);
    Call over = call(yn, 1000000, 991640.0); // -3.25e311
    EXPECT_TRUE(Same(over.r, -kInf));
    EXPECT_EQ(over.line, "Overflow range error in yn\n");
    EXPECT_EQ(over.err, ERANGE);
    EXPECT_TRUE(Same(yn(-1000001, 991640.0), kInf)); // a negative odd order flips it
    Call edge = call(yn, 1000000, 991700.0);
    EXPECT_LE(std::fabs(edge.r / -1.3418935493112124e308 - 1), 0x1p-48) << edge.r;
    EXPECT_EQ(edge.line, "");
    const int n = INT_MAX - 1;
    const double x = n;
    double wronskian = jn(n + 1, x) * yn(n, x) - jn(n, x) * yn(n + 1, x);
    // The products are some 700 times the Wronskian there: each unit of 2^-53 in the values is
    // some 1e-13 of it.
    EXPECT_NEAR(wronskian * (3.14159265358979323846 * x / 2), 1.0, th::calls_build() ? 2e-12 : 5e-13);
  }
}

} // namespace
