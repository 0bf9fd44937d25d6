// The companion stand-in's formatter and scanner, built on the library's hooks: what a C
// program's printf and scanf of floating-point numbers go through.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "numlib/decimal/decimal_types.hpp"
#include "tests/support/harness.hpp"

namespace {

using EFGFn = char *(char *, char **, FormatSpec *);
using SnprintfFn = int(char *, size_t, const char *, ...);
using SscanfFn = int(const char *, const char *, ...);
using BindFn = void(EFGFn *(*)(), void (*(*)())(const char *, double *), int (*)(const double *, float *));

struct CompanionIO {
  SnprintfFn *snprintf_ = nullptr;
  SscanfFn *sscanf_ = nullptr;
  CompanionIO() {
    auto bind = reinterpret_cast<BindFn *>(th::rtcore_symbol("rtcore_bind_float_hooks"));
    snprintf_ = reinterpret_cast<SnprintfFn *>(th::rtcore_symbol("rtcore_snprintf"));
    sscanf_ = reinterpret_cast<SscanfFn *>(th::rtcore_symbol("rtcore_sscanf"));
    if (!bind || !snprintf_ || !sscanf_) return;
    bind(th::fn<EFGFn *()>("__get_EFG_Format"), th::fn<void (*())(const char *, double *)>("__get__cnvs2d"),
         th::fn<int(const double *, float *)>("__cnvd2f"));
  }
};

TEST(CompanionFormatter, PrintsThroughTheFormattingHook) {
  CompanionIO io;
  ASSERT_TRUE(io.snprintf_ && io.sscanf_);
  char buf[512];
  struct {
    const char *fmt;
    double v;
    const char *want;
  } rows[] = {{"%e", 123.456, "1.234560e+002"},  {"%f", 123.456, "123.456000"},   {"%g", 123.456, "123.456"},
              {"%12.2E", 123.456, "   1.23E+002"}, {"%012.2f", -123.456, "-00000123.46"},
              {"%-10.1f|", 2.25, "2.3       |"},   {"%+.3g", 0.5, "+0.5"},            {"% f", 1.0, " 1.000000"},
              {"%#.0f", 3.0, "3."},                {"%#g", 1e5, "100000."},          {"%G", 1e-10, "1E-010"},
              {"%8e", -HUGE_VAL, "    -inf"},      {"%08f", -HUGE_VAL, "    -inf"},   {"%.1f", 0.05, "0.1"},
              {"%.20f", 0.1, "0.10000000000000001000"}, {"%.3e", 0.0, "0.000e+000"}};
  for (auto &r : rows) {
    io.snprintf_(buf, sizeof buf, r.fmt, r.v);
    EXPECT_STREQ(buf, r.want) << r.fmt;
  }
  // The full protocol has no length limit: every place of 1e300 is there (17 digits, then zeros).
  int n = io.snprintf_(buf, sizeof buf, "%.2f", 1e300);
  EXPECT_EQ(n, 304);
  EXPECT_EQ(std::string(buf), "10000000000000001" + std::string(284, '0') + ".00");
  // Star width and precision, integers and strings beside the floats; output cut at the size.
  io.snprintf_(buf, sizeof buf, "[%*.*f] %d %5s %x", 9, 3, 3.14159, -42, "ab", 255u);
  EXPECT_STREQ(buf, "[    3.142] -42    ab ff");
  EXPECT_EQ(io.snprintf_(buf, 5, "%f", 1.0), 8);
  EXPECT_STREQ(buf, "1.00");
}

TEST(CompanionFormatter, ScansThroughTheScanningHooks) {
  CompanionIO io;
  ASSERT_TRUE(io.sscanf_);
  double d = 0;
  float f = 0;
  int i = 0;
  EXPECT_EQ(io.sscanf_("  -12.5e1x 0.25 7", "%lfx %f %d", &d, &f, &i), 3);
  EXPECT_EQ(d, -125.0);
  EXPECT_EQ(f, 0.25f);
  EXPECT_EQ(i, 7);
  // A float target out of range stays as it was and stops the scan.
  f = 9.0f;
  EXPECT_EQ(io.sscanf_("1e-40 5", "%f %d", &f, &i), 0);
  EXPECT_EQ(f, 9.0f);
  EXPECT_EQ(io.sscanf_("1e", "%lf", &d), 1);
  EXPECT_EQ(d, 1.0);
  EXPECT_EQ(io.sscanf_("", "%lf", &d), -1);
  // What the formatter prints with 17 digits, the scanner reads back.
  char buf[64];
  for (double x : {2.0 / 3.0, 1.7976931348623157e308, 0.1 + 0.2}) {
    io.snprintf_(buf, sizeof buf, "%.16e", x);
    EXPECT_EQ(io.sscanf_(buf, "%lf", &d), 1);
    EXPECT_EQ(d, x) << buf;
  }
}

// The character total counts in 64 bits: an output of INT_MAX characters is counted, a longer
// one or a width or precision beyond INT_MAX fails with EOVERFLOW; both at once, without writing
// what does not fit.
TEST(CompanionFormatter, WidthsAndPrecisionsAtIntMaxAndBeyond) {
  CompanionIO io;
  ASSERT_TRUE(io.snprintf_);
  char buf[64];
  const struct {
    const char *fmt;
    int star; // the * argument, or 0 for none
    double v;
    int want;
    const char *start;
  } rows[] = {
      {"%.2147483645f", 0, 1.5, 2147483647, "1.5000"}, // "1." and 2147483645 digits
      {"%.2147483646f", 0, 1.5, -1, "1.5000"},
      {"%.2147483647f", 0, 1.5, -1, "1.5000"},
      {"%.*f", 2147483647, 1.5, -1, "1.5000"},
      {"%.2147483647e", 0, 1.5, -1, "1.5000"},
      {"%.2147483648f", 0, 1.5, -1, ""},
      {"%.4294967297f", 0, 1.5, -1, ""},       // 2^32 + 1 would wrap to 1
      {"%2147483647f", 0, 1.5, 2147483647, "    "},
      {"%2147483648f", 0, 1.5, -1, ""},
      {"%*f", 2147483647, 1.5, 2147483647, "    "},
      {"x%2147483647f", 0, 1.5, -1, "x   "}, // one more than INT_MAX
      {"%.2147483647g", 0, 1.5, 3, "1.5"},  // g drops the trailing zeros
  };
  for (const auto &r : rows) {
    errno = 0;
    std::memset(buf, 'Z', sizeof buf);
    const int n = r.star ? io.snprintf_(buf, sizeof buf, r.fmt, r.star, r.v) : io.snprintf_(buf, sizeof buf, r.fmt, r.v);
    EXPECT_EQ(n, r.want) << r.fmt;
    EXPECT_EQ(errno, r.want < 0 ? EOVERFLOW : 0) << r.fmt;
    EXPECT_EQ(std::string(buf).substr(0, std::strlen(r.start)), r.start) << r.fmt;
    EXPECT_LT(std::strlen(buf), sizeof buf) << r.fmt;
  }
}

} // namespace
