// Decimal text to number: the extended scanners __Strtold and __wStrtold, and strtod, wcstod,
// atof and _wtof beside them, with a scan of their own for the common texts and the scanners'
// for the rest.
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

// What the double readers need of a text: the integer of its first 19 significant digits
// (trailing zeros included), the decimal exponent of the last of them, the sign, and whether a
// digit was seen at all.
struct Number {
  uint64_t value;
  int exponent;
  bool negative;
  bool digit_seen;
};

// White space (space and 9 to 13 only) and a sign.
template <class Ch> [[gnu::always_inline]] inline const Ch *skip_space_and_sign(const Ch *p, bool &negative) {
  while (is_space(*p)) ++p;
  negative = false;
  if (*p == Ch('-')) {
    negative = true;
    ++p;
  } else if (*p == Ch('+')) {
    ++p;
    __asm__ volatile(""); // keeps the branch: a computed step would make every later read wait
  }
  return p;
}

// After a mantissa with a digit: an exponent, which counts only with a digit after the e and its
// sign. Returns the end of the text; the exponent stops taking digits once it reaches the cap.
template <class Ch> [[gnu::always_inline]] inline const Ch *exponent_part(const Ch *p, int &exponent) {
  exponent = 0;
  if ((*p | 0x20) != Ch('e')) return p; // e or E: no other character maps there
  const Ch *q = p + 1;
  const bool negative = *q == Ch('-');
  if (negative || *q == Ch('+')) ++q;
  unsigned d = unsigned(*q) - unsigned('0');
  if (d >= 10u) return p; // the end stays at the e
  int e = int(d);
  // Three digits stay below the cap: only the fourth on is tested against it.
  if ((d = unsigned(*++q) - unsigned('0')) < 10u) {
    e = e * 10 + int(d);
    if ((d = unsigned(*++q) - unsigned('0')) < 10u) {
      e = e * 10 + int(d);
      while ((d = unsigned(*++q) - unsigned('0')) < 10u)
        if (e < kExponentCap) e = e * 10 + int(d);
    }
  }
  exponent = negative ? -e : e;
  return q;
}

// The run of digits at p appended to v (modulo 2^64: a run too long for 19 digits is the caller's
// to reject), p left at the first character after it. One test a character and no store; eight
// characters a step, so that a run costs one taken branch in eight, their value gathered in 32 bits
// and joined to v once a step (on i686 a 64-bit multiplication is three).
template <class Ch> [[gnu::always_inline]] inline void digit_run(const Ch *&p, uint64_t &v) {
  constexpr uint32_t kTens[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  for (const Ch *q = p;; q += 8) {
    uint32_t u = 0;
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
      const unsigned d = unsigned(q[i]) - unsigned('0');
      if (d >= 10u) {
        v = v * kTens[i] + u;
        p = q + i;
        return;
      }
      u = u * 10 + d;
    }
    v = v * 100000000 + u;
  }
}

// The double readers' scan: the mantissa's integer built as it is read, nothing stored. It takes
// the texts of at most 19 significant digits and fewer than 2^28 zeros after the point before
// the first, and returns false on the others (end and n untouched), which take the full scan.
template <class Ch> [[gnu::always_inline]] inline bool quick_scan(const Ch *text, Number &n, Ch **end) {
  bool negative;
  const Ch *p = skip_space_and_sign(text, negative);
  const Ch *const zeros = p;
  while (*p == Ch('0')) ++p;
  bool digit_seen = p != zeros;
  uint64_t v = 0;
  const Ch *const integer = p;
  digit_run(p, v);
  long significant = p - integer, fraction = 0;
  if (*p == Ch('.')) {
    ++p;
    if (significant == 0) {
      const Ch *const z = p;
      while (*p == Ch('0')) ++p;
      fraction = p - z;
      digit_seen |= fraction != 0;
    }
    const Ch *const digits = p;
    digit_run(p, v);
    fraction += p - digits;
    significant += p - digits;
  }
  if (significant > kStoredDigits || fraction >= kCountCap) [[unlikely]]
    return false;
  digit_seen |= significant != 0;
  int exponent = 0;
  const Ch *const stop = digit_seen ? exponent_part(p, exponent) : text;
  if (end) *end = const_cast<Ch *>(stop);
  n = {v, exponent - int(fraction), negative, digit_seen};
  return true;
}

// What the full scan of a text leaves: the double readers' number, and up to 19 significant
// digits (as the character type of the text, NUL-terminated, trailing zeros dropped), their count
// and the decimal exponent of the last one, for the extended scanners.
template <class Ch> struct Scanned {
  Number number;
  Ch digits[kStoredDigits + 1];
  int count;
  int exponent;
};

// One pass over the text: white space, a sign, the mantissa with at most one point, then an
// exponent only after a digit. The end is stored for every outcome: the start of the text
// without digits, the e when no exponent digit follows it.
template <class Ch> [[gnu::noinline]] void scan(const Ch *text, Scanned<Ch> &s, Ch **end) {
  bool negative;
  const Ch *p = skip_space_and_sign(text, negative);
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
  int exponent = 0;
  const Ch *const stop = digit_seen ? exponent_part(p, exponent) : text;
  if (end) *end = const_cast<Ch *>(stop);

  int n = exponent - fraction;
  if (significant > kStoredDigits) n += significant - kStoredDigits; // dropped, not rounded
  s.number = {value, n, negative, digit_seen};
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

// The double of a text's number: its digits' integer (the text cut to 19 digits) times
// 10^exponent rounded to nearest with ties to even. A range error for a result that overflows
// (+-_HugeValue from 2^1024 up, the rounded infinity below) and for a value below 2^-1022,
// whatever it rounds to. A zero keeps the text's sign. numfpu_stack raises the precision flag of
// an inexact result; beyond the range it takes the scanner's extended value of the text and its
// narrowing too, for the flags these raise.
template <class Ch> [[gnu::always_inline]] inline double to_double(const Number &n, const Ch *text) {
  const uint64_t sign = n.negative && n.digit_seen ? uint64_t(1) << 63 : 0;
  double d;
  if (n.value == 0) { // no significant digit: the stored ones start at one that is not zero
    __builtin_memcpy(&d, &sign, sizeof d);
    return d;
  }
  const NearestDouble r = nearest_double(n.value, n.exponent);
  const bool overflow = r.bits == (uint64_t(0x7FF) << 52);
  if (overflow && !r.huge) {
    // Rounded up to the infinity: reported as the narrowing reports it (the companion's overflow
    // hook, the coprocessor's flags), on a value that rounds there.
    (void)narrowed_record(LongDouble::make(n.negative, LongDouble::bias + 1023, ~uint64_t(0)));
  } else if constexpr (build::coprocessor) {
    if (r.huge || r.tiny) [[unlikely]] {
      Scanned<Ch> s; // the digits again, which the double's scan did not keep
      scan(text, s, static_cast<Ch **>(nullptr));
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
    if (!n.negative) return _HugeValue;
    if constexpr (build::calls) return (-CallDouble(_HugeValue)).v;
    else return -_HugeValue;
  }
  const uint64_t bits = r.bits | sign;
  __builtin_memcpy(&d, &bits, sizeof d);
  return d;
}

// strtod and wcstod: the quick scan, or the full one for the texts it leaves.
template <class Ch> double read_double(const Ch *text, Ch **end) {
  Number n;
  if (!quick_scan(text, n, end)) [[unlikely]] {
    Scanned<Ch> s;
    scan(text, s, end);
    n = s.number;
  }
  return to_double(n, text);
}

} // namespace
} // namespace numlib::decimal

using namespace numlib::decimal;

extern "C" {

int __Strtold(const char *text, LongDouble *result, char **end) {
  numlib::ExtendedPrecision pc;
  Scanned<char> s;
  scan(text, s, end);
  return finish(s.digits, s.count, s.exponent, s.number.negative, result);
}

int __wStrtold(const wchar_t *text, LongDouble *result, wchar_t **end) {
  numlib::ExtendedPrecision pc;
  Scanned<wchar_t> s;
  scan(text, s, end);
  char narrow[kStoredDigits + 1];
  narrow[0] = 0;
  // The count plus one converts the terminator too.
  if (s.count > 0) wcstombs(narrow, s.digits, size_t(s.count) + 1);
  return finish(narrow, s.count, s.exponent, s.number.negative, result);
}

double strtod(const char *text, char **end) { return read_double(text, end); }

double wcstod(const wchar_t *text, wchar_t **end) { return read_double(text, end); }

double atof(const char *text) { return strtod(text, nullptr); }

double _wtof(const wchar_t *text) { return wcstod(text, nullptr); }

} // extern "C"

// The forwarders the export table generates to these routines.
#include "numlib/decimal/strtod_entries.inc"
