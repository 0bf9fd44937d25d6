// __LDcvt on arbitrary extended values (unnormals and pseudo-NaNs included) and requests, into
// an output buffer of exactly the size the generator promises: the kept digits (40 at most), a
// leading zero, a point, the scale's zeros, the letter, the sign, four exponent digits and the
// terminator. The record must describe what was written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/support.hpp"
#include "numlib/decimal/decimal_types.hpp"
#include "numlib/extended/long_double.hpp"

namespace {
using LDcvt = void(const LongDouble *, CvtRequest *, char *);
using fz::check;
using fz::take;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const auto fns = fz::every_build([](const fz::Build &b) { return fz::entry<LDcvt>(b.library, "__LDcvt"); });
  const uint8_t *p = data;
  size_t left = size;
  LongDouble v{};
  std::memcpy(&v, p, left < 10 ? left : 10);
  v.pad = 0;
  p += left < 10 ? left : 10;
  left -= left < 10 ? left : 10;
  CvtRequest base{};
  base.precision = take<int32_t>(p, left);
  base.scale = take<int8_t>(p, left) % 64; // the scale's zeros are written, so keep it modest
  base.flags = take<int32_t>(p, left);
  base.expLetter = take<int32_t>(p, left);
  base.expWidth = take<int32_t>(p, left);
  if (take<uint8_t>(p, left) & 1) base.precision %= 64; // small precisions are the interesting ones
  size_t room = 40 + 1 + 1 + size_t(base.scale < 0 ? -base.scale : base.scale) + 1 + 1 + 4 + 1;
  for (LDcvt *fn : fns) {
    CvtRequest rq = base;
    std::vector<char> out(room);
    fn(&v, &rq, out.data());
    size_t len = std::strlen(out.data());
    check(len < room);
    check(rq.headLen >= 0 && rq.tailLen >= 0 && rq.headZeros >= 0 && rq.tailZeros >= 0);
    check(size_t(rq.headLen) + size_t(rq.tailLen) == len);
    check(rq.sign == 0 || rq.sign == -1);
  }
  return 0;
}
