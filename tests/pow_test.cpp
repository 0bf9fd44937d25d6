// Powers: exact results of the multiplying paths, the reports of pow and its relatives (record,
// line, errno, result), the overflow sign of negative bases, the integer-exponent entries with
// __real87 set and clear, and the wrapping integer power.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <limits>

#include "tests/support/math_checks.hpp"

namespace {

using th::Near;
using th::Same;
using L = std::numeric_limits<double>;

const double kInf = L::infinity();
const double kNaN = th::from_bits(0x7FF8000000000000);
const double kHuge = kInf; // the stand-in's _HugeValue

// The real-exponent and integer-exponent entries as double functions in every build (the
// coprocessor build's intrinsics take and return the extended format).
struct Entries {
  double (*pow)(double, double) = th::fn<double(double, double)>("pow");
  double dpow(double x, double y) const {
    if (th::fpu_build()) return double(th::fn<long double(long double, long double)>("IF@DPOW")(x, y));
    return th::fn<double(double, double)>("IF@DPOW")(x, y);
  }
  double rr(double x, double y) const {
    if (th::fpu_build()) return double(th::fn<long double(long double, long double)>("IF@PowRR")(x, y));
    return th::fn<double(double, double)>("IF@PowRR")(x, y);
  }
  double powi(const char *name, double x, int n) const {
    if (th::fpu_build()) return double(th::fn<long double(long double, int)>(name)(x, n));
    return th::fn<double(double, int)>(name)(x, n);
  }
};

TEST(Pow, ValuesOnEveryPath) {
  Entries e;
  ASSERT_NE(e.pow, nullptr);
  struct Row {
    double x, y, want;
    unsigned ulps; // 0: bit for bit
  } rows[] = {
      {2.0, 10.0, 1024.0, 0},  {-2.0, 3.0, -8.0, 0},    {-2.0, 0.0, 1.0, 0},
      {3.0, 1.0, 3.0, 0},      {-3.0, 2.0, 9.0, 0},     {2.0, -2.0, 0.25, 0},
      {0.0, 2.0, 0.0, 0},      {10.0, -2.0, 0.01, 1},   {2.0, 0.5, 1.4142135623730951, 2},
      // Through the exponential: t = y ln x is rounded to double first (calls builds), which
      // costs about |t| ulps.
      {1.1, 1.5, 1.153689732987167, 3}, {2.5, -3.5, 0.040477154050155256, 8},
      {2.0, 1023.0, 8.98846567431158e307, 0}, {2.0, -1022.0, th::from_bits(0x0010000000000000), 0},
  };
  th::each_path([&](const th::Path &) {
    for (const Row &r : rows) {
      th::ReportWatch w;
      double got = e.pow(r.x, r.y);
      EXPECT_TRUE(w.Silent()) << "pow(" << r.x << ", " << r.y << ")";
      if (r.ulps == 0)
        EXPECT_TRUE(Same(got, r.want)) << "pow(" << r.x << ", " << r.y << ")";
      else
        EXPECT_TRUE(Near(got, r.want, r.ulps)) << "pow(" << r.x << ", " << r.y << ")";
      EXPECT_TRUE(Same(e.dpow(r.x, r.y), got)) << "IF@DPOW is pow";
    }
    // A zero base to a positive power: the calls builds return the base, the coprocessor +0.0.
    EXPECT_TRUE(Same(e.pow(-0.0, 3.0), th::fpu_build() ? 0.0 : -0.0));
  });
}

TEST(Pow, DomainReports) {
  Entries e;
  struct Row {
    double x, y, result;
  } rows[] = {
      {0.0, 0.0, 1.0}, {-0.0, -0.0, 1.0}, {0.0, -1.0, kHuge}, {-0.0, -3.0, kHuge}, {-2.0, 0.5, 0.0}, {-8.0, 1.0 / 3, 0.0},
      {-kInf, 0.5, 0.0}, // a negative base to a non-integral power, infinite or not (C99: +inf)
  };
  th::each_path([&](const th::Path &) {
    for (const Row &r : rows) {
      th::ReportWatch w;
      double got = e.pow(r.x, r.y);
      EXPECT_TRUE(w.Reported("Domain error in pow", EDOM, r.x, r.y)) << r.x << ", " << r.y;
      EXPECT_TRUE(Same(got, r.result)) << r.x << ", " << r.y;
    }
  });
}

// Overflow reports by the sign of the true result: a negative base with an even exponent
// overflows to plus _HugeValue, with an odd one to minus. The calls builds report the base's
// magnitude; the coprocessor build the base, with y from its integer path (|y| < 65536) and t
// from its exponential path.
TEST(Pow, OverflowFollowsTheSignOfTheResult) {
  Entries e;
  struct Row {
    double x, y, result;
  } rows[] = {
      {10.0, 400.0, kHuge},   {-10.0, 400.0, kHuge},   {-10.0, 401.0, -kHuge}, {1e-200, -2.0, kHuge},
      {-1e-200, -3.0, -kHuge}, {-10.0, 70000.0, kHuge}, {-10.0, 70001.0, -kHuge}, {10.0, 400.5, kHuge},
  };
  th::each_path([&](const th::Path &) {
    for (const Row &r : rows) {
      th::ReportWatch w;
      double got = e.pow(r.x, r.y);
      EXPECT_EQ(w.line(), "Overflow range error in pow\n") << r.x << ", " << r.y;
      EXPECT_EQ(errno, ERANGE);
      ASSERT_EQ(w.calls(), 1);
      EXPECT_EQ(w.record().type, 3);
      EXPECT_TRUE(Same(got, r.result)) << r.x << ", " << r.y;
      EXPECT_TRUE(Same(w.record().retval, r.result));
      bool integer_path = std::fabs(r.y) < 65536 && r.y == std::floor(r.y);
      if (th::fpu_build()) {
        EXPECT_TRUE(Same(w.record().arg1, r.x));
        if (integer_path)
          EXPECT_TRUE(Same(w.record().arg2, r.y));
        else
          EXPECT_TRUE(Near(w.record().arg2, r.y * std::log(std::fabs(r.x)), 4)) << "t = y ln|x|";
      } else {
        EXPECT_TRUE(Same(w.record().arg1, std::fabs(r.x)));
        EXPECT_TRUE(Same(w.record().arg2, r.y));
      }
    }
  });
}

// Underflow is never reported: the calls builds set ERANGE, the coprocessor build leaves errno
// alone. Every build keeps the sign of an odd power of a negative base (C99 Annex F), an
// infinite base's zero included.
TEST(Pow, UnderflowIsSilent) {
  Entries e;
  th::each_path([&](const th::Path &) {
    th::StderrCapture err;
    for (double x : {10.0, -10.0}) {
      errno = 0;
      double got = e.pow(x, -401.0);
      EXPECT_EQ(got, 0.0);
      EXPECT_EQ(std::signbit(got), x < 0);
      EXPECT_EQ(errno, th::fpu_build() ? 0 : ERANGE);
    }
    EXPECT_TRUE(Same(e.pow(-0x1p-1074, 3.0), -0.0));
    EXPECT_TRUE(Same(e.pow(-0x1p-1074, 4.0), 0.0));
    EXPECT_TRUE(Same(e.pow(-kInf, -1.0), -0.0));
    EXPECT_TRUE(Same(e.pow(-kInf, -2.0), 0.0));
    EXPECT_TRUE(Same(e.pow(-0.5, 2147483649.0), -0.0));
    EXPECT_EQ(err.take(), "");
  });
}

// Just below the overflow edge the result is finite and unreported although t = y ln x lies
// above the exponential's bound (709.782712893384): e^t rounds to a double up to
// t = ln(2^1024 - 2^970). numfpu_stack's extended t and e^t give it within an ulp; the calls
// builds' t, rounded to double, is the bound itself here.
TEST(Pow, JustBelowTheLargestDouble) {
  Entries e;
  const double x = th::from_bits(0x40229e49c7bb68d3), y = th::from_bits(0x4073e25507fc921b);
  const double want = 1.79769313486227987e308;
  th::each_path([&](const th::Path &) {
    th::ReportWatch w;
    double got = e.pow(x, y);
    EXPECT_TRUE(w.Silent());
    EXPECT_TRUE(Near(got, want, th::fpu_build() ? 1 : 720)) << got;
  });
}

// The overflow edge in the calls builds, whose steps decided by t = y ln x after its rounding
// (some 1e-13) and squared small integral powers with about |y| ulps of error: just below the
// largest double they reported an overflow, just above it they gave a finite value (the bound's
// e^t, 0x1.fffffffffff2ap+1023) or a silent infinity. Exponents from 2^31 on go through the
// exponential, the others square.
TEST(Pow, OverflowEdge) {
  Entries e;
  struct Row {
    double x, y, want; // +-kHuge: an overflow report
  } rows[] = {
      {0x1.0000000000006p+0, 0x1.d9303fea2f7efp+58, 0x1.fffffffffff87p+1023},
      {-0x1.0000000000006p+0, 0x1.d9303fea2f7efp+58, 0x1.fffffffffff87p+1023},
      {0x1.fffffa8507e7ep-1, -0x1.03073f4f1ba43p+32, 0x1.fffffffffffbep+1023}, // y not integral
      {-0x1.0000000000c42p+0, 0x1.cf3c736f4c118p+49, -kHuge},                 // y odd
      {0x1.fffffffff368bp-1, -0x1.c2f9baf8934bdp+46, kHuge},
      {-0x1.fffffffffffffp-1, -0x1.62e42fefa39efp+62, kHuge},
      {0x1p512, 2.0, kHuge}, // exact squares
      {0x1p-512, -2.0, kHuge},
      {-0x1.0000000000002p+512, 2.0, kHuge},
      {-0x1.381147622f87ap+146, 7.0, -0x1.fffffffffff73p+1023},
  };
  th::each_path([&](const th::Path &) {
    for (const Row &r : rows) {
      th::ReportWatch w;
      double got = e.pow(r.x, r.y);
      if (std::isinf(r.want)) {
        EXPECT_EQ(w.line(), "Overflow range error in pow\n") << r.x << "^" << r.y;
        EXPECT_TRUE(Same(got, r.want)) << r.x << "^" << r.y << " = " << got;
      } else {
        EXPECT_TRUE(w.Silent()) << r.x << "^" << r.y;
        EXPECT_TRUE(Near(got, r.want, 1)) << r.x << "^" << r.y << " = " << got;
      }
    }
  });
}

// NaNs as C99 Annex F has them, in every build and without a report: pow(1, y) and pow(x, +-0)
// are 1 whatever the other argument is, every other NaN argument gives a NaN.
TEST(Pow, NaNArguments) {
  Entries e;
  th::each_path([&](const th::Path &) {
    for (auto [x, y] : {std::pair{kNaN, 2.0}, {2.0, kNaN}, {0.0, kNaN}, {kNaN, -1.0}, {-kNaN, 0.5}, {kNaN, kNaN}}) {
      th::ReportWatch w;
      EXPECT_TRUE(std::isnan(e.pow(x, y))) << x << ", " << y;
      EXPECT_TRUE(std::isnan(e.dpow(x, y))) << x << ", " << y;
      EXPECT_TRUE(w.Silent());
    }
    for (auto [x, y] : {std::pair{1.0, kNaN}, {1.0, -kNaN}, {kNaN, 0.0}, {kNaN, -0.0}, {-kNaN, 0.0}}) {
      th::ReportWatch w;
      EXPECT_TRUE(Same(e.pow(x, y), 1.0)) << x << ", " << y;
      EXPECT_TRUE(Same(e.dpow(x, y), 1.0)) << x << ", " << y;
      EXPECT_TRUE(w.Silent());
    }
  });
}

// The parity of a large odd integral exponent comes from the double itself (its 32-bit
// conversion would call every exponent from 2^31 on even); from 2^53 on every double is even.
// An overflow reports with the sign of the true result.
TEST(Pow, ParityOfLargeIntegralExponents) {
  Entries e;
  th::each_path([&](const th::Path &) {
    struct Row {
      double x, y, want;
    } rows[] = {{-1.0, 2147483649.0, -1.0},       {-1.0, 2147483648.0, 1.0},  {-1.0, -2147483649.0, -1.0},
                {-1.0, 4294967297.0, -1.0},       {-1.0, 0x1p53 - 1, -1.0},   {-1.0, 0x1p53, 1.0},
                {-1.0, 0x1p60, 1.0},              {-0.5, 2147483649.0, -0.0}, {-(1 + 0x1p-52), 2147483649.0, 0}};
    for (const Row &r : rows) {
      double got = e.pow(r.x, r.y);
      if (r.want == 0 && !std::signbit(r.want)) {
        EXPECT_LT(got, 0.0) << r.x << "^" << r.y; // -(1 + 2^-52)^(2^31 + 1): negative and near -1.0000005
        continue;
      }
      // -0.5^(2^31 + 1) underflows, to -0 (the calls builds set ERANGE as for every underflow).
      if (r.want == 0) {
        EXPECT_TRUE(Same(got, r.want)) << r.x << "^" << r.y;
        continue;
      }
      EXPECT_TRUE(Same(got, r.want)) << r.x << "^" << r.y;
    }
    th::ReportWatch w;
    errno = 0;
    double got = e.pow(-2.0, 2147483649.0);
    EXPECT_EQ(w.line(), "Overflow range error in pow\n");
    EXPECT_EQ(errno, ERANGE);
    EXPECT_TRUE(Same(got, -kHuge));
  });
}

// Results below the normal range are computed, not flushed: an exact power of two by the
// repeated squaring (which used to come after the underflow test), any other power as
// (e^(t/2))^2. Whatever the result, the calls builds set ERANGE there, as before.
TEST(Pow, ResultsBelowTheNormalRange) {
  Entries e;
  th::each_path([&](const th::Path &) {
    struct Row {
      double x, y, want;
    } rows[] = {{2.0, -1025.0, 0x1p-1025},     {2.0, -1074.0, 0x1p-1074},        {0.5, 1025.0, 0x1p-1025},
                {2.0, -1023.0, 0x1p-1023},     {2.0, -1024.0, 0x1p-1024},        {-2.0, -1073.0, -0x1p-1073},
                {10.0, -310.0, 1e-310},        {2.0, -1024.5, 3.9334120349783988e-309}};
    for (const Row &r : rows) {
      double got = e.pow(r.x, r.y);
      // Exact powers of two exactly; 10^-310 and 2^-1024.5 within the rounding of t = y ln x,
      // which the calls builds make in double (some 200 ulps of a normal result here).
      EXPECT_LE(std::fabs(got - r.want), 8 * 0x1p-1074 + 1e-12 * std::fabs(r.want)) << r.x << "^" << r.y << " = " << got;
      EXPECT_EQ(std::signbit(got), std::signbit(r.want)) << r.x << "^" << r.y;
      if (std::fabs(r.want) == std::ldexp(1.0, std::ilogb(r.want))) EXPECT_TRUE(Same(got, r.want)) << r.x << "^" << r.y;
    }
    EXPECT_TRUE(Same(e.pow(2.0, -1080.0), 0.0)); // below half the least subnormal: zero
    // Above t = -709.78 too: the software exponential's last scaling no longer flushes.
    EXPECT_NEAR(e.pow(2.0, -1023.5) / (2 * 3.9334120349783988e-309), 1.0, 1e-12);
  });
}

// C99's infinite cases where t = y ln|x| would be 0 * inf: pow(+-1, +-inf) = 1, pow(+-inf, 0) = 1.
TEST(Pow, OneToAnInfinityAndAnInfinityToZero) {
  Entries e;
  th::each_path([&](const th::Path &) {
    for (auto [x, y] : {std::pair{-1.0, kInf}, {-1.0, -kInf}, {1.0, kInf}, {1.0, -kInf}, {kInf, 0.0}, {-kInf, -0.0}}) {
      th::ReportWatch w;
      EXPECT_TRUE(Same(e.pow(x, y), 1.0)) << x << "^" << y;
      EXPECT_TRUE(w.Silent());
    }
  });
}

// Exact infinities are no overflow (C99 Annex F): an infinite base to a positive power, |x| > 1
// to +inf, |x| < 1 to -inf give the infinity without a report or errno, on every path and in
// every entry that takes pow's road. Finite operands that overflow still report (above).
TEST(Pow, ExactInfinitiesAreNotReported) {
  Entries e;
  struct Row {
    double x, y, want;
  } rows[] = {
      {kInf, 2.0, kInf},          {kInf, 0.5, kInf},         {kInf, 0x1p-1074, kInf},      {kInf, 1e10, kInf},
      {kInf, kInf, kInf},         {-kInf, 3.0, -kInf},       {-kInf, 2.0, kInf},           {-kInf, 2147483649.0, -kInf},
      {-kInf, kInf, kInf},        {3.0, kInf, kInf},         {-3.0, kInf, kInf},           {1 + 0x1p-52, kInf, kInf},
      {0.5, -kInf, kInf},         {-0.5, -kInf, kInf},       {0x1p-1074, -kInf, kInf},
  };
  th::each_path([&](const th::Path &) {
    for (const Row &r : rows) {
      th::ReportWatch w;
      EXPECT_TRUE(Same(e.pow(r.x, r.y), r.want)) << r.x << "^" << r.y;
      EXPECT_TRUE(Same(e.dpow(r.x, r.y), r.want)) << r.x << "^" << r.y;
      if (r.x > 0) EXPECT_TRUE(Same(e.rr(r.x, r.y), r.want)) << r.x << "^" << r.y;
      EXPECT_TRUE(w.Silent()) << r.x << "^" << r.y;
    }
    for (bool real87 : {true, false}) {
      *th::rt().real87 = real87;
      th::ReportWatch w;
      EXPECT_TRUE(Same(e.powi("IF@DPOWI", -kInf, 3), -kInf));
      EXPECT_TRUE(Same(e.powi("IF@PowRI", kInf, 2), kInf));
      if (th::calls_build()) EXPECT_EQ(th::fn<float(float, int)>("IF@POWI")(-INFINITY, 2), INFINITY);
      else EXPECT_TRUE(Same(e.powi("IF@POWI", -kInf, 2), kInf));
      EXPECT_TRUE(w.Silent()) << (real87 ? "__real87 set" : "__real87 clear");
    }
    // numfpu_stack: an extended base beyond the float (double) range rounds to an infinity, but
    // its power is an overflow, and is reported as one.
    if (th::fpu_build()) {
      *th::rt().real87 = true;
      for (const char *name : {"IF@POWI", "IF@PowRI"}) {
        th::ReportWatch w;
        long double got = th::fn<long double(long double, int)>(name)(-0x1p2000L, 3);
        EXPECT_EQ(w.line(), "Overflow range error in pow\n") << name;
        EXPECT_EQ(errno, ERANGE) << name;
        EXPECT_TRUE(Same(double(got), -kHuge)) << name;
      }
    }
    if (th::calls_build()) {
      th::ReportWatch w;
      auto spow = th::fn<float(float, float)>("IF@POW");
      EXPECT_EQ(spow(INFINITY, 0.5f), INFINITY);
      EXPECT_EQ(spow(0.5f, -INFINITY), INFINITY);
      EXPECT_TRUE(w.Silent());
    }
  });
}

// IF@DPOWI takes pow's road while __real87 is set, and multiplies otherwise, in both builds.
TEST(Pow, IntegerExponentEntries) {
  Entries e;
  for (const char *name : {"IF@DPOWI", "IF@PowRI", "IF@POWI"}) ASSERT_NE(th::find(name), nullptr) << name;
  th::each_path([&](const th::Path &) {
    for (bool real87 : {true, false}) {
      SCOPED_TRACE(real87 ? "__real87 set" : "__real87 clear");
      *th::rt().real87 = real87;
      EXPECT_TRUE(Same(e.powi("IF@DPOWI", 2.0, -2), 0.25));
      EXPECT_TRUE(Same(e.powi("IF@DPOWI", -3.0, 3), -27.0));
      EXPECT_TRUE(Same(e.powi("IF@DPOWI", 0.0, 3), 0.0));
      EXPECT_TRUE(Same(e.powi("IF@DPOWI", 5.0, 0), 1.0));
      // The magnitude of -2^31 is taken unsigned.
      EXPECT_TRUE(Same(e.powi("IF@DPOWI", 1.0, INT_MIN), 1.0));
      EXPECT_TRUE(Same(e.powi("IF@DPOWI", -1.0, INT_MIN), 1.0));
      EXPECT_TRUE(Same(e.powi("IF@DPOWI", 2.0, INT_MIN), 0.0));
      EXPECT_TRUE(Same(e.powi("IF@PowRI", 1.5, 2), 2.25));
      if (th::calls_build()) {
        auto powi = th::fn<float(float, int)>("IF@POWI");
        EXPECT_EQ(powi(1.5f, 3), 3.375f);
        EXPECT_EQ(powi(2.0f, -1), 0.5f);
      } else {
        // IF@POWI rounds its base to float, IF@PowRI to double, before the multiplication.
        EXPECT_TRUE(Same(e.powi("IF@POWI", 1.1, 2), double(1.1f) * double(1.1f)));
        EXPECT_TRUE(Same(e.powi("IF@PowRI", 1.1, 2), 1.1 * 1.1));
        long double extended = 1.0L + 0x1p-60L;
        EXPECT_EQ(th::fn<long double(long double, int)>("IF@PowRI")(extended, 1), 1.0L);
        EXPECT_EQ(th::fn<long double(long double, int)>("IF@POWI")(1.0L + 0x1p-30L, 1), 1.0L);
      }
      th::ReportWatch w;
      double got = e.powi("IF@DPOWI", 0.0, 0);
      if (real87) {
        EXPECT_TRUE(w.Reported("Domain error in pow", EDOM, 0.0, 0.0));
        EXPECT_TRUE(Same(got, 1.0));
      } else {
        EXPECT_TRUE(w.Reported("Domain error in dpowi", EDOM, 0.0, 0.0));
        EXPECT_TRUE(Same(got, 0.0));
      }
      th::ReportWatch n;
      got = e.powi("IF@PowRI", 0.0, -2);
      EXPECT_EQ(n.calls(), 1);
      EXPECT_TRUE(Same(got, real87 ? kHuge : 0.0));
      if (!real87) EXPECT_TRUE(n.Reported("Domain error in dpowi", EDOM, 0.0, -2.0));
    }
  });
}

// Integral exponents above 1024 in magnitude: the wide power, rounded once, within an ulp in
// every build and entry (repeated squaring rounded at each step erred by about |n| ulps: 1.2e-8
// relative for the first row); a power of two still squares exactly. Just below the largest
// double the result is finite although t = y ln x, rounded, passes the exponential's bound.
TEST(Pow, LargeIntegralExponents) {
  Entries e;
  struct Row {
    double x;
    int n;
    double want;
    bool exact;
  } rows[] = {
      {1.0000001, 2147483647, 0x1.c2d024509add1p+309, false},
      {0.9999999, 1000000000, 0x1.a8c1679619156p-145, false},
      {1.001, 700000, 0x1.4d966b2b36ff2p+1009, false},
      {-1.001, 700001, -0x1.4debd129fa612p+1009, false},
      {1.0000001, -2147483647, 0x1.22beec72a0775p-310, false},
      {0x1.fef6e0a356cb2p+0, 1027, 0x1.fffffffffffe2p+1023, false},
      {0.5, 1074, 0x1p-1074, true},
      {-0.5, 1073, -0x1p-1073, true},
      {2.0, -1074, 0x1p-1074, true},
  };
  th::each_path([&](const th::Path &) {
    for (bool real87 : {true, false}) {
      *th::rt().real87 = real87;
      for (const Row &r : rows) {
        th::ReportWatch w;
        const double got[] = {e.pow(r.x, r.n), e.powi("IF@DPOWI", r.x, r.n), e.powi("IF@PowRI", r.x, r.n),
                              e.powi("IF@PowXI", r.x, r.n)};
        // No report; below the normal range the calls builds' pow sets ERANGE, as it always does there.
        EXPECT_EQ(w.calls(), 0) << r.x << "^" << r.n;
        EXPECT_EQ(w.line(), "") << r.x << "^" << r.n;
        for (double g : got) {
          if (r.exact) EXPECT_TRUE(Same(g, r.want)) << r.x << "^" << r.n << " = " << g;
          else EXPECT_TRUE(Near(g, r.want, 1)) << r.x << "^" << r.n << " = " << g;
        }
      }
      // The single form: (1 - 2^-24)^(10^8), 0.0025787134.
      const float want = 0x1.51ff44p-9f;
      if (th::calls_build()) EXPECT_EQ(th::fn<float(float, int)>("IF@POWI")(1 - 0x1p-24f, 100000000), want);
      else EXPECT_EQ(float(e.powi("IF@POWI", 1 - 0x1p-24f, 100000000)), want);
    }
  });
}

TEST(Pow, GuardedRealPower) {
  Entries e;
  ASSERT_NE(th::find("IF@PowRR"), nullptr);
  th::each_path([&](const th::Path &) {
    EXPECT_TRUE(Same(e.rr(2.0, 3.0), 8.0));
    EXPECT_TRUE(Same(e.rr(0.0, 2.0), 0.0));
    struct Row {
      double x, y;
    } refused[] = {{-8.0, 2.0}, {-8.0, 0.5}, {0.0, 0.0}, {0.0, -1.0}};
    for (const Row &r : refused) {
      th::ReportWatch w;
      double got = e.rr(r.x, r.y);
      EXPECT_TRUE(w.Reported("Domain error in pow", EDOM, r.x, r.y)) << r.x << ", " << r.y;
      EXPECT_TRUE(Same(got, 0.0));
    }
    EXPECT_TRUE(Same(e.pow(-8.0, 2.0), 64.0)) << "pow itself takes the integral exponent";
  });
}

TEST(Pow, IntegerPower) {
  auto ipow = th::fn<int(int, int)>("IF@IPOW"), powii = th::fn<int(int, int)>("IF@PowII");
  ASSERT_NE(ipow, nullptr);
  ASSERT_NE(powii, nullptr);
  struct Row {
    int i, n, want;
  } rows[] = {
      {2, 10, 1024}, {2, -1, 0},       {-1, -3, -1},      {-1, -4, 1},         {1, -7, 1},  {5, -2, 0},
      {0, 5, 0},     {-3, 3, -27},     {7, 0, 1},         {3, 40, 689956897},  {2, 31, INT_MIN},
      {2, 32, 0},    {-2, 31, INT_MIN}, {INT_MIN, 2, 0},  {-1, INT_MIN, 1},    {2, INT_MAX, 0},
  };
  for (const Row &r : rows) {
    th::ReportWatch w;
    EXPECT_EQ(ipow(r.i, r.n), r.want) << r.i << "^" << r.n;
    EXPECT_EQ(powii(r.i, r.n), r.want) << r.i << "^" << r.n;
    EXPECT_TRUE(w.Silent());
  }
  for (int n : {0, -3}) {
    th::ReportWatch w;
    EXPECT_EQ(ipow(0, n), 1);
    EXPECT_TRUE(w.Reported("Domain error in ipow", EDOM, 0.0, 0.0));
  }
  // A handler's result beyond int converts to the machine's 0x80000000, never undefined.
  th::RecordingHandler h;
  h.replace(1e10);
  EXPECT_EQ(ipow(0, 0), INT_MIN);
}

TEST(Pow, EntryForms) {
  ASSERT_NE(th::find("IF@POW"), nullptr);
  if (th::fpu_build()) {
    EXPECT_EQ(th::find("IF@POW"), th::find("IF@DPOW"));
    return;
  }
  auto spow = th::fn<float(float, float)>("IF@POW");
  th::each_path([&](const th::Path &) {
    EXPECT_EQ(spow(2.0f, 0.5f), 1.4142135f);
    th::ReportWatch w;
    EXPECT_EQ(spow(-2.5f, 0.5f), 0.0f);
    EXPECT_TRUE(w.Reported("Domain error in pow", EDOM, -2.5, 0.5));
  });
}

} // namespace
