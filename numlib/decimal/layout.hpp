// The layout writers of __LDcvt: a rounded digit string in the fixed or the exponent layout, the
// zeros that only pad counted in the request record and not written. The digits come from
// numlib/decimal/ldcvt.cpp.
#pragma once

#include <type_traits>

#include "numlib/decimal/decimal.hpp"
#include "numlib/frame/wide_int.hpp"

namespace numlib::decimal::layout {

using namespace numlib::abi; // the flags of the request

template <class Int> Int smaller(Int a, Int b) { return a < b ? a : b; }

// The digit pairs 00 to 99, each as a 16-bit word in memory order on this little-endian processor.
struct DigitPairs {
  uint16_t p[100];
};
constexpr DigitPairs make_pairs() {
  DigitPairs t{};
  for (int i = 0; i < 100; ++i) t.p[i] = uint16_t(('0' + i / 10) | (('0' + i % 10) << 8));
  return t;
}
inline constexpr DigitPairs kPairs = make_pairs();

// Four digits of n (below 10^4) as one 32-bit word in memory order: the two pairs from the table
// (n / 100 is (n * 5243) >> 19 below 43699).
inline uint32_t four_digits(uint32_t n) {
  const uint32_t h = (n * 5243u) >> 19;
  return kPairs.p[h] | (uint32_t(kPairs.p[n - h * 100u]) << 16);
}

// The layout's counts are Int: 32 bits wherever the request's precision and scale are small
// enough that no sum of them can overflow (one register each on i686), else 64.
template <class Int> struct Out {
  char *p;
  Int n = 0;
  void put(char c) { p[n++] = c; }
  // At most the 41 characters of the digit buffer, which never overlaps the output: whole words,
  // the last one overlapping those before it, so that exactly count characters are written.
  void put(const char *d, Int count) {
    char *to = p + n;
    if (count >= 8) {
      for (Int i = 0; i + 8 < count; i += 8) __builtin_memcpy(to + i, d + i, 8);
      __builtin_memcpy(to + count - 8, d + count - 8, 8);
    } else if (count >= 4) {
      __builtin_memcpy(to, d, 4);
      __builtin_memcpy(to + count - 4, d + count - 4, 4);
    } else {
      for (Int i = 0; i < count; ++i) to[i] = d[i];
    }
    n += count > 0 ? count : 0;
  }
  void zeros(Int count) {
    for (Int i = 0; i < count; ++i) p[n++] = '0';
  }
};

// Fixed layout: integer digits, point, fraction digits; zeros that only pad are counted in the
// record, not written. A negative precision writes no fraction digits (its rounding position
// has already been applied).
template <class Int>
[[gnu::always_inline]] inline void fixed_writer(const char *d, Int n, Int D, const CvtRequest &rq, int flags, char *output, CvtRequest &out) {
  const bool digits_only = flags & DIGITS_ONLY, keep_point = flags & KEEP_POINT;
  Int P = rq.precision;
  Int dp = D + 1;
  if (flags & FORM_GENERAL) {
    if (n < P && !keep_point) P = n;
    P -= dp;
  }
  if (P < 0) P = 0;
  Out<Int> o{output};
  if (dp > 0 && n >= dp) {
    o.put(d, dp);
    out.point = saturate(dp);
    if (digits_only) {
      if (output[0] == '0') out.point = 0;
    } else if (P > 0 || keep_point) {
      o.put('.');
    }
    Int m = smaller(n - dp, P);
    o.put(d + dp, m);
    out.headLen = saturate(o.n);
    out.headZeros = saturate(P - m);
  } else if (dp > 0) {
    o.put(d, n);
    out.headLen = saturate(n);
    out.headZeros = saturate(dp - n);
    out.point = saturate(dp);
    if (!digits_only && (P > 0 || keep_point)) {
      o.put('.');
      out.tailLen = 1;
    }
    out.tailZeros = saturate(P);
  } else {
    if (!digits_only) {
      o.put('0');
      if (P > 0 || keep_point) o.put('.');
    }
    out.headLen = saturate(o.n);
    Int z = smaller(-dp, P);
    out.point = saturate(-z);
    out.headZeros = saturate(z);
    P -= z;
    Int m = smaller(n, P);
    o.put(d, m);
    out.tailLen = saturate(m);
    out.tailZeros = saturate(P - m);
  }
  output[o.n] = 0;
}

// The exponent layout's end from o.n on: the letter (none for 0), the sign and at least the
// requested exponent digits (four at most, the width used reported), the terminator.
template <class Int> [[gnu::always_inline]] inline void exponent_part(Out<Int> &o, Int D, const CvtRequest &rq, CvtRequest &out) {
  char letter = char(rq.expLetter & 0xFF);
  if (letter) o.put(letter);
  using Magnitude = std::make_unsigned_t<Int>;
  const Magnitude e = D < 0 ? Magnitude(-D) : Magnitude(D);
  o.put(D < 0 ? '-' : '+');
  int32_t w = out.expWidth;
  switch (w) {
  case 0: w = e >= 1000 ? 4 : 3; break;
  case 1: w = e >= 1000 ? 4 : e >= 100 ? 3 : e >= 10 ? 2 : 1; break;
  case 2: w = e >= 1000 ? 4 : e >= 100 ? 3 : 2; break;
  case 3: w = e >= 1000 ? 4 : 3; break;
  default: break;
  }
  out.expWidth = w;
  // The exponent's last digits, from the pair table; a 64-bit exponent's by the processor's
  // narrowing division (i686 has no 64-bit one).
  uint32_t r;
  if constexpr (sizeof(Magnitude) == 4) r = e % 10000u;
  else wide::div_64by32_wide(e, 10000u, r);
  const int shown = w >= 4 ? 4 : w < 1 ? 1 : w;
  const uint32_t last = four_digits(r) >> (8 * (4 - shown));
  if (shown >= 3) {
    // Three digits bring their terminator in the word's top byte.
    __builtin_memcpy(o.p + o.n, &last, 4);
  } else {
    o.p[o.n] = char(last);
    if (shown == 2) o.p[o.n + 1] = char(last >> 8);
  }
  o.n += shown;
  o.p[o.n] = 0;
}

// Exponent layout: scale digits before the point (or "0." and -scale zeros), fraction digits,
// the letter, the sign and the exponent's digits.
template <class Int>
[[gnu::always_inline]] inline void exponent_writer(const char *d, Int n, Int D, const CvtRequest &rq, int flags, char *output, CvtRequest &out) {
  const bool keep_point = flags & KEEP_POINT;
  const Int P = rq.precision, s = rq.scale;
  Int F = s > 0 ? P - s + 1 : P + s;
  if (flags & FORM_GENERAL) {
    if (n < F && !keep_point) F = n;
    F -= 1;
    if (F < 0) F = 0;
  }
  Out<Int> o{output};
  Int used = 0;
  if (s > 0) {
    used = smaller(s, n);
    o.put(d, used);
    o.zeros(s - used);
  } else {
    o.put('0');
  }
  out.point = saturate(o.n);
  if (!(flags & DIGITS_ONLY) && (F > 0 || keep_point)) o.put('.');
  if (s < 0) o.zeros(-s);
  if (F > 0) {
    Int m = smaller(F, n - used);
    o.put(d + used, m);
    out.headLen = saturate(o.n);
    out.headZeros = saturate(F - m);
  }
  exponent_part(o, D, rq, out);
  out.tailLen = saturate(o.n - out.headLen);
}

// Whether digits whose first has exponent D (as the writers count it) take the fixed layout.
template <class Int> bool fixed_layout(const int flags, const CvtRequest &rq, Int D) {
  return (flags & FORM_FIXED) ||
         ((flags & FORM_GENERAL) && (((flags & DIGITS_ONLY) != 0) || (D >= -4 && D < rq.precision)));
}

// The exponent layout of 17 digits none of which is a trailing zero, one before the point and all
// the others after it, as exponent_writer lays them out: the first digit, the point and the 16
// others as two words of eight at once; where these are not the layout, false and nothing written.
template <class Int>
[[gnu::always_inline]] inline bool all_seventeen(char first, uint64_t middle, uint64_t low, Int D, const int flags,
                                                 CvtRequest &rq, char *output) {
  if (rq.scale != 1 || (flags & DIGITS_ONLY) || fixed_layout<Int>(flags, rq, D) || (low >> 56) == '0') return false;
  Int F = rq.precision;
  if ((flags & FORM_GENERAL) && (F -= 1) > 16 && !(flags & KEEP_POINT)) F = 16;
  if (F < 16) return false;
  Out<Int> o{output};
  o.put(first);
  o.put('.');
  __builtin_memcpy(output + 2, &middle, 8);
  __builtin_memcpy(output + 10, &low, 8);
  o.n = 18;
  rq.point = 1;
  rq.headLen = 18;
  rq.headZeros = saturate(F - 16);
  exponent_part(o, D, rq, rq);
  rq.tailLen = saturate(o.n - 18);
  return true;
}

// The choice of writer and the layout of count digits at d, the first of exponent D (as the
// writers count it).
template <class Int>
[[gnu::always_inline]] inline void lay_out(const char *d, Int count, Int D, const int flags, CvtRequest &rq,
                                           char *output) {
  if (fixed_layout(flags, rq, D))
    fixed_writer(d, count, D, rq, flags, output, rq);
  else
    exponent_writer(d, count, D, rq, flags, output, rq);
}

} // namespace numlib::decimal::layout
