// Every entry that writes into a caller's buffer, given exactly the size its contract in
// docs/abi.md promises, with an inaccessible page right after it, over the sizes, precisions,
// flags and values at the edge of the contract. A write past the end faults at once; a result
// must also be terminated inside its buffer and equal the one written into ample room.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

#include "numlib/decimal/decimal_types.hpp"
#include "numlib/extended/long_double.hpp"
#include "tests/support/harness.hpp"

namespace {

using namespace numlib::abi; // the request and format flags
using th::GuardedBuffer;

std::vector<double> edge_values() {
  using L = std::numeric_limits<double>;
  std::vector<double> v = {0.0,    -0.0,    1.0,     -1.0,    0.1,     2.0 / 3,  -2.0 / 3, 0.5,    99.5,
                           1e15,   1e16,    1e21,    1e-5,    1e-4,    9.99999999999999e-5, -9.5e-7, 1e30,
                           -1e31,  1e-29,   1e300,   -1e300,  L::max(), -L::max(), L::min(), L::denorm_min(),
                           -L::denorm_min(), 1e-310, 123456789012345678.0, -9.999999999999999e22, L::infinity(),
                           -L::infinity(), L::quiet_NaN(), -L::quiet_NaN()};
  return v;
}

// The extended value of a double, exactly.
LongDouble widen(double x) {
  long double w = x;
  LongDouble r{};
  std::memcpy(&r, &w, 10);
  r.pad = 0;
  return r;
}

// gcvt: a sign, the digits and at most a point, "E", a sign and three exponent digits, and the
// terminator: 39 bytes, or for ndigits above 37 a fixed-form value's integer digits (fewer than
// ndigits, at most 309), its sign and the terminator.
size_t gcvt_size(int ndigits) { return ndigits <= 37 ? 39 : size_t(std::min(ndigits, 309)) + 2; }

TEST(GuardedBuffers, GcvtFamily) {
  using Gcvt = char *(double, int, char *);
  using WGcvt = wchar_t *(double, int, wchar_t *);
  auto wgcvt = th::fn<WGcvt>("_wgcvt");
  ASSERT_TRUE(wgcvt);
  const int kDigits[] = {INT_MIN, -1, 0, 1, 2, 15, 16, 17, 30, 31, 32, 36, 37, 38, 39, 40, 60, 100, 308, 309, 310, 1000, INT_MAX};
  for (const char *name : {"gcvt", "_gcvt", "__gcvt"}) {
    auto f = th::fn<Gcvt>(name);
    ASSERT_TRUE(f) << name;
    for (int nd : kDigits) {
      GuardedBuffer buf(gcvt_size(nd));
      for (double v : edge_values()) {
        char ample[1024];
        f(v, nd, ample);
        ASSERT_EQ(f(v, nd, buf.data()), buf.data());
        ASSERT_LT(strnlen(buf.data(), buf.size()), buf.size()) << name << " " << nd << " " << v;
        EXPECT_STREQ(buf.data(), ample);
      }
    }
  }
  for (int nd : kDigits) {
    size_t n = gcvt_size(nd);
    GuardedBuffer buf(n * sizeof(wchar_t));
    auto *w = reinterpret_cast<wchar_t *>(buf.data());
    for (double v : edge_values()) {
      ASSERT_EQ(wgcvt(v, nd, w), w);
      size_t len = 0;
      while (len < n && w[len]) ++len;
      ASSERT_LT(len, n) << "_wgcvt " << nd << " " << v;
    }
  }
}

// The ecvt family's conversion buffer (20 wide characters) lent from a guarded page, and the
// single-precision forms' output (the text and its terminator: 20 bytes).
TEST(GuardedBuffers, EcvtFamilyConversionBuffer) {
  using Cvt = char *(double, int, int *, int *);
  using WCvt = wchar_t *(double, int, int *, int *);
  using GR = void(const float *, int, int *, int *, char *);
  auto lend = reinterpret_cast<void (*)(char *)>(th::rtcore_symbol("rtcore_lend_cvt_buffer"));
  ASSERT_TRUE(lend);
  constexpr size_t kChars = 20;
  GuardedBuffer cvt(kChars * sizeof(wchar_t)), out(kChars);
  lend(cvt.data());
  const int kDigits[] = {INT_MIN, -5, -1, 0, 1, 15, 16, 17, 18, 19, 20, 21, 40, 100, 1000, INT_MAX};
  for (int nd : kDigits)
    for (double v : edge_values()) {
      int dec = 0, sign = 0;
      for (const char *name : {"ecvt", "fcvt", "_ecvt", "__ecvt", "_fcvt", "__fcvt"}) {
        char *s = th::fn<Cvt>(name)(v, nd, &dec, &sign);
        ASSERT_EQ(s, cvt.data()) << name;
        ASSERT_LT(strnlen(s, kChars), kChars) << name << " " << nd << " " << v;
      }
      for (const char *name : {"_wecvt", "_wfcvt"}) {
        wchar_t *w = th::fn<WCvt>(name)(v, nd, &dec, &sign);
        ASSERT_EQ(reinterpret_cast<char *>(w), cvt.data()) << name;
        size_t len = 0;
        while (len < kChars && w[len]) ++len;
        ASSERT_LT(len, kChars) << name << " " << nd << " " << v;
      }
      float fv = float(v);
      for (const char *name : {"_GR_ecvt", "_GR_fcvt"}) {
        th::fn<GR>(name)(&fv, nd, &dec, &sign, out.data());
        ASSERT_LT(strnlen(out.data(), kChars), kChars) << name << " " << nd << " " << v;
      }
    }
  lend(nullptr);
}

TEST(GuardedBuffers, LdcvtWritesAtMostItsBound) {
  using Ldcvt = void(const LongDouble *, CvtRequest *, char *);
  auto f = th::fn<Ldcvt>("__LDcvt");
  ASSERT_TRUE(f);
  const int kPrecisions[] = {INT_MIN, -1, 0, 1, 16, 17, 31, 39, 40, 41, 1000, INT_MAX};
  const int kScales[] = {-40, -1, 0, 1, 2, 40};
  const int kWidths[] = {-1, 0, 1, 2, 3, 4, 9};
  // Most values keep fewer than 40 digits; a sweep over the exponents finds those that keep all.
  std::vector<double> values = edge_values(), sweep;
  for (int k = -300; k <= 308; k += 7) sweep.push_back(1.2345678901234567 * std::pow(10.0, k));
  long calls = 0;
  for (int scale : kScales) {
    // At most 40 digits, a leading zero, a point, |scale| zeros, the letter, a sign, four
    // exponent digits and the terminator.
    GuardedBuffer buf(size_t(49 + std::abs(scale)));
    for (int form : {FORM_EXP, FORM_FIXED, FORM_GENERAL})
      for (int extra = 0; extra < 16; ++extra)
        for (int p : kPrecisions)
          for (int w : kWidths)
            for (double v : p >= 39 && p <= 41 && w == 4 ? sweep : values) {
              LongDouble x = widen(v);
              CvtRequest r{};
              r.precision = p;
              r.scale = scale;
              r.flags = form | extra << 3;
              r.expLetter = 'e';
              r.expWidth = w;
              f(&x, &r, buf.data());
              ++calls;
              ASSERT_LT(strnlen(buf.data(), buf.size()), buf.size());
            }
  }
  EXPECT_GT(calls, 100000);
}

// _EFG_Format's compact protocol: the buffer holds 40 characters, or the width and a terminator
// when that is more, and only the record's first 26 bytes are the caller's.
TEST(GuardedBuffers, EfgFormatCompactProtocol) {
  auto f = th::fn<EFGFormatFn>("_EFG_Format");
  ASSERT_TRUE(f);
  GuardedBuffer record(28); // 26 bytes and two watched ones, so that the record stays aligned
  auto *spec = reinterpret_cast<FormatSpec *>(record.data());
  const int kPrecisions[] = {-1, 0, 1, 6, 17, 30, 38, 39, 40, 100, 1000};
  for (int width : {0, 10, 38, 39, 40, 41, 100}) {
    GuardedBuffer buf(size_t(std::max(40, width + 1)));
    for (char fill : {' ', '0'})
      for (unsigned flags : {0u, SPEC_ALT, SPEC_PLUS | SPEC_LEFT, SPEC_BLANK, SPEC_ALT | SPEC_LEFT})
        for (char conv : {'e', 'E', 'f', 'g', 'G'})
          for (int p : kPrecisions)
            for (double v : edge_values()) {
              std::memset(record.data(), 0, 26);
              record.data()[26] = record.data()[27] = 0x5A;
              spec->width = width;
              spec->precision = p;
              spec->flagsByte = uint8_t(flags);
              spec->conversion = conv;
              spec->fill = fill;
              double arg = v;
              char *cursor = reinterpret_cast<char *>(&arg);
              ASSERT_EQ(f(buf.data(), &cursor, spec), buf.data());
              EXPECT_EQ(cursor, reinterpret_cast<char *>(&arg) + 8);
              ASSERT_EQ(record.data()[26], 0x5A);
              ASSERT_EQ(record.data()[27], 0x5A);
              ASSERT_LT(strnlen(buf.data(), buf.size()), buf.size()) << width << " " << conv << " " << p << " " << v;
            }
  }
}

// The full protocol: the sign byte at prefixLen and the digit generator's output after the first
// byte, at most 25 bytes from the start of the buffer, or prefixLen + 1 when that is more.
TEST(GuardedBuffers, EfgFormatFullProtocol) {
  auto f = th::fn<EFGFormatFn>("_EFG_Format");
  ASSERT_TRUE(f);
  GuardedBuffer record(sizeof(FormatSpec));
  auto *spec = reinterpret_cast<FormatSpec *>(record.data());
  const int kPrecisions[] = {-1, 0, 1, 6, 17, 30, 38, 39, 40, 100, 1000, INT_MAX};
  for (int prefix : {0, 1, 24, 30}) {
    GuardedBuffer buf(size_t(std::max(25, prefix + 1)));
    for (unsigned flags : {0u, SPEC_ALT, SPEC_PLUS, SPEC_BLANK, SPEC_ALT | SPEC_PLUS})
      for (char conv : {'e', 'E', 'f', 'g', 'G'})
        for (int p : kPrecisions)
          for (double v : edge_values()) {
            std::memset(spec, 0, sizeof *spec);
            spec->precision = p;
            spec->conversion = conv;
            spec->fill = ' ';
            spec->protocol = 1;
            spec->flagsWord = uint16_t(flags);
            spec->prefixLen = prefix;
            double arg = v;
            char *cursor = reinterpret_cast<char *>(&arg);
            ASSERT_EQ(f(buf.data(), &cursor, spec), buf.data());
            EXPECT_EQ(spec->protocol, 0);
            ASSERT_LE(spec->prefixLen, prefix + 1);
            ASSERT_LE(1 + spec->headLen + spec->tailLen, 25) << conv << " " << p << " " << v;
          }
  }
}

} // namespace
