// Exponential and logarithms: the thresholds and exact values of each path, the reports of
// every failure (record, line, errno, result), the forms of the entries in each build, and the
// coprocessor routines the other families compute through.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "tests/support/math_checks.hpp"

namespace {

using th::Near;
using th::Same;
using D1 = double(double);
using L1 = long double(long double);
using L = std::numeric_limits<double>;

const double kInf = L::infinity();
const double kNaN = th::from_bits(0x7FF8000000000000);
const double kHuge = kInf; // the stand-in's _HugeValue
// Function indices of the reports.
constexpr unsigned FUNC_EXP = 4, FUNC_COSH = 5, FUNC_POW = 7;

D1 *c_entry(const char *name) {
  D1 *f = th::fn<D1>(name);
  EXPECT_NE(f, nullptr) << name;
  return f;
}

// Values every path gives: exactly where the result is fixed by the algorithm (thresholds, exact
// powers), within a bound where an x87 transcendental instruction or a polynomial produces it.
// The software exponential rounds t = x log2(e) to double before splitting it, which costs up
// to about |x| / 2 ulps: its bound grows with |x|.
TEST(ExpLog, ValuesOnEveryPath) {
  D1 *exp_ = c_entry("exp"), *log_ = c_entry("log"), *log10_ = c_entry("log10"), *log2_ = c_entry("log2");
  struct Row {
    D1 *f;
    const char *name;
    double x, want;
    unsigned ulps; // 0: bit for bit on every path
  } rows[] = {
      {exp_, "exp", 0.0, 1.0, 0},
      {exp_, "exp", -0.0, 1.0, 0},
      {exp_, "exp", 1.0, 2.718281828459045, 1},
      {exp_, "exp", -1.0, 0.36787944117144233, 1},
      {exp_, "exp", 0.5, 1.6487212707001282, 1},
      {exp_, "exp", 100.0, 2.6881171418161356e+43, 2},
      {exp_, "exp", -100.0, 3.720075976020836e-44, 2},
      {exp_, "exp", 709.0, 8.218407461554972e+307, 2},
      {exp_, "exp", -708.0, 3.307553003638408e-308, 2},
      {exp_, "exp", 1e-10, 1.0000000001, 1},
      {exp_, "exp", -710.0, 0.0, 0},
      {exp_, "exp", -kInf, 0.0, 0},
      {log_, "log", 1.0, 0.0, 0},
      {log_, "log", 2.0, 0.6931471805599453, 1},
      {log_, "log", 0.1, -2.302585092994046, 1},
      {log_, "log", 0.75, -0.2876820724517809, 1},
      {log_, "log", 1e300, 690.7755278982137, 1},
      {log_, "log", th::from_bits(1), -744.4400719213812, 1}, // a denormal is computed
      {log_, "log", kInf, kInf, 0},
      {log10_, "log10", 10.0, 1.0, 1},
      {log10_, "log10", 1e300, 300.0, 2},
      {log10_, "log10", 0.75, -0.12493873660829995, 2},
      {log2_, "log2", 1024.0, 10.0, 0},
      {log2_, "log2", 0.75, -0.4150374992788438, 2},
      {log2_, "log2", th::from_bits(1), -1074.0, 1},
  };
  th::each_path([&](const th::Path &p) {
    for (const Row &r : rows) {
      th::ReportWatch w;
      double got = r.f(r.x);
      EXPECT_TRUE(w.Silent()) << r.name << "(" << r.x << ")";
      unsigned bound = r.ulps;
      if (r.f == exp_ && !p.coprocessor && bound) bound += unsigned(std::fabs(r.x));
      if (bound == 0)
        EXPECT_TRUE(Same(got, r.want)) << r.name << "(" << r.x << ")";
      else
        EXPECT_TRUE(Near(got, r.want, bound)) << r.name << "(" << r.x << ")";
    }
  });
}

// The values that tell the builds and paths apart.
TEST(ExpLog, BuildDifferences) {
  D1 *exp_ = c_entry("exp"), *log10_ = c_entry("log10"), *log2_ = c_entry("log2");
  th::each_path([&](const th::Path &p) {
    if (th::calls_build()) {
      // Below 4.445e-16 the calls builds answer 1 + x before choosing a path.
      EXPECT_TRUE(Same(exp_(1e-17), 1.0));
      EXPECT_TRUE(Same(exp_(-4.4e-16), 0x1.ffffffffffffcp-1));
      // The natural logarithm rounded to double, times the constant.
      EXPECT_TRUE(Same(log10_(100.0), 2.0));
      EXPECT_TRUE(Same(log10_(1000.0), 3.0));
      if (!p.coprocessor) EXPECT_TRUE(Same(log2_(8.0), 2.9999999999999996));
      else EXPECT_TRUE(Near(log2_(8.0), 3.0, 1));
    } else {
      EXPECT_TRUE(Near(exp_(1e-17), 1.0, 1));
      EXPECT_TRUE(Near(log10_(100.0), 2.0, 1));
      // fyl2x is within one extended ulp, and log2 of a power of two is an integer: the rounding
      // to double makes it exact.
      EXPECT_TRUE(Same(log2_(8.0), 3.0));
    }
  });
}

// Near zero e^x is 1 + x to double precision, and 1.0 only where 1 + x rounds to it (|x| up to
// 2^-54): below 4.445e-16 the calls builds add, every build rounds correctly there.
TEST(ExpLog, ExpNearZero) {
  D1 *exp_ = c_entry("exp");
  const struct {
    double x, want;
  } rows[] = {
      {-0x1.0000000000001p-51, 0x1.ffffffffffffcp-1},
      {0x1.ffffffffffffcp-52, 0x1.0000000000002p0},
      {-0x1p-53, 0x1.fffffffffffffp-1},
      {0x1.8p-53, 0x1.0000000000001p0},
      {-0x1.4p-54, 0x1.fffffffffffffp-1},
      {0x1.003c9f368cb3fp-51, 0x1.0000000000002p0}, // the double below 4.445e-16
      {-0x1.003c9f368cb3fp-51, 0x1.ffffffffffffcp-1},
      {-0x1p-54, 1.0}, // 1 - 2^-54 is the midpoint; e^x lies just above it
      {0x1p-53, 1.0},  // the midpoint above, rounded to even; e^x is 1 ulp / 2 above
      {0x1.4p-54, 1.0},
      {th::from_bits(1), 1.0},
  };
  th::each_path([&](const th::Path &) {
    for (const auto &r : rows) {
      th::ReportWatch w;
      double got = exp_(r.x);
      EXPECT_TRUE(w.Silent());
      if (th::calls_build() || r.want == 1.0) EXPECT_TRUE(Same(got, r.want)) << r.x << ": " << got;
      else EXPECT_TRUE(Near(got, r.want, 1)) << r.x << ": " << got;
    }
  });
}

TEST(ExpLog, ExpOverflowReportsAndUnderflowIsSilent) {
  D1 *exp_ = c_entry("exp");
  th::each_path([&](const th::Path &) {
    // An infinite argument gives the exact infinity, and no overflow (C99 Annex F).
    th::ReportWatch inf;
    EXPECT_TRUE(Same(exp_(kInf), kInf));
    EXPECT_TRUE(inf.Silent());
    for (double x : {710.0, 1e300}) {
      th::ReportWatch w;
      double r = exp_(x);
      EXPECT_TRUE(w.Reported("Overflow range error in exp", ERANGE, x, x)) << x;
      EXPECT_EQ(w.record().type, 3);
      EXPECT_TRUE(Same(r, kHuge)) << x;
    }
    th::ReportWatch w;
    EXPECT_TRUE(Same(exp_(-1e300), 0.0));
    EXPECT_TRUE(w.Silent());
  });
}

// Around the overflow threshold, in every build and path: 709.782712893384 is computed (e^x is
// 1.7976931348622732e308, finite, although the software path's t = x log2(e) rounds to 1024
// there), the next double reports.
TEST(ExpLog, ExpOverflowThreshold) {
  D1 *exp_ = c_entry("exp");
  const double last_computed = th::from_bits(0x40862E42FEFA39EF);
  th::each_path([&](const th::Path &) {
    for (double x : {last_computed, std::nextafter(last_computed, 0.0)}) {
      th::ReportWatch w;
      double r = exp_(x);
      EXPECT_TRUE(w.Silent()) << x;
      EXPECT_TRUE(std::isfinite(r)) << x << ": " << r;
    }
    EXPECT_TRUE(Same(exp_(last_computed), th::from_bits(0x7FEFFFFFFFFFFF2Aull)));
    double first_reported = std::nextafter(last_computed, kInf);
    th::ReportWatch w;
    EXPECT_TRUE(Same(exp_(first_reported), kHuge));
    EXPECT_EQ(w.calls(), 1);
    // The same bound below zero gives zero silently.
    th::ReportWatch u;
    EXPECT_TRUE(Same(exp_(-first_reported), 0.0));
    EXPECT_TRUE(u.Silent());
  });
}

// Between ln of the least normal (-708.40) and the underflow bound (-709.78) e^x is a subnormal
// on every path (the software path's last scaling flushed it to +0).
TEST(ExpLog, ExpBelowTheNormalRange) {
  D1 *exp_ = c_entry("exp");
  th::each_path([&](const th::Path &) {
    for (double x : {-708.5, -709.0, -709.7}) {
      th::ReportWatch w;
      double r = exp_(x);
      EXPECT_TRUE(w.Silent());
      EXPECT_NEAR(r / std::exp(x), 1.0, 1e-12) << x << ": " << r;
    }
  });
}

TEST(ExpLog, LogarithmReports) {
  struct Fn {
    const char *name;
  } fns[] = {{"log"}, {"log10"}, {"log2"}};
  th::each_path([&](const th::Path &) {
    for (const Fn &f : fns) {
      D1 *g = c_entry(f.name);
      for (double x : {0.0, -0.0}) {
        th::ReportWatch w;
        double r = g(x);
        EXPECT_TRUE(w.Reported(std::string("Argument singularity in ") + f.name, ERANGE, x, x)) << f.name << x;
        EXPECT_TRUE(Same(r, -kHuge));
      }
      for (double x : {-1.0, -1e-300, -kInf}) {
        th::ReportWatch w;
        double r = g(x);
        EXPECT_TRUE(w.Reported(std::string("Domain error in ") + f.name, EDOM, x, x)) << f.name << x;
        EXPECT_TRUE(Same(r, -kHuge));
      }
    }
  });
}

// NaNs: a NaN comes back without a report in every build (the coprocessor build's steps would
// give exp 0.0 and make the logarithms report a domain error).
TEST(ExpLog, NaNArguments) {
  th::each_path([&](const th::Path &) {
    for (const char *name : {"exp", "log", "log10", "log2"}) {
      for (double x : {kNaN, -kNaN}) {
        th::ReportWatch w;
        double r = c_entry(name)(x);
        EXPECT_TRUE(w.Silent()) << name;
        EXPECT_TRUE(std::isnan(r)) << name << ": " << r;
      }
    }
  });
}

// The other forms: the single intrinsics widen, call and narrow in the calls builds (reports
// carry the widened float); in the coprocessor build they are the double routine itself.
TEST(ExpLog, EntryForms) {
  const char *pairs[][2] = {{"IF@DEXP", "IF@EXP"}, {"IF@DLOG", "IF@LOG"}, {"IF@DLOG10", "IF@LOG10"}};
  for (auto &p : pairs) {
    ASSERT_NE(th::find(p[0]), nullptr) << p[0];
    ASSERT_NE(th::find(p[1]), nullptr) << p[1];
    if (th::fpu_build()) EXPECT_EQ(th::find(p[0]), th::find(p[1])) << p[1] << " is another name of " << p[0];
  }
  ASSERT_NE(th::find("IF@DLOG2"), nullptr);
  EXPECT_EQ(th::find("IF@LOG2") != nullptr, th::fpu_build());
  if (th::fpu_build()) EXPECT_EQ(th::find("IF@LOG2"), th::find("IF@DLOG2"));

  th::each_path([&](const th::Path &) {
    if (th::calls_build()) {
      auto dlog = th::fn<D1>("IF@DLOG"), dlog2 = th::fn<D1>("IF@DLOG2");
      auto slog = th::fn<float(float)>("IF@LOG"), sexp = th::fn<float(float)>("IF@EXP");
      EXPECT_TRUE(Near(dlog(2.0), 0.6931471805599453, 1));
      EXPECT_TRUE(Same(dlog2(1024.0), 10.0));
      EXPECT_EQ(sexp(1.0f), 2.7182817f);
      th::ReportWatch w;
      float r = slog(-2.5f);
      EXPECT_TRUE(w.Reported("Domain error in log", EDOM, -2.5, -2.5));
      EXPECT_EQ(r, -std::numeric_limits<float>::infinity());
    } else {
      auto dlog = th::fn<L1>("IF@DLOG"), dlog2 = th::fn<L1>("IF@DLOG2"), dexp = th::fn<L1>("IF@DEXP");
      EXPECT_TRUE(Near(double(dlog(2.0L)), 0.6931471805599453, 1));
      EXPECT_EQ(dlog2(1024.0L), 10.0L);
      EXPECT_EQ(float(dexp(1.0L)), 2.7182817f);
      // Extended precision: ln 2 to more than double's 53 bits.
      long double ln2 = dlog(2.0L);
      EXPECT_LT(std::fabs(double(ln2 - 0.693147180559945309417L)), 1e-18);
      th::ReportWatch w;
      long double r = th::fn<L1>("IF@LOG")(-2.5L);
      EXPECT_TRUE(w.Reported("Domain error in log", EDOM, -2.5, -2.5));
      EXPECT_TRUE(Same(double(r), -kHuge));
    }
  });
}

TEST(ExpLog, InPlaceSingleLogarithms) {
  auto gr_log = th::fn<void(float *)>("_GR_log"), gr_log10 = th::fn<void(float *)>("_GR_log10");
  ASSERT_NE(gr_log, nullptr);
  ASSERT_NE(gr_log10, nullptr);
  th::each_path([&](const th::Path &) {
    float v = 100.0f;
    gr_log10(&v);
    EXPECT_EQ(v, 2.0f);
    v = 2.0f;
    gr_log(&v);
    EXPECT_EQ(v, 0.6931472f);
    v = -1.0f;
    th::ReportWatch w;
    gr_log(&v);
    EXPECT_TRUE(w.Reported("Domain error in log", EDOM, -1.0, -1.0));
    EXPECT_EQ(v, -std::numeric_limits<float>::infinity()) << "minus _HugeValue narrowed to float";
    v = 0.0f;
    th::ReportWatch z;
    gr_log10(&v);
    EXPECT_TRUE(z.Reported("Argument singularity in log10", ERANGE, 0.0, 0.0));
  });
}

// The calls builds' coprocessor routines, exported for programs: no range tests, no reports.
TEST(ExpLog, CoprocessorRoutinesOfTheCallsBuilds) {
  if (!th::calls_build()) {
    EXPECT_EQ(th::find("__exp87"), nullptr);
    EXPECT_EQ(th::find("__log87"), nullptr);
    return;
  }
  auto exp87 = th::fn<D1>("__exp87"), log87 = th::fn<D1>("__log87");
  ASSERT_NE(exp87, nullptr);
  ASSERT_NE(log87, nullptr);
  th::each_path([&](const th::Path &) {
    EXPECT_TRUE(Near(exp87(1.0), 2.718281828459045, 1));
    EXPECT_TRUE(Near(exp87(-1.0), 0.36787944117144233, 1));
    EXPECT_TRUE(Same(exp87(0.0), 1.0));  // f = 0: 2^n alone
    EXPECT_TRUE(Same(exp87(-1e6), 0.0));                                 // t below -32767
    EXPECT_TRUE(Near(log87(10.0), 2.302585092994046, 1));
    // The split of t at its floor does not depend on the rounding control.
    th::X87ControlWord up(0x0B7F);
    EXPECT_TRUE(Near(exp87(0.5), 1.6487212707001282, 1));
    EXPECT_TRUE(Near(exp87(-0.5), 0.6065306597126334, 1));
  });
}

// The coprocessor build's exponential routines, exported for the code generator.
TEST(ExpLog, DexpRoutinesOfTheCoprocessorBuild) {
  using Dexp = int(long double *, unsigned);
  auto dexp = th::fn<Dexp>("__@DEXP");
  auto dexp1 = th::fn<L1>("__@DEXP1");
  if (!th::fpu_build()) {
    EXPECT_EQ(dexp, nullptr);
    EXPECT_EQ(dexp1, nullptr);
    return;
  }
  ASSERT_NE(dexp, nullptr);
  ASSERT_NE(dexp1, nullptr);
  th::each_path([&](const th::Path &) {
    long double v = 1.0L;
    EXPECT_EQ(dexp(&v, FUNC_EXP), 0);
    EXPECT_LT(std::fabs(double(v - 2.71828182845904523536L)), 1e-18);
    {
      // pow reports for itself: the argument comes back with the flag.
      th::ReportWatch w;
      v = 800.0L;
      EXPECT_EQ(dexp(&v, FUNC_POW), 1);
      EXPECT_EQ(v, 800.0L);
      EXPECT_TRUE(w.Silent());
    }
    {
      th::ReportWatch w;
      v = 800.0L;
      EXPECT_EQ(dexp(&v, FUNC_COSH), 1);
      EXPECT_TRUE(w.Reported("Overflow range error in cosh", ERANGE, 800.0, 800.0));
      EXPECT_TRUE(Same(double(v), kHuge));
    }
    v = -709.7827128933839L;
    EXPECT_EQ(dexp(&v, FUNC_EXP), 0);
    EXPECT_EQ(v, 0.0L);
    // No overflow test: e^800 is finite in the extended format.
    long double big = dexp1(800.0L);
    EXPECT_GT(big, 2.7e347L);
    EXPECT_LT(big, 2.8e347L);
    EXPECT_EQ(dexp1(-800.0L), 0.0L);
    EXPECT_EQ(dexp1(0.0L), 1.0L);
  });
}

// The entries' tests at the edges of the arguments they hand straight to a coprocessor routine
// (on i686 the high word of x, tested in assembly before anything else), bit for bit with the
// exception flags, the control word, errno and the reports, under six control words. Calls
// builds with __real87 set: exp of kExpTiny <= |x| <= kExpLimit is __exp87's and log of a
// positive finite x __log87's, log10 and log2 that times log10(e) and log2(e) (with __real87
// clear, log's times them); below kExpTiny exp is 1 + x (1.0 below 2^-54), below -kExpLimit
// +0 and at +infinity +infinity, without an x87 flag. The coprocessor build: exp(x) is IF@DEXP(x) rounded to double for every x.
using th::Outcome;
using th::outcome;

// IF@DEXP's result rounded to double as a C entry returns it (on i686 stored and loaded back,
// which raises the denormal flag for a subnormal result).
__attribute__((noinline)) double returned_double(long double v) { return double(v); }

// Arguments at the edges of the tests: the high words either side of each bound with random low
// words and signs, the bounds and their neighbours, and random patterns of every class.
std::vector<double> screening_arguments() {
  const double tiny = th::from_bits(0x3CC003C9F368CB40), limit = th::from_bits(0x40862E42FEFA39EF);
  std::vector<double> v = {0.0, -0.0, kInf, -kInf, kNaN, -kNaN, th::from_bits(0x7FF0000000000001), th::from_bits(1)};
  for (double b : {tiny, limit, std::nextafter(limit, 0.0), th::from_bits(0x0010000000000000), L::max()})
    for (double x : {std::nextafter(b, 0.0), b, std::nextafter(b, kInf)}) {
      v.push_back(x);
      v.push_back(-x);
    }
  const uint32_t edges[] = {0x3CC003C9, 0x3CC003CA, 0x40862E41, 0x40862E42, 0x40862E43, 0x000FFFFF,
                            0x00100000, 0x7FEFFFFF, 0x7FF00000, 0x3FF00000, 0x00000000};
  std::mt19937_64 rng(0xE9E17);
  for (int i = 0; i < 4000; ++i) {
    uint64_t b = rng();
    if (i % 4 != 3) b = (uint64_t(edges[b % std::size(edges)]) << 32) | (b >> 32);
    if (rng() & 1) b |= uint64_t(1) << 63;
    v.push_back(th::from_bits(b));
  }
  return v;
}

TEST(ExpLog, EntriesAgreeWithTheirCoprocessorRoutinesAtTheEdges) {
  const std::vector<double> args = screening_arguments();
  const unsigned short words[] = {0x037F, 0x027F, 0x007F, 0x077F, 0x0B7F, 0x0F7F};
  D1 *exp_ = c_entry("exp"), *log_ = c_entry("log"), *log10_ = c_entry("log10"), *log2_ = c_entry("log2");
  L1 *dexp = th::fpu_build() ? th::fn<L1>("IF@DEXP") : nullptr;
  // log10 and log2 are the natural logarithm rounded to double times these, rounded once.
  const double log10e = 0x1.bcb7b1526e50ep-2, log2e = 0x1.71547652b82fep0;
  D1 *exp87 = th::fn<D1>("__exp87"), *log87 = th::fn<D1>("__log87");
  auto reports = [](double x) { return x > 709.782712893384 && x != kInf; }; // a NaN does not
  int failures = 0;
  auto expect = [&](const char *name, double x, const Outcome &got, const Outcome &want) {
    if (got == want || ++failures > 10) return;
    ADD_FAILURE() << name << "(0x" << std::hex << th::bits_of(x) << ") under 0x" << th::x87_control_word()
                  << std::dec << ": " << got << ", want " << want;
  };
  th::Paths coprocessor(true);
  {
    th::ReportWatch quiet;
    for (unsigned short cw : words) {
      th::X87ControlWord scope(cw);
      const Outcome one = {th::bits_of(1.0), 0, cw, 0}, zero = {0, 0, cw, 0};
      for (double x : args) {
        if (reports(x)) continue;
        Outcome e = outcome([&] { return exp_(x); });
        // Where the body loads a subnormal x on the coprocessor (i686) it raises the denormal flag.
        const bool subnormal = x != 0 && std::fabs(x) < L::min();
        if (subnormal && !th::fpu_build()) e.flags &= ~0x02u;
        if (th::fpu_build())
          expect("exp", x, e, outcome([&] { return returned_double(dexp(x)); }));
        else if (std::isnan(x))
          EXPECT_TRUE(std::isnan(th::from_bits(e.bits)));
        else if (std::fabs(x) < 0x1p-54)
          expect("exp", x, e, one);
        else if (std::fabs(x) < 4.445e-16) // 1 + x, added by the companion
          expect("exp", x, e, {th::bits_of(1.0 + x), 0, cw, 0});
        else if (x == kInf)
          expect("exp", x, e, {th::bits_of(kInf), 0, cw, 0});
        else if (x < -709.782712893384)
          expect("exp", x, e, zero);
        else
          expect("exp", x, e, outcome([&] { return exp87(x); }));
        if (log87 && x > 0 && std::isfinite(x)) {
          expect("log", x, outcome([&] { return log_(x); }), outcome([&] { return log87(x); }));
          expect("log10", x, outcome([&] { return log10_(x); }), outcome([&] { return log87(x) * log10e; }));
          expect("log2", x, outcome([&] { return log2_(x); }), outcome([&] { return log87(x) * log2e; }));
        }
      }
    }
    EXPECT_EQ(quiet.calls(), 0);
    EXPECT_EQ(quiet.line(), "");
  }
  int negatives = 0;
  for (double x : args) {
    if (reports(x)) {
      th::ReportWatch w;
      EXPECT_TRUE(Same(exp_(x), kHuge)) << x;
      EXPECT_EQ(w.calls(), 1) << x;
    }
    if (x == 0 || (x < 0 && ++negatives % 8 == 0)) { // SING or DOMAIN
      th::ReportWatch w;
      EXPECT_TRUE(Same(log_(x), -kHuge)) << x;
      EXPECT_EQ(w.calls(), 1) << x;
    }
  }
  if (!th::calls_build()) return;
  // With __real87 clear the software routines answer: for these arguments not always as the
  // coprocessor does.
  th::Paths software(false);
  int exp_differs = 0, log_differs = 0;
  for (double x : args) {
    if (std::fabs(x) >= 1e-3 && std::fabs(x) <= 700.0) exp_differs += !Same(exp_(x), exp87(x));
    if (x > 0 && std::isfinite(x)) {
      log_differs += !Same(log_(x), log87(x));
      expect("software log10", x, outcome([&] { return log10_(x); }), outcome([&] { return log_(x) * log10e; }));
      expect("software log2", x, outcome([&] { return log2_(x); }), outcome([&] { return log_(x) * log2e; }));
    }
  }
  EXPECT_GT(exp_differs, 0);
  EXPECT_GT(log_differs, 0);
}

} // namespace
