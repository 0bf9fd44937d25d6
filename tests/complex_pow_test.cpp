// Complex powers with a complex exponent: the zero base and its reports, the exponential
// form, and bases whose square sum leaves the double (or single) range.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>

#include "numlib/complex/complex_types.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/math_checks.hpp"

namespace {

using th::bits_of;

using Pow8 = Complex8 *(Complex8 *, Complex8, Complex8);
using Pow16 = Complex16 *(Complex16 *, Complex16, Complex16);

struct Pows {
  Pow8 *pow8 = th::fn<Pow8>("IF@C8Pow");
  Pow16 *pow16 = th::fn<Pow16>("IF@C16Pow");
  Pow16 *pow32 = th::fn<Pow16>("IF@C32Pow");
  bool all() const { return pow8 && pow16 && pow32; }
};

class ComplexPow : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(op.all()); }
  Pows op;
};

TEST_F(ComplexPow, ZeroBaseIsZeroOrADomainErrorOfPow) {
  struct Row {
    Complex16 x, y;
    bool reported;
  } rows[] = {{{0, 0}, {2, 0}, false}, {{-0.0, 0}, {2, 0}, false}, {{0, -0.0}, {0.5, -0.0}, false},
              {{0, 0}, {0, 0}, true},  {{0, 0}, {-1, 0}, true},    {{0, 0}, {1, 1}, true}};
  for (const Row &w : rows) {
    std::string want = w.reported ? "Domain error in pow\n" : "";
    for (Pow16 *pow : {op.pow16, op.pow32}) {
      Complex16 r{7, 7};
      errno = 1234;
      th::StderrCapture err;
      EXPECT_EQ(pow(&r, w.x, w.y), &r);
      EXPECT_EQ(err.take(), want) << w.y.re << "," << w.y.im;
      EXPECT_EQ(errno, 1234);
      EXPECT_EQ(bits_of(r.re), 0u);
      EXPECT_EQ(bits_of(r.im), 0u);
    }
    Complex8 r8{7, 7};
    th::StderrCapture err;
    EXPECT_EQ(op.pow8(&r8, {float(w.x.re), float(w.x.im)}, {float(w.y.re), float(w.y.im)}), &r8);
    EXPECT_EQ(err.take(), want) << w.y.re << "," << w.y.im;
    EXPECT_EQ(bits_of(r8.re), 0u);
    EXPECT_EQ(bits_of(r8.im), 0u);
  }
}

TEST_F(ComplexPow, ComplexExponentsFollowTheExponentialForm) {
  Complex16 r;
  op.pow16(&r, {1, 0}, {0, 0});
  EXPECT_EQ(r.re, 1.0);
  EXPECT_EQ(r.im, 0.0);
  struct Row {
    Complex16 x, y;
  } rows[] = {{{3, 4}, {0.5, 0}}, {{-2, 0.5}, {1.5, -0.25}}, {{0, 1}, {2, 0}}, {{0.3, -7}, {-2, 3}}};
  for (const Row &w : rows) {
    std::complex<double> want = std::pow(std::complex<double>(w.x.re, w.x.im), std::complex<double>(w.y.re, w.y.im));
    Complex16 d, e;
    op.pow16(&d, w.x, w.y);
    op.pow32(&e, w.x, w.y);
    EXPECT_EQ(std::memcmp(&d, &e, 16), 0);
    EXPECT_LE(std::abs(std::complex<double>(d.re, d.im) - want), 1e-14 * std::abs(want)) << w.x.re << "," << w.x.im;
    Complex8 f;
    op.pow8(&f, {float(w.x.re), float(w.x.im)}, {float(w.y.re), float(w.y.im)});
    EXPECT_LE(std::abs(std::complex<double>(f.re, f.im) - want), 1e-6 * std::abs(want)) << w.x.re << "," << w.x.im;
  }
  // (0 + i)^2 through the exponential form is not exact, unlike the integer power.
  op.pow16(&r, {0, 1}, {2, 0});
  EXPECT_EQ(r.re, -1.0);
  EXPECT_NE(r.im, 0.0);
  EXPECT_LT(std::fabs(r.im), 1e-15);
}

// Where a*a + b*b leaves the range but |x| does not, the logarithm takes the modulus: no
// singularity report for (1e-30, 0) in single precision, and the right power.
// A real power that overflows: an infinite real part and a zero imaginary part (sin 0 times the
// overflowed modulus), with the exponential's report.
TEST_F(ComplexPow, AnOverflowingRealPowerHasAZeroImaginaryPart) {
  th::StderrCapture err;
  Complex16 d{7, 7};
  op.pow16(&d, {10, 0}, {400, 0});
  EXPECT_EQ(d.re, INFINITY);
  EXPECT_EQ(bits_of(d.im), bits_of(0.0));
  Complex8 f{7, 7};
  op.pow8(&f, {10, 0}, {40, 0});
  EXPECT_EQ(f.re, INFINITY);
  EXPECT_EQ(f.im, 0.0f);
  EXPECT_NE(err.take().find("Overflow"), std::string::npos);
}

// log|x| below the single range (a part +-1 beside a tiny one) beside a modulus beyond the double
// range: the phase v log|x| still makes the imaginary part an infinity of its sign.
TEST_F(ComplexPow, SingleLogBelowTheRangeKeepsThePhaseBesideAnOverflow) {
  struct Row {
    Complex8 x, y, want;
  } rows[] = {{{-1, -0x1p-149f}, {0, 300}, {INFINITY, INFINITY}}, {{-1, 0x1p-100f}, {0, -300}, {INFINITY, -INFINITY}}};
  for (bool coprocessor : th::coprocessor_settings()) {
    th::Paths paths(coprocessor);
    for (const Row &w : rows) {
      th::StderrCapture err;
      Complex8 r{7, 7};
      op.pow8(&r, w.x, w.y);
      EXPECT_EQ(r.re, w.want.re) << w.x.im << " " << w.y.im;
      EXPECT_EQ(r.im, w.want.im) << w.x.im << " " << w.y.im;
    }
  }
}

TEST_F(ComplexPow, SquareSumsOutOfRangeStillGiveThePower) {
  th::StderrCapture err;
  Complex8 f;
  op.pow8(&f, {1e-30f, 0}, {0.5f, 0});
  EXPECT_NEAR(f.re, 1e-15, 1e-21);
  EXPECT_EQ(f.im, 0.0f);
  op.pow8(&f, {3e30f, -4e30f}, {0.5f, 0});
  EXPECT_NEAR(f.re, 2e15, 2e9);
  EXPECT_NEAR(f.im, -1e15, 1e9);
  Complex16 d;
  op.pow16(&d, {1e-200, 0}, {0.5, 0});
  EXPECT_NEAR(d.re, 1e-100, 1e-113);
  EXPECT_EQ(d.im, 0.0);
  op.pow16(&d, {3e200, 4e200}, {0.5, 0});
  EXPECT_NEAR(d.re, 2e100, 2e87);
  EXPECT_NEAR(d.im, 1e100, 1e87);
  // |x| above the largest double: the square root of (-1.6e308, -1.5e308) is finite.
  op.pow16(&d, {-1.632366720973235e308, -1.54299446211448e308}, {0.5, 0});
  std::complex<double> want = std::sqrt(std::complex<double>(-1.632366720973235e308, -1.54299446211448e308));
  EXPECT_NEAR(d.re, want.real(), 1e-12 * std::abs(want));
  EXPECT_NEAR(d.im, want.imag(), 1e-12 * std::abs(want));
  EXPECT_EQ(err.take(), "");
}

} // namespace
