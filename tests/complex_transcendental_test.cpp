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

// The edges of the whole domain, every entry in one table: infinite and NaN parts (C99 Annex
// G), the cuts' signed zeros (the Fortran rule), exp's overflow and underflow edges, subnormal
// parts, the unit circle, products and quotients whose steps leave the range. want is the exact
// value rounded to double (from MPC); ulps 0 is bit for bit (any NaN for a NaN). silent: no
// report.
struct Edge {
  const char *entry;
  Complex16 x, y, want;
  uint64_t ulps;
  bool silent;
};
constexpr double kInf = INFINITY, kNaN = NAN, kMax = 1.7976931348623157e308;
const Edge kEdges[] = {
    {"IF@CDABS", {kInf, kInf}, {}, {kInf, 0}, 0, true},
    {"IF@CDABS", {-kInf, -kInf}, {}, {kInf, 0}, 0, true},
    {"IF@CDABS", {kInf, kNaN}, {}, {kInf, 0}, 0, true},
    {"IF@CDABS", {kNaN, -kInf}, {}, {kInf, 0}, 0, true},
    {"IF@CDABS", {kNaN, 1}, {}, {kNaN, 0}, 0, true},
    // exp(re) overflows, exp(re) cos(im) does not; below -709.78 the parts are subnormals.
    {"IF@CDEXP", {0x1.63p+9, 0x1.91eb851eb851fp-1}, {}, {0x1.c215b97d1c2bp+1023, 0x1.c1ba01c652887p+1023}, 1500, true},
    {"IF@CDEXP", {0x1.63p+9, -0x1.91eb851eb851fp-1}, {}, {0x1.c215b97d1c2bp+1023, -0x1.c1ba01c652887p+1023}, 1500, true},
    {"IF@CDEXP", {-0x1.68p+9, 0x1p+0}, {}, {0x0.000052ca9a4c3p-1022, 0x0.000080f0a3544p-1022}, 2, true},
    {"IF@CDEXP", {0x1.658p+10, 0x0.00000000007e8p-1022}, {}, {kInf, 0x1.06a1f04988244p+1000}, 3000, false},
    {"IF@CDEXP", {kInf, kNaN}, {}, {kInf, kNaN}, 0, true},
    {"IF@CDEXP", {-kInf, 2}, {}, {-0.0, 0.0}, 0, true},
    {"IF@CDEXP", {kNaN, -0.0}, {}, {kNaN, -0.0}, 0, true},
    // cosh and sinh overflow, their product with the sine or cosine does not.
    {"IF@CDSIN", {0x1.3333333333333p-2, 0x1.638p+9}, {}, {0x1.ff1d50f93824p+1022, kInf}, 1500, false},
    {"IF@CDCOS", {0x1.3333333333333p-2, -0x1.638p+9}, {}, {kInf, 0x1.ff1d50f93824p+1022}, 1500, false},
    {"IF@CDSIN", {kNaN, 0}, {}, {kNaN, 0}, 0, true},
    {"IF@CDCOS", {kInf, 0}, {}, {kNaN, -0.0}, 0, true},
    // Subnormal parts, NaN in every position, the cut below the negative axis.
    {"IF@CDSQRT", {0, 0x0.000000017c787p-1022}, {}, {0x1.b95cce2e32235p-528, 0x1.b95cce2e32235p-528}, 1, true},
    {"IF@CDSQRT", {-0.0, -0x0.00000108e35f9p-1022}, {}, {0x1.70451a9945155p-524, -0x1.70451a9945155p-524}, 1, true},
    {"IF@CDSQRT", {0, 0x0.0000000000001p-1022}, {}, {0x1.6a09e667f3bcdp-538, 0x1.6a09e667f3bcdp-538}, 1, true},
    {"IF@CDSQRT", {kNaN, 2.3}, {}, {kNaN, kNaN}, 0, true},
    {"IF@CDSQRT", {kNaN, -2.3}, {}, {kNaN, kNaN}, 0, true},
    {"IF@CDSQRT", {kNaN, 0}, {}, {kNaN, kNaN}, 0, true},
    {"IF@CDSQRT", {0, kNaN}, {}, {kNaN, kNaN}, 0, true},
    {"IF@CDSQRT", {kNaN, -kInf}, {}, {kInf, -kInf}, 0, true},
    {"IF@CDSQRT", {-kInf, -3}, {}, {0, -kInf}, 0, true},
    {"IF@CDSQRT", {-4, -0.0}, {}, {0, -2}, 0, true},
    {"IF@CDSQRT", {-4, 0}, {}, {0, 2}, 0, true},
    // A subnormal modulus, the unit circle and near 1, the cut, the infinities.
    {"IF@CDLOG", {0x0.000000000000ep-1022, -0x0.00000000000b7p-1022}, {}, {-0x1.719d24394f55p+9, -0x1.7e93c59e743cbp+0}, 4, true},
    {"IF@CDLOG", {0x1.004189374bc6ap+0, 0}, {}, {0x1.060354f8c3cc4p-10, 0}, 4, true},
    {"IF@CDLOG", {0x1.3333333333333p-1, 0x1.999999999999bp-1}, {}, {0x1p-53, 0x1.dac670561bb5p-1}, 4, true},
    {"IF@CDLOG", {0x1.0000000001p+0, 0x1p-30}, {}, {0x1.000007ffff8p-40, 0x1.fffffffffep-31}, 4, true},
    {"IF@CDLOG", {0x1.fffd5f676af35p-1, 0x1.9ef3002fec1fcp-8}, {}, {0x1.437ead4fb4d31p-55, 0x1.9ef3b5e3d3ff4p-8}, 4, true},
    {"IF@CDLOG", {-1, -0.0}, {}, {0, -kPi}, 0, true},
    {"IF@CDLOG", {2, -0.0}, {}, {0x1.62e42fefa39efp-1, -0.0}, 1, true},
    {"IF@CDLOG", {kNaN, kInf}, {}, {kInf, kNaN}, 0, true},
    {"IF@CDLOG", {-kInf, -0.0}, {}, {kInf, -kPi}, 0, true},
    // Products and quotients whose plain steps overflow or lose the ratio; Annex G infinities.
    {"IF@C16Mul", {0x1.4e718d7d7625ap+664, 0x1.4e718d7d7625ap+664}, {0x1.4e718d7d7625ap+664, -0x1.4e718d7d7625ap+664}, {kInf, 0}, 0, true},
    {"IF@C16Mul", {kInf, kNaN}, {kNaN, 1}, {kNaN, kInf}, 0, true},
    {"IF@C16Mul", {kInf, 1}, {2, kNaN}, {kInf, kNaN}, 0, true},
    {"IF@C16Div", {1, 0}, {kMax, kMax}, {0x0.2p-1022, -0x0.2p-1022}, 0, true},
    {"IF@C16Div", {0x1.7e43c8800759cp+996, 0}, {0x0.012688b70e62bp-1022, 1}, {0x1.b7cdfd9d7bda3p-34, -0x1.7e43c8800759cp+996}, 1, true},
    {"IF@C16Div", {0x0.0000000000001p-1022, 0x0.0000000000002p-1022}, {0x0.0000000000001p-1022, 0x0.0000000000003p-1022}, {0x1.6666666666666p-1, -0x1.999999999999ap-4}, 1, true},
    {"IF@C16Div", {kInf, kInf}, {3, 0x1p-1022}, {kInf, kInf}, 0, true},
    {"IF@C16Div", {-kMax, kMax}, {kInf, -kInf}, {-0.0, 0}, 0, true},
    // The cut, exp's overflow edge beside a phase, the half-log near 1 with a large exponent.
    {"IF@C16Pow", {-8, -0.0}, {0x1.5555555555555p-2, 0}, {1, -0x1.bb67ae8584caap+0}, 8, true},
    {"IF@C16Pow", {2, 0}, {0x1.000cccccccccdp+10, 0x1.82c3c9eecbfb1p+0}, {0x1.260fe5044d473p+1023, 0x1.fd57601678f58p+1023}, 3000, true},
    {"IF@C16Pow", {0x1.0000000001p+0, 0}, {0x1p+45, 0}, {0x1.1f43fcc4a46e9p+46, 0}, 64, true},
    {"IF@C16Pow", {0x1.fffffff321b7ep-1, 0x1.0343b1e612266p-60}, {-0x1.09eb01aa536c5p+37, 0}, {0x1.765886ccd876ep+308, -0x1.89cea838ae48ep+285}, 3000, true},
    // log|x| or arg x below the double range beside a modulus far above it: the phase still
    // makes the smaller part infinite, fixes its sign, or leaves it finite; and beside an
    // infinite exponent part it is an infinity.
    {"IF@C16Pow", {-1, -0x0.0000000000001p-1022}, {0, 0x1.63p+9}, {kInf, kInf}, 0, false},
    {"IF@C16Pow", {-1, -0x1p-1022}, {0x0.0000000000001p-1022, 0x1.7e43c8800759cp+996}, {kInf, kInf}, 0, false},
    {"IF@C16Pow", {0x1.63p+9, -0x0.0000000000001p-1022}, {0x1.63p+9, 0}, {kInf, -kInf}, 0, false},
    {"IF@C16Pow", {kMax, -0x1p-1022}, {0x1.7e43c8800759cp+996, 0}, {kInf, -kInf}, 0, false},
    {"IF@C16Pow", {-1, -0x1p-540}, {0, 0x1.3e4cccccccccdp+8}, {kInf, 0x1.f38c057732cfdp+369}, 3000, false},
    {"IF@C16Pow", {0x1.2532edd65355dp+434, 0x1.fa7a875dbddc8p-885}, {4, 0}, {kInf, 0x1.7c73635b19a5ep+420}, 3000, false},
    {"IF@C16Pow", {-1, -0x0.0000000000001p-1022}, {kInf, 0}, {kInf, kNaN}, 0, true},
};

Complex16 call_edge(const Edge &e) {
  std::string name = e.entry;
  if (name == "IF@CDABS") {
    if (th::fpu_build()) return {double(th::fn<long double(Complex16)>("IF@CDABS")(e.x)), 0};
    return {th::fn<double(Complex16)>("IF@CDABS")(e.x), 0};
  }
  if (name.find("Mul") != std::string::npos || name.find("Div") != std::string::npos ||
      name.find("Pow") != std::string::npos) {
    Complex16 r;
    th::fn<Complex16 *(Complex16 *, Complex16, Complex16)>(e.entry)(&r, e.x, e.y);
    return r;
  }
  return call(e.entry, e.x);
}

TEST(ComplexTranscendental, EdgesOfTheWholeDomain) {
  for (bool coprocessor : th::coprocessor_settings()) {
    th::Paths paths(coprocessor);
    for (const Edge &e : kEdges) {
      th::ReportWatch watch;
      Complex16 r = call_edge(e);
      std::string where = std::string(e.entry) + " (" + std::to_string(e.x.re) + ", " + std::to_string(e.x.im) + ")" +
                          (coprocessor ? "" : " software path");
      for (int part = 0; part < 2; ++part) {
        double got = part ? r.im : r.re, want = part ? e.want.im : e.want.re;
        if (part && std::string(e.entry) == "IF@CDABS") continue;
        if (e.ulps == 0 || !std::isfinite(want)) EXPECT_TRUE(th::Same(got, want)) << where << (part ? " im" : " re");
        else EXPECT_TRUE(th::Near(got, want, e.ulps)) << where << (part ? " im" : " re");
      }
      if (e.silent) EXPECT_TRUE(watch.Silent()) << where;
      else EXPECT_NE(watch.line().find("Overflow"), std::string::npos) << where;
    }
  }
}
