// Decimal text to number: the extended scanners __Strtold and __wStrtold, and strtod, wcstod,
// atof and _wtof beside them on the same scan.
#include "numlib/config/build.hpp"
#include "numlib/decimal/decimal.hpp"
#include "numlib/decimal/nearest.hpp"
#include "numlib/decimal/pow10.hpp"
#include "numlib/extended/extended_real.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/companion.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib::decimal {
namespace {

constexpr int kStoredDigits = 19; // below 2^64, so the companion converts them exactly
constexpr int kExponentCap = 1000; // exponent digits stop taking effect once the value reaches it
// Counts saturate here so that absurdly long texts cannot overflow; any count this large
// already takes the exponent past what the scaling can represent.
constexpr int kCountCap = 1 << 28;

template <class Ch> bool is_space(Ch c) { return c == Ch(' ') || (c >= Ch(9) && c <= Ch(13)); }
template <class Ch> bool is_digit(Ch c) { return c >= Ch('0') && c <= Ch('9'); }

// What the scan of a text leaves for the conversion: up to 19 significant digits (as the
// character type of the text, NUL-terminated), their count and the decimal exponent of the
// last one.
template <class Ch> struct Scanned {
  Ch digits[kStoredDigits + 1];
  int count;
  int exponent;
  bool negative;
  bool digit_seen;
  uint64_t value;     // the stored digits as an integer, trailing zeros included
  int value_exponent; // the decimal exponent of its last digit
};

// One pass over the text: white space (space and 9 to 13 only), a sign, the mantissa with at
// most one point, then an exponent only after a digit. The end is stored for every outcome:
// the start of the text without digits, the e when no exponent digit follows it.
template <class Ch> void scan(const Ch *text, Scanned<Ch> &s, Ch **end) {
  const Ch *p = text;
  while (is_space(*p)) ++p;
  s.negative = false;
  if (*p == Ch('+')) {
    ++p;
  } else if (*p == Ch('-')) {
    s.negative = true;
    ++p;
  }
  // The mantissa in runs, each with its one test a character: leading zeros (they only place
  // the point), the integer digits, then after a point its leading zeros when no digit came
  // yet, and the fraction digits. A run is counted (saturating) and stored once it has ended.
  bool digit_seen = false;
  int significant = 0, stored = 0, fraction = 0;
  uint64_t value = 0;
  auto counted = [](int count, long run) { return run >= kCountCap - count ? kCountCap : count + int(run); };
  auto digits = [&](bool after_point) {
    // Local cursors: the captured ones would be reloaded and stored at every character.
    const Ch *const start = p;
    const Ch *q = p;
    int kept = stored;
    uint64_t v = value;
    for (unsigned d; (d = unsigned(*q) - unsigned('0')) < 10u; ++q) { // is_digit, in one comparison
      if (kept < kStoredDigits) {
        s.digits[kept++] = Ch('0' + d);
        v = v * 10 + d;
      }
    }
    p = q;
    stored = kept;
    value = v;
    const long run = q - start;
    if (run == 0) return;
    digit_seen = true;
    if (after_point) fraction = counted(fraction, run);
    significant = counted(significant, run);
  };
  for (; *p == Ch('0'); ++p) digit_seen = true;
  digits(false);
  if (*p == Ch('.')) {
    ++p;
    if (significant == 0) {
      for (; *p == Ch('0'); ++p) {
        digit_seen = true;
        if (fraction < kCountCap) ++fraction;
      }
    }
    digits(true);
  }
  const Ch *stop = text;
  int exponent = 0;
  if (digit_seen) {
    stop = p;
    if (*p == Ch('e') || *p == Ch('E')) {
      const Ch *q = p + 1;
      bool negative = false;
      if (*q == Ch('+')) {
        ++q;
      } else if (*q == Ch('-')) {
        negative = true;
        ++q;
      }
      bool exp_digit = false;
      for (; is_digit(*q); ++q) {
        exp_digit = true;
        if (exponent < kExponentCap) exponent = exponent * 10 + int(*q - Ch('0'));
      }
      if (exp_digit) {
        stop = q;
        if (negative) exponent = -exponent;
      } else {
        exponent = 0; // the end stays at the e
      }
    }
  }
  if (end) *end = const_cast<Ch *>(stop);

  int n = exponent - fraction;
  if (significant > kStoredDigits) n += significant - kStoredDigits; // dropped, not rounded
  s.value = value;
  s.value_exponent = n;
  while (stored > 0 && s.digits[stored - 1] == Ch('0')) {
    --stored;
    ++n;
  }
  s.digits[stored] = Ch(0);
  s.count = stored;
  s.exponent = n;
  s.digit_seen = digit_seen;
}

// The exact integer of the digits scaled by 10^exponent, the sign, and the range status from
// the decimal exponent of the leading digit.
int finish(const char *digits, int count, int exponent, bool negative, LongDouble *result) {
  if (count == 0) {
    *result = LongDouble::make(false, 0, 0); // +0, whatever the sign
    return 0;
  }
  LongDouble x;
  __ZBuf2LD(digits, &x);
  if (exponent != 0) scale_by_any_held(&x, exponent);
  if (negative) x.se = uint16_t(x.se | 0x8000);
  *result = x;
  int leading = exponent + count - 1;
  return leading > 308 ? 3 : leading < -308 ? 2 : 1;
}

// The double of a scanned value: its stored digits (up to 19, so the text's cut to 19 digits)
// times 10^exponent rounded to nearest with ties to even. A range error for a result that
// overflows (+-_HugeValue from 2^1024 up, the rounded infinity below) and for a value below
// 2^-1022, whatever it rounds to. A zero keeps the text's sign. numfpu_stack raises the
// precision flag of an inexact result; beyond the range it takes the scanner's extended value
// and its narrowing too, for the flags these raise.
template <class Ch> double to_double(const Scanned<Ch> &s) {
  const uint64_t sign = s.negative && s.digit_seen ? uint64_t(1) << 63 : 0;
  double d;
  if (s.count == 0) {
    __builtin_memcpy(&d, &sign, sizeof d);
    return d;
  }
  const NearestDouble r = nearest_double(s.value, s.value_exponent);
  const bool overflow = r.bits == (uint64_t(0x7FF) << 52);
  if (overflow && !r.huge) {
    // Rounded up to the infinity: reported as the narrowing reports it (the companion's overflow
    // hook, the coprocessor's flags), on a value that rounds there.
    (void)narrowed_record(LongDouble::make(s.negative, LongDouble::bias + 1023, ~uint64_t(0)));
  } else if constexpr (build::coprocessor) {
    if (r.huge || r.tiny) {
      char narrow[kStoredDigits + 1];
      for (int i = 0; i <= s.count; ++i) narrow[i] = char(s.digits[i]);
      numlib::ExtendedPrecision pc;
      LongDouble v;
      finish(narrow, s.count, s.exponent, false, &v);
      if (v.exponent() < 17407) (void)narrowed_record(v);
    } else if (r.inexact) {
      x87::raise_inexact();
    }
  }
  if (overflow || r.tiny) __set_ERANGE();
  if (overflow && r.huge) {
    if (!s.negative) return _HugeValue;
    if constexpr (build::calls) return (-CallDouble(_HugeValue)).v;
    else return -_HugeValue;
  }
  const uint64_t bits = r.bits | sign;
  __builtin_memcpy(&d, &bits, sizeof d);
  return d;
}

} // namespace
} // namespace numlib::decimal

using namespace numlib::decimal;

extern "C" {

int __Strtold(const char *text, LongDouble *result, char **end) {
  numlib::ExtendedPrecision pc;
  Scanned<char> s;
  scan(text, s, end);
  return finish(s.digits, s.count, s.exponent, s.negative, result);
}

int __wStrtold(const wchar_t *text, LongDouble *result, wchar_t **end) {
  numlib::ExtendedPrecision pc;
  Scanned<wchar_t> s;
  scan(text, s, end);
  char narrow[kStoredDigits + 1];
  narrow[0] = 0;
  // The count plus one converts the terminator too.
  if (s.count > 0) wcstombs(narrow, s.digits, size_t(s.count) + 1);
  return finish(narrow, s.count, s.exponent, s.negative, result);
}

double strtod(const char *text, char **end) {
  Scanned<char> s;
  scan(text, s, end);
  return to_double(s);
}

double wcstod(const wchar_t *text, wchar_t **end) {
  Scanned<wchar_t> s;
  scan(text, s, end);
  return to_double(s);
}

double atof(const char *text) { return strtod(text, nullptr); }

double _wtof(const wchar_t *text) { return wcstod(text, nullptr); }

} // extern "C"

// The forwarders the export table generates to these routines.
#include "numlib/decimal/strtod_entries.inc"
