// The ecvt, fcvt and gcvt family, in every build.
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

} // namespace
