// Decimal text to number: the extended scanners __Strtold and __wStrtold, and strtod, wcstod,
// atof and _wtof over them.
#include "numlib/config/build.hpp"
#include "numlib/decimal/decimal.hpp"
#include "numlib/decimal/pow10.hpp"
#include "numlib/extended/extended_real.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/companion.hpp"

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
  auto counted = [](int count, long run) { return run >= kCountCap - count ? kCountCap : count + int(run); };
  auto digits = [&](bool after_point) {
    // Local cursors: the captured ones would be reloaded and stored at every character.
    const Ch *const start = p;
    const Ch *q = p;
    int kept = stored;
    for (Ch c; unsigned(c = *q) - unsigned('0') < 10u; ++q) { // is_digit, in one comparison
      if (kept < kStoredDigits) s.digits[kept++] = c;
    }
    p = q;
    stored = kept;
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
  while (stored > 0 && s.digits[stored - 1] == Ch('0')) {
    --stored;
    ++n;
  }
  s.digits[stored] = Ch(0);
  s.count = stored;
  s.exponent = n;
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

// The double of a scanned value, with the range decisions made on its extended exponent field:
// from 2^1024 up the huge value; from 15309 (just above the double denormals) narrowing with a
// range error for denormal, zero or infinite results; below, always a range error.
double to_double(int status, const LongDouble &v) {
  if (status == 0) return 0.0;
  int e = v.exponent();
  if (e >= 17407) {
    __set_ERANGE();
    if (!v.negative()) return _HugeValue;
    if constexpr (build::calls) return (-CallDouble(_HugeValue)).v;
    else return -_HugeValue;
  }
  double d = narrowed_record(v);
  if (e >= 15309) {
    if (status == 3) {
      __set_ERANGE();
    } else {
      if (bits::exponent_field(d) == 0) __set_ERANGE();
      if (bits::exponent_field(d) == 0x7FF) __set_ERANGE();
    }
  } else {
    __set_ERANGE();
  }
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
  LongDouble v;
  int status = __Strtold(text, &v, end);
  return to_double(status, v);
}

double wcstod(const wchar_t *text, wchar_t **end) {
  LongDouble v;
  int status = __wStrtold(text, &v, end);
  return to_double(status, v);
}

double atof(const char *text) { return strtod(text, nullptr); }

double _wtof(const wchar_t *text) { return wcstod(text, nullptr); }

} // extern "C"

// The forwarders the export table generates to these routines.
#include "numlib/decimal/strtod_entries.inc"
