// Doubles through 17 significant digits and back, and strtod beside a correctly rounding reader,
// in every build and path. The suite runs a sample; scripts/decimal-roundtrip runs the same
// checks over 10^8 values each (NUMLIB_ROUNDTRIP_COUNT) and prints the figures of
// docs/accuracy.md.
#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "numlib/decimal/decimal_types.hpp"
#include "tests/decimal_support.hpp"
#include "tests/support/harness.hpp"

using namespace decimal_tests;

namespace {

using th::bits_of;

uint64_t sample(uint64_t in_ci) {
  const char *n = std::getenv("NUMLIB_ROUNDTRIP_COUNT");
  return n ? std::strtoull(n, nullptr, 10) : in_ci;
}

double of_bits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}

// A decimal text as sign, significant digits (no leading or trailing zeros) and the decimal
// exponent of the first: the same number whatever its layout.
struct Canonical {
  bool negative = false;
  std::string digits;
  int exponent = 0;
  bool operator==(const Canonical &o) const {
    return negative == o.negative && digits == o.digits && (digits.empty() || exponent == o.exponent);
  }
};
Canonical canonical(const char *s, int point = INT32_MIN) {
  Canonical c;
  if (*s == '-')
    c.negative = true, ++s;
  int before = 0; // digits before the point, leading zeros included
  bool seen_point = false;
  std::string all;
  for (; *s && *s != 'e' && *s != 'E'; ++s) {
    if (*s == '.')
      seen_point = true;
    else {
      all += *s;
      if (!seen_point)
        ++before;
    }
  }
  if (point != INT32_MIN)
    before = point; // ecvt's decpt
  int e = (*s == 'e' || *s == 'E') ? std::atoi(s + 1) : 0;
  size_t first = all.find_first_not_of('0');
  if (first == std::string::npos)
    return c;
  size_t last = all.find_last_not_of('0');
  c.digits = all.substr(first, last - first + 1);
  c.exponent = before - 1 - int(first) + e;
  return c;
}
std::string shown(const Canonical &c) { return (c.negative ? "-" : "") + c.digits + "e" + std::to_string(c.exponent); }

// The reference: the correctly rounded 17 digits of a correctly rounding formatter (the host C
// library's where it is glibc, else the C++ library's, both exact).
Canonical reference17(double x) {
  char buf[64];
#if defined(__GLIBC__)
  std::snprintf(buf, sizeof buf, "%.16e", x);
#else
  auto r = std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, 16);
  *r.ptr = 0;
#endif
  return canonical(buf);
}

// The compact protocol's text, no width.
std::string printed(char conv, int precision, double v) { return efg(conv, 0, precision, 0, ' ', v).text; }

// Seeded bit patterns over every finite double, then the edges: powers of two and of ten,
// denormals, DBL_MIN and DBL_MAX and their neighbours, 2^53 +- k, the zeros; both signs.
std::vector<double> doubles(uint64_t random, uint64_t batch) {
  std::vector<double> v;
  std::mt19937_64 rng(20270103 + batch);
  while (v.size() < random) {
    double x = of_bits(rng());
    if (std::isfinite(x))
      v.push_back(x);
  }
  if (batch > 0)
    return v;
  std::vector<double> edges = {0.0, std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::denorm_min()};
  for (int e = -1074; e <= 1023; ++e)
    edges.push_back(std::ldexp(1.0, e));
  for (int e = -323; e <= 308; ++e)
    edges.push_back(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr));
  for (int k = -8; k <= 8; ++k)
    edges.push_back(9007199254740992.0 + 2.0 * k);
  for (uint64_t b : {uint64_t(1), uint64_t(2), uint64_t(0x000FFFFFFFFFFFFF), uint64_t(0x0010000000000001),
                     uint64_t(0x7FEFFFFFFFFFFFFE), uint64_t(0x0008000000000000)})
    edges.push_back(of_bits(b));
  for (double x : edges) {
    v.push_back(x);
    v.push_back(-x);
  }
  return v;
}

// The sample in batches of at most a million (the batch number seeds its values), for the long
// runs' memory.
template <class F> void in_batches(uint64_t total, F f) {
  constexpr uint64_t kBatch = 1000000;
  for (uint64_t b = 0, done = 0; done < total; ++b, done += kBatch)
    f(b, total - done < kBatch ? total - done : kBatch);
}

// Every path of the build: both of the calls builds' (__real87 1 and 0), numfpu_stack under its
// start-up control word and under 53-bit precision rounding down (the conversions round to
// nearest whatever the caller's control word).
template <class F> void in_every_path(F f) {
  if (th::fpu_build()) {
    for (unsigned short cw : {0x037F, 0x067F}) {
      th::X87ControlWord scope(cw);
      SCOPED_TRACE(cw);
      f(cw == 0x037F ? 0 : 1);
    }
  } else {
    for (bool coprocessor : {true, false}) {
      th::Paths scope(coprocessor);
      SCOPED_TRACE(coprocessor ? "__real87 1" : "__real87 0");
      f(coprocessor ? 0 : 1);
    }
  }
}
const char *path_name(int path) {
  return th::fpu_build() ? (path ? "control word 0x067F" : "control word 0x037F")
                         : (path ? "__real87 0" : "__real87 1");
}

TEST(DecimalRoundTrip, SeventeenDigitsReadBackIdenticalAndMatchACorrectlyRoundingFormatter) {
  auto strtod_ = th::fn<StrtodFn>("strtod");
  auto ecvt_ = th::fn<CvtFn>("ecvt");
  auto gcvt_ = th::fn<GcvtFn>("gcvt");
  ASSERT_TRUE(strtod_ && ecvt_ && gcvt_);
  uint64_t lost[2] = {}, differ[2] = {}, count = 0;
  in_batches(sample(20000), [&](uint64_t batch, uint64_t n) {
    const std::vector<double> values = doubles(n, batch);
    count += values.size();
    std::vector<Canonical> wanted; // outside the paths' control words, which the host's formatter follows
    for (double x : values)
      wanted.push_back(reference17(x));
    in_every_path([&](int path) {
      uint64_t &lost_ = lost[path], &differ_ = differ[path];
      for (size_t i = 0; i < values.size(); ++i) {
        const double x = values[i];
        const Canonical &want = wanted[i];
        const std::string g = printed('g', 17, x), e = printed('e', 16, x);
        char gc[64];
        gcvt_(x, 17, gc);
        int decpt = 0, sign = 0;
        const std::string ec = ecvt_(x, 17, &decpt, &sign);
        Canonical ecanon = canonical(ec.c_str(), decpt);
        ecanon.negative = sign != 0;
        const std::string texts[] = {g, e, gc};
        for (const std::string &t : texts) {
          if (bits_of(strtod_(t.c_str(), nullptr)) != bits_of(x) && ++lost_ <= 5)
            ADD_FAILURE() << t << " reads back as " << strtod_(t.c_str(), nullptr) << ", not " << x;
          if (!(canonical(t.c_str()) == want) && ++differ_ <= 5)
            ADD_FAILURE() << t << " for " << shown(want);
        }
        if (!(ecanon == want) && ++differ_ <= 5)
          ADD_FAILURE() << "ecvt " << ec << " " << decpt << " for " << shown(want);
      }
    });
  });
  for (int path = 0; path < 2; ++path)
    std::printf("%s, %s: %llu doubles, 17 digits through %%.17g, %%.16e, gcvt, ecvt: %llu lost, %llu texts differ\n",
                th::build_name().c_str(), path_name(path), (unsigned long long)count, (unsigned long long)lost[path],
                (unsigned long long)differ[path]);
}

TEST(DecimalRoundTrip, NegativeZeroKeepsItsSign) {
  auto strtod_ = th::fn<StrtodFn>("strtod");
  auto ecvt_ = th::fn<CvtFn>("ecvt");
  auto fcvt_ = th::fn<CvtFn>("fcvt");
  auto gcvt_ = th::fn<GcvtFn>("gcvt");
  EXPECT_EQ(printed('g', -1, -0.0), "-0");
  EXPECT_EQ(printed('f', -1, -0.0), "-0.000000");
  EXPECT_EQ(printed('e', -1, -0.0), "-0.000000e+000");
  EXPECT_EQ(printed('g', 17, 0.0), "0");
  char g[64];
  EXPECT_STREQ(gcvt_(-0.0, 17, g), "-0");
  int decpt = 7, sign = 0;
  EXPECT_STREQ(ecvt_(-0.0, 4, &decpt, &sign), "0000");
  EXPECT_EQ(sign, -1);
  EXPECT_EQ(decpt, 0);
  sign = 0;
  fcvt_(-0.0, 2, &decpt, &sign);
  EXPECT_EQ(sign, -1);
  // A negative value that rounds to zero is no zero: its sign stays 0, as before.
  EXPECT_EQ(printed('f', 2, -0.0001), "0.00");
  for (const char *t : {"-0", "-0.000e5", "-0e-400"}) {
    errno = 0;
    EXPECT_EQ(bits_of(strtod_(t, nullptr)), bits_of(-0.0)) << t;
    EXPECT_EQ(errno, 0) << t;
  }
  // No digit, no number: +0.
  EXPECT_EQ(bits_of(strtod_("-", nullptr)), bits_of(0.0));
  EXPECT_EQ(bits_of(strtod_("-.e1", nullptr)), bits_of(0.0));
}

// The correctly rounded double of a text by a reader other than numlib: the C++ library's on the
// host (exact; for results it refuses as out of range the C library's, also exact there), on
// win32 mingw-w64's own strtod (David Gay's correctly rounding one): the C++ library there falls
// back on msvcrt's, which is not.
double reference_read(const std::string &t, bool &range) {
  double d = 0;
#if defined(_WIN32)
  errno = 0;
  d = __mingw_strtod(t.c_str(), nullptr);
  range = errno == ERANGE;
#else
  auto r = std::from_chars(t.data(), t.data() + t.size(), d);
  range = r.ec == std::errc::result_out_of_range;
  if (range || r.ec != std::errc()) {
    errno = 0;
    d = std::strtod(t.c_str(), nullptr);
  }
#endif
  return d;
}

// Texts of 1 to 19 significant digits with exponents over the whole range (the overflow edge and
// the denormals included), then the shortest texts of random doubles.
std::vector<std::string> texts(uint64_t n, uint64_t batch) {
  std::vector<std::string> out;
  std::mt19937_64 rng(20270104 + batch);
  for (uint64_t i = 0; i < n; ++i) {
    const int count = 1 + int(rng() % 19);
    std::string d(1, char('1' + rng() % 9));
    for (int k = 1; k < count; ++k)
      d += char('0' + rng() % 10);
    const int lead = int(rng() % 660) - 345; // the first digit's exponent, -345 to 314
    std::string t = (rng() & 1) ? "-" : "";
    t += d.substr(0, 1) + "." + d.substr(1) + "e" + std::to_string(lead);
    out.push_back(t);
  }
  for (uint64_t i = 0; i < n; ++i) {
    double x = of_bits(rng());
    if (!std::isfinite(x))
      continue;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    out.emplace_back(buf, r.ptr);
  }
  return out;
}

TEST(DecimalRoundTrip, StrtodIsCorrectlyRoundedOnTextsOfUpToNineteenDigits) {
  auto strtod_ = th::fn<StrtodFn>("strtod");
  auto wcstod_ = th::fn<WcstodFn>("wcstod");
  auto atof_ = th::fn<double(const char *)>("atof");
  ASSERT_TRUE(strtod_ && wcstod_ && atof_);
  uint64_t differ[2] = {}, range_wrong[2] = {}, count = 0;
  in_batches(sample(20000), [&](uint64_t batch, uint64_t n) {
    const std::vector<std::string> all = texts(n, batch);
    count += all.size();
    std::vector<double> want(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
      bool range;
      want[i] = reference_read(all[i], range);
    }
    in_every_path([&](int path) {
      uint64_t &differ_ = differ[path], &range_wrong_ = range_wrong[path];
      for (size_t i = 0; i < all.size(); ++i) {
        const std::string &t = all[i];
        char *end = nullptr;
        errno = 0;
        const double d = strtod_(t.c_str(), &end);
        const int err = errno;
        if (bits_of(d) != bits_of(want[i]) && ++differ_ <= 5)
          ADD_FAILURE() << t << ": " << d << " for " << want[i];
        EXPECT_EQ(end, t.c_str() + t.size());
        // A range error for an infinity and for a value below DBL_MIN; none for the rest.
        const double m = std::fabs(want[i]);
        const bool edge = m == std::numeric_limits<double>::min(); // below or above 2^-1022 before rounding
        if (!edge && (err == ERANGE) != (std::isinf(m) || m < std::numeric_limits<double>::min()) &&
            ++range_wrong_ <= 5)
          ADD_FAILURE() << t << ": errno " << err;
        if (i % 16 == 0) {
          std::wstring w(t.begin(), t.end());
          EXPECT_EQ(bits_of(wcstod_(w.c_str(), nullptr)), bits_of(want[i])) << t;
          EXPECT_EQ(bits_of(atof_(t.c_str())), bits_of(want[i])) << t;
        }
      }
    });
  });
  for (int path = 0; path < 2; ++path)
    std::printf("%s, %s: %llu texts of 1-19 digits and shortest texts: %llu differ from a correctly rounding "
                "reader, %llu range errors wrong\n",
                th::build_name().c_str(), path_name(path), (unsigned long long)count, (unsigned long long)differ[path],
                (unsigned long long)range_wrong[path]);
}

// The edges of the range by name: DBL_MAX and the texts just inside and outside its rounding,
// the smallest denormal's halfway points, and texts cut to 19 digits before rounding.
TEST(DecimalRoundTrip, StrtodAtTheEdgesOfTheRange) {
  auto strtod_ = th::fn<StrtodFn>("strtod");
  const double inf = std::numeric_limits<double>::infinity(), max = std::numeric_limits<double>::max();
  const struct {
    const char *text;
    double want;
    bool erange;
  } cases[] = {
      {"1.797693134862315708e308", max, false},
      {"1.797693134862315807e308", max, false}, // below the midpoint to 2^1024
      {"1.797693134862315808e308", inf, true},  // above it
      {"-1.797693134862315808e308", -inf, true},
      {"1e126", 1e126, false},
      {"2.4703282292062327e-324", 0.0, true}, // below half the smallest denormal
      {"2.4703282292062328e-324", 4.9406564584124654e-324, true},
      {"4.9406564584124654e-324", 4.9406564584124654e-324, true},
      {"2.2250738585072011e-308", 2.2250738585072009e-308, true},
      {"2.2250738585072014e-308", std::numeric_limits<double>::min(), false},
      // 23 digits: the first 19 are taken, then rounded correctly.
      {"12345678901234567890123", 1.234567890123456789e22, false},
      {"9007199254740993", 9007199254740992.0, false},        // a tie, to even
      {"9007199254740993.000001", 9007199254740992.0, false}, // cut to 19 digits: a tie
      {"9007199254740995", 9007199254740996.0, false},
      {"4503599627370496.5", 4503599627370496.0, false}, // ties under a power of five, decided exactly
      {"4503599627370497.5", 4503599627370498.0, false},
      {"-4503599627370497.5", -4503599627370498.0, false},
  };
  for (const auto &c : cases) {
    errno = 0;
    EXPECT_EQ(bits_of(strtod_(c.text, nullptr)), bits_of(c.want)) << c.text;
    EXPECT_EQ(errno == ERANGE, c.erange) << c.text;
  }
}

// Whether a decimal text determines x for a reader whose working precision is 64 bits: it
// lies closer to x than to either neighbour by more than 1/256 of x's spacing (the test's C
// library reads the text to the nearest extended value). A denormal result is rounded twice
// (to 53 bits, then at its own position), which may move it by a quarter of its spacing more.
bool determines(const char *text, double x) {
  long double t = std::fabs(std::strtold(text, nullptr)), lx = std::fabs(x);
  long double up = std::nextafter(std::fabs(x), std::numeric_limits<double>::infinity());
  long double dn = std::nextafter(std::fabs(x), 0.0);
  long double spacing = std::min(up - lx, lx - dn);
  long double margin = spacing / 256 + (std::fpclassify(x) == FP_SUBNORMAL ? spacing / 4 : 0);
  return t - (lx + dn) / 2 > margin && (lx + up) / 2 - t > margin;
}

// gcvt's 31 digits always determine the double, and so do the 17 of %.16e; both read back to it
// where the text is not too close to a midpoint for a reader of 64-bit precision.
TEST(Decimal, TextsOfGcvtAndOfTheExponentFormReadBackToTheSameDouble) {
  auto strtod_ = th::fn<StrtodFn>("strtod");
  auto gcvt_ = th::fn<GcvtFn>("gcvt");
  std::mt19937_64 rng(20261222);
  int checked = 0, determined = 0;
  for (int i = 0; i < 20000; ++i) {
    uint64_t b = rng();
    double x;
    std::memcpy(&x, &b, 8);
    if (!std::isfinite(x))
      continue;
    char g[128];
    gcvt_(x, 31, g);
    ASSERT_EQ(bits_of(strtod_(g, nullptr)), bits_of(x)) << g;
    ++checked;
    Formatted e = efg('e', 0, 16, 0, ' ', x);
    if (!determines(e.text.c_str(), x))
      continue;
    ASSERT_EQ(bits_of(strtod_(e.text.c_str(), nullptr)), bits_of(x)) << e.text;
    ++determined;
  }
  EXPECT_GT(checked, 19000);
  EXPECT_GT(determined, checked / 2);
}

TEST(Decimal, CoprocessorBuildRestoresTheControlWord) {
  if (!th::fpu_build())
    GTEST_SKIP() << "numfpu_stack sets the precision control";
  auto strtod_ = th::fn<StrtodFn>("strtod");
  auto gcvt_ = th::fn<GcvtFn>("gcvt");
  // Under the caller's 53-bit precision control the digits are still those of 64-bit precision.
  char want[64], got[64];
  gcvt_(2.0 / 3.0, 31, want);
  unsigned short saved, cw = 0x027F, after;
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  __asm__ volatile("fldcw %0" : : "m"(cw));
  gcvt_(2.0 / 3.0, 31, got);
  double r = strtod_("0.1", nullptr);
  __asm__ volatile("fnstcw %0" : "=m"(after));
  __asm__ volatile("fldcw %0" : : "m"(saved));
  EXPECT_EQ(after, cw);
  EXPECT_EQ(r, 0.1);
  EXPECT_STREQ(got, want);
}

} // namespace
