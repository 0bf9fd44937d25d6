// Sine, cosine, tangent, cotangent and the inverse trigonometric functions, on every path:
// in the calls builds the software routines and the coprocessor routines, each with the
// divider flag clear and set; in numfpu_stack the inline coprocessor forms.
//
// Results of the software routines are compared to the bit where a pattern is known. Results
// that come from an x87 transcendental instruction are compared with the correctly rounded
// value (MPFR, 2000 bits, rounded to nearest) within a bound in units in the last place.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "numlib/elementary/trig_tables.hpp"
#include "numlib/extended/long_double.hpp"
#include "numlib/frame/matherr.hpp"
#include "tests/support/harness.hpp"

using namespace numlib::abi; // the report kinds and code words

namespace {

using th::bits_of;
using th::from_bits;
using th::ulp_distance;

using D1 = double(double);
using D2 = double(double, double);
using F1 = float(float);
using F2 = float(float, float);
using L1 = long double(long double);
using L2 = long double(long double, long double);
using E1 = double(LongDouble);
using E2 = double(LongDouble, LongDouble);
using GR = void(float *);

// <cmath> is not included: on mingw it declares its own _matherr and exception record.
double fabs_(double x) { return __builtin_fabs(x); }
long double fabs_(long double x) { return __builtin_fabsl(x); }
float fabs_(float x) { return __builtin_fabsf(x); }
LongDouble ext(bool negative, int exponent, uint64_t significand) {
  return LongDouble::make(negative, exponent, significand);
}

const double kHuge = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A handler that records the reports it is offered and declines them.
struct Seen {
  int calls = 0;
  exception record{};
};
Seen seen;
int recording_handler(exception *e) {
  ++seen.calls;
  seen.record = *e;
  return 0;
}

// The calls builds' paths: software or coprocessor routines, divider flag clear or set.
struct Config {
  bool coprocessor, flawed;
  const char *name;
};
const Config kCallsConfigs[] = {{false, false, "software"},
                                {false, true, "software, flawed divider flag"},
                                {true, false, "coprocessor"},
                                {true, true, "coprocessor, flawed divider flag"}};
const Config kFpuConfigs[] = {{true, false, "divider flag clear"}, {true, true, "divider flag set"}};

// Arguments and their correctly rounded sine, cosine, tangent and arc tangent (MPFR).
struct Ref {
  double x;
  uint64_t sin, cos, tan, atan;
};
const Ref kRefs[] = {
    {0.5, 0x3FDEAEE8744B05F0, 0x3FEC1528065B7D50, 0x3FE17B4F5BF3474A, 0x3FDDAC670561BB4F},
    {1.0, 0x3FEAED548F090CEE, 0x3FE14A280FB5068C, 0x3FF8EB245CBEE3A6, 0x3FE921FB54442D18},
    {2.0, 0x3FED18F6EAD1B446, 0xBFDAA22657537205, 0xC0017AF62E0950F8, 0x3FF1B6E192EBBE44},
    {3.0, 0x3FC210386DB6D55B, 0xBFEFAE04BE85E5D2, 0xBFC23EF71254B86F, 0x3FF3FC176B7A8560},
    {9.409, 0x3F9027ED178C8C33, 0xBFEFFEFAF7FA503E, 0xBF902870E57256EA, 0x3FF770482F0775A8},
    {0.1, 0x3FB98EAECB8BCB2C, 0x3FEFD712F9A817C1, 0x3FB9AF8877430B80, 0x3FB983E282E2CC4D},
    {-0.7, 0xBFE49D6E694619B8, 0x3FE87996529F9D93, 0xBFEAF406C2FC78AE, 0xBFE38B112D7BD4AD},
    {0.001, 0x3F50624DA5218A62, 0x3FEFFFFEF390876C, 0x3F50624E2E91EBE4, 0x3F50624D77516E16},
    {0.26, 0x3FD07401FCB41FBD, 0x3FEEECAAACE8A2EF, 0x3FD1067F376FBB57, 0x3FD04790F72887D4},
    {0.27, 0x3FD11220BB593124, 0x3FEED73610174CA3, 0x3FD1B667C19F0D33, 0x3FD0E0A79A2559AF},
    {0.75, 0x3FE5CFFC16BF8F0D, 0x3FE769FEC655211F, 0x3FEDCFA36110EEEC, 0x3FE4978FA3269EE1},
    {3.5, 0xBFD6733B7EBA621F, 0xBFEDF77403C11A5F, 0x3FD7F9360C8212A7, 0x3FF4AE10FC6589A5},
    {10.0, 0xBFE1689EF5F34F52, 0xBFEAD9AC890C6B1F, 0x3FE4BF5F34BE3782, 0x3FF789BD2C160054},
    {100.0, 0xBFE03425B78C4DB8, 0x3FEB981DBF665FDF, 0xBFE2CA74D62B5D38, 0x3FF8F905EB2DEF22},
    {1000.5, 0x3FEFD948C50A7A0D, 0x3FB8DBFF75EB664F, 0x40247F9F1C1F4871, 0x3FF91DE3470CE120},
    {1e5, 0x3FA24DAA9C527E96, 0xBFEFFAC3841B3DA7, 0xBFA250A9D503313D, 0x3FF921F0D7E968A8},
};
// Arc sine and arc cosine (MPFR).
struct RefA {
  double x;
  uint64_t asin, acos;
};
const RefA kRefsA[] = {{0.5, 0x3FE0C152382D7366, 0x3FF0C152382D7366},
                       {-0.5, 0xBFE0C152382D7366, 0x4000C152382D7366},
                       {0.9, 0x3FF1EA93705FA172, 0x3FDCDD9F8F922E98},
                       {0.1, 0x3FB9A49276037884, 0x3FF787B22CE3F590},
                       {-0.999, 0xBFF86AC9AD18F803, 0x4008C66280AE928E}};

class Trig : public testing::Test {
protected:
  void SetUp() override {
    set_ = th::fn<void(MathErrHandler)>("_set_matherr");
    ASSERT_NE(set_, nullptr);
    for (auto [slot, name] : {std::pair{&sin_, "sin"}, {&cos_, "cos"}, {&tan_, "tan"}, {&atan_, "atan"},
                              {&asin_, "asin"}, {&acos_, "acos"}}) {
      *slot = th::fn<D1>(name);
      ASSERT_NE(*slot, nullptr) << name;
    }
    atan2_ = th::fn<D2>("atan2");
    ASSERT_NE(atan2_, nullptr);
    seen = Seen{};
    set_(recording_handler);
  }
  void TearDown() override { set_(nullptr); }

  // Runs f once on each path of the build under test.
  template <class F> void on_each_path(F f) {
    for (const Config &c : th::calls_build() ? std::span<const Config>(kCallsConfigs)
                                             : std::span<const Config>(kFpuConfigs)) {
      SCOPED_TRACE(c.name);
      th::Paths paths(c.coprocessor, c.flawed);
      f(c);
    }
  }
  static bool software(const Config &c) { return th::calls_build() && !c.coprocessor; }

  void (*set_)(MathErrHandler) = nullptr;
  D1 *sin_ = nullptr, *cos_ = nullptr, *tan_ = nullptr, *atan_ = nullptr, *asin_ = nullptr, *acos_ = nullptr;
  D2 *atan2_ = nullptr;
};

// A call that must not report: no handler call, nothing written, errno untouched.
#define EXPECT_NO_REPORT(call)                                                                         \
  do {                                                                                                 \
    seen = Seen{};                                                                                     \
    errno = 0;                                                                                         \
    th::StderrCapture err_;                                                                            \
    (void)(call);                                                                                      \
    EXPECT_EQ(err_.take(), "");                                                                        \
    EXPECT_EQ(seen.calls, 0);                                                                          \
    EXPECT_EQ(errno, 0);                                                                               \
  } while (0)

// Each sine and cosine coefficient is the double nearest +-1/n!.
TEST(TrigTables, SeriesAreTheReciprocalFactorials) {
  using namespace numlib::trig;
  long double fact = 1; // 0!, then 1!, ...: (2k+1)! for the sine's entry 8-k, (2k)! for the cosine's
  for (int n = 0; n <= 17; ++n) {
    if (n > 0) fact *= n;
    const bool odd = n % 2 == 1;
    const int k = n / 2;
    const double c = odd ? sin_coeffs[8 - k] : cos_coeffs[8 - k];
    // Nearest double to +-1/n!: within half an ulp, that is |c n! -+ 1| <= 2^-53 (and rounding).
    const long double sign = k % 2 ? -1.0L : 1.0L;
    EXPECT_LE(fabs_(static_cast<long double>(c) * fact - sign), 0x1.0002p-53L) << n << "!";
  }
  const int skip[9] = {0, 1, 2, 3, 4, 4, 5, 5, 6};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(trig_skip[i], skip[i]);
}

// Every path against the correctly rounded values. The software path's bound grows with |x|:
// the double pi/4 it reduces by is 3.06e-17 below pi/4, an error that |x| / (pi/4) multiplies.
TEST_F(Trig, ValuesAgreeWithTheCorrectlyRoundedOnes) {
  on_each_path([&](const Config &c) {
    for (const Ref &r : kRefs) {
      SCOPED_TRACE(testing::Message() << "x = " << r.x);
      struct {
        D1 *f;
        uint64_t want;
        const char *name;
      } fns[] = {{sin_, r.sin, "sin"}, {cos_, r.cos, "cos"}, {tan_, r.tan, "tan"}, {atan_, r.atan, "atan"}};
      for (auto &f : fns) {
        const double got = f.f(r.x), want = from_bits(f.want);
        if (software(c) && f.f != atan_) {
          // Four ulps, plus the reduction error |x| / (pi/4) * 3.06e-17 carried through the
          // function's slope (1 + tan^2 for the tangent).
          const double t = from_bits(r.tan);
          const double slope = f.f == tan_ ? 1 + t * t : 1.0;
          EXPECT_NEAR(got, want, 4 * fabs_(want) * 0x1p-52 + fabs_(r.x) * 4e-17 * slope) << f.name;
          if (fabs_(r.x) < 0.7853981633974483) EXPECT_LE(ulp_distance(got, want), 3) << f.name;
        } else if (software(c)) {
          EXPECT_LE(ulp_distance(got, want), 3) << f.name;
        } else {
          // Two ulps, plus the reduction by a pi of 64 bits (the extended constants, or the
          // instruction's own): up to |x| * 2e-20 carried through the slope.
          const double t = from_bits(r.tan);
          const double slope = f.f == tan_ ? 1 + t * t : f.f == atan_ ? 0.0 : 1.0;
          EXPECT_NEAR(got, want, 2 * fabs_(want) * 0x1p-52 + fabs_(r.x) * 2e-20 * slope) << f.name;
          if (fabs_(r.x) < 0.7853981633974483) EXPECT_LE(ulp_distance(got, want), 1) << f.name;
        }
      }
    }
    for (const RefA &r : kRefsA) {
      SCOPED_TRACE(testing::Message() << "x = " << r.x);
      EXPECT_LE(ulp_distance(asin_(r.x), from_bits(r.asin)), 3);
      EXPECT_LE(ulp_distance(acos_(r.x), from_bits(r.acos)), 3);
    }
    // The angle of (x, y) in each quadrant, from the arc tangent of 0.5 and of 2.
    const double a05 = from_bits(kRefs[0].atan), a2 = from_bits(kRefs[2].atan), pi = 3.141592653589793;
    EXPECT_LE(ulp_distance(atan2_(1.0, 2.0), a05), 3);
    EXPECT_LE(ulp_distance(atan2_(2.0, -1.0), pi - a2), 3);
    EXPECT_LE(ulp_distance(atan2_(-1.0, -2.0), a05 - pi), 3);
    EXPECT_LE(ulp_distance(atan2_(-2.0, 1.0), -a2), 3);
  });
}

// The symmetries hold to the bit on every path of the calls builds (the software path reduces
// |x| and restores the sign), and to an ulp in numfpu_stack.
TEST_F(Trig, NegativeArgumentsGiveTheirTwinsResults) {
  const double xs[] = {9.409,  2.0,          1.0,       0.5,     1e-5,   3.0,      0.7853981633974483,
                       1e5,    123456.789,   134217728, 2e9,     4.71238898038469, 1.5707963267948966,
                       2.35619449019234492, 1e-300, 5e-324};
  // The instructions of the coprocessor build are not required to be symmetric to the bit.
  const int64_t slack = th::fpu_build() ? 1 : 0;
  on_each_path([&](const Config &) {
    for (double x : xs) {
      SCOPED_TRACE(testing::Message() << "x = " << x);
      th::StderrCapture err; // partial-loss reports of the software path are not the point here
      EXPECT_LE(ulp_distance(sin_(-x), -sin_(x)), slack);
      EXPECT_LE(ulp_distance(cos_(-x), cos_(x)), slack);
      EXPECT_LE(ulp_distance(tan_(-x), -tan_(x)), slack);
      EXPECT_LE(ulp_distance(atan_(-x), -atan_(x)), slack);
      if (x < 1) EXPECT_LE(ulp_distance(asin_(-x), -asin_(x)), slack);
      err.take();
    }
  });
}

TEST_F(Trig, ZerosAndTinyArguments) {
  on_each_path([&](const Config &c) {
    EXPECT_EQ(bits_of(sin_(0.0)), bits_of(0.0));
    EXPECT_EQ(bits_of(cos_(0.0)), bits_of(1.0));
    EXPECT_EQ(bits_of(tan_(0.0)), bits_of(0.0));
    EXPECT_EQ(bits_of(cos_(-0.0)), bits_of(1.0));
    EXPECT_EQ(bits_of(atan_(0.0)), bits_of(0.0));
    EXPECT_EQ(bits_of(asin_(0.0)), bits_of(0.0));
    EXPECT_EQ(bits_of(acos_(0.0)), bits_of(1.5707963267948966));
    EXPECT_EQ(bits_of(sin_(-0.0)), bits_of(-0.0));
    EXPECT_EQ(bits_of(tan_(-0.0)), bits_of(-0.0));
    EXPECT_EQ(bits_of(atan_(-0.0)), bits_of(-0.0));
    EXPECT_EQ(bits_of(asin_(-0.0)), bits_of(-0.0));
    if (software(c)) {
      // Below 2^-27 the series give way to r and 1.
      const double below = from_bits(0x3E3FFFFFFFFFFFFF);
      EXPECT_EQ(bits_of(sin_(below)), bits_of(below));
      EXPECT_EQ(bits_of(cos_(below)), bits_of(1.0));
      EXPECT_EQ(bits_of(tan_(below)), bits_of(below));
      // Below the small-argument threshold the arc tangent is its argument.
      EXPECT_EQ(bits_of(atan_(1e-310)), bits_of(1e-310));
      EXPECT_EQ(bits_of(atan_(-1e-310)), bits_of(-1e-310));
    }
  });
}

TEST_F(Trig, TangentAtTheDoubleNearestHalfPi) {
  const double x = 1.5707963267948966; // 0x3FF921FB54442D18
  on_each_path([&](const Config &c) {
    if (software(c)) {
      // The reduction by the double pi/4 leaves r = 0 in octant 2: a zero cosine.
      seen = Seen{};
      errno = 0;
      th::StderrCapture err;
      EXPECT_EQ(tan_(x), *th::rt().huge_value);
      EXPECT_EQ(tan_(-x), -*th::rt().huge_value);
      EXPECT_EQ(errno, ERANGE);
      EXPECT_EQ(seen.calls, 0);
      EXPECT_EQ(err.take(), "");
    } else if (th::calls_build()) {
      // The extended pi/2 minus the argument, inverted: about 1.6325e16.
      const long double pio2 = static_cast<long double>(0xC90FDAA22168C235ull) * 0x1p-63L;
      const double want = static_cast<double>(1.0L / (pio2 - x));
      double got = 0;
      EXPECT_NO_REPORT(got = tan_(x));
      EXPECT_NEAR(got, want, want * 1e-12);
      auto tan87 = th::fn<D1>("__tan87");
      ASSERT_NE(tan87, nullptr);
      EXPECT_EQ(bits_of(tan87(x)), bits_of(got));
      EXPECT_NEAR(tan87(x), 1.6325e16, 1e12);
    } else {
      double got = 0;
      EXPECT_NO_REPORT(got = tan_(x));
      EXPECT_TRUE(__builtin_isfinite(got));
      EXPECT_GT(got, 1e16);
    }
  });
}

// Loss of significance: only the software path reports, on |x| alone.
TEST_F(Trig, SoftwareReportsLossOfSignificance) {
  on_each_path([&](const Config &c) {
    if (!software(c)) {
      for (double x : {134217728.0, 2147483648.0, -2147483648.0, 1e300, kHuge}) {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        double s = 0;
        EXPECT_NO_REPORT(s = sin_(x));
        if (__builtin_isfinite(x)) EXPECT_LE(fabs_(s), 1.0);
        EXPECT_NO_REPORT(cos_(x));
        EXPECT_NO_REPORT(tan_(x));
      }
      return;
    }
    // Partial loss from 2^27 on: the computed value is the default result.
    for (double x : {134217728.0, -134217728.0, 2147483647.0}) {
      SCOPED_TRACE(testing::Message() << "x = " << x);
      seen = Seen{};
      errno = 0;
      th::StderrCapture err;
      const double s = sin_(x);
      EXPECT_EQ(err.take(), "Partial loss of significance in sin\n");
      EXPECT_EQ(errno, ERANGE);
      ASSERT_EQ(seen.calls, 1);
      EXPECT_EQ(seen.record.type, PLOSS);
      EXPECT_STREQ(seen.record.name, "sin");
      EXPECT_EQ(seen.record.arg1, x);
      EXPECT_EQ(bits_of(seen.record.retval), bits_of(s));
      EXPECT_LE(fabs_(s), 1.0);
      EXPECT_NE(s, 0.0);
    }
    // Total loss from 2^31 on and for infinities and NaNs: 0.0 by default.
    struct {
      D1 *f;
      const char *name;
    } fns[] = {{sin_, "sin"}, {cos_, "cos"}, {tan_, "tan"}};
    for (auto &f : fns) {
      for (double x : {2147483648.0, -2147483648.0, 1e300, kHuge, -kHuge, kNaN}) {
        SCOPED_TRACE(testing::Message() << f.name << "(" << x << ")");
        seen = Seen{};
        errno = 0;
        th::StderrCapture err;
        EXPECT_EQ(bits_of(f.f(x)), bits_of(0.0));
        EXPECT_EQ(err.take(), std::string("Total loss of significance in ") + f.name + "\n");
        EXPECT_EQ(errno, ERANGE);
        ASSERT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.record.type, TLOSS);
        EXPECT_EQ(bits_of(seen.record.arg1), bits_of(x));
        EXPECT_EQ(bits_of(seen.record.retval), bits_of(0.0));
      }
    }
    // The code word of tan(2^31): total loss (0x400), default 0.0 (0x2000), tan (18).
    seen = Seen{};
    th::StderrCapture err;
    double two31 = 2147483648.0;
    EXPECT_EQ(tan_(two31), 0.0);
    EXPECT_EQ(seen.record.type, TLOSS);
    EXPECT_STREQ(seen.record.name, "tan");
    EXPECT_EQ(err.take(), "Total loss of significance in tan\n");
  });
}

TEST_F(Trig, ArcTangentSpecialValues) {
  on_each_path([&](const Config &c) {
    if (software(c)) {
      EXPECT_EQ(bits_of(atan_(1.0)), 0x3FE921FB54442D18u);
      EXPECT_EQ(bits_of(atan_(-1.0)), 0xBFE921FB54442D18u);
      EXPECT_EQ(bits_of(atan_(1e308)), 0x3FF921FB54442D1Au);
      EXPECT_EQ(bits_of(atan_(1e300)), 0x3FF921FB54442D18u);
      EXPECT_EQ(bits_of(atan_(-kHuge)), 0xBFF921FB54442D1Au);
    } else {
      EXPECT_LE(ulp_distance(atan_(1e308), 1.5707963267948966), 1);
      EXPECT_LE(ulp_distance(atan_(-kHuge), -1.5707963267948966), 1);
      EXPECT_LE(ulp_distance(atan_(1.0), 0.7853981633974483), 1);
    }
    EXPECT_TRUE(__builtin_isnan(atan_(kNaN)));
    EXPECT_TRUE(__builtin_isnan(atan_(-kNaN)));
  });
}

TEST_F(Trig, ArcTangentOfAQuotient) {
  const double pi = 3.141592653589793;
  on_each_path([&](const Config &c) {
    EXPECT_EQ(bits_of(atan2_(0.0, -1.0)), bits_of(pi));
    EXPECT_EQ(bits_of(atan2_(0.0, 1.0)), bits_of(0.0));
    EXPECT_EQ(bits_of(atan2_(1.0, 0.0)), 0x3FF921FB54442D18u);
    if (th::calls_build()) {
      EXPECT_EQ(bits_of(atan2_(-0.0, -1.0)), bits_of(pi)); // a negative zero counts as zero
      EXPECT_EQ(bits_of(atan2_(-1.0, 0.0)), 0xBFF921FB54442D1Au);
      EXPECT_EQ(bits_of(atan2_(-1.0, -0.0)), 0xBFF921FB54442D1Au);
      // A quotient that would overflow gives way to a substitute of the right sign; one below the
      // normal range, for x > 0, is the angle itself, rounded once.
      if (software(c)) EXPECT_EQ(bits_of(atan2_(1e300, 1e-300)), 0x3FF921FB54442D1Au);
      EXPECT_EQ(bits_of(atan2_(1e-300, 1e300)), bits_of(1e-300 / 1e300));
      EXPECT_EQ(bits_of(atan2_(0x0.8p-1022, 1.0)), bits_of(0x0.8p-1022));
      EXPECT_EQ(bits_of(atan2_(1.0, 0x1p1023)), bits_of(0x1p-1023));
      EXPECT_EQ(bits_of(atan2_(-0x1p-1074, 3.0)), bits_of(-0.0));
      EXPECT_LE(ulp_distance(atan2_(-1e-300, -1e300), -pi), 1);
      EXPECT_LE(ulp_distance(atan2_(1e-300, -1e300), pi), 1);
    } else {
      EXPECT_EQ(bits_of(atan2_(-1.0, 0.0)), 0xBFF921FB54442D18u);
    }
    // Infinities give the limiting angles.
    const double pio2 = 1.5707963267948966, pio4 = 0.7853981633974483, tpio4 = 2.356194490192345;
    struct {
      double y, x, want;
    } lim[] = {{1.0, kHuge, 0.0},      {-1.0, kHuge, -0.0},     {1e300, -kHuge, pi},    {-5.0, -kHuge, -pi},
               {kHuge, kHuge, pio4},   {-kHuge, kHuge, -pio4},  {kHuge, -kHuge, tpio4}, {-kHuge, -kHuge, -tpio4},
               {kHuge, 1.0, pio2},     {-kHuge, -1e-300, -pio2}, {kHuge, -1e300, pio2}};
    for (auto &l : lim) {
      SCOPED_TRACE(testing::Message() << "atan2(" << l.y << ", " << l.x << ")");
      double got = 0;
      EXPECT_NO_REPORT(got = atan2_(l.y, l.x));
      if (l.want == 0.0)
        EXPECT_EQ(bits_of(got), bits_of(l.want));
      else
        EXPECT_LE(ulp_distance(got, l.want), 1);
    }
    EXPECT_TRUE(__builtin_isnan(atan2_(kNaN, 0.0)));
    EXPECT_TRUE(__builtin_isnan(atan2_(0.0, kNaN)));
    EXPECT_TRUE(__builtin_isnan(atan2_(-kNaN, 1.0)));
  });
}

TEST_F(Trig, ArcTangentOfTwoZeros) {
  on_each_path([&](const Config &) {
    for (auto [y, x] : {std::pair{0.0, 0.0}, {-0.0, 0.0}, {0.0, -0.0}}) {
      seen = Seen{};
      errno = 0;
      th::StderrCapture err;
      const double r = atan2_(y, x);
      if (th::calls_build()) {
        EXPECT_EQ(err.take(), "Domain error in atan2\n");
        EXPECT_EQ(errno, EDOM);
        ASSERT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.record.type, DOMAIN);
        EXPECT_EQ(bits_of(seen.record.arg1), bits_of(y));
        EXPECT_EQ(bits_of(seen.record.arg2), bits_of(x));
        EXPECT_EQ(bits_of(r), bits_of(0.0));
      } else {
        EXPECT_EQ(err.take(), "");
        EXPECT_EQ(seen.calls, 0);
        if (__builtin_signbit(x))
          EXPECT_LE(ulp_distance(r, 3.141592653589793), 1);
        else
          EXPECT_EQ(r, 0.0);
      }
    }
  });
}

TEST_F(Trig, ArcSineAndCosineAtTheEnds) {
  const double pi = 3.141592653589793;
  on_each_path([&](const Config &) {
    EXPECT_EQ(bits_of(asin_(1.0)), 0x3FF921FB54442D18u);
    EXPECT_EQ(bits_of(asin_(-1.0)), th::calls_build() ? 0xBFF921FB54442D1Au : 0xBFF921FB54442D18u);
    EXPECT_EQ(bits_of(acos_(1.0)), bits_of(0.0));
    EXPECT_EQ(bits_of(acos_(-1.0)), bits_of(pi));
    struct {
      D1 *f;
      double x;
      const char *line;
    } bad[] = {{asin_, 1.0000001, "Domain error in asin\n"}, {asin_, -2.0, "Domain error in asin\n"},
               {acos_, 1.0000001, "Domain error in acos\n"}, {acos_, -kHuge, "Domain error in acos\n"}};
    for (auto &b : bad) {
      SCOPED_TRACE(b.line);
      seen = Seen{};
      errno = 0;
      th::StderrCapture err;
      EXPECT_EQ(bits_of(b.f(b.x)), bits_of(0.0));
      EXPECT_EQ(err.take(), b.line);
      EXPECT_EQ(errno, EDOM);
      ASSERT_EQ(seen.calls, 1);
      EXPECT_EQ(seen.record.type, DOMAIN);
      EXPECT_EQ(seen.record.arg1, b.x);
      EXPECT_EQ(seen.record.arg2, b.x);
    }
    // NaNs give a NaN and no report, whatever their sign.
    for (double x : {kNaN, -kNaN}) {
      double a = 0, c = 0;
      EXPECT_NO_REPORT(a = asin_(x));
      EXPECT_NO_REPORT(c = acos_(x));
      EXPECT_TRUE(__builtin_isnan(a));
      EXPECT_TRUE(__builtin_isnan(c));
    }
  });
}

// The coprocessor routines of the calls builds are what the intrinsics run while __real87 is
// set; they report nothing and have no loss limit.
TEST_F(Trig, CallsBuildCoprocessorRoutines) {
  if (!th::calls_build()) GTEST_SKIP() << "calls builds only";
  D1 *s87 = th::fn<D1>("__sin87"), *c87 = th::fn<D1>("__cos87"), *t87 = th::fn<D1>("__tan87"),
     *a87 = th::fn<D1>("__atan87");
  ASSERT_TRUE(s87 && c87 && t87 && a87);
  const double xs[] = {0.5, -0.5, 3.0, 100.0, 1e5, 1e22, -1e300, 1.7e308};
  for (bool flawed : {false, true}) {
    th::Paths paths(false, flawed); // the routines themselves do not look at __real87
    for (double x : xs) {
      SCOPED_TRACE(testing::Message() << "x = " << x << (flawed ? ", flawed" : ""));
      double s = 0, c = 0, t = 0;
      EXPECT_NO_REPORT(s = s87(x));
      EXPECT_NO_REPORT(c = c87(x));
      EXPECT_NO_REPORT(t = t87(x));
      // Reduced by the extended constants: in range and consistent, whatever the magnitude.
      EXPECT_LE(fabs_(s), 1.0);
      EXPECT_NEAR(s * s + c * c, 1.0, 1e-15);
      EXPECT_NEAR(t * c, s, 1e-15 * (1 + fabs_(t)));
      {
        th::Paths on(true, flawed);
        EXPECT_EQ(bits_of(sin_(x)), bits_of(s));
        EXPECT_EQ(bits_of(cos_(x)), bits_of(c));
        EXPECT_EQ(bits_of(tan_(x)), bits_of(t));
        EXPECT_EQ(bits_of(atan_(x)), bits_of(a87(x)));
      }
    }
  }
  // The flaw-safe forms have the instructions' effect.
  for (double x : xs) {
    double s = s87(x), c = c87(x), t = t87(x), a = a87(x);
    th::Paths set(false, true);
    EXPECT_EQ(bits_of(s87(x)), bits_of(s)) << x;
    EXPECT_EQ(bits_of(c87(x)), bits_of(c)) << x;
    EXPECT_EQ(bits_of(t87(x)), bits_of(t)) << x;
    EXPECT_EQ(bits_of(a87(x)), bits_of(a)) << x;
  }
}

TEST_F(Trig, SingleAndInPlaceForms) {
  GR *gr_sin = th::fn<GR>("_GR_sin"), *gr_cos = th::fn<GR>("_GR_cos");
  ASSERT_TRUE(gr_sin && gr_cos);
  on_each_path([&](const Config &c) {
    for (float f : {0.5f, -2.5f, 100.0f}) {
      // numfpu_stack rounds the extended result to float once; the C entry rounds to double
      // first, which may differ by a unit of the float.
      const float tol = th::fpu_build() ? 1e-7f : 0.0f;
      float p = f;
      gr_sin(&p);
      EXPECT_NEAR(p, static_cast<float>(sin_(f)), tol);
      p = f;
      gr_cos(&p);
      EXPECT_NEAR(p, static_cast<float>(cos_(f)), tol);
    }
    if (th::calls_build()) {
      for (auto [name, d] : {std::pair{"IF@SIN", sin_}, {"IF@COS", cos_}, {"IF@TAN", tan_}, {"IF@ATAN", atan_},
                             {"IF@ASIN", asin_}, {"IF@ACOS", acos_}}) {
        F1 *single = th::fn<F1>(name);
        ASSERT_NE(single, nullptr) << name;
        EXPECT_EQ(single(0.625f), static_cast<float>(d(0.625))) << name;
      }
      F2 *atan2f_ = th::fn<F2>("IF@ATAN2");
      ASSERT_NE(atan2f_, nullptr);
      EXPECT_EQ(atan2f_(-1.5f, 0.25f), static_cast<float>(atan2_(-1.5, 0.25)));
      // The report names the function and carries the widened float.
      seen = Seen{};
      th::StderrCapture err;
      float p = 2147483648.0f;
      gr_sin(&p);
      if (software(c)) {
        EXPECT_EQ(err.take(), "Total loss of significance in sin\n");
        EXPECT_EQ(p, 0.0f);
        EXPECT_EQ(seen.record.arg1, 2147483648.0);
      } else {
        EXPECT_EQ(err.take(), "");
        EXPECT_LE(fabs_(p), 1.0f);
      }
      seen = Seen{};
      th::StderrCapture err2;
      F1 *asinf_ = th::fn<F1>("IF@ASIN");
      EXPECT_EQ(asinf_(1.5f), 0.0f);
      EXPECT_EQ(err2.take(), "Domain error in asin\n");
      EXPECT_EQ(seen.record.arg1, 1.5);
    } else {
      // One routine under the double and single names, over the extended format.
      for (const char *pair : {"SIN", "COS", "TAN", "COTAN", "ATAN", "ASIN", "ACOS", "ATAN2"}) {
        EXPECT_EQ(th::find((std::string("IF@") + pair).c_str()), th::find((std::string("IF@D") + pair).c_str()))
            << pair;
      }
      L1 *dsin = th::fn<L1>("IF@DSIN");
      ASSERT_NE(dsin, nullptr);
      EXPECT_EQ(bits_of(sin_(0.625)), bits_of(static_cast<double>(dsin(0.625L))));
    }
  });
}

TEST_F(Trig, CoprocessorBuildLargeArgumentsAndCotangent) {
  if (!th::fpu_build()) GTEST_SKIP() << "numfpu_stack only";
  L1 *dsin = th::fn<L1>("IF@DSIN"), *dcos = th::fn<L1>("IF@DCOS"), *dtan = th::fn<L1>("IF@DTAN"),
     *dcot = th::fn<L1>("IF@DCOTAN");
  ASSERT_TRUE(dsin && dcos && dtan && dcot);
  on_each_path([&](const Config &) {
    // Beyond 2^63 the instructions leave the operand; the retry reduces by 2*pi.
    for (long double x : {1e300L, -1e300L, 0x1p63L, 1e4000L, 1.7e308L}) {
      SCOPED_TRACE(testing::Message() << "x = " << static_cast<double>(x));
      long double s = 0, c = 0, t = 0;
      EXPECT_NO_REPORT(s = dsin(x));
      EXPECT_NO_REPORT(c = dcos(x));
      EXPECT_NO_REPORT(t = dtan(x));
      EXPECT_LE(fabs_(s), 1.0L);
      EXPECT_NEAR(static_cast<double>(s * s + c * c), 1.0, 1e-15);
      EXPECT_TRUE(__builtin_isfinite(static_cast<double>(t)));
      EXPECT_NEAR(static_cast<double>(t * c), static_cast<double>(s), 1e-15 * (1 + fabs_(static_cast<double>(t))));
    }
    double s = 0;
    EXPECT_NO_REPORT(s = sin_(1e300));
    EXPECT_LE(fabs_(s), 1.0);
    // The cotangent: 1 over the tangent; at zero the division by zero is the coprocessor's.
    EXPECT_LE(ulp_distance(static_cast<double>(dcot(0.5L)), from_bits(0x3FFD49AD7E47C0A3)), 2);
    long double z = 0;
    EXPECT_NO_REPORT(z = dcot(0.0L));
    EXPECT_TRUE(__builtin_isinf(static_cast<double>(z)));
  });
}

// The 80-bit entries take their argument unrounded: values that rounding to double would
// change give results that tell the two apart.
TEST_F(Trig, LongDoubleEntriesTakeTheUnroundedArgument) {
  if (!th::fpu_build()) GTEST_SKIP() << "numfpu_stack only";
  E1 *sinl = th::fn<E1>("_sinl"), *cosl = th::fn<E1>("_cosl"), *tanl = th::fn<E1>("_tanl"),
     *atanl = th::fn<E1>("atanl_"), *asinl = th::fn<E1>("asinl_"), *acosl = th::fn<E1>("acosl_");
  E2 *atan2l = th::fn<E2>("atan2l_");
  ASSERT_TRUE(sinl && cosl && tanl && atanl && asinl && acosl && atan2l);
  on_each_path([&](const Config &) {
    const LongDouble half = ext(false, 0x3FFE, 0x8000000000000000ull);
    EXPECT_LE(ulp_distance(sinl(half), from_bits(kRefs[0].sin)), 1);
    EXPECT_LE(ulp_distance(atanl(half), from_bits(kRefs[0].atan)), 1);
    EXPECT_LE(ulp_distance(asinl(half), from_bits(kRefsA[0].asin)), 1);
    EXPECT_LE(ulp_distance(acosl(half), from_bits(kRefsA[0].acos)), 1);
    // pi/2 to 64 bits is about 2.5e-20 above pi/2; as a double it is 6.1e-17 below.
    const LongDouble pio2 = ext(false, 0x3FFF, 0xC90FDAA22168C235ull);
    EXPECT_LT(fabs_(cosl(pio2)), 1e-19);
    EXPECT_LT(tanl(pio2), -1e19);
    EXPECT_EQ(sinl(pio2), 1.0);
    // 1 + 2^-63 is above 1 (a domain error); as a double it is 1.
    const LongDouble above1 = ext(false, 0x3FFF, 0x8000000000000001ull);
    th::StderrCapture err;
    EXPECT_EQ(asinl(above1), 0.0);
    EXPECT_EQ(acosl(above1), 0.0);
    EXPECT_EQ(err.take(), "Domain error in asin\nDomain error in acos\n");
    // y and x beyond the double range: as doubles both would be infinite.
    const LongDouble y = ext(false, 0x7000, 0x8000000000000000ull), x = ext(false, 0x7001, 0x8000000000000000ull);
    EXPECT_LE(ulp_distance(atan2l(y, x), from_bits(kRefs[0].atan)), 1);
    EXPECT_LE(ulp_distance(atan2l(x, y), from_bits(kRefs[2].atan)), 1);
  });
}

} // namespace
