// Hyperbolic and inverse hyperbolic functions: the small-argument and saturation thresholds,
// the reports of each build, the sound results at the edges (negative and large arguments of
// asinh and acosh, arguments near the exponential's lower bound), NaNs, and the entry forms.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "tests/support/math_checks.hpp"

namespace {

using th::Near;
using th::Same;
using D1 = double(double);
using L = std::numeric_limits<double>;

const double kInf = L::infinity();
const double kNaN = th::from_bits(0x7FF8000000000000);
const double kHuge = kInf; // the stand-in's _HugeValue

D1 *c_entry(const char *name) {
  D1 *f = th::fn<D1>(name);
  EXPECT_NE(f, nullptr) << name;
  return f;
}

TEST(Hyperbolic, ValuesOnEveryPath) {
  struct Row {
    const char *name;
    double x, want;
    unsigned ulps; // 0: bit for bit
  } rows[] = {
      {"cosh", 0.0, 1.0, 0},
      {"cosh", -1e-9, 1.0, 0},
      {"sinh", 1e-9, 1e-9, 0},
      {"sinh", -1e-9, -1e-9, 0},
      {"tanh", 1e-9, 1e-9, 0},
      {"tanh", 64.0, 1.0, 0},
      {"tanh", -100.0, -1.0, 0},
      {"tanh", kInf, 1.0, 0},
      // Exact infinities: no overflow (C99 Annex F).
      {"sinh", kInf, kInf, 0},
      {"sinh", -kInf, -kInf, 0},
      {"cosh", kInf, kInf, 0},
      {"cosh", -kInf, kInf, 0},
      {"acosh", 1.0, 0.0, 0},
      {"asinh", 0.0, 0.0, 0},
      {"asinh", -0.0, -0.0, 0},
      {"sinh", 1.0, 1.1752011936438014, 2},
      {"sinh", -20.0, -242582597.70489514, 2},
      {"cosh", 1.0, 1.5430806348152437, 2},
      {"cosh", 709.0, 4.109203730777486e+307, 2},
      // Near the exponential's lower bound e^x vanishes, e^|x| does not.
      {"cosh", -709.5, 6.774931596573164e+307, 2},
      {"sinh", -709.5, -6.774931596573164e+307, 2},
      {"tanh", 0.5, 0.46211715726000974, 2},
      {"tanh", -3.0, -0.9950547536867305, 2},
      {"asinh", 1.0, 0.881373587019543, 2},
      {"asinh", -2.0, -1.4436354751788103, 2},
      {"asinh", -0.5, -0.48121182505960347, 2},
      {"asinh", -1e8, -19.11382792451231, 2}, // no cancellation for negative arguments
      {"asinh", 3e10, 24.81761039916851, 2},
      {"asinh", 1e200, 461.2101657793691, 2}, // no overflow of the square
      {"asinh", -1e300, -691.4686750787737, 2},
      {"acosh", 2.0, 1.3169578969248168, 2},
      {"acosh", 1e200, 461.2101657793691, 2},
      {"acosh", 1.7e308, 710.4199840737882, 2},
      {"atanh", 0.5, 0.5493061443340549, 2},
      {"atanh", -0.9, -1.4722194895832204, 3},
  };
  th::each_path([&](const th::Path &p) {
    for (const Row &r : rows) {
      th::ReportWatch w;
      double got = c_entry(r.name)(r.x);
      EXPECT_TRUE(w.Silent()) << r.name << "(" << r.x << ")";
      // The software exponential's error grows with |x| (its t = x log2(e) is rounded).
      unsigned bound = r.ulps;
      if (!p.coprocessor && bound && (r.name[0] == 'c' || r.name[0] == 's')) bound += unsigned(std::fabs(r.x));
      if (bound == 0)
        EXPECT_TRUE(Same(got, r.want)) << r.name << "(" << r.x << ")";
      else
        EXPECT_TRUE(Near(got, r.want, bound)) << r.name << "(" << r.x << ")";
    }
    // tanh(63.9) comes from the formula: 1.0 after rounding in the calls builds.
    if (th::calls_build()) EXPECT_TRUE(Same(c_entry("tanh")(63.9), 1.0));
    else EXPECT_TRUE(Near(c_entry("tanh")(63.9), 1.0, 1));
  });
}

// The small-argument threshold of the calls builds is 2^-26 + 1 ulp inclusive; the coprocessor
// build's is 2^-26 exclusive.
TEST(Hyperbolic, SmallArgumentThreshold) {
  D1 *sinh_ = c_entry("sinh"), *cosh_ = c_entry("cosh");
  const double t = th::from_bits(0x3E50000000000001);
  th::each_path([&](const th::Path &) {
    if (th::calls_build()) {
      EXPECT_TRUE(Same(sinh_(t), t));
      EXPECT_TRUE(Same(cosh_(t), 1.0));
    }
    double below = th::from_bits(0x3E4FFFFFFFFFFFFF);
    EXPECT_TRUE(Same(sinh_(below), below));
  });
}

TEST(Hyperbolic, Reports) {
  struct Row {
    const char *name;
    double x;
    const char *line;
    int err;
    double result;
  } rows[] = {
      {"cosh", 710.5, "Overflow range error in cosh", ERANGE, kHuge},
      {"cosh", -710.5, "Overflow range error in cosh", ERANGE, kHuge},
      {"sinh", 710.5, "Overflow range error in sinh", ERANGE, kHuge},
      {"sinh", -710.5, "Overflow range error in sinh", ERANGE, -kHuge},
      {"acosh", 0.5, "Domain error in acosh", EDOM, -kHuge},
      {"acosh", -kInf, "Domain error in acosh", EDOM, -kHuge},
      {"atanh", 1.0, "Domain error in atanh", EDOM, -kHuge},
      {"atanh", -1.0, "Domain error in atanh", EDOM, -kHuge},
      {"atanh", 2.0, "Domain error in atanh", EDOM, -kHuge},
  };
  th::each_path([&](const th::Path &) {
    for (const Row &r : rows) {
      th::ReportWatch w;
      double got = c_entry(r.name)(r.x);
      EXPECT_TRUE(w.Reported(r.line, r.err, r.x, r.x)) << r.name << "(" << r.x << ")";
      EXPECT_TRUE(Same(got, r.result)) << r.name << "(" << r.x << ")";
    }
  });
}

// The overflow thresholds are those of e^x / 2 in every build and path: up to
// 710.4758600739439 sinh and cosh are finite without a report (e^x itself overflows from
// 709.78 on), the next double reports.
TEST(Hyperbolic, OverflowThresholdIsThatOfHalfTheExponential) {
  D1 *cosh_ = c_entry("cosh"), *sinh_ = c_entry("sinh");
  const double last = th::from_bits(0x408633CE8FB9F87D);
  struct Row {
    D1 *f;
    double x, want;
  } rows[] = {{sinh_, 710.0, 1.1169973830808557e308},
              {sinh_, -710.0, -1.1169973830808557e308},
              {cosh_, last, 1.7976931348621744e308},
              {sinh_, -last, -1.7976931348621744e308},
              {cosh_, th::from_bits(0x40862E42FEFA39EF), 8.988465674311366e307}};
  th::each_path([&](const th::Path &p) {
    // The software exponential's rounding of t = x log2(e) (some 360 ulps at x/2 = 355) is doubled
    // by the square; the coprocessor paths are good to a few ulps.
    double tolerance = p.coprocessor ? 4 * 0x1p-52 : 1e-12;
    for (const Row &r : rows) {
      th::ReportWatch w;
      double got = r.f(r.x);
      EXPECT_TRUE(w.Silent()) << r.x;
      EXPECT_NEAR(got / r.want, 1.0, tolerance) << r.x << ": " << got;
    }
    th::ReportWatch w;
    EXPECT_TRUE(Same(cosh_(std::nextafter(last, kInf)), kHuge));
    EXPECT_TRUE(Same(sinh_(-std::nextafter(last, kInf)), -kHuge));
    EXPECT_EQ(w.calls(), 2);
  });
}

TEST(Hyperbolic, NaNGivesANaNWithoutAReport) {
  th::each_path([&](const th::Path &) {
    for (const char *name : {"sinh", "cosh", "tanh", "asinh", "acosh", "atanh"}) {
      for (double x : {kNaN, -kNaN}) {
        th::ReportWatch w;
        EXPECT_TRUE(std::isnan(c_entry(name)(x))) << name;
        EXPECT_TRUE(w.Silent()) << name;
      }
    }
  });
}

// In the calls builds the inverse functions live in their C entries and have no single form;
// in the coprocessor build each pair of intrinsic names is one routine.
TEST(Hyperbolic, EntryForms) {
  const char *pairs[][2] = {{"IF@DSINH", "IF@SINH"},   {"IF@DCOSH", "IF@COSH"},   {"IF@DTANH", "IF@TANH"},
                            {"IF@DASINH", "IF@ASINH"}, {"IF@DACOSH", "IF@ACOSH"}, {"IF@DATANH", "IF@ATANH"}};
  for (auto &p : pairs) {
    ASSERT_NE(th::find(p[0]), nullptr) << p[0];
    bool inverse = p[0][4] == 'A';
    if (th::fpu_build()) {
      EXPECT_EQ(th::find(p[1]), th::find(p[0])) << p[1];
    } else {
      EXPECT_EQ(th::find(p[1]) != nullptr, !inverse) << p[1];
    }
  }
  th::each_path([&](const th::Path &) {
    if (th::calls_build()) {
      EXPECT_TRUE(Near(th::fn<D1>("IF@DASINH")(-1e8), -19.11382792451231, 2));
      EXPECT_TRUE(Same(th::fn<D1>("IF@DTANH")(-100.0), -1.0));
      EXPECT_EQ(th::fn<float(float)>("IF@TANH")(-100.0f), -1.0f);
      th::ReportWatch w;
      EXPECT_EQ(th::fn<float(float)>("IF@SINH")(-1000.0f), -std::numeric_limits<float>::infinity());
      EXPECT_TRUE(w.Reported("Overflow range error in sinh", ERANGE, -1000.0, -1000.0));
      th::ReportWatch d;
      EXPECT_TRUE(Same(th::fn<D1>("IF@DATANH")(1.0), -kHuge));
      EXPECT_TRUE(d.Reported("Domain error in atanh", EDOM, 1.0, 1.0));
    } else {
      using L1 = long double(long double);
      // Extended precision all the way: acosh of a large extended value has no overflowing square.
      long double big = th::fn<L1>("IF@ACOSH")(1e300L);
      EXPECT_TRUE(Near(double(big), 691.4686750787737, 1));
      EXPECT_EQ(th::fn<L1>("IF@TANH")(-100.0L), -1.0L);
      th::ReportWatch w;
      EXPECT_TRUE(Same(double(th::fn<L1>("IF@ATANH")(1.0L)), -kHuge));
      EXPECT_TRUE(w.Reported("Domain error in atanh", EDOM, 1.0, 1.0));
    }
  });
}

} // namespace
