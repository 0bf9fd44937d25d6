// __LDcvt: an extended value to decimal digits for every output conversion of the library.
#include "numlib/config/build.hpp"
#include "numlib/decimal/decimal.hpp"
#include "numlib/decimal/pow10.hpp"
#include "numlib/extended/extended_real.hpp"
#include "numlib/frame/wide_int.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace numlib::decimal {
namespace {

constexpr int kExponentField1e8 = 16409;          // 10^8 = 2^26 x 1.49...
constexpr uint32_t kHigh1e8 = 0xBEBC2000u;         // its significand's high word (low word 0)
constexpr int kExponentField1e16 = 16436;         // 10^16
constexpr uint32_t kHigh1e16 = 0x8E1BC9BFu;        // its significand's high word
constexpr uint32_t kLow1e16 = 0x04000000u;         // and low word
// 10^8 exactly: exponent field 16409, significand 0xBEBC2000_00000000.
constexpr LongDouble kTen8 = LongDouble::make(false, kExponentField1e8, uint64_t(kHigh1e8) << 32);

constexpr int kMaxDigits = 40; // five chunks of eight, all the digit buffer holds

int32_t saturate(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}
int64_t min64(int64_t a, int64_t b) { return a < b ? a : b; }

// "00" to "99": two digits a lookup.
struct DigitPairs {
  char c[200];
};
constexpr DigitPairs kPairs = [] {
  DigitPairs t{};
  for (int i = 0; i < 100; ++i) {
    t.c[2 * i] = char('0' + i / 10);
    t.c[2 * i + 1] = char('0' + i % 10);
  }
  return t;
}();

// The chunk as exactly eight digits, leading zeros included: two groups of four, each as two
// pairs, so that the work is 32-bit integer division by 10000 and 100 and a pair lookup.
void emit8(char *out, uint32_t k) {
  k %= 100000000u; // a chunk is below 10^8; this only keeps a stray value inside its eight places
  const uint32_t high = k / 10000u, low = k % 10000u;
  const uint32_t pairs[4] = {high / 100u, high % 100u, low / 100u, low % 100u};
  for (int q = 0; q < 4; ++q) {
    out[2 * q] = kPairs.c[2 * pairs[q]];
    out[2 * q + 1] = kPairs.c[2 * pairs[q] + 1];
  }
}

struct Out {
  char *p;
  int64_t n = 0;
  void put(char c) { p[n++] = c; }
  void put(const char *d, int64_t count) { // the digits never overlap the output
    int64_t i = 0;
    for (; i + 8 <= count; i += 8) __builtin_memcpy(p + n + i, d + i, 8);
    for (; i < count; ++i) p[n + i] = d[i];
    n += count > 0 ? count : 0;
  }
  void zeros(int64_t count) {
    for (int64_t i = 0; i < count; ++i) p[n++] = '0';
  }
};

// Fixed layout: integer digits, point, fraction digits; zeros that only pad are counted in the
// record, not written. A negative precision writes no fraction digits (its rounding position
// has already been applied).
void fixed_writer(const char *d, int64_t n, int64_t D, const CvtRequest &rq, int flags, char *output,
                  CvtRequest &out) {
  const bool digits_only = flags & DIGITS_ONLY, keep_point = flags & KEEP_POINT;
  int64_t P = rq.precision;
  int64_t dp = D + 1;
  if (flags & FORM_GENERAL) {
    if (n < P && !keep_point) P = n;
    P -= dp;
  }
  if (P < 0) P = 0;
  Out o{output};
  if (dp > 0 && n >= dp) {
    o.put(d, dp);
    out.point = saturate(dp);
    if (digits_only) {
      if (output[0] == '0') out.point = 0;
    } else if (P > 0 || keep_point) {
      o.put('.');
    }
    int64_t m = min64(n - dp, P);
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
    int64_t z = min64(-dp, P);
    out.point = saturate(-z);
    out.headZeros = saturate(z);
    P -= z;
    int64_t m = min64(n, P);
    o.put(d, m);
    out.tailLen = saturate(m);
    out.tailZeros = saturate(P - m);
  }
  output[o.n] = 0;
}

// Exponent layout: scale digits before the point (or "0." and -scale zeros), fraction digits,
// the letter, the sign and at least the requested exponent digits (four at most).
void exponent_writer(const char *d, int64_t n, int64_t D, const CvtRequest &rq, int flags, char *output,
                     CvtRequest &out) {
  const bool keep_point = flags & KEEP_POINT;
  const int64_t P = rq.precision, s = rq.scale;
  int64_t F = s > 0 ? P - s + 1 : P + s;
  if (flags & FORM_GENERAL) {
    if (n < F && !keep_point) F = n;
    F -= 1;
    if (F < 0) F = 0;
  }
  Out o{output};
  int64_t used = 0;
  if (s > 0) {
    used = min64(s, n);
    o.put(d, used);
    o.zeros(s - used);
  } else {
    o.put('0');
  }
  out.point = saturate(o.n);
  if (!(flags & DIGITS_ONLY) && (F > 0 || keep_point)) o.put('.');
  if (s < 0) o.zeros(-s);
  if (F > 0) {
    int64_t m = min64(F, n - used);
    o.put(d + used, m);
    out.headLen = saturate(o.n);
    out.headZeros = saturate(F - m);
  }
  char letter = char(rq.expLetter & 0xFF);
  if (letter) o.put(letter);
  uint64_t e = D < 0 ? uint64_t(-D) : uint64_t(D);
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
  // The exponent's digits by the processor's narrowing division (i686 has no 64-bit one).
  auto digit = [e](uint32_t unit) {
    uint32_t r;
    wide::div_64by32_wide(wide::div_64by32_wide(e, unit, r), 10, r);
    return char('0' + r);
  };
  if (w >= 4) o.put(digit(1000));
  if (w >= 3) o.put(digit(100));
  if (w >= 2) o.put(digit(10));
  o.put(digit(1));
  out.tailLen = saturate(o.n - out.headLen);
  output[o.n] = 0;
}

// The first chunk of a value from 10^8 to 10^16: K = trunc(x / 10^8) and x - K * 10^8 (exact).
// The coprocessor's quotient rounds, so a K one too large is taken back on the remainder; the
// calls builds' division truncates.
int32_t split_chunk(LongDouble &x) {
  ExtendedReal v = loaded(x), t = loaded(kTen8);
  int32_t k = trunc_int(divide(v, t));
  ExtendedReal r = v - from_int<LongDouble>(k) * t;
  if constexpr (build::coprocessor) {
    if (r < from_int<LongDouble>(0)) {
      --k;
      r = r + t;
    }
  }
  x = rounded<LongDouble>(r);
  return k;
}

} // namespace
} // namespace numlib::decimal

using namespace numlib::decimal;

extern "C" {

// Method: bring |value| below 10^8 by a power of ten 10^E chosen from its binary exponent
// (log10 2 ~ 30103/100000, E a multiple of four), take 8-digit chunks by truncation and
// multiplication by 10^8 within a budget of digits, round half up on the digit string and lay
// it out. The digit string is a truncation of the scaled value, so at most 16 significant
// digits are kept by default (21, or 31, with the wider options). NaN and infinity write
// "nan" and "inf" with the sign in the record; zeros and denormals print as zero, sign 0.
void __LDcvt(const LongDouble *value, CvtRequest *request, char *output) {
  numlib::ExtendedPrecision pc;
  CvtRequest &rq = *request;
  const int flags = rq.flags & 0xFF;
  rq.sign = value->negative() ? -1 : 0;
  rq.point = rq.headLen = rq.headZeros = rq.tailLen = rq.tailZeros = 0;
  LongDouble x = *value;
  x.se = uint16_t(x.se & 0x7FFF);
  x.pad = 0;

  if (x.exponent() == LongDouble::max_exponent) {
    const char *word = x.is_inf() ? "inf" : "nan";
    for (int i = 0; i < 4; ++i) output[i] = word[i];
    rq.headLen = 3;
    return;
  }

  const int64_t B = ((flags & MORE_DIGITS) ? 20 : 15) * ((flags & DOUBLE_DIGITS) ? 2 : 1);
  // The guard "0", the generated digits, the terminator.
  char buf[1 + kMaxDigits + 1];
  buf[0] = '0';
  int64_t n = 0;
  int64_t D = 0;
  if (x.exponent() != 0) {
    int b = x.exponent() - 16382;
    int k = b * 30103 / 100000 - 4;
    int E = 0;
    bool pending = false;
    uint32_t chunk = 0;
    if (k < 0) {
      E = -((-k + 3) & ~3);
      scale_by_any_held(&x, -E);
    } else if (k > 0) {
      bool below_1e8 = x.exponent() < kExponentField1e8 || (x.exponent() == kExponentField1e8 && x.hi < kHigh1e8);
      bool below_1e16 = x.exponent() < kExponentField1e16 ||
                        (x.exponent() == kExponentField1e16 &&
                         (x.hi < kHigh1e16 || (x.hi == kHigh1e16 && x.lo < kLow1e16)));
      if (below_1e8) {
        E = 0;
      } else if (below_1e16) {
        // Below 10^16 the first chunk comes from one division, without scaling.
        chunk = uint32_t(split_chunk(x));
        E = 8;
        pending = true;
      } else {
        E = k & ~3;
        scale_by_any_held(&x, -E);
      }
    }

    int64_t T = (flags & FORM_FIXED) ? int64_t(rq.precision) + E + 10 + (rq.scale > 0 ? rq.scale : 0)
                                     : int64_t(rq.precision) + 7;
    // precision + 7 presumes a first chunk of four digits or more, as every scaled value gives;
    // the divided chunk of a value from 10^8 to 10^11 has one to three, which would leave the
    // exponent forms without their rounding digit (4.5e8 to 0 digits as 4e+008): one chunk more.
    if (pending && !(flags & FORM_FIXED)) T += 8;
    T = min64(T, B + 4);
    // Both wide options make B 40 and the budget six chunks; the buffer holds five.
    while (T > 0 && n < kMaxDigits) {
      T -= 8;
      if (!pending) {
        if (x.is_zero()) break;
        chunk = uint32_t(numlib::trunc_int(numlib::loaded(x)));
        if (T > 0)
          x = numlib::rounded<LongDouble>(
              (numlib::loaded(x) - numlib::from_int<LongDouble>(int32_t(chunk))) * numlib::loaded(kTen8));
      }
      emit8(buf + 1 + n, chunk);
      n += 8;
      pending = false;
    }
    D = E + 7;
  }

  char *d = buf + 1;
  while (n > 0 && d[0] == '0') {
    ++d;
    --n;
    --D;
  }

  int64_t p;
  if (flags & FORM_FIXED) {
    D += rq.scale;
    p = int64_t(rq.precision) + D + 1;
  } else if (flags & FORM_EXP) {
    p = rq.scale > 0 ? int64_t(rq.precision) + 1 : int64_t(rq.precision) + rq.scale;
    D = D + 1 - rq.scale;
  } else {
    p = rq.precision;
  }

  int64_t count = 0;
  if (p >= 0 && n > 0) {
    p = min64(p, n);
    if (p > B) p = B + 1;
    if (p < n && d[p] >= '5') {
      int64_t i = p - 1;
      while (i >= 0 && d[i] == '9') --i;
      if (i < 0) {
        // Every kept digit was a 9 (or none was kept): the guard becomes the one digit.
        --d;
        d[0] = '1';
        count = 1;
        ++D;
      } else {
        ++d[i];
        count = i + 1;
      }
    } else {
      count = p;
      while (count > 1 && d[count - 1] == '0') --count;
    }
  }
  if (count == 0) {
    d = buf;
    d[0] = '0';
    count = 1;
    D = 0;
    rq.sign = 0;
  }

  bool fixed = (flags & FORM_FIXED) ||
               ((flags & FORM_GENERAL) && (((flags & DIGITS_ONLY) != 0) || (D >= -4 && D < rq.precision)));
  if (fixed)
    fixed_writer(d, count, D, rq, flags, output, rq);
  else
    exponent_writer(d, count, D, rq, flags, output, rq);
}

} // extern "C"
