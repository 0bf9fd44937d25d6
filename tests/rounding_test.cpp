// Rounding, remainder and decomposition: field-exact results of frexp and ldexp (subnormals,
// infinities, NaNs, the clamp and the silent underflow), modf/floor/ceil signs, the exact
// remainder on both coprocessor divider forms, and the absolute-value entries of each build.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "tests/support/math_checks.hpp"

namespace {

using th::bits_of;
using th::from_bits;
using th::Same;

using L = std::numeric_limits<double>;

const double kMinSub = from_bits(1);                     // 2^-1074
const double kThreeSub = from_bits(3);                   // 3 * 2^-1074
const double kMinNormal = from_bits(0x0010000000000000); // 2^-1022
const double kQNaN = from_bits(0x7FF8000000000123);      // quiet, with a payload
const double kInf = L::infinity();

TEST(Rounding, FrexpSplitsEveryKindOfDouble) {
  auto frexp_ = th::fn<double(double, int *)>("frexp");
  ASSERT_NE(frexp_, nullptr);
  struct Row {
    double x, m;
    int e;
  } rows[] = {
      {8.0, 0.5, 4},
      {-0.75, -0.75, 0},
      {0.0, 0.0, 0},
      {-0.0, -0.0, 0},
      {1.0, 0.5, 1},
      {L::max(), from_bits(0x3FEFFFFFFFFFFFFF), 1024},
      {kMinNormal, 0.5, -1021},
      {kMinSub, 0.5, -1073},          // subnormals are normalised
      {-kThreeSub, -0.75, -1072},
      {from_bits(0x000FFFFFFFFFFFFF), from_bits(0x3FEFFFFFFFFFFFFE), -1022},
      {kInf, kInf, 0},                // returned unchanged with exponent 0
      {-kInf, -kInf, 0},
      {kQNaN, kQNaN, 0},
  };
  for (const Row &r : rows) {
    int e = 12345;
    double m = frexp_(r.x, &e);
    EXPECT_TRUE(Same(m, r.m)) << "frexp(" << r.x << ")";
    EXPECT_EQ(e, r.e) << "frexp(" << r.x << ")";
  }
  int e = 0;
  EXPECT_EQ(bits_of(frexp_(kQNaN, &e)), bits_of(kQNaN)) << "the NaN's payload is kept";
}

TEST(Rounding, LdexpScalesByTheFieldAndClampsAndUnderflowsSilently) {
  auto ldexp_ = th::fn<double(double, int)>("ldexp");
  ASSERT_NE(ldexp_, nullptr);
  struct Row {
    double x;
    int n;
    double want;
  } rows[] = {
      {0.75, 2, 3.0},
      {-0.0, 5, -0.0},
      {0.0, -5000, 0.0},
      {1.0, -1022, kMinNormal},
      {1.0, -1023, 0.0},  // 2^-1023 is a subnormal, but results below the normal range give +0.0
      {1.0, -1100, 0.0},
      {-1.0, -1100, 0.0}, // the sign is dropped
      {1.0, INT_MIN, 0.0},
      {1.0, -100000, 0.0},
      {1.5, 1023, from_bits(0x7FE8000000000000)},
      {kMinSub, 1074, 1.0}, // a subnormal argument is normalised first
      {-kThreeSub, 1073, -1.5},
      {kMinSub, 1, 0.0},
      {kInf, -5, kInf},
      {-kInf, 5, -kInf},
      {kQNaN, 7, kQNaN},
  };
  for (const Row &r : rows) {
    errno = 0;
    EXPECT_TRUE(Same(ldexp_(r.x, r.n), r.want)) << "ldexp(" << r.x << ", " << r.n << ")";
    EXPECT_EQ(errno, 0) << "ldexp(" << r.x << ", " << r.n << ")";
  }
}

TEST(Rounding, LdexpOverflowSetsErangeAndReturnsTheHugeValue) {
  auto ldexp_ = th::fn<double(double, int)>("ldexp");
  ASSERT_NE(ldexp_, nullptr);
  double saved = *th::rt().huge_value;
  *th::rt().huge_value = 12345.0; // read afresh at each overflow
  struct Row {
    double x;
    int n;
    double want;
  } rows[] = {{1.0, 1024, 12345.0}, {-1.0, 5000, -12345.0}, {1.0, 100000, 12345.0}, {L::max(), 1, 12345.0},
              {kMinSub, INT_MAX, 12345.0}};
  for (const Row &r : rows) {
    errno = 0;
    EXPECT_TRUE(Same(ldexp_(r.x, r.n), r.want)) << "ldexp(" << r.x << ", " << r.n << ")";
    EXPECT_EQ(errno, ERANGE);
  }
  *th::rt().huge_value = saved;
}

// Seeded finite doubles of every exponent field (subnormals too) against the fields computed
// here: frexp always, ldexp wherever the result is normal. On i686 the library scales normal
// values on the coprocessor rather than assembling the double, so the exception flags are read
// too: exact scaling of a normal value raises none (a subnormal's load raises the denormal flag,
// as it always has, and is left out of that check).
TEST(Rounding, FrexpAndLdexpAgreeWithTheFieldsOnSeededDoubles) {
  auto frexp_ = th::fn<double(double, int *)>("frexp");
  auto ldexp_ = th::fn<double(double, int)>("ldexp");
  ASSERT_TRUE(frexp_ && ldexp_);
  constexpr uint64_t kFraction = 0x000FFFFFFFFFFFFFull;
  uint64_t state = 0x5EEDF00Dull;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state ^ (state >> 29);
  };
#if defined(__i386__) || defined(__x86_64__)
  __asm__ volatile("fnclex");
#endif
  int failures = 0;
  for (int i = 0; i < 300000 && failures < 10; ++i) {
    const uint64_t r = next();
    const uint64_t sign = r & 0x8000000000000000ull, field = (r >> 52) % 2047;
    uint64_t fraction = next() & kFraction;
    if (field == 0 && fraction == 0) fraction = 1;
    const double x = from_bits(sign | (field << 52) | fraction);
    // The normalised fields: a subnormal's leading bit moved up to the implicit place.
    int e = int(field);
    uint64_t f = fraction;
    if (e == 0) {
      const int shift = 52 - (63 - __builtin_clzll(f));
      f = (f << shift) & kFraction;
      e = 1 - shift;
    }
    int got_e = 0;
    const double m = frexp_(x, &got_e);
    if (!Same(m, from_bits(sign | (uint64_t(0x3FE) << 52) | f)) || got_e != e - 0x3FE) {
      ++failures;
      ADD_FAILURE() << "frexp of 0x" << std::hex << bits_of(x) << ": 0x" << bits_of(m) << std::dec << ", " << got_e;
    }
    const int n = int(next() % 4201) - 2100;
    if (e + n >= 1 && e + n <= 2046) {
      const double y = ldexp_(x, n);
      if (!Same(y, from_bits(sign | (uint64_t(e + n) << 52) | f))) {
        ++failures;
        ADD_FAILURE() << "ldexp of 0x" << std::hex << bits_of(x) << std::dec << " and " << n;
      }
    }
#if defined(__i386__) || defined(__x86_64__)
    if (field == 0) __asm__ volatile("fnclex"); // a subnormal on the x87 is a denormal operand
#endif
  }
#if defined(__i386__) || defined(__x86_64__)
  unsigned short status = 0;
  __asm__ volatile("fnstsw %0" : "=m"(status));
  EXPECT_EQ(status & 0x3F, 0) << "exception flags raised";
#endif
}

TEST(Rounding, ModfSplitsTowardZero) {
  auto modf_ = th::fn<double(double, double *)>("modf");
  ASSERT_NE(modf_, nullptr);
  struct Row {
    double x, frac, whole;
  } rows[] = {
      {-2.5, -0.5, -2.0},   {2.75, 0.75, 2.0}, {0.25, 0.25, 0.0},  {-0.25, -0.25, -0.0},
      {1e300, 0.0, 1e300},  {kInf, 0.0, kInf}, {-kInf, -0.0, -kInf}, {4503599627370495.5, 0.5, 4503599627370495.0},
  };
  for (const Row &r : rows) {
    double t = 99.0;
    EXPECT_TRUE(Same(modf_(r.x, &t), r.frac)) << "modf(" << r.x << ")";
    EXPECT_TRUE(Same(t, r.whole)) << "modf(" << r.x << ")";
  }
  // A zero fraction has the sign of x in every build (as C99's modf gives it).
  double t = 0.0;
  for (double x : {-3.0, -0.0, -1e300}) {
    double f = modf_(x, &t);
    EXPECT_TRUE(Same(t, x)) << "modf(" << x << ")";
    EXPECT_TRUE(Same(f, -0.0)) << "modf(" << x << ")";
  }
  EXPECT_TRUE(Same(modf_(0.0, &t), 0.0));
  double f;
  f = modf_(kQNaN, &t);
  EXPECT_TRUE(std::isnan(f) && std::isnan(t));
}

TEST(Rounding, FloorAndCeilKeepTheSignOfZero) {
  auto floor_ = th::fn<double(double)>("floor");
  auto ceil_ = th::fn<double(double)>("ceil");
  ASSERT_TRUE(floor_ && ceil_);
  struct Row {
    double x, floor, ceil;
  } rows[] = {
      {-0.5, -1.0, -0.0},
      {-3.0, -3.0, -3.0},
      {2.7, 2.0, 3.0},
      {2.1, 2.0, 3.0},
      {-0.0, -0.0, -0.0},
      {0.0, 0.0, 0.0},
      {0.5, 0.0, 1.0},
      {-1e-300, -1.0, -0.0},
      {kMinSub, 0.0, 1.0},
      {-4503599627370495.5, -4503599627370496.0, -4503599627370495.0},
      {1e300, 1e300, 1e300},
      {kInf, kInf, kInf},
      {-kInf, -kInf, -kInf},
      {kQNaN, kQNaN, kQNaN},
  };
  for (const Row &r : rows) {
    EXPECT_TRUE(Same(floor_(r.x), r.floor)) << "floor(" << r.x << ")";
    EXPECT_TRUE(Same(ceil_(r.x), r.ceil)) << "ceil(" << r.x << ")";
  }
}

// The remainder through every name, on both coprocessor divider forms where the build has them.
TEST(Rounding, FmodIsTheExactTruncatingRemainder) {
  auto fmod_ = th::fn<double(double, double)>("fmod");
  ASSERT_NE(fmod_, nullptr);
  auto dmod = [](double x, double y) -> double {
    if (th::fpu_build()) return double(th::fn<long double(long double, long double)>("IF@DFMOD")(x, y));
    return th::fn<double(double, double)>("IF@DFMOD")(x, y);
  };
  auto smod = [](float x, float y) -> float {
    if (th::fpu_build()) return float(th::fn<long double(long double, long double)>("IF@FMOD")(x, y));
    return th::fn<float(float, float)>("IF@FMOD")(x, y);
  };
  ASSERT_TRUE(th::find("IF@DFMOD") && th::find("IF@FMOD"));
  struct Row {
    double x, y;
  } rows[] = {{7.0, 3.0},   {-7.0, 3.0},     {7.0, -3.0},  {-7.0, -3.0}, {1e300, 3.0},   {-1e300, 3.0},
              {1e308, 1e-308}, {5.5, 0.75},  {-0.0, 3.0},  {5.0, kInf},  {0.1, 0.01},   {L::max(), kMinSub},
              {3.0, 0.0},   {kInf, 3.0},     {kQNaN, 1.0}};
  for (bool flawed : {false, true}) {
    th::Paths p(true, flawed);
    for (const Row &r : rows) {
      double want = std::fmod(r.x, r.y); // exact in every C library: the oracle
      EXPECT_TRUE(Same(fmod_(r.x, r.y), want)) << "fmod(" << r.x << ", " << r.y << ") flawed " << flawed;
      EXPECT_TRUE(Same(dmod(r.x, r.y), want)) << "IF@DFMOD(" << r.x << ", " << r.y << ") flawed " << flawed;
    }
    EXPECT_TRUE(Same(fmod_(-7.0, 3.0), -1.0));
    EXPECT_EQ(smod(-7.5f, 2.0f), -1.5f);
    EXPECT_EQ(smod(1e30f, 7.0f), std::fmod(1e30f, 7.0f));
  }
}

TEST(Rounding, AbsoluteValueClearsTheSign) {
  auto fabs_ = th::fn<double(double)>("fabs");
  ASSERT_NE(fabs_, nullptr);
  EXPECT_TRUE(Same(fabs_(-0.0), 0.0));
  EXPECT_TRUE(Same(fabs_(-3.5), 3.5));
  EXPECT_TRUE(Same(fabs_(kInf), kInf));
  EXPECT_TRUE(Same(fabs_(-L::max()), L::max()));
  double n = fabs_(-kQNaN);
  EXPECT_TRUE(std::isnan(n) && !std::signbit(n));
  if (th::calls_build()) {
    auto dfabs = th::fn<double(double)>("IF@DFABS");
    auto sfabs = th::fn<float(float)>("IF@FABS");
    ASSERT_TRUE(dfabs && sfabs);
    EXPECT_EQ(th::find("IF@DABS"), nullptr);
    EXPECT_TRUE(Same(dfabs(-0.0), 0.0));
    EXPECT_TRUE(Same(dfabs(-kMinSub), kMinSub));
    EXPECT_EQ(sfabs(-2.5f), 2.5f);
    EXPECT_FALSE(std::signbit(sfabs(-0.0f)));
    EXPECT_EQ(sfabs(-std::numeric_limits<float>::denorm_min()), std::numeric_limits<float>::denorm_min());
  } else {
    auto dabs = th::fn<long double(long double)>("IF@DABS");
    ASSERT_TRUE(dabs);
    EXPECT_EQ(th::find("IF@DABS"), th::find("IF@ABS")) << "one routine under two names";
    EXPECT_EQ(th::find("IF@DFABS"), nullptr);
    EXPECT_EQ(dabs(-1.0000000000000000001L), 1.0000000000000000001L) << "extended precision kept";
    EXPECT_FALSE(std::signbit(dabs(-0.0L)));
  }
}

} // namespace
