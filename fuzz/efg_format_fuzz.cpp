// _EFG_Format in both protocols on arbitrary doubles and specifiers. The compact protocol's
// buffer is exactly what it may use: 40 characters, or the field width and a terminator when
// that is more; the full protocol's holds the sign byte and __LDcvt's output.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/support.hpp"
#include "numlib/decimal/decimal_types.hpp"

namespace {
using EFG = char *(char *, char **, FormatSpec *);
using fz::check;
using fz::take;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const auto fns = fz::every_build([](const fz::Build &b) { return fz::entry<EFG>(b.library, "_EFG_Format"); });
  const uint8_t *p = data;
  size_t left = size;
  double value = take<double>(p, left);
  FormatSpec base;
  std::memset(&base, 0, sizeof base);
  base.width = take<int16_t>(p, left) % 300;
  base.precision = take<int32_t>(p, left);
  uint8_t pick = take<uint8_t>(p, left);
  if (pick & 1) base.precision = base.precision % 50;
  if (pick & 2) base.precision = -1;
  base.flagsByte = take<uint8_t>(p, left);
  base.flagsWord = take<uint16_t>(p, left);
  base.conversion = take<char>(p, left);
  base.fill = (pick & 4) ? '0' : (pick & 8) ? ' ' : take<char>(p, left);
  base.protocol = (pick & 16) ? take<uint8_t>(p, left) | 1 : 0;
  base.prefixLen = (pick & 32) ? 1 : 0;
  for (EFG *fn : fns) {
    FormatSpec spec = base;
    unsigned char slot[8];
    std::memcpy(slot, &value, 8);
    char *cursor = reinterpret_cast<char *>(slot);
    if (base.protocol == 0) {
      size_t room = base.width + 1 > 40 ? size_t(base.width) + 1 : 40;
      std::vector<char> buf(room);
      check(fn(buf.data(), &cursor, &spec) == buf.data());
      size_t len = std::strlen(buf.data());
      check(len < room);
      check(spec.flagsByte == 0 && spec.precision == 0 && spec.protocol == 0);
    } else {
      std::vector<char> buf(1 + 1 + 27 + 1);
      check(fn(buf.data(), &cursor, &spec) == buf.data());
      check(spec.protocol == 0);
      check(spec.prefixLen >= 0 && spec.prefixLen <= 2 && spec.headLen >= 0 && spec.tailLen >= 0);
      check(size_t(spec.headLen + spec.tailLen) + 2 <= buf.size());
    }
    check(cursor == reinterpret_cast<char *>(slot) + 8);
  }
  return 0;
}
