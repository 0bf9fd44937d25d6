// The companion stand-in's formatter and scanner, built on the library's hooks: what a C
// program's printf and scanf of floating-point numbers go through.
#include <gtest/gtest.h>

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
              {"%.20f", 0.1, "0.10000000000000000000"}, {"%.3e", 0.0, "0.000e+000"}};
  for (auto &r : rows) {
    io.snprintf_(buf, sizeof buf, r.fmt, r.v);
    EXPECT_STREQ(buf, r.want) << r.fmt;
  }
  // The full protocol has no length limit: every digit of 1e300 is there.
  int n = io.snprintf_(buf, sizeof buf, "%.2f", 1e300);
  EXPECT_EQ(n, 304);
  EXPECT_EQ(std::string(buf), "1" + std::string(300, '0') + ".00");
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
  // What the formatter prints, the scanner reads back.
  char buf[64];
  double x = 2.0 / 3.0; // its 16 significant digits determine it
  io.snprintf_(buf, sizeof buf, "%.16e", x);
  EXPECT_EQ(io.sscanf_(buf, "%lf", &d), 1);
  EXPECT_EQ(d, x) << buf;
}

} // namespace
