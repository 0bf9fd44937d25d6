// Decimal conversion: the scanners and strtod, the digit generator, the ecvt family and the
// formatting and scanning hooks, in every build.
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
#include "tests/support/harness.hpp"

using namespace numlib::abi; // the CvtRequest and FormatSpec flags

namespace {

using th::bits_of;

LongDouble ext_of(long double v) {
  LongDouble r{};
  std::memcpy(&r, &v, 10);
  return r;
}

using StrtodFn = double(const char *, char **);
using WcstodFn = double(const wchar_t *, wchar_t **);
using StrtoldFn = int(const char *, LongDouble *, char **);
using CvtFn = char *(double, int, int *, int *);
using WCvtFn = wchar_t *(double, int, int *, int *);
using GcvtFn = char *(double, int, char *);
using LDcvtFn = void(const LongDouble *, CvtRequest *, char *);
using EFGFn = char *(char *, char **, FormatSpec *);

// ---------------------------------------------------------------- text to number

struct StrtodCase {
  const char *text;
  double want;
  int end;     // offset of the end position
  bool erange; // a range error is reported
};

TEST(Strtod, ScannerRulesEndPositionsAndRangeErrors) {
  auto strtod_ = th::fn<StrtodFn>("strtod");
  ASSERT_TRUE(strtod_);
  const double inf = std::numeric_limits<double>::infinity();
  const StrtodCase cases[] = {
      {"  -12.5e1x", -125.0, 9, false},
      {"-0", -0.0, 2, false},
      {"0.000e5", 0.0, 7, false},
      {"+", 0.0, 0, false},
      {".", 0.0, 0, false},
      {"  e5", 0.0, 0, false},
      {"1e", 1.0, 1, false},
      {"1e+", 1.0, 1, false},
      {"1E-x", 1.0, 1, false},
      {"1.2.3", 1.2, 3, false},
      {"5.", 5.0, 2, false},
      {".5", 0.5, 2, false},
      {" \t\n\v\f\r7", 7.0, 7, false},
      {"\x1f 7", 0.0, 0, false}, // only space and 9 to 13 are white space
      {"inf", 0.0, 0, false},
      {"nan", 0.0, 0, false},
      {"0x10", 0.0, 1, false}, // no hexadecimal forms: the 0 is read, the x ends it
      {"--1", 0.0, 0, false},
      {"1e0000000000005", 1e5, 15, false}, // leading exponent zeros never reach the cap
      {"1e99999", inf, 7, true},
      {"-1e400", -inf, 6, true},
      {"1e12345", inf, 7, true}, // the fifth exponent digit is read and ignored
      {"1e-400", 0.0, 6, true},
      {"1.7976931348623159e308", inf, 22, true},
      {"1.7976931348623157e308", std::numeric_limits<double>::max(), 22, false},
      {"2.2250738585072014e-308", std::numeric_limits<double>::min(), 23, false},
  };
  for (const StrtodCase &c : cases) {
    SCOPED_TRACE(c.text);
    char *end = nullptr;
    errno = 0;
    double r = strtod_(c.text, &end);
    EXPECT_EQ(bits_of(r), bits_of(c.want)) << r;
    EXPECT_EQ(end - c.text, c.end);
    EXPECT_EQ(errno == ERANGE, c.erange);
  }
  // A null end pointer is allowed.
  EXPECT_EQ(strtod_("42", nullptr), 42.0);
}

TEST(Strtod, DenormalsAndHugeValueComeWithRangeErrors) {
  auto strtod_ = th::fn<StrtodFn>("strtod");
  errno = 0;
  double d = strtod_("4e-320", nullptr);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(std::fpclassify(d), FP_SUBNORMAL);
  EXPECT_LE(std::fabs(d - 4e-320), std::numeric_limits<double>::denorm_min());
  // The huge value is the companion's, whatever it holds.
  double saved = *th::rt().huge_value;
  *th::rt().huge_value = 12345.0;
  errno = 0;
  EXPECT_EQ(strtod_("1e99999", nullptr), 12345.0);
  EXPECT_EQ(strtod_("-1e99999", nullptr), -12345.0);
  EXPECT_EQ(errno, ERANGE);
  *th::rt().huge_value = saved;
}

TEST(Strtod, DigitsBeyondNineteenAreDroppedNotRounded) {
  auto strtod_ = th::fn<StrtodFn>("strtod");
  char *end;
  double a = strtod_("12345678901234567890123", &end);
  EXPECT_EQ(bits_of(a), bits_of(strtod_("1234567890123456789e4", nullptr)));
  EXPECT_EQ(*end, 0);
  // 19 nines and then a 9 that would round: the tail only shifts the exponent.
  EXPECT_EQ(bits_of(strtod_("99999999999999999999", nullptr)), bits_of(strtod_("9999999999999999999e1", nullptr)));
  // Very long texts: every digit is consumed, the count only moves the exponent.
  std::string ones(5000, '1');
  errno = 0;
  EXPECT_EQ(strtod_(ones.c_str(), &end), std::numeric_limits<double>::infinity());
  EXPECT_EQ(end - ones.c_str(), 5000);
  EXPECT_EQ(errno, ERANGE);
  std::string one = "1" + std::string(400, '0') + "e-400";
  errno = 0;
  EXPECT_EQ(strtod_(one.c_str(), &end), 1.0);
  EXPECT_EQ(*end, 0);
  EXPECT_EQ(errno, 0);
  std::string tiny = "0." + std::string(5000, '0') + "1";
  errno = 0;
  EXPECT_EQ(bits_of(strtod_(tiny.c_str(), &end)), 0u);
  EXPECT_EQ(*end, 0);
  EXPECT_EQ(errno, ERANGE);
}

TEST(Strtod, ScannerStatuses) {
  auto strtold = th::fn<StrtoldFn>("__Strtold");
  ASSERT_TRUE(strtold);
  struct {
    const char *text;
    int status;
  } rows[] = {{"1e309", 3}, {"1e-309", 2}, {"0", 0}, {"-0.0e99999", 0}, {"", 0},   {"1e308", 1},
              {"-1e-308", 1}, {"10e308", 3}, {"99e307", 1}, {"0.01e-307", 2}, {"1e-99999", 2}, {"12", 1}};
  for (auto &r : rows) {
    SCOPED_TRACE(r.text);
    LongDouble v = LongDouble::make(true, 123, 456);
    EXPECT_EQ(strtold(r.text, &v, nullptr), r.status);
    if (r.status == 0) {
      EXPECT_EQ(v.se, 0);
      EXPECT_EQ(v.significand(), 0u);
    }
  }
  // The extended result of an exact integer, and the sign bit of a negative one.
  LongDouble v;
  EXPECT_EQ(strtold("-1234567890123456789", &v, nullptr), 1);
  EXPECT_EQ(v.se, 0x8000 | (16383 + 60));
  EXPECT_EQ(v.significand(), 1234567890123456789ull << 3);
}

TEST(Strtod, AtofAndTheWideForms) {
  auto atof_ = th::fn<double(const char *)>("atof");
  auto wcstod_ = th::fn<WcstodFn>("wcstod");
  auto wtof = th::fn<double(const wchar_t *)>("_wtof");
  auto watof = th::fn<double(const wchar_t *)>("_watof");
  auto wstrtold = th::fn<int(const wchar_t *, LongDouble *, wchar_t **)>("__wStrtold");
  ASSERT_TRUE(atof_ && wcstod_ && wtof && watof && wstrtold);
  EXPECT_EQ(atof_(" 2.5e2z"), 250.0);
  const wchar_t *t = L"  -12.5e1x";
  wchar_t *end;
  EXPECT_EQ(wcstod_(t, &end), -125.0);
  EXPECT_EQ(end - t, 9);
  const wchar_t *e = L"1e+";
  EXPECT_EQ(wcstod_(e, &end), 1.0);
  EXPECT_EQ(end - e, 1);
  EXPECT_EQ(wtof(L"0.5"), 0.5);
  EXPECT_EQ(watof(L"-3"), -3.0);
  // Only the ASCII values are syntax: a fullwidth digit or a no-break space ends the text.
  const wchar_t odd[] = {0xFF11, 0};
  EXPECT_EQ(wcstod_(odd, &end), 0.0);
  EXPECT_EQ(end, odd);
  const wchar_t nbsp[] = {0xA0, L'1', 0};
  EXPECT_EQ(wcstod_(nbsp, &end), 0.0);
  EXPECT_EQ(end, nbsp);
  const wchar_t tail[] = {L'1', L'2', 0x0133, 0}; // 0x133's low byte is '3'
  EXPECT_EQ(wcstod_(tail, &end), 12.0);
  EXPECT_EQ(end, tail + 2);
  LongDouble v;
  EXPECT_EQ(wstrtold(L"1e-309", &v, nullptr), 2);
  errno = 0;
  EXPECT_EQ(wcstod_(L"1e400", nullptr), std::numeric_limits<double>::infinity());
  EXPECT_EQ(errno, ERANGE);
}

// ---------------------------------------------------------------- the digit generator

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

// ---------------------------------------------------------------- ecvt, fcvt, gcvt

struct EcvtRow {
  double v;
  int nd;
  const char *ecvt;
  int edecpt;
  const char *fcvt;
  int fdecpt;
  int sign;
};

TEST(Ecvt, DigitsDecimalPointsAndZeroFill) {
  auto ecvt_ = th::fn<CvtFn>("ecvt");
  auto fcvt_ = th::fn<CvtFn>("fcvt");
  ASSERT_TRUE(ecvt_ && fcvt_);
  const EcvtRow rows[] = {
      {123.456, 5, "12346", 3, "12345600", 3, 0},
      {0.000123456, 3, "123", -3, "000", 0, 0},
      {1e20, 4, "1000", 21, "1", 21, 0}, // fcvt: 4 + 21 >= 20, no zero fill
      {-2.5, 3, "250", 1, "2500", 1, -1},
      {9.99996, 5, "10000", 2, "999996", 1, 0},
      {0.0, 4, "0000", 0, "0000", 0, 0},
      {-0.0, 2, "00", 0, "00", 0, -1},
      {0.5, 0, "1", 1, "1", 1, 0},
      {1.5, 0, "0", 0, "2", 1, 0},
      {2.0 / 3.0, 25, "66666666666666663", 0, "66666666666666663", 0, 0},
      {-std::numeric_limits<double>::infinity(), 5, "inf", 0, "inf", 0, -1},
  };
  for (const EcvtRow &r : rows) {
    SCOPED_TRACE(r.v);
    int decpt = 77, sign = 77;
    EXPECT_STREQ(ecvt_(r.v, r.nd, &decpt, &sign), r.ecvt);
    EXPECT_EQ(decpt, r.edecpt);
    EXPECT_EQ(sign, r.sign);
    decpt = sign = 77;
    EXPECT_STREQ(fcvt_(r.v, r.nd, &decpt, &sign), r.fcvt);
    EXPECT_EQ(decpt, r.fdecpt);
    EXPECT_EQ(sign, r.sign);
  }
  // Both return the one conversion buffer, which the next call overwrites.
  int d, s;
  char *first = ecvt_(1.0, 3, &d, &s);
  EXPECT_EQ(fcvt_(2.0, 1, &d, &s), first);
  EXPECT_STREQ(first, "20");
}

TEST(Ecvt, SecondNamesWideFormsAndInPlaceSingles) {
  auto ecvt_ = th::fn<CvtFn>("ecvt");
  for (const char *name : {"_ecvt", "__ecvt", "_fcvt", "__fcvt"}) {
    auto f = th::fn<CvtFn>(name);
    ASSERT_TRUE(f) << name;
    int d, s;
    EXPECT_STREQ(f(-123.456, 2, &d, &s), name[std::strlen(name) - 4] == 'e' ? "12" : "12346") << name;
    EXPECT_EQ(s, -1);
  }
  auto wecvt = th::fn<WCvtFn>("_wecvt");
  auto wfcvt = th::fn<WCvtFn>("_wfcvt");
  auto wgcvt = th::fn<wchar_t *(double, int, wchar_t *)>("_wgcvt");
  ASSERT_TRUE(wecvt && wfcvt && wgcvt);
  int d, s;
  EXPECT_EQ(std::wstring(wecvt(123.456, 19, &d, &s)), L"1234560000000000000");
  EXPECT_EQ(d, 3);
  EXPECT_EQ(std::wstring(wfcvt(0.5, 2, &d, &s)), L"50");
  EXPECT_EQ(d, 0);
  wchar_t wbuf[64];
  EXPECT_EQ(wgcvt(-1e20, 6, wbuf), wbuf);
  EXPECT_EQ(std::wstring(wbuf), L"-1E+020");

  auto grecvt = th::fn<void(const float *, int, int *, int *, char *)>("_GR_ecvt");
  auto grfcvt = th::fn<void(const float *, int, int *, int *, char *)>("_GR_fcvt");
  ASSERT_TRUE(grecvt && grfcvt);
  float f = -0.1f; // 0.100000001490116...
  char out[32];
  d = s = 0;
  grecvt(&f, 10, &d, &s, out);
  EXPECT_STREQ(out, "1000000015");
  EXPECT_EQ(d, 0);
  EXPECT_EQ(s, -1);
  grfcvt(&f, 3, &d, &s, out);
  EXPECT_STREQ(out, "100");
  EXPECT_EQ(d, 0);
  char *buffer = ecvt_(1.0, 1, &d, &s);
  grecvt(&f, 2, &d, &s, out);
  EXPECT_STREQ(buffer, "10") << "the in-place entries go through the conversion buffer";
}

TEST(Gcvt, ShorterOfFixedAndExponentNotation) {
  auto gcvt_ = th::fn<GcvtFn>("gcvt");
  ASSERT_TRUE(gcvt_);
  struct {
    double v;
    int nd;
    const char *want;
  } rows[] = {{1e15, 15, "1E+015"},
              {1e15, 16, "1000000000000000"},
              {0.5, 0, "1E+000"},
              {1e20, 6, "1E+020"},
              {0.0001, 6, "0.0001"},
              {1e-5, 6, "1E-005"},
              {-0.0, 6, "-0"},
              {-std::numeric_limits<double>::quiet_NaN(), 6, "-nan"},
              {123.456, 6, "123.456"},
              {-2.5, 1, "-3"},
              {0.1, 40, "0.1000000000000000055511151231258"},
              {1e300, 3, "1E+300"}};
  for (auto &r : rows) {
    SCOPED_TRACE(r.v);
    char buf[128];
    EXPECT_EQ(gcvt_(r.v, r.nd, buf), buf);
    EXPECT_STREQ(buf, r.want);
  }
  char buf[128];
  gcvt_(2.0 / 3.0, 40, buf);
  EXPECT_EQ(std::strlen(buf), 33u) << buf; // "0." and 31 significant digits
  for (const char *name : {"_gcvt", "__gcvt"}) {
    auto g = th::fn<GcvtFn>(name);
    ASSERT_TRUE(g) << name;
    EXPECT_STREQ(g(1e15, 15, buf), "1E+015");
  }
}

// ---------------------------------------------------------------- formatting and scanning hooks

struct Formatted {
  std::string text;
  FormatSpec spec;
  bool advanced;
};

Formatted efg(char conv, int width, int precision, unsigned flags, char fill, double v) {
  static auto fn = th::fn<EFGFn>("_EFG_Format");
  Formatted f{};
  std::memset(&f.spec, 0x5A, sizeof f.spec); // bytes beyond the compact record are not read
  f.spec.reserved0 = 0;
  f.spec.width = width;
  f.spec.precision = precision;
  f.spec.flagsByte = uint8_t(flags);
  f.spec.conversion = conv;
  f.spec.fill = fill;
  f.spec.protocol = 0;
  unsigned char slot[16];
  std::memcpy(slot, &v, 8);
  char *cursor = reinterpret_cast<char *>(slot);
  char buf[128];
  std::memset(buf, 'Z', sizeof buf);
  EXPECT_EQ(fn(buf, &cursor, &f.spec), buf);
  f.advanced = cursor == reinterpret_cast<char *>(slot) + 8;
  f.text = buf;
  return f;
}

TEST(EFGFormat, CompactProtocol) {
  ASSERT_TRUE(th::fn<EFGFn>("_EFG_Format"));
  const double ninf = -std::numeric_limits<double>::infinity();
  struct {
    char conv;
    int width, precision;
    unsigned flags;
    char fill;
    double v;
    const char *want;
  } rows[] = {
      {'f', 0, -1, 0, ' ', 123.456, "123.456000"},
      {'e', 0, -1, 0, ' ', 123.456, "1.234560e+002"},
      {'g', 0, -1, 0, ' ', 123.456, "123.456"},
      {'E', 12, 2, 0, ' ', 123.456, "   1.23E+002"},
      {'f', 12, 2, 0, '0', 123.456, "000000123.46"},
      {'f', 12, 2, 0, '0', -123.456, "-00000123.46"},
      {'f', 12, 2, SPEC_LEFT, ' ', 123.456, "123.46      "},
      {'f', 12, 2, SPEC_LEFT, '0', 123.456, "123.46      "},
      {'f', 12, 2, SPEC_PLUS, ' ', 123.456, "     +123.46"},
      {'f', 12, 2, SPEC_BLANK, ' ', 123.456, "      123.46"},
      {'f', 12, 2, SPEC_BLANK | SPEC_PLUS, ' ', 123.456, "     +123.46"},
      {'g', 0, -1, 0, ' ', 0.0001, "0.0001"},
      {'g', 0, -1, 0, ' ', 1e-5, "1e-005"},
      {'g', 0, -1, 0, ' ', 1e6, "1e+006"},
      {'g', 0, -1, 0, ' ', 1e5, "100000"},
      {'g', 0, -1, SPEC_ALT, ' ', 1e5, "100000."},
      {'G', 0, -1, 0, ' ', 1e-5, "1E-005"},
      {'g', 0, 0, 0, ' ', 100.0, "1e+002"},
      {'f', 0, 0, 0, ' ', 1.0, "1"},
      {'f', 0, 0, SPEC_ALT, ' ', 1.0, "1."},
      {'e', 0, 0, 0, ' ', 1.0, "1e+000"},
      {'e', 0, 0, SPEC_ALT, ' ', 1.0, "1.e+000"},
      {'f', 0, -1, 0, ' ', 1e300, "***************************************"},
      {'f', 0, 40, 0, ' ', 1.0, "***************************************"},
      {'e', 8, -1, 0, ' ', ninf, "    -inf"},
      {'f', 8, -1, 0, '0', ninf, "-0000inf"}, // zero fill is layout only
      {'g', 0, -1, 0, ' ', std::numeric_limits<double>::quiet_NaN(), "nan"},
      {'f', 0, 20, 0, ' ', 0.1, "0.10000000000000001000"},
      {'e', 0, 3, 0, ' ', -0.0, "-0.000e+000"},
      {'f', 3, 1, 0, ' ', -2.25, "-2.3"}, // the field is a minimum
  };
  for (auto &r : rows) {
    SCOPED_TRACE(std::string(1, r.conv) + " " + r.want);
    Formatted f = efg(r.conv, r.width, r.precision, r.flags, r.fill, r.v);
    EXPECT_EQ(f.text, r.want);
    EXPECT_TRUE(f.advanced);
    EXPECT_EQ(f.spec.flagsByte, 0);
    EXPECT_EQ(f.spec.precision, 0);
    EXPECT_EQ(f.spec.conversion, r.conv);
  }
  // The width left over is given back; the asterisks leave it alone.
  EXPECT_EQ(efg('E', 12, 2, 0, ' ', 123.456).spec.width, 3);
  EXPECT_EQ(efg('e', 4, -1, 0, ' ', 123.456).spec.width, 4 - 13);
  EXPECT_EQ(efg('f', 7, -1, 0, ' ', 1e300).spec.width, 7);
  // Widths and precisions far from any text: the counts keep to their range.
  constexpr int kMin = -2147483647 - 1, k30 = 1 << 30;
  EXPECT_EQ(efg('g', -k30, -1, 0, ' ', 1.5).spec.width, -k30 - 3);
  EXPECT_EQ(efg('g', -k30 - 1, -1, 0, ' ', 1.5).spec.width, -k30 - 4);
  EXPECT_EQ(efg('g', kMin + 2, -1, 0, ' ', -1.5).spec.width, kMin);
  Formatted far = efg('f', kMin, 2147483647, 0, ' ', 1.5); // 1.5 and 2^31 - 2 zeros
  EXPECT_EQ(far.text, "***************************************");
  EXPECT_EQ(far.spec.width, kMin);
  EXPECT_EQ(efg('f', k30, 2, 0, '0', 1.5).text, "***************************************");
  // Only the 26 bytes of the compact record are written back.
  Formatted f = efg('f', 0, 2, 0, ' ', 1.0);
  EXPECT_EQ(f.spec.headLen, 0x5A5A5A5A);
  EXPECT_EQ(f.spec.prefixLen, 0x5A5A5A5A);
}

TEST(EFGFormat, FullProtocolLeavesTheAssemblyToTheCaller) {
  auto fn = th::fn<EFGFn>("_EFG_Format");
  auto run = [&](char conv, int precision, unsigned flags, double v, FormatSpec &spec, char *buf) {
    std::memset(&spec, 0, sizeof spec);
    spec.precision = precision;
    spec.conversion = conv;
    spec.fill = ' ';
    spec.protocol = 1;
    spec.flagsWord = uint16_t(flags);
    spec.flagsByte = 0xFF; // the full protocol reads the word
    double slot = v;
    char *cursor = reinterpret_cast<char *>(&slot);
    EXPECT_EQ(fn(buf, &cursor, &spec), buf);
    EXPECT_EQ(spec.protocol, 0);
  };
  FormatSpec spec;
  char buf[64];
  run('f', 2, 0, 1e300, spec, buf);
  EXPECT_EQ(spec.prefixLen, 0);
  EXPECT_EQ(spec.headLen, 17); // 1e300 is 1.0000000000000000525...e300: 17 digits, then zeros
  EXPECT_EQ(spec.headZeros, 284);
  EXPECT_EQ(spec.tailLen, 1);
  EXPECT_EQ(spec.tailZeros, 2);
  EXPECT_EQ(std::string(buf + 1, 18), "10000000000000001.");
  run('e', 2, SPEC_PLUS, -123.456, spec, buf);
  EXPECT_EQ(spec.prefixLen, 1);
  EXPECT_EQ(spec.headLen, 4);
  EXPECT_EQ(spec.tailLen, 5);
  EXPECT_EQ(std::string(buf, 10), "-1.23e+002");
  run('g', -1, SPEC_BLANK, 5.0, spec, buf);
  EXPECT_EQ(spec.prefixLen, 1);
  EXPECT_EQ(std::string(buf, 2), " 5");
}

TEST(EFGFormat, GettersAndScanningHooks) {
  auto get_efg = th::fn<EFGFn *()>("__get_EFG_Format");
  auto get_s2d = th::fn<void (*())(const char *, double *)>("__get__cnvs2d");
  auto cnvs2d = th::fn<void(const char *, double *)>("__cnvs2d");
  auto cnvd2f = th::fn<int(const double *, float *)>("__cnvd2f");
  ASSERT_TRUE(get_efg && get_s2d && cnvs2d && cnvd2f);
  EXPECT_EQ(reinterpret_cast<void *>(get_efg()), th::find("_EFG_Format"));
  EXPECT_EQ(reinterpret_cast<void *>(get_s2d()), reinterpret_cast<void *>(cnvs2d));
  double d = 0;
  errno = 0;
  cnvs2d(" -2.5e-1 rest", &d);
  EXPECT_EQ(d, -0.25);
  cnvs2d("1e400", &d);
  EXPECT_EQ(d, std::numeric_limits<double>::infinity());
  EXPECT_EQ(errno, ERANGE);

  struct {
    double v;
    int ret;
  } rows[] = {{1.0, 0},
              {-0.0, 0},
              {0.0, 0},
              {1.175494351e-38, 0},
              {-3.402823466e+38, 0},
              {1e-40, 1},
              {3.5e38, 1},
              {-3.5e38, 1},
              {double(std::numeric_limits<float>::min()), 1}, // just below the scanner's limit
              {std::numeric_limits<double>::infinity(), 1},
              {std::numeric_limits<double>::quiet_NaN(), 1}};
  for (auto &r : rows) {
    SCOPED_TRACE(r.v);
    float target = 7.0f;
    EXPECT_EQ(cnvd2f(&r.v, &target), r.ret);
    EXPECT_EQ(bits_of(target), bits_of(r.ret ? 7.0f : static_cast<float>(r.v)));
  }
}

// ---------------------------------------------------------------- round trips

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

// gcvt's 31 digits always determine the double; the 16 significant digits of %.16e (the
// generator's default limit) do where the text is not too close to a midpoint.
TEST(Decimal, TextsOfGcvtAndOfTheExponentFormReadBackToTheSameDouble) {
  auto strtod_ = th::fn<StrtodFn>("strtod");
  auto gcvt_ = th::fn<GcvtFn>("gcvt");
  std::mt19937_64 rng(20261222);
  int checked = 0, determined = 0;
  for (int i = 0; i < 20000; ++i) {
    uint64_t b = rng();
    double x;
    std::memcpy(&x, &b, 8);
    if (!std::isfinite(x)) continue;
    char g[128];
    gcvt_(x, 31, g);
    ASSERT_EQ(bits_of(strtod_(g, nullptr)), bits_of(x)) << g;
    ++checked;
    Formatted e = efg('e', 0, 16, 0, ' ', x);
    if (!determines(e.text.c_str(), x)) continue;
    ASSERT_EQ(bits_of(strtod_(e.text.c_str(), nullptr)), bits_of(x)) << e.text;
    ++determined;
  }
  EXPECT_GT(checked, 19000);
  EXPECT_GT(determined, checked / 2);
}

TEST(Decimal, CoprocessorBuildRestoresTheControlWord) {
  if (!th::fpu_build()) GTEST_SKIP() << "numfpu_stack sets the precision control";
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
