// The double complex cosine, sine, exponential and logarithm: signed zeros, the axes, square
// sums out of range, and the reports that come from the real functions.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>

#include "numlib/complex/complex_types.hpp"
#include "tests/support/math_checks.hpp"

namespace {

using th::bits_of;

constexpr auto call = th::call_through_result<Complex16>;
constexpr double kPi = 3.141592653589793;

TEST(ComplexTranscendental, TrigonometricAndExponentialAtZeroKeepTheirSignedZeros) {
  Complex16 c = call("IF@CDCOS", {0, 0});
  EXPECT_EQ(bits_of(c.re), bits_of(1.0));
  EXPECT_EQ(bits_of(c.im), bits_of(-0.0));
  Complex16 s = call("IF@CDSIN", {0, 0});
  EXPECT_EQ(bits_of(s.re), bits_of(0.0));
  EXPECT_EQ(bits_of(s.im), bits_of(0.0));
  Complex16 e = call("IF@CDEXP", {0, 0});
  EXPECT_EQ(bits_of(e.re), bits_of(1.0));
  EXPECT_EQ(bits_of(e.im), bits_of(0.0));
  for (Complex16 x : {Complex16{0.5, -1.25}, Complex16{-3, 2}, Complex16{10, 0.1}}) {
    std::complex<double> z(x.re, x.im);
    struct {
      const char *name;
      std::complex<double> want;
    } cases[] = {{"IF@CDCOS", std::cos(z)}, {"IF@CDSIN", std::sin(z)}, {"IF@CDEXP", std::exp(z)}, {"IF@CDLOG", std::log(z)}};
    for (auto &k : cases) {
      Complex16 r = call(k.name, x);
      EXPECT_LE(std::abs(std::complex<double>(r.re, r.im) - k.want), 1e-15 * std::abs(k.want)) << k.name << " " << x.re
                                                                                              << "," << x.im;
    }
  }
}

TEST(ComplexTranscendental, LogarithmOnTheAxesAndOutsideTheSquaresRange) {
  Complex16 r = call("IF@CDLOG", {-1, 0});
  EXPECT_EQ(r.re, 0.0);
  EXPECT_DOUBLE_EQ(r.im, kPi);
  r = call("IF@CDLOG", {0, 1});
  EXPECT_EQ(r.re, 0.0);
  EXPECT_DOUBLE_EQ(r.im, kPi / 2);
  // a*a + b*b overflows or underflows; the modulus does not.
  th::StderrCapture err;
  r = call("IF@CDLOG", {1e300, 1e300});
  EXPECT_DOUBLE_EQ(r.re, std::log(1e300) + 0.5 * std::log(2.0));
  EXPECT_DOUBLE_EQ(r.im, kPi / 4);
  // |z| itself above the largest double: log|z| is about 709.9, not an infinity.
  r = call("IF@CDLOG", {-1.632366720973235e308, -1.54299446211448e308});
  EXPECT_NEAR(r.re, 0.5 * std::log1p(std::pow(1.54299446211448 / 1.632366720973235, 2)) + std::log(1.632366720973235e308),
              4 * 0x1p-43);
  EXPECT_NEAR(r.im, std::atan2(-1.54299446211448e308, -1.632366720973235e308), 1e-15);
  r = call("IF@CDLOG", {1.7976931348623157e308, 1.7976931348623157e308});
  EXPECT_NEAR(r.re, std::log(1.7976931348623157e308) + 0.5 * std::log(2.0), 4 * 0x1p-43);
  r = call("IF@CDLOG", {-1e-300, 0});
  EXPECT_DOUBLE_EQ(r.re, std::log(1e-300));
  EXPECT_DOUBLE_EQ(r.im, kPi);
  EXPECT_EQ(err.take(), "");
}

// An overflowing exponential or hyperbolic factor beside an exact zero factor: the part is that
// zero (the true product), not the NaN of inf * 0; the overflow is reported by the real function.
TEST(ComplexTranscendental, OverflowBesideAZeroFactorKeepsTheZero) {
  struct {
    const char *name;
    Complex16 x, want;
  } cases[] = {{"IF@CDEXP", {710, 0}, {INFINITY, 0}},   {"IF@CDEXP", {710, -0.0}, {INFINITY, -0.0}},
               {"IF@CDCOS", {0, 800}, {INFINITY, -0.0}}, {"IF@CDSIN", {0, 800}, {0, INFINITY}},
               {"IF@CDSIN", {-0.0, -800}, {-0.0, -INFINITY}}};
  for (auto &k : cases) {
    th::StderrCapture err;
    Complex16 r = call(k.name, k.x);
    std::string line = err.take();
    EXPECT_EQ(bits_of(r.re), bits_of(k.want.re)) << k.name << " " << k.x.re << "," << k.x.im << ": " << r.re;
    EXPECT_EQ(bits_of(r.im), bits_of(k.want.im)) << k.name << " " << k.x.re << "," << k.x.im << ": " << r.im;
    EXPECT_NE(line.find("Overflow"), std::string::npos) << line;
  }
}

TEST(ComplexTranscendental, LogarithmOfZeroReportsThroughTheRealFunctions) {
  errno = 0;
  th::StderrCapture err;
  Complex16 r = call("IF@CDLOG", {0, 0});
  std::string want = "Argument singularity in log\n";
  if (th::calls_build()) want += "Domain error in atan2\n";
  EXPECT_EQ(err.take(), want);
  EXPECT_EQ(r.re, -*th::rt().huge_value * 0.5);
}

} // namespace
