// Decimal text to number: the scanners __Strtold and __wStrtold, strtod, wcstod and atof, in
// every build.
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

// Each text with its terminator as the last character before an inaccessible page: a read past
// the terminator faults. The digit runs take every length the readers step through (the points,
// signs and exponents around them included); results and ends equal those in ample room.
TEST(Strtod, ReadersStopAtTheTerminator) {
  auto strtod_ = th::fn<StrtodFn>("strtod");
  auto wcstod_ = th::fn<WcstodFn>("wcstod");
  ASSERT_TRUE(strtod_ && wcstod_);
  std::vector<std::string> texts = {"", " ", "-", "+.", ".", "0", "00", "0.", ".0", "0.000", "1e", "1e-", "5E+"};
  const std::string digits = "9876543210123456789012345";
  for (size_t k = 1; k <= digits.size(); ++k) {
    const std::string d = digits.substr(0, k);
    for (const std::string &t : {d, d + ".", "." + d, "-0.000" + d, "+" + d + "." + d, "1." + d + "e-" + d.substr(0, k % 6),
                                 d + "E+" + d.substr(0, k % 6), "  " + d + "e" + d.substr(0, k % 4)})
      texts.push_back(t);
  }
  for (const std::string &t : texts) {
    SCOPED_TRACE(t);
    char *want_end;
    const double want = strtod_(t.c_str(), &want_end);
    const size_t want_offset = size_t(want_end - t.c_str());

    th::GuardedBuffer narrow(t.size() + 1);
    std::memcpy(narrow.data(), t.c_str(), t.size() + 1);
    char *end;
    EXPECT_EQ(bits_of(strtod_(narrow.data(), &end)), bits_of(want));
    EXPECT_EQ(size_t(end - narrow.data()), want_offset);

    th::GuardedBuffer wide((t.size() + 1) * sizeof(wchar_t));
    wchar_t *w = reinterpret_cast<wchar_t *>(wide.data());
    for (size_t i = 0; i <= t.size(); ++i) w[i] = wchar_t(t[i]);
    wchar_t *wend;
    EXPECT_EQ(bits_of(wcstod_(w, &wend)), bits_of(want));
    EXPECT_EQ(size_t(wend - w), want_offset);
  }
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

} // namespace
