// What the decimal tests share: the entries' types, an extended value's record, and one
// _EFG_Format call in the compact protocol.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "numlib/decimal/decimal_types.hpp"
#include "numlib/extended/long_double.hpp"
#include "tests/support/harness.hpp"

namespace decimal_tests {

using StrtodFn = double(const char *, char **);
using WcstodFn = double(const wchar_t *, wchar_t **);
using StrtoldFn = int(const char *, LongDouble *, char **);
using CvtFn = char *(double, int, int *, int *);
using WCvtFn = wchar_t *(double, int, int *, int *);
using GcvtFn = char *(double, int, char *);
using LDcvtFn = void(const LongDouble *, CvtRequest *, char *);
using EFGFn = char *(char *, char **, FormatSpec *);

inline LongDouble ext_of(long double v) {
  LongDouble r{};
  std::memcpy(&r, &v, 10);
  return r;
}

struct Formatted {
  std::string text;
  FormatSpec spec;
  bool advanced;
};

inline Formatted efg(char conv, int width, int precision, unsigned flags, char fill, double v) {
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

} // namespace decimal_tests
