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

// The layout's counts are Int: 32 bits wherever the request's precision and scale are small
// enough that no sum of them can overflow (one register each on i686), else 64.
template <class Int> struct Out {
  char *p;
  Int n = 0;
  void put(char c) { p[n++] = c; }
  void put(const char *d, Int count) { // the digits never overlap the output
    Int i = 0;
    for (; i + 8 <= count; i += 8) __builtin_memcpy(p + n + i, d + i, 8);
    for (; i < count; ++i) p[n + i] = d[i];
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
void fixed_writer(const char *d, Int n, Int D, const CvtRequest &rq, int flags, char *output, CvtRequest &out) {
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

// Exponent layout: scale digits before the point (or "0." and -scale zeros), fraction digits,
// the letter, the sign and at least the requested exponent digits (four at most).
template <class Int>
void exponent_writer(const char *d, Int n, Int D, const CvtRequest &rq, int flags, char *output, CvtRequest &out) {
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
  // The exponent's digits; a 64-bit one by the processor's narrowing division (i686 has no
  // 64-bit one), a 32-bit one by the compiler's multiplications for constant divisors.
  auto digit = [e](uint32_t unit) {
    uint32_t r;
    if constexpr (sizeof(Magnitude) == 4) r = (e / unit) % 10u;
    else wide::div_64by32_wide(wide::div_64by32_wide(e, unit, r), 10, r);
    return char('0' + r);
  };
  if (w >= 4) o.put(digit(1000));
  if (w >= 3) o.put(digit(100));
  if (w >= 2) o.put(digit(10));
  o.put(digit(1));
  out.tailLen = saturate(o.n - out.headLen);
  output[o.n] = 0;
}

// The choice of writer and the layout of count digits at d, the first of exponent D (as the
// writers count it).
template <class Int>
[[gnu::always_inline]] inline void lay_out(const char *d, Int count, Int D, const int flags, CvtRequest &rq,
                                           char *output) {
  bool fixed = (flags & FORM_FIXED) ||
               ((flags & FORM_GENERAL) && (((flags & DIGITS_ONLY) != 0) || (D >= -4 && D < rq.precision)));
  if (fixed)
    fixed_writer(d, count, D, rq, flags, output, rq);
  else
    exponent_writer(d, count, D, rq, flags, output, rq);
}

} // namespace numlib::decimal::layout
