// The modulus and the principal square root of the double complex intrinsics: no overflow or
// underflow of the squares, every axis and quadrant, signed zeros.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>

#include "numlib/complex/complex_types.hpp"
#include "tests/support/math_checks.hpp"

namespace {

using th::bits_of;

// Wraps the result-object convention, so a test passes a name and an operand and gets the value
// back.
constexpr auto call = th::call_through_result<Complex16>;

// IF@CDABS returns the coprocessor's extended format in numfpu_stack.
double cdabs(Complex16 x) {
  // The looked-up signature must match the build's return format; the conversion then rounds the
  // extended value to double for the comparisons.
  if (th::fpu_build()) return double(th::fn<long double(Complex16)>("IF@CDABS")(x));
  return th::fn<double(Complex16)>("IF@CDABS")(x);
}

TEST(ComplexFunctions, ModulusNeverFormsTheSquares) {
  ASSERT_NE(th::find("IF@CDABS"), nullptr);
  EXPECT_EQ(cdabs({3, 4}), 5.0);
  EXPECT_EQ(cdabs({-2, 0}), 2.0);
  EXPECT_EQ(cdabs({0, -7}), 7.0);
  EXPECT_EQ(bits_of(cdabs({0, 0})), bits_of(0.0));
  // Compared by bits because == would accept -0, and a modulus must be +0.
  EXPECT_EQ(bits_of(cdabs({-0.0, -0.0})), bits_of(0.0));
  // Squaring 1e300 would overflow and squaring 1e-300 would give zero. Both tolerances are about
  // 7e-16 of the expected value.
  EXPECT_NEAR(cdabs({1e300, 1e300}), 1.4142135623730951e300, 1e285);
  EXPECT_NEAR(cdabs({1e-300, -1e-300}), 1.4142135623730951e-300, 1e-315);
  // With a tolerance of zero, the smallest subnormal must come back unchanged.
  EXPECT_NEAR(cdabs({5e-324, 0}), 5e-324, 0);
}

TEST(ComplexFunctions, SquareRootIsPrincipalOnEveryAxisAndQuadrant) {
  ASSERT_NE(th::find("IF@CDSQRT"), nullptr);
  struct Row {
    Complex16 x, want;
  } rows[] = {{{4, 0}, {2, 0}},    {{-4, 0}, {0, 2}},   {{0, 2}, {1, 1}},     {{0, -2}, {1, -1}},
              {{-3, 4}, {1, 2}},   {{3, -4}, {2, -1}},  {{-3, -4}, {1, -2}},  {{3, 4}, {2, 1}},
              {{-4, -0.0}, {0, -2}}, {{0, 0}, {0, 0}},  {{-0.0, 0}, {-0.0, 0}}, {{1e300, 1e300}, {1.0986841134678100e150, 4.5508986056222733e149}}};
  for (const Row &w : rows) {
    Complex16 r = call("IF@CDSQRT", w.x);
    if (std::fabs(w.want.re) > 1e100) {
      EXPECT_NEAR(r.re, w.want.re, 1e136);
      EXPECT_NEAR(r.im, w.want.im, 1e136);
      continue;
    }
    EXPECT_EQ(bits_of(r.re), bits_of(w.want.re)) << w.x.re << "," << w.x.im << " gives " << r.re << "," << r.im;
    EXPECT_EQ(bits_of(r.im), bits_of(w.want.im)) << w.x.re << "," << w.x.im << " gives " << r.re << "," << r.im;
  }
  // Off the exact cases: against the C library's root.
  for (Complex16 x : {Complex16{0.1, 0.7}, Complex16{-2.5, 1e-3}, Complex16{1e-5, -3}, Complex16{-7, -1e6}}) {
    Complex16 r = call("IF@CDSQRT", x);
    std::complex<double> want = std::sqrt(std::complex<double>(x.re, x.im));
    EXPECT_LE(std::abs(std::complex<double>(r.re, r.im) - want), 4e-16 * std::abs(want)) << x.re << "," << x.im;
  }
}

} // namespace
