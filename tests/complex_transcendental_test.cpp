// The double complex cosine, sine, exponential and logarithm: signed zeros, the axes, square
// sums out of range, and the reports that come from the real functions.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>

#include "numlib/complex/complex_types.hpp"
#include "tests/support/harness.hpp"

namespace {

using Fn = Complex16 *(Complex16 *, Complex16);
constexpr double kPi = 3.141592653589793;

uint64_t bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  return b;
}

Complex16 call(const char *name, Complex16 x) {
  Fn *f = th::fn<Fn>(name);
  Complex16 r{7, 7};
  EXPECT_EQ(f(&r, x), &r) << name;
  return r;
}

TEST(ComplexTranscendental, TrigonometricAndExponentialAtZeroKeepTheirSignedZeros) {
  Complex16 c = call("IF@CDCOS", {0, 0});
  EXPECT_EQ(bits(c.re), bits(1.0));
  EXPECT_EQ(bits(c.im), bits(-0.0));
  Complex16 s = call("IF@CDSIN", {0, 0});
  EXPECT_EQ(bits(s.re), bits(0.0));
  EXPECT_EQ(bits(s.im), bits(0.0));
  Complex16 e = call("IF@CDEXP", {0, 0});
  EXPECT_EQ(bits(e.re), bits(1.0));
  EXPECT_EQ(bits(e.im), bits(0.0));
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
  r = call("IF@CDLOG", {-1e-300, 0});
  EXPECT_DOUBLE_EQ(r.re, std::log(1e-300));
  EXPECT_DOUBLE_EQ(r.im, kPi);
  EXPECT_EQ(err.take(), "");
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
