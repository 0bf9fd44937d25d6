// Square root: results and reports through every entry and path, the software root's special
// encodings and its agreement with the coprocessor's fsqrt, and __@DSQRT's reports under the
// caller's name and argument.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "numlib/extended/long_double.hpp"
#include "tests/support/math_checks.hpp"
#include "tests/support/reports.hpp"

using namespace numlib::abi; // the report kinds and code words

namespace {

using th::bits_of;
using th::from_bits;
using th::coprocessor_settings;

using L = std::numeric_limits<double>;

constexpr int DOMAIN = 1;
constexpr unsigned FUNC_ACOS = 1, FUNC_ASIN = 2, FUNC_SQRT = 3;

// IF@DSQRT and IF@SQRT as a double and a float caller reach them in each build.
double dsqrt(double x) {
  if (th::fpu_build()) return double(th::fn<long double(long double)>("IF@DSQRT")(x));
  return th::fn<double(double)>("IF@DSQRT")(x);
}
float ssqrt(float x) {
  if (th::fpu_build()) return float(th::fn<long double(long double)>("IF@SQRT")(x));
  return th::fn<float(float)>("IF@SQRT")(x);
}

class Sqrt : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(th::find("sqrt") && th::find("IF@DSQRT") && th::find("IF@SQRT"));
    sqrt_ = th::fn<double(double)>("sqrt");
  }
  double (*sqrt_)(double) = nullptr;
};

TEST_F(Sqrt, ExactAndSpecialValuesOnEveryPath) {
  struct Row {
    double x, want;
  } rows[] = {
      {4.0, 2.0},
      {2.0, from_bits(0x3FF6A09E667F3BCD)},
      {0.25, 0.5},
      {1.0, 1.0},
      {0.0, 0.0},
      {-0.0, -0.0},
      {L::infinity(), L::infinity()},
      {from_bits(1), from_bits(0x1E60000000000000)}, // 2^-1074 -> 2^-537
      {1e300, 1e150},
  };
  for (bool coprocessor : coprocessor_settings()) {
    th::Paths p(coprocessor);
    th::StderrCapture err;
    errno = 0;
    for (const Row &r : rows) {
      EXPECT_EQ(bits_of(sqrt_(r.x)), bits_of(r.want)) << "sqrt(" << r.x << ") coprocessor " << coprocessor;
      EXPECT_EQ(bits_of(dsqrt(r.x)), bits_of(r.want)) << "IF@DSQRT(" << r.x << ") coprocessor " << coprocessor;
    }
    EXPECT_TRUE(std::signbit(ssqrt(-0.0f)));
    EXPECT_EQ(ssqrt(2.5f), 1.5811388f);
    double n = sqrt_(from_bits(0x7FF8000000000123));
    EXPECT_TRUE(std::isnan(n)) << "a positive NaN through sqrt is no domain error";
    EXPECT_EQ(err.take(), "");
    EXPECT_EQ(errno, 0);
  }
}

TEST_F(Sqrt, RoundedResultsStayWithinOneUlpOnEveryPath) {
  std::mt19937_64 rng(20240611);
  for (bool coprocessor : coprocessor_settings()) {
    th::Paths p(coprocessor);
    for (int i = 0; i < 4000; ++i) {
      // The largest double is one the coprocessor path rounds twice, to 2^512.
      double x = i == 0 ? L::max() : from_bits(rng() & 0x7FFFFFFFFFFFFFFFull);
      if (!std::isfinite(x)) continue;
      double got = sqrt_(x), want = std::sqrt(x); // the test's own sqrt is correctly rounded
      int64_t d = int64_t(bits_of(got)) - int64_t(bits_of(want));
      ASSERT_LE(d < 0 ? -d : d, 1) << "sqrt(" << x << ") coprocessor " << coprocessor;
    }
  }
}

TEST_F(Sqrt, NegativeArgumentsReportADomainError) {
  const double negatives[] = {-1.0, -L::infinity(), -from_bits(1), from_bits(0xFFF8000000000000)};
  for (bool coprocessor : coprocessor_settings()) {
    th::Paths p(coprocessor);
    for (double x : negatives) {
      th::StderrCapture err;
      errno = 0;
      EXPECT_EQ(bits_of(sqrt_(x)), bits_of(0.0)) << x;
      EXPECT_EQ(err.take(), "Domain error in sqrt\n") << x;
      EXPECT_EQ(errno, EDOM);
    }
    // The handler sees the widened float and its result is narrowed.
    th::RecordingHandler h;
    h.replace(7.25);
    EXPECT_EQ(ssqrt(-2.5f), 7.25f);
    ASSERT_EQ(h.calls(), 1);
    EXPECT_EQ(h.last().type, DOMAIN);
    EXPECT_STREQ(h.last().name, "sqrt");
    EXPECT_EQ(h.last().arg1, -2.5);
    EXPECT_EQ(h.last().arg2, -2.5);
  }
}

TEST_F(Sqrt, TheCoprocessorIntrinsicReportsEveryNaN) {
  if (!th::fpu_build()) GTEST_SKIP() << "a coprocessor-build rule";
  th::StderrCapture err;
  errno = 0;
  EXPECT_EQ(dsqrt(from_bits(0x7FF8000000000000)), 0.0);
  EXPECT_EQ(err.take(), "Domain error in sqrt\n");
  EXPECT_EQ(errno, EDOM);
}

// The calls builds' entry decides on the sign bit alone (on i686 tested in the caller's slot in
// assembly): with it clear x is __sqrt87's while __real87 is set and __sqrtd's (x itself for
// +0.0) while it is clear, bit for bit with the exception flags, the control word and errno,
// under six control words; with it set x is reported unless it is -0.0.
TEST_F(Sqrt, TheCallsEntryIsItsRoutinesOnEitherSideOfTheSignBit) {
  if (!th::calls_build()) GTEST_SKIP() << "a calls-build entry";
  auto sqrt87 = th::fn<double(double)>("__sqrt87"), sqrtd = th::fn<double(double)>("__sqrtd");
  std::vector<double> args = {0.0, -0.0, L::infinity(), -L::infinity(), from_bits(1), L::max(),
                              from_bits(0x7FF0000000000001), from_bits(0x7FF8000000000000)};
  std::mt19937_64 rng(0x5C1A7);
  for (int i = 0; i < 3000; ++i) args.push_back(from_bits(rng()));
  const unsigned short words[] = {0x037F, 0x027F, 0x007F, 0x077F, 0x0B7F, 0x0F7F};
  int failures = 0;
  for (bool coprocessor : coprocessor_settings()) {
    th::Paths p(coprocessor);
    th::ReportWatch quiet;
    for (unsigned short cw : words) {
      th::X87ControlWord scope(cw);
      for (double x : args) {
        if (std::signbit(x) && x != 0) continue;
        th::Outcome got = th::outcome([&] { return sqrt_(x); });
        // The body's load of x onto the coprocessor (i686) flags a subnormal or a signalling NaN;
        // __sqrtd takes x in memory.
        const bool loud = std::fpclassify(x) == FP_SUBNORMAL || (std::isnan(x) && !(bits_of(x) & 0x0008000000000000));
        if (!coprocessor && loud) got.flags &= ~0x03u;
        const th::Outcome want = th::outcome([&] { return coprocessor ? sqrt87(x) : x == 0 ? x : sqrtd(x); });
        if (got != want && ++failures <= 10)
          ADD_FAILURE() << "sqrt(0x" << std::hex << bits_of(x) << ") under 0x" << cw << std::dec << ", "
                        << (coprocessor ? "coprocessor" : "software") << ": " << got << ", want " << want;
      }
    }
    EXPECT_EQ(quiet.calls(), 0);
    EXPECT_EQ(quiet.line(), "");
  }
  int negatives = 0;
  for (double x : args) {
    if (!std::signbit(x) || x == 0 || ++negatives % 16 != 0) continue;
    th::ReportWatch w;
    EXPECT_EQ(bits_of(sqrt_(x)), bits_of(0.0)) << x;
    EXPECT_EQ(w.calls(), 1) << x;
  }
}

// __@DSQRT reports under the caller's index and with the caller's own argument.
TEST(SqrtRoutine, ReportsUnderTheCallersName) {
  if (!th::fpu_build()) {
    EXPECT_EQ(th::find_exact("__@DSQRT"), nullptr);
    return;
  }
  auto at_sqrt = th::fn<int(long double *, unsigned, long double)>("__@DSQRT");
  ASSERT_TRUE(at_sqrt);
  th::RecordingHandler h;
  long double v = 0.75L;
  EXPECT_EQ(at_sqrt(&v, FUNC_ASIN, 0.5L), 0);
  EXPECT_EQ(v, th::x87_sqrt(0.75L));
  EXPECT_EQ(h.calls(), 0);

  v = -0.0L;
  EXPECT_EQ(at_sqrt(&v, FUNC_ACOS, 1.0L), 0);
  EXPECT_TRUE(std::signbit(v) && v == 0.0L);

  v = -3.0L; // 1 - x*x for x = 2
  EXPECT_EQ(at_sqrt(&v, FUNC_ASIN, 2.0L), 1);
  EXPECT_EQ(v, 0.0L);
  ASSERT_EQ(h.calls(), 1);
  EXPECT_STREQ(h.last().name, "asin");
  EXPECT_EQ(h.last().type, DOMAIN);
  EXPECT_EQ(h.last().arg1, 2.0);

  h.replace(-1.5);
  v = -4.0L;
  EXPECT_EQ(at_sqrt(&v, FUNC_SQRT, 99.0L), 1);
  EXPECT_EQ(v, -1.5L);
  EXPECT_STREQ(h.last().name, "sqrt");
  EXPECT_EQ(h.last().arg1, -4.0) << "the square root reports its own value";
}

// The software root on extended values (calls builds).
LongDouble ld(int se, uint64_t m) { return LongDouble{uint32_t(m), uint32_t(m >> 32), uint16_t(se), 0}; }
long double to_native(const LongDouble &v) {
  long double r = 0;
  std::memcpy(&r, &v, 10);
  return r;
}

TEST(SoftwareSqrt, SpecialEncodingsAndExactRoots) {
  auto root = th::fn<void(LongDouble *)>("__sqrt");
  if (!th::calls_build()) {
    EXPECT_EQ(root, nullptr);
    return;
  }
  ASSERT_NE(root, nullptr);
  const uint64_t I = LongDouble::integer_bit;
  struct Row {
    LongDouble in, want;
    const char *what;
  } rows[] = {
      {ld(0x4001, I), ld(0x4000, I), "4 gives exactly 2"},
      {ld(0x4000, I), ld(0x3FFF, 0xB504F333F9DE6485ull), "2"},
      {ld(0x3FFF, I), ld(0x3FFF, I), "1"},
      {ld(0x4000, ~0ull), ld(0x3FFF, ~0ull), "all ones under an odd exponent"},
      {ld(0x0000, 0), ld(0x0000, 0), "+0"},
      {ld(0x8000, 0), ld(0x8000, 0), "-0"},
      {ld(0x4005, 0), ld(0xFFFF, 0xC000000000000000ull), "zero significand, non-zero exponent"},
      {ld(0x7FFF, I), ld(0x7FFF, I), "+infinity"},
      {ld(0x7FFF, 0xA000000000000000ull), ld(0x7FFF, 0xA000000000000000ull), "positive NaN, low half zero"},
      {ld(0x7FFF, I | 1), ld(0x7FFF, 0xC000000000000001ull), "positive NaN, low half set: quietened"},
      {ld(0xFFFF, 0xA000000000000000ull), ld(0xFFFF, 0xE000000000000000ull), "negative NaN: quietened"},
      {ld(0xFFFF, I), ld(0xFFFF, 0xC000000000000000ull), "minus infinity: the indefinite value"},
      {ld(0x4000, 0x4000000000000000ull), ld(0xFFFF, 0xC000000000000000ull), "unnormal"},
      {ld(0xBFFF, I), ld(0xFFFF, 0xC000000000000000ull), "-1 (never passed): the indefinite value"},
  };
  for (const Row &r : rows) {
    LongDouble v = r.in;
    root(&v);
    EXPECT_EQ(v.se, r.want.se) << r.what;
    EXPECT_EQ(v.significand(), r.want.significand()) << r.what << std::hex << " got 0x" << v.significand();
  }
}

TEST(SoftwareSqrt, WithinOneUnitOfTheCoprocessorsRoot) {
  auto root = th::fn<void(LongDouble *)>("__sqrt");
  if (!th::calls_build()) GTEST_SKIP() << "the calls builds have the software root";
  ASSERT_NE(root, nullptr);
  th::X87ControlWord cw(0x037F); // 64-bit precision, to nearest
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    uint64_t m = rng() | LongDouble::integer_bit;
    if (i < 64) m = ~0ull << i; // significands with long runs of ones and zeros
    int e = int(rng() % 32766) + 1;
    if (i % 1000 == 999) { // a denormal (never passed by the library) is rooted like the rest
      e = 0;
      m >>= rng() % 64;
    }
    LongDouble v = ld(e, m);
    long double want = th::x87_sqrt(to_native(v));
    root(&v);
    long double got = to_native(v);
    long double unit = std::ldexp(1.0L, std::ilogb(want) - 63);
    ASSERT_LE(std::fabs(got - want), unit) << std::hex << "significand 0x" << m << " exponent 0x" << e;
  }
}

TEST(SoftwareSqrt, TheDoubleFormsRoundTheirRoots) {
  auto wrapper = th::fn<double(double)>("__sqrt87");
  if (!th::calls_build()) {
    EXPECT_EQ(wrapper, nullptr);
    return;
  }
  ASSERT_NE(wrapper, nullptr);
  th::X87ControlWord cw(0x037F);
  EXPECT_EQ(wrapper(16.0), 4.0);
  EXPECT_EQ(bits_of(wrapper(2.0)), 0x3FF6A09E667F3BCDull);
  EXPECT_TRUE(std::isnan(wrapper(-1.0))) << "no checks: the instruction's invalid result";
  // The software root of a double: widened exactly, rooted, narrowed to nearest.
  auto soft = th::fn<double(double)>("__sqrtd");
  ASSERT_NE(soft, nullptr);
  EXPECT_EQ(bits_of(soft(2.0)), 0x3FF6A09E667F3BCDull);
  EXPECT_EQ(soft(0.0625), 0.25);
  EXPECT_EQ(bits_of(soft(from_bits(4))), bits_of(from_bits(0x1E70000000000000))); // 2^-1072 -> 2^-536
  EXPECT_EQ(soft(L::infinity()), L::infinity());
}

} // namespace
