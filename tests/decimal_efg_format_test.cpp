// The formatting and scanning hooks of the companion run-time, in every build.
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

} // namespace
