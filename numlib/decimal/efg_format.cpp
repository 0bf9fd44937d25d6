// The hooks of the companion run-time's formatted output and input: _EFG_Format for the e, f
// and g conversions, __cnvs2d and __cnvd2f for scanned values, and the two getters.
#include "numlib/config/build.hpp"
#include "numlib/decimal/decimal.hpp"
#include "numlib/extended/extended_real.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace numlib::decimal {
namespace {

constexpr int64_t kCompactLimit = 40; // a compact result of 40 or more characters is refused
constexpr int kStars = 39;

// float's range as the scanner checks it: 1.175494351e-38 and 3.402823466e+38 (the double
// values of these decimal constants, just inside FLT_MIN and FLT_MAX).
constexpr double kFloatLow = 0x1.00000000a639bp-126; // 1.175494351e-38
constexpr double kFloatHigh = 0x1.fffffdff07036p127; // 3.402823466e+38

bool in_float_range(double v) {
  if constexpr (build::calls) {
    CallDouble x = v;
    return (x >= CallDouble(kFloatLow) && x <= CallDouble(kFloatHigh)) ||
           (x <= -CallDouble(kFloatLow) && x >= -CallDouble(kFloatHigh));
  } else {
    return (v >= kFloatLow && v <= kFloatHigh) || (v <= -kFloatLow && v >= -kFloatHigh);
  }
}

// The compact protocol's expansion: sign prefix, zero fill or blank padding of the field, the
// counted zero runs put in place, and 39 asterisks for a result of 40 characters or more. The
// written head and tail (at buffer + at, 1 past the byte kept for a sign, or 0 where no sign can
// come) move in place to where they end up, the tail first when it moves right; then the zeros
// and blanks go round them. Each character is copied at most once, byte by byte (the counts are
// never negative).
template <class Int> void expand_compact(char *buffer, FormatSpec &w, int at) {
  const bool left = w.flagsWord & SPEC_LEFT;
  auto total = [&] {
    return Int(w.prefixLen) + w.leadZeros + w.headLen + w.headZeros + w.tailLen + w.tailZeros;
  };
  if (!left && w.fill == '0') {
    Int extra = Int(w.width) - total();
    if (extra > 0) w.leadZeros = saturate(w.leadZeros + extra);
  }
  Int all = total();
  if (all >= kCompactLimit) {
    for (int i = 0; i < kStars; ++i) buffer[i] = '*';
    buffer[kStars] = 0;
    return;
  }
  const char prefix = buffer[0];
  const Int width = Int(w.width) - all;
  w.width = saturate(width);
  const int sign = w.prefixLen > 0 ? 1 : 0;
  if (width <= 0 && w.leadZeros == 0 && w.headZeros == 0 && w.tailZeros == 0 && sign == at) {
    // Nothing to insert and the text where it belongs, terminated: the usual case.
    if (at == 0) buffer[w.headLen + w.tailLen + 1] = 0; // see below
    return;
  }
  const Int blanks = width > 0 ? width : 0;
  const Int front = (!left && w.fill == ' ') ? blanks : 0;
  const Int head = w.headLen, tail = w.tailLen;
  const Int head_at = front + sign + w.leadZeros, tail_at = head_at + head + w.headZeros;
  const char *const text = buffer + at;
  auto move = [](char *to, const char *from, Int n) {
    if (to > from) {
      for (Int i = n - 1; i >= 0; --i) to[i] = from[i];
    } else if (to < from) {
      for (Int i = 0; i < n; ++i) to[i] = from[i];
    }
  };
  if (tail_at >= at + head) {
    move(buffer + tail_at, text + head, tail);
    move(buffer + head_at, text, head);
  } else {
    move(buffer + head_at, text, head);
    move(buffer + tail_at, text + head, tail);
  }
  auto fill = [&](Int from, char c, Int n) {
    for (Int i = 0; i < n; ++i) buffer[from + i] = c;
  };
  fill(0, ' ', front);
  if (sign) buffer[front] = prefix;
  fill(front + sign, '0', w.leadZeros);
  fill(head_at + head, '0', w.headZeros);
  Int end = tail_at + tail;
  fill(end, '0', w.tailZeros);
  end += w.tailZeros;
  if (left) {
    fill(end, ' ', blanks);
    end += blanks;
  }
  buffer[end] = 0;
  // Written from buffer + 1, the text would have left its terminator one place past its own
  // length; the layout never ends before that length (its head and tail are in it).
  if (at == 0 && end == head + tail) buffer[end + 1] = 0;
}

// Whether the expansion's counts fit 32 bits: the field width within 2^30 and the digit
// generator's counts within 2^24 (the prefix is a sign at most, no lead zeros yet), so that no sum
// or difference of them can overflow; otherwise they are 64 bits.
bool narrow_counts(const FormatSpec &w) {
  constexpr uint32_t kWidth = uint32_t(1) << 30, kCount = uint32_t(1) << 24;
  return uint32_t(w.width) + kWidth < 2 * kWidth &&
         (uint32_t(w.headLen) | uint32_t(w.headZeros) | uint32_t(w.tailLen) | uint32_t(w.tailZeros)) < kCount;
}

} // namespace
} // namespace numlib::decimal

using namespace numlib::decimal;

extern "C" {

// Method: one request to __LDcvt for the double at the argument cursor (g: general form with
// letter e or E and precision 0 taken as 1; e: exponent form; anything else fixed; # keeps the
// point; no precision means 6), written after a byte kept for the sign. The full protocol
// returns the counted zero runs for the caller to expand; the compact one expands them here
// within the field width and reports the width left.
char *_EFG_Format(char *buffer, char **args, FormatSpec *spec) {
  // The compact protocol's caller has 26 bytes: only the fields within them are read there.
  const bool compact = spec->protocol == 0;
  const unsigned flags = compact ? spec->flagsByte : spec->flagsWord;

  CvtRequest rq; // every input set below; the outputs are all written
  rq.expLetter = 0;
  char conv = spec->conversion;
  char lower = (conv >= 'A' && conv <= 'Z') ? char(conv + ('a' - 'A')) : conv;
  int32_t precision = spec->precision;
  if (lower == 'g') {
    rq.flags = FORM_GENERAL;
    rq.scale = 1;
    rq.expLetter = char(conv - 2);
    if (precision == 0) precision = 1;
  } else if (lower == 'e') {
    rq.flags = FORM_EXP;
    rq.scale = 1;
    rq.expLetter = conv;
  } else {
    rq.flags = FORM_FIXED;
    rq.scale = 0;
  }
  if (flags & SPEC_ALT) rq.flags |= KEEP_POINT;

  uint64_t value;
  __builtin_memcpy(&value, *args, sizeof value);
  *args += sizeof value;
  if (precision == -1) precision = 6;
  rq.precision = precision;
  rq.expWidth = 0;
  // The digits go after a byte kept for the sign; in the compact protocol, where no sign can
  // come (a value without its sign bit, no plus or blank), where they end up: at the start.
  const int at = (compact && !(flags & (SPEC_PLUS | SPEC_BLANK)) && (value >> 63) == 0) ? 0 : 1;
  convert_bits(value, rq, buffer + at);
  const char sign = rq.sign < 0 ? '-' : (flags & SPEC_PLUS) ? '+' : (flags & SPEC_BLANK) ? ' ' : 0;

  if (!compact) {
    spec->headLen = rq.headLen;
    spec->headZeros = rq.headZeros;
    spec->tailLen = rq.tailLen;
    spec->tailZeros = rq.tailZeros;
    // A caller's negative prefix length would put the sign before its buffer.
    if (spec->prefixLen < 0) spec->prefixLen = 0;
    if (sign) buffer[spec->prefixLen++] = sign;
    spec->protocol = 0;
    return buffer;
  }

  if (sign) buffer[0] = sign;
  const int32_t signs = sign ? 1 : 0, width = spec->width;
  // The usual result: the text where it belongs and within the field, without zero runs (as
  // expand_compact finds it, which only terminates it).
  if (uint32_t(rq.headLen) < kCompactLimit && uint32_t(rq.tailLen) < kCompactLimit && (rq.headZeros | rq.tailZeros) == 0 &&
      signs == at) {
    const int32_t all = signs + rq.headLen + rq.tailLen;
    if (all < kCompactLimit && width <= all) {
      if (at == 0) buffer[all + 1] = 0;
      spec->width = saturate(int64_t(width) - all);
      spec->flagsByte = 0;
      spec->precision = 0;
      return buffer;
    }
  }
  // The working copy of the caller's 26 bytes: only these fields of them are read or changed (the
  // rest would be copied back as they were), each taken and given back in its own width; of the
  // rest only what the expansion reads is set (clearing the record is a string store).
  FormatSpec work;
  work.prefixLen = signs;
  work.leadZeros = 0;
  work.width = width;
  work.flagsWord = uint16_t(flags);
  work.fill = spec->fill;
  work.headLen = rq.headLen;
  work.headZeros = rq.headZeros;
  work.tailLen = rq.tailLen;
  work.tailZeros = rq.tailZeros;
  if (narrow_counts(work)) expand_compact<int32_t>(buffer, work, at);
  else expand_compact<int64_t>(buffer, work, at);
  // The copy back of the 26 bytes, then the cleared flags byte and precision: of what changed,
  // only the width survives.
  spec->width = work.width;
  spec->flagsByte = 0;
  spec->precision = 0;
  return buffer;
}

EFGFormatFn *__get_EFG_Format(void) { return _EFG_Format; }

void __cnvs2d(const char *text, double *target) { *target = strtod(text, nullptr); }

Cnvs2dFn *__get__cnvs2d(void) { return __cnvs2d; }

// Zeros of either sign and values inside float's normal range (the limits above, inclusive)
// are stored; anything else, NaNs and infinities included, leaves the target and returns 1.
int __cnvd2f(const double *source, float *target) {
  double v = *source;
  if (!numlib::bits::is_zero(v) && !in_float_range(v)) return 1;
  if constexpr (numlib::build::calls) *target = numlib::narrow(v);
  else *target = numlib::x87::store_float(static_cast<long double>(v));
  return 0;
}

} // extern "C"
