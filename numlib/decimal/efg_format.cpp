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

// Eight bytes a step, then the rest (the pieces never overlap).
void copy_text(char *dst, const char *src, int64_t n) {
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) __builtin_memcpy(dst + i, src + i, 8);
  for (; i < n; ++i) dst[i] = src[i];
}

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
// counted zero runs put in place, and 39 asterisks for a result of 40 characters or more.
void expand_compact(char *buffer, FormatSpec &w) {
  const bool left = w.flagsWord & SPEC_LEFT;
  auto total = [&] {
    return int64_t(w.prefixLen) + w.leadZeros + w.headLen + w.headZeros + w.tailLen + w.tailZeros;
  };
  if (!left && w.fill == '0') {
    int64_t extra = int64_t(w.width) - total();
    if (extra > 0) w.leadZeros = saturate(w.leadZeros + extra);
  }
  int64_t all = total();
  if (all >= kCompactLimit) {
    for (int i = 0; i < kStars; ++i) buffer[i] = '*';
    buffer[kStars] = 0;
    return;
  }
  // The pieces, short now that the total is below 40: the prefix, then the written head and
  // tail (the byte kept free for a sign is dropped when no sign was written).
  char prefix = buffer[0];
  char text[kCompactLimit];
  int written = w.headLen + w.tailLen;
  copy_text(text, buffer + 1, written);
  int64_t width = int64_t(w.width) - all;
  w.width = saturate(width);
  int64_t at = 0;
  auto put = [&](char c, int64_t count) {
    for (int64_t i = 0; i < count; ++i) buffer[at++] = c;
  };
  if (!left && w.fill == ' ') put(' ', width);
  if (w.prefixLen > 0) buffer[at++] = prefix;
  put('0', w.leadZeros);
  copy_text(buffer + at, text, w.headLen);
  at += w.headLen;
  put('0', w.headZeros);
  copy_text(buffer + at, text + w.headLen, w.tailLen);
  at += w.tailLen;
  put('0', w.tailZeros);
  if (left) put(' ', width);
  buffer[at] = 0;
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
  const bool compact = spec->protocol == 0;
  FormatSpec work;
  FormatSpec &s = compact ? work : *spec;
  if (compact) {
    work = FormatSpec{};
    __builtin_memcpy(&work, spec, FORMAT_SPEC_COMPACT_SIZE);
    work.flagsWord = work.flagsByte;
  }

  CvtRequest rq{};
  char conv = s.conversion;
  char lower = (conv >= 'A' && conv <= 'Z') ? char(conv + ('a' - 'A')) : conv;
  int32_t precision = s.precision;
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
  if (s.flagsWord & SPEC_ALT) rq.flags |= KEEP_POINT;

  double value;
  __builtin_memcpy(&value, *args, sizeof value);
  *args += sizeof value;
  LongDouble x = numlib::widened_record(value);
  if (precision == -1) precision = 6;
  rq.precision = precision;
  rq.expWidth = 0;
  __LDcvt(&x, &rq, buffer + 1);
  s.headLen = rq.headLen;
  s.headZeros = rq.headZeros;
  s.tailLen = rq.tailLen;
  s.tailZeros = rq.tailZeros;

  // A caller's negative prefix length would put the sign before its buffer.
  if (s.prefixLen < 0) s.prefixLen = 0;
  char sign = rq.sign < 0 ? '-' : (s.flagsWord & SPEC_PLUS) ? '+' : (s.flagsWord & SPEC_BLANK) ? ' ' : 0;
  if (sign) buffer[s.prefixLen++] = sign;

  if (!compact) {
    s.protocol = 0;
    return buffer;
  }
  expand_compact(buffer, work);
  work.flagsByte = uint8_t(work.flagsWord);
  __builtin_memcpy(spec, &work, FORMAT_SPEC_COMPACT_SIZE);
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
