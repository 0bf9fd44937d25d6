// Bessel functions of the second kind: values, the branches meeting at 8, the integer orders,
// and the domain reports (which name the function and come before any of y0's or y1's).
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

// The library's exception record (its header would clash with the C library's <cmath> here).
struct Record {
  int type;
  const char *name;
  double arg1, arg2, retval;
};
using Handler = int (*)(Record *);

class BesselSecondKind : public testing::Test {
public:
  void SetUp() override { ASSERT_TRUE(y0 && y1 && yn); }
  F1 *y0 = th::fn<F1>("y0"), *y1 = th::fn<F1>("y1");
  Fn *yn = th::fn<Fn>("yn");
};

// References from MPFR.
TEST_F(BesselSecondKind, ValuesAtOneAndTen) {
  EXPECT_LE(error_ulps(y0(1), 0.088256964215676956), 8);
  EXPECT_LE(error_ulps(y1(1), -0.78121282130028868), 8);
  EXPECT_NEAR(y0(10), 0.055671167283599395, 5e-16);
  EXPECT_NEAR(y1(10), 0.24901542420695388, 5e-16);
}

TEST_F(BesselSecondKind, BranchesMeetAtEight) {
  double below = std::nextafter(8.0, 0.0);
  EXPECT_NEAR(y0(8.0), y0(below), 3e-15);
  // The coprocessor's roundings put y1's two ends 5.7e-15 apart.
  EXPECT_NEAR(y1(8.0), y1(below), 6e-15);
}

TEST_F(BesselSecondKind, NegativeArgumentsAreDomainErrors) {
  struct Row {
    double (*call)(BesselSecondKind *);
    const char *message;
  } rows[] = {{[](BesselSecondKind *t) { return t->y0(-1.0); }, "Domain error in y0\n"},
              {[](BesselSecondKind *t) { return t->y1(-1.0); }, "Domain error in y1\n"},
              {[](BesselSecondKind *t) { return t->yn(3, -1.0); }, "Domain error in yn\n"}, // only yn's
              {[](BesselSecondKind *t) { return t->yn(-2, -1e-300); }, "Domain error in yn\n"}};
  for (const Row &r : rows) {
    errno = 0;
    th::StderrCapture err;
    double v = r.call(this);
    EXPECT_EQ(err.take(), r.message);
    EXPECT_EQ(errno, EDOM);
    EXPECT_EQ(v, -*th::rt().huge_value);
  }
  // A handler that answers supplies the result, silently.
  auto set = th::fn<void(Handler)>("_set_matherr");
  set([](Record *e) {
    e->retval = 7.0;
    return 1;
  });
  errno = 0;
  th::StderrCapture err;
  EXPECT_EQ(y0(-1.0), 7.0);
  EXPECT_EQ(y1(-2.0), 7.0);
  EXPECT_EQ(yn(-4, -1.0), 7.0);
  EXPECT_EQ(err.take(), "");
  EXPECT_EQ(errno, 0);
  set(nullptr);
}

TEST_F(BesselSecondKind, ZeroReportsTheLogarithmOnly) {
  th::StderrCapture err;
  y0(0.0);
  y0(-0.0); // a negative zero is not negative
  EXPECT_EQ(err.take(), "Argument singularity in log\nArgument singularity in log\n");
}

// y1 at zero tends to -inf: the same report as y0(0) and its -inf, not the NaN of 0 * log 0.
TEST_F(BesselSecondKind, OrderOneAtZeroIsMinusInfinityWithTheLogarithmsReport) {
  for (double zero : {0.0, -0.0}) {
    errno = 0;
    th::StderrCapture err;
    double r = y1(zero);
    EXPECT_EQ(err.take(), "Argument singularity in log\n");
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(r, -INFINITY);
  }
}

// Just above zero y1 is about -2/(pi x): finite down to 3.54e-309 though 1/x overflows below 2^-1024.
TEST_F(BesselSecondKind, OrderOneNearZeroIsFiniteWhereItsValueIs) {
  for (double x : {4.5218199294062637e-309, 0x1p-1024, 5e-309, 1e-300}) {
    double want = -2 / (3.141592653589793 * x);
    EXPECT_LE(error_ulps(y1(x), want), 2.0) << x << ": " << y1(x);
  }
  EXPECT_EQ(y1(3e-309), -INFINITY);
}

// The limits at +inf are +0; a NaN gives a NaN with no report.
TEST_F(BesselSecondKind, InfinityAndNaN) {
  for (F1 *f : {y0, y1}) {
    th::ReportWatch w;
    EXPECT_EQ(bits_of(f(INFINITY)), bits_of(0.0));
    EXPECT_TRUE(std::isnan(f(NAN)));
    EXPECT_TRUE(w.Silent());
  }
}

TEST_F(BesselSecondKind, IntegerOrders) {
  for (double x : {0.5, 1.0, 8.0, 30.0}) {
    EXPECT_EQ(bits_of(yn(0, x)), bits_of(y0(x))) << x;
    EXPECT_EQ(bits_of(yn(1, x)), bits_of(y1(x))) << x;
    for (int n : {1, 2, 3, 6}) {
      uint64_t flip = (n & 1) ? 0x8000000000000000ull : 0;
      EXPECT_EQ(bits_of(yn(-n, x)), bits_of(yn(n, x)) ^ flip) << n << " " << x;
    }
  }
  EXPECT_LE(error_ulps(yn(2, 1.0), -1.6506826068162543), 8);
  EXPECT_NEAR(yn(5, 10.0), 0.13540304768936232, 2e-15);
}

} // namespace
