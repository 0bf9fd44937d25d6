// __LDcvt: the digit generator and its layouts, in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numlib/decimal/decimal_types.hpp"
#include "numlib/extended/long_double.hpp"
#include "tests/decimal_support.hpp"
#include "tests/support/harness.hpp"

using namespace numlib::abi; // the CvtRequest and FormatSpec flags
using namespace decimal_tests;

namespace {

using th::bits_of;

struct Cvt {
  std::string out;
  CvtRequest rq;
  std::string full() const { // the text with its zero runs expanded
    return out.substr(0, size_t(rq.headLen)) + std::string(size_t(rq.headZeros), '0') +
           out.substr(size_t(rq.headLen), size_t(rq.tailLen)) + std::string(size_t(rq.tailZeros), '0');
  }
};

Cvt ldcvt(LongDouble v, int precision, int scale, int flags, char letter = 'E', int width = 0) {
  static auto fn = th::fn<LDcvtFn>("__LDcvt");
  Cvt c;
  c.rq = CvtRequest{precision, scale, flags, letter, width, 99, 99, 99, 99, 99, 99};
  char buf[96];
  std::memset(buf, 'Z', sizeof buf);
  fn(&v, &c.rq, buf);
  c.out = buf;
  return c;
}
Cvt ldcvt(double v, int precision, int scale, int flags, char letter = 'E', int width = 0) {
  return ldcvt(ext_of(v), precision, scale, flags, letter, width);
}

TEST(LDcvt, FixedFormWithItsZeroRuns) {
  Cvt a = ldcvt(1.0, 3, 0, FORM_FIXED);
  EXPECT_EQ(a.out, "1.");
  EXPECT_EQ(a.rq.headLen, 2);
  EXPECT_EQ(a.rq.headZeros, 3);
  EXPECT_EQ(a.rq.point, 1);
  EXPECT_EQ(a.full(), "1.000");
  Cvt b = ldcvt(1e20, 3, 0, FORM_FIXED);
  EXPECT_EQ(b.out, "1.");
  EXPECT_EQ(b.rq.headLen, 1);
  EXPECT_EQ(b.rq.headZeros, 20);
  EXPECT_EQ(b.rq.tailLen, 1);
  EXPECT_EQ(b.rq.tailZeros, 3);
  EXPECT_EQ(b.rq.point, 21);
  struct {
    double v;
    int precision;
    const char *full;
  } rows[] = {{99.99, 1, "100.0"},  {0.04, 1, "0.0"},    {0.05, 1, "0.1"},   {0.096, 1, "0.1"},
              {0.0001, 2, "0.00"},  {123.456, 2, "123.46"}, {-2.5, 0, "3"},  {0.5, 0, "1"},
              {0.1, 20, "0.10000000000000001000"}, {1e-5, 7, "0.0000100"}, {0.0, 2, "0.00"}};
  for (auto &r : rows) {
    SCOPED_TRACE(r.v);
    EXPECT_EQ(ldcvt(r.v, r.precision, 0, FORM_FIXED).full(), r.full);
  }
  Cvt z = ldcvt(0.000123456, 3, 0, FORM_FIXED); // the zero result
  EXPECT_EQ(z.out, "0.");
  EXPECT_EQ(z.rq.headZeros, 3);
  EXPECT_EQ(z.rq.point, 1);
  EXPECT_EQ(z.rq.sign, 0);
  Cvt n = ldcvt(-0.0001, 2, 0, FORM_FIXED); // rounds to zero: no sign
  EXPECT_EQ(n.rq.sign, 0);
  EXPECT_EQ(ldcvt(-123.456, 2, 0, FORM_FIXED).rq.sign, -1);
}

TEST(LDcvt, ExponentFormScalesLettersAndWidths) {
  EXPECT_EQ(ldcvt(123.456, 4, 0, FORM_EXP, 'D').full(), "0.1235D+003");
  EXPECT_EQ(ldcvt(123.456, 4, -1, FORM_EXP, 'D').full(), "0.0123D+004");
  EXPECT_EQ(ldcvt(123.456, 4, 2, FORM_EXP, 'D').full(), "12.346D+001");
  EXPECT_EQ(ldcvt(123.456, 4, 1, FORM_EXP, 0).full(), "1.2346+002"); // no letter
  Cvt w1 = ldcvt(1.23456e-150, 4, 1, FORM_EXP, 'D', 1);
  EXPECT_EQ(w1.out, "1.2346D-150");
  EXPECT_EQ(w1.rq.expWidth, 3);
  EXPECT_EQ(ldcvt(1.23456e-150, 4, 1, FORM_EXP, 'D', 5).out, "1.2346D-0150");
  struct {
    long double v;
    int width;
    const char *out;
    int stored;
  } widths[] = {{1.5L, 1, "1.5E+0", 1},     {1.5e12L, 1, "1.5E+12", 2}, {1.5L, 2, "1.5E+00", 2},
                {1.5e100L, 2, "1.5E+100", 3}, {1.5L, 3, "1.5E+000", 3}, {1.5e-1000L, 3, "1.5E-1000", 4},
                {1.5e300L, -2, "1.5E+0", -2}};
  for (auto &w : widths) {
    Cvt c = ldcvt(ext_of(w.v), 1, 1, FORM_EXP, 'E', w.width);
    EXPECT_EQ(c.out, w.out) << w.out;
    EXPECT_EQ(c.rq.expWidth, w.stored) << w.out;
  }
  Cvt e = ldcvt(1.0, 2, 1, FORM_EXP);
  EXPECT_EQ(e.out, "1.E+000");
  EXPECT_EQ(e.rq.headLen, 2);
  EXPECT_EQ(e.rq.headZeros, 2);
  EXPECT_EQ(e.rq.tailLen, 5);
}

// Seventeen digits in the exponent layout, one before the point: the text and its exponent end
// exactly at the terminator and nothing past it is written, for every precision, flag, letter
// and exponent width.
TEST(LDcvt, SeventeenDigitsInTheExponentLayoutEndAtTheTerminator) {
  const long double tiny = 0x1p-40L; // 9.0949470177292823791...e-13
  const struct {
    long double v;
    int precision, flags;
    char letter;
    int width;
    const char *out;
    int headLen, headZeros, tailLen, expWidth;
  } rows[] = {
      {0.1, 16, FORM_EXP, 'e', 0, "1.0000000000000001e-001", 18, 0, 5, 3},
      {0.1, 20, FORM_EXP, 'e', 0, "1.0000000000000001e-001", 18, 4, 5, 3},
      {0x1.fffffffffffffp1023L, 16, FORM_EXP, 'E', 0, "1.7976931348623157E+308", 18, 0, 5, 3},
      {tiny, 17, FORM_GENERAL, 'e', 0, "9.0949470177292824e-013", 18, 0, 5, 3},
      {-tiny, 25, FORM_GENERAL, 'e', 0, "9.0949470177292824e-013", 18, 0, 5, 3},
      {tiny, 25, FORM_GENERAL | KEEP_POINT, 'e', 0, "9.0949470177292824e-013", 18, 8, 5, 3},
      {tiny, 17, FORM_GENERAL, 'e', 1, "9.0949470177292824e-13", 18, 0, 4, 2},
      {tiny, 17, FORM_GENERAL, 'e', 4, "9.0949470177292824e-0013", 18, 0, 6, 4},
      {tiny, 17, FORM_GENERAL, 0, 0, "9.0949470177292824-013", 18, 0, 4, 3},
      {tiny, 17, FORM_GENERAL | MORE_DIGITS, 'e', 0, "9.0949470177292824e-013", 18, 0, 5, 3},
      {1.2345678901234567e-1000L, 16, FORM_EXP, 'e', 0, "1.2345678901234567e-1000", 18, 0, 6, 4},
      {1.5, 16, FORM_EXP, 'e', 0, "1.5e+000", 3, 15, 5, 3}, // trailing zeros: counted, not written
  };
  static auto fn = th::fn<LDcvtFn>("__LDcvt");
  for (const auto &r : rows) {
    SCOPED_TRACE(r.out);
    const LongDouble v = ext_of(r.v);
    CvtRequest rq{r.precision, 1, r.flags, r.letter, r.width, 99, 99, 99, 99, 99, 99};
    char buf[64];
    std::memset(buf, 'Z', sizeof buf);
    fn(&v, &rq, buf);
    EXPECT_EQ(std::string(buf), r.out);
    EXPECT_EQ(std::string(buf + std::strlen(buf) + 1, sizeof buf - std::strlen(buf) - 1),
              std::string(sizeof buf - std::strlen(buf) - 1, 'Z'));
    EXPECT_EQ(rq.sign, r.v < 0 ? -1 : 0);
    EXPECT_EQ(rq.point, 1);
    EXPECT_EQ(rq.headLen, r.headLen);
    EXPECT_EQ(rq.headZeros, r.headZeros);
    EXPECT_EQ(rq.tailLen, r.tailLen);
    EXPECT_EQ(rq.tailZeros, 0);
    EXPECT_EQ(rq.expWidth, r.expWidth);
  }
}

// Seventeen digits in the fixed layout, 1 to 16 before the point: the digits and the point end at
// the terminator, the fraction's zeros counted.
TEST(LDcvt, SeventeenDigitsInTheFixedLayoutEndAtTheTerminator) {
  static auto fn = th::fn<LDcvtFn>("__LDcvt");
  auto run = [](double v, int precision, int scale, int flags) {
    const LongDouble x = ext_of(v);
    Cvt c;
    c.rq = CvtRequest{precision, scale, flags, 'e', 0, 99, 99, 99, 99, 99, 99};
    char buf[64];
    std::memset(buf, 'Z', sizeof buf);
    fn(&x, &c.rq, buf);
    const size_t len = std::strlen(buf);
    EXPECT_EQ(std::string(buf + len + 1, sizeof buf - len - 1), std::string(sizeof buf - len - 1, 'Z')) << buf;
    c.out = buf;
    return c;
  };
  const double third = 1e15 / 3; // 333333333333333.3125
  const struct {
    double v;
    int precision, flags;
    const char *out;
    int point, headZeros;
  } rows[] = {
      {4.0 / 3, 17, FORM_GENERAL, "1.3333333333333333", 1, 0},
      {4.0 / 3, 25, FORM_GENERAL, "1.3333333333333333", 1, 0},
      {4.0 / 3, 25, FORM_GENERAL | KEEP_POINT, "1.3333333333333333", 1, 8},
      {third, 17, FORM_GENERAL | DOUBLE_DIGITS, "333333333333333.31", 15, 0},
      {third, 6, FORM_FIXED, "333333333333333.31", 15, 4},
      {third, 2, FORM_FIXED, "333333333333333.31", 15, 0},
      {-third / 1e6, 30, FORM_FIXED, "333333333.33333331", 9, 22},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.out);
    const Cvt c = run(r.v, r.precision, 0, r.flags);
    const CvtRequest &rq = c.rq;
    EXPECT_EQ(c.out, r.out);
    EXPECT_EQ(rq.sign, r.v < 0 ? -1 : 0);
    EXPECT_EQ(rq.point, r.point);
    EXPECT_EQ(rq.headLen, 18);
    EXPECT_EQ(rq.headZeros, r.headZeros);
    EXPECT_EQ(rq.tailLen, 0);
    EXPECT_EQ(rq.tailZeros, 0);
  }
#if !defined(_WIN32)
  // Every place of the point, against the C library's 17 digits.
  std::mt19937_64 rng(20270103);
  for (int dp = 1; dp <= 16; ++dp) {
    for (int i = 0; i < 50; ++i) {
      const double v = (1 + double(rng() >> 11) * 0x1p-53) * std::pow(10.0, dp - 1) * 0.999;
      char want[64];
      std::snprintf(want, sizeof want, "%.17g", v);
      EXPECT_EQ(run(v, 17, 0, FORM_GENERAL).full(), want);
      if (!std::strchr(want, '.')) continue; // a whole number: no fraction to place
      const int point = int(std::strchr(want, '.') - want), fraction = 17 - point + 3;
      const size_t pad = size_t(fraction) - (std::strlen(want) - size_t(point) - 1);
      EXPECT_EQ(run(v, fraction, 0, FORM_FIXED).full(), std::string(want) + std::string(pad, '0'));
    }
  }
#endif
}

TEST(LDcvt, GeneralFormAndDigitsOnly) {
  Cvt a = ldcvt(123.456, 5, 1, FORM_GENERAL | DIGITS_ONLY);
  EXPECT_EQ(a.out, "12346");
  EXPECT_EQ(a.rq.point, 3);
  // The rounding carries into the guard: one digit is left (ecvt's zero fill makes it 10000).
  Cvt b = ldcvt(9.99996, 5, 1, FORM_GENERAL | DIGITS_ONLY);
  EXPECT_EQ(b.out, "1");
  EXPECT_EQ(b.rq.point, 2);
  Cvt c = ldcvt(0.1, 30, 1, FORM_GENERAL | DOUBLE_DIGITS);
  EXPECT_EQ(c.out, "0.100000000000000005551115123126");
  // 17 significant digits by default, the last correctly rounded; 21 with MORE_DIGITS.
  EXPECT_EQ(ldcvt(2.0 / 3.0, 30, 1, FORM_GENERAL).out, "0.66666666666666663");    // ...6296
  EXPECT_EQ(ldcvt(1.0 / 3.0 + 1.0, 30, 1, FORM_GENERAL).out, "1.3333333333333333"); // ...3259
  EXPECT_EQ(ldcvt(2.0 / 3.0, 30, 1, FORM_GENERAL | MORE_DIGITS).out, "0.66666666666666662965");
  // Both wide options: 41 significant digits by the rule, 40 as the digit buffer holds.
  Cvt w = ldcvt(0.1, 60, 1, FORM_GENERAL | MORE_DIGITS | DOUBLE_DIGITS);
  EXPECT_EQ(w.out.substr(0, 20), "0.100000000000000005");
  EXPECT_LE(w.out.size(), 42u);
  EXPECT_EQ(ldcvt(1e-5, 6, 1, FORM_GENERAL, 'e').out, "1e-005");
  // From 10^8 to 10^16 the first chunk comes from a division and may have a single digit; the
  // rounding digit is generated all the same.
  EXPECT_EQ(ldcvt(4.5e8, 0, 1, FORM_EXP, 'e').out, "5e+008");
  EXPECT_EQ(ldcvt(1.05e8, 1, 1, FORM_EXP, 'e').out, "1.1e+008");
  EXPECT_EQ(ldcvt(3.5076166005e9, 9, 1, FORM_EXP, 'e').out, "3.507616601e+009");
  EXPECT_EQ(ldcvt(123456789012345.0, 8, 1, FORM_GENERAL, 'e').out, "1.2345679e+014");
  EXPECT_EQ(ldcvt(1e5, 6, 1, FORM_GENERAL | KEEP_POINT, 'e').full(), "100000.");
}

// Precisions and scales near the ends of their range: the zero runs are counts of up to 32 bits
// (saturated), the digits and the point as for a small request.
TEST(LDcvt, CountsOfExtremePrecisionsAndScales) {
  constexpr int kMax = 2147483647, kMin = -2147483647 - 1, k24 = 1 << 24;
  struct {
    double v;
    int precision, scale, flags;
    const char *out;
    int headLen, headZeros, tailLen, tailZeros, point;
  } rows[] = {
      {1.5, k24 - 1, 0, FORM_FIXED, "1.5", 3, k24 - 2, 0, 0, 1},
      {1.5, k24, 0, FORM_FIXED, "1.5", 3, k24 - 1, 0, 0, 1},
      {1.5, kMax, 0, FORM_FIXED, "1.5", 3, kMax - 1, 0, 0, 1},
      {-1.5, -k24, 0, FORM_FIXED, "0", 1, 0, 0, 0, 1},
      {1.5, kMin, 0, FORM_FIXED, "0", 1, 0, 0, 0, 1},
      {1e20, 3, k24 - 1, FORM_FIXED, "1.", 1, k24 + 19, 1, 3, k24 + 20},
      {1e20, 3, kMax, FORM_FIXED, "1.", 1, kMax, 1, 3, kMax},
      {1e20, 3, kMax - 30, FORM_FIXED, "1.", 1, kMax - 10, 1, 3, kMax - 9},
      {1.5, 2, kMin, FORM_FIXED, "0.", 2, 2, 0, 0, 1}, // the zero result
      {1.5, kMax, 1, FORM_EXP, "1.5E+000", 3, kMax - 1, 5, 0, 1},
      {1.5, k24, 1, FORM_EXP, "1.5E+000", 3, k24 - 1, 5, 0, 1},
      {1.5, -k24, 1, FORM_EXP, "0E+000", 0, 0, 6, 0, 1},
      {1.5, kMax, 1, FORM_GENERAL, "1.5", 3, 0, 0, 0, 1},
  };
  for (auto &r : rows) {
    SCOPED_TRACE(testing::Message() << r.v << " precision " << r.precision << " scale " << r.scale);
    Cvt c = ldcvt(r.v, r.precision, r.scale, r.flags);
    EXPECT_EQ(c.out, r.out);
    EXPECT_EQ(c.rq.headLen, r.headLen);
    EXPECT_EQ(c.rq.headZeros, r.headZeros);
    EXPECT_EQ(c.rq.tailLen, r.tailLen);
    EXPECT_EQ(c.rq.tailZeros, r.tailZeros);
    EXPECT_EQ(c.rq.point, r.point);
  }
}

TEST(LDcvt, SpecialValues) {
  Cvt ninf = ldcvt(-std::numeric_limits<double>::infinity(), 6, 1, FORM_EXP);
  EXPECT_EQ(ninf.out, "inf");
  EXPECT_EQ(ninf.rq.sign, -1);
  EXPECT_EQ(ninf.rq.headLen, 3);
  EXPECT_EQ(ldcvt(LongDouble::make(false, 0x7FFF, 0xC000000000000000ull), 6, 1, FORM_EXP).out, "nan");
  // Denormals print as zero with sign 0; a negative zero keeps its sign.
  for (LongDouble v : {LongDouble::make(true, 0, 0), LongDouble::make(false, 0, 1), LongDouble::make(true, 0, 99)}) {
    Cvt z = ldcvt(v, 3, 0, FORM_GENERAL | DIGITS_ONLY);
    EXPECT_EQ(z.out, "0");
    EXPECT_EQ(z.rq.sign, v.significand() == 0 ? -1 : 0);
  }
  // The extremes of the format.
  EXPECT_EQ(ldcvt(LongDouble::make(false, 0x7FFE, ~0ull), 5, 1, FORM_EXP).full(), "1.18973E+4932");
  EXPECT_EQ(ldcvt(LongDouble::make(false, 1, 1ull << 63), 5, 1, FORM_EXP).full(), "3.36210E-4932");
}

// The digit string the chunk loop specifies for a value from 2^16 to 10^16 (no scaling), with the
// wide budget of five chunks, in x87 arithmetic at 64-bit precision under rounding control rc:
// above 10^8 the first chunk trunc(x / 10^8) and x - K * 10^8, then trunc(x) and
// (x - trunc(x)) * 10^8. Every step is on a volatile, so it stays between the control-word loads.
std::string specified_chunks(const LongDouble &v, unsigned short rc) {
  unsigned short saved, cw = static_cast<unsigned short>(0x037F | rc);
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  __asm__ volatile("fldcw %0" : : "m"(cw) : "memory");
  volatile long double x, ten8 = 1e8L;
  std::memcpy(const_cast<long double *>(&x), &v, 10);
  std::string digits;
  char chunk[16];
  bool pending = x >= ten8;
  uint32_t k = 0;
  if (pending) {
    long double q = x / ten8;
    k = uint32_t(q); // truncated; the rounded quotient may be one too large
    if (static_cast<long double>(k) * ten8 > x) --k;
    x = x - static_cast<long double>(k) * ten8;
  }
  for (int T = 34; T > 0 && digits.size() < 40;) {
    T -= 8;
    if (!pending) {
      if (x == 0) break;
      k = uint32_t(x);
      if (T > 0) x = (x - static_cast<long double>(k)) * ten8;
    }
    std::snprintf(chunk, sizeof chunk, "%08u", unsigned(k));
    digits += chunk;
    pending = false;
  }
  __asm__ volatile("fldcw %0" : : "m"(saved) : "memory");
  return digits;
}

// That string as the general form with DIGITS_ONLY and DOUBLE_DIGITS gives it: leading zeros
// skipped, 31 significant digits rounded half up on the next, trailing zeros dropped.
std::string rounded_31(std::string d) {
  d.erase(0, d.find_first_not_of('0'));
  size_t p = std::min<size_t>(d.size(), 31);
  if (p < d.size() && d[p] >= '5') {
    while (p > 0 && d[p - 1] == '9') --p;
    if (p == 0) return "1";
    ++d[p - 1];
  } else {
    while (p > 1 && d[p - 1] == '0') --p;
  }
  return d.substr(0, p);
}

// Extended values get 17 correctly rounded digits too: a tie between two 17-digit neighbours
// goes to the even one (18-digit integers are exact in 64 bits), and values beyond the doubles'
// range, where the power table ends, take the exact search; on the host against glibc's
// long double formatting.
TEST(LDcvt, SeventeenDigitsOfExtendedValues) {
  auto integer = [](uint64_t v) {
    const int lz = __builtin_clzll(v);
    return LongDouble::make(false, LongDouble::bias + 63 - lz, v << lz);
  };
  const struct {
    uint64_t v;
    const char *want;
  } ties[] = {{100000000000000005ull, "1.0000000000000000e+017"}, {100000000000000015ull, "1.0000000000000002e+017"},
              {100000000000000025ull, "1.0000000000000002e+017"}, {999999999999999995ull, "1.0000000000000000e+018"},
              {123456789012345678ull, "1.2345678901234568e+017"}};
  for (const auto &t : ties) EXPECT_EQ(ldcvt(integer(t.v), 16, 1, FORM_EXP, 'e').full(), t.want) << t.v;
#if !defined(_WIN32)
  std::mt19937_64 rng(20270105);
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    const LongDouble v = LongDouble::make(rng() & 1, 1 + int(rng() % 32766), rng() | (1ull << 63));
    long double x;
    std::memcpy(&x, &v, 10);
    char want[64];
    std::snprintf(want, sizeof want, "%.16Le", x);
    const std::string got = ldcvt(v, 16, 1, FORM_EXP, 'e').full();
    const std::string w(want);
    const size_t we = w.find('e'), ge = got.find('e');
    ASSERT_NE(ge, std::string::npos) << got;
    EXPECT_EQ((v.negative() ? "-" : "") + got.substr(0, ge), w.substr(0, we)) << w;
    EXPECT_EQ(std::atoi(got.c_str() + ge + 1), std::atoi(want + we + 1)) << w;
    ++checked;
  }
  EXPECT_EQ(checked, 3000);
#endif
}

TEST(LDcvt, ChunksAreThoseOfTheSpecifiedLoopUnderEveryRounding) {
  // Full 64-bit significands, so that the products by 10^8 round (ties included, about one
  // product in a thousand); the software arithmetic rounds to nearest whatever the control word.
  std::mt19937_64 rng(1313);
  const unsigned short kRoundings[] = {0x0000, 0x0400, 0x0800, 0x0C00};
  // And a value from 2^16 to 2^17 whose fraction f has f * 10^8 = h 2^64 + 2^64 - 2^27 + 3 2^25
  // (in units of 2^-111): the product's kept bits below the chunk are all ones and what is
  // dropped is above half, so rounding up carries into the chunk.
  std::vector<LongDouble> values;
  {
    const uint64_t kFive8 = 390625, lo = ~0ull - (1ull << 27) + 1 + 3 * (1ull << 25);
    const uint64_t two64 = (~0ull % kFive8 + 1) % kFive8;
    uint64_t h = 1ull << 26;
    while ((h % kFive8 * two64 + lo % kFive8) % kFive8 != 0) ++h;
    // f = (h 2^64 + lo) / 10^8 by long division in 32-bit digits.
    const uint64_t digits[3] = {h, lo >> 32, lo & 0xFFFFFFFFu};
    uint64_t r = 0, q[3];
    for (int i = 0; i < 3; ++i) {
      const uint64_t n = (r << 32) | digits[i];
      q[i] = n / 100000000u;
      r = n % 100000000u;
    }
    const uint64_t f = (q[1] << 32) | q[2]; // q[0] is 0: the quotient fits 64 bits
    for (uint64_t I : {uint64_t(65536), uint64_t(99999), uint64_t(131071)})
      values.push_back(LongDouble::make(false, 16383 + 16, (I << 47) | (f >> 17)));
  }
  int checked = 0;
  for (int i = 0; i < 40000 + int(values.size()); ++i) {
    uint64_t s = rng() | (1ull << 63);
    if (i % 8 == 0) s &= ~0ull << (rng() % 40); // shorter fractions, exact products and zeros
    const LongDouble v = i >= 40000 ? values[size_t(i - 40000)] : LongDouble::make(false, 16383 + 16 + int(rng() % 38), s);
    long double x;
    std::memcpy(&x, &v, 10);
    if (x >= 1e16L) continue;
    for (unsigned short rc : kRoundings) {
      const std::string want = rounded_31(specified_chunks(v, th::fpu_build() ? rc : 0));
      unsigned short saved, cw = static_cast<unsigned short>(0x037F | rc);
      __asm__ volatile("fnstcw %0" : "=m"(saved));
      __asm__ volatile("fldcw %0" : : "m"(cw) : "memory");
      Cvt c = ldcvt(v, 40, 1, FORM_GENERAL | DIGITS_ONLY | DOUBLE_DIGITS);
      __asm__ volatile("fldcw %0" : : "m"(saved) : "memory");
      ASSERT_EQ(c.out, want) << std::hex << "significand " << s << " exponent " << v.exponent() << " rc " << rc;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100000);
}

} // namespace
