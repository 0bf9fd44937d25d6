// __LDcvt: an extended value to decimal digits for every output conversion of the library.
#include "numlib/config/build.hpp"
#include "numlib/decimal/decimal.hpp"
#include "numlib/decimal/pow10.hpp"
#include "numlib/extended/extended_real.hpp"
#include "numlib/frame/wide_int.hpp"
#include "numlib/frame/x87.hpp"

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

int64_t min64(int64_t a, int64_t b) { return a < b ? a : b; }

// The chunk as exactly eight digits, leading zeros included: two groups of four, each as two
// pairs, each pair as two digits, every split by a multiplication and a shift in lanes of one
// 64-bit word (n / 100 is (n * 5243) >> 19 below 43699, n / 10 is (n * 103) >> 10 below 179; no
// lane carries into the next), the digits in memory order on this little-endian processor.
void emit8(char *out, uint32_t k) {
  k %= 100000000u; // a chunk is below 10^8; this only keeps a stray value inside its eight places
  const uint32_t high = k / 10000u, low = k - high * 10000u;
  uint64_t v = high | (uint64_t(low) << 32);
  const uint64_t hundreds = ((v * 5243u) >> 19) & 0x0000007F0000007Full;
  v = hundreds | ((v - hundreds * 100u) << 16);
  const uint64_t tens = ((v * 103u) >> 10) & 0x000F000F000F000Full;
  v = tens | ((v - tens * 10u) << 8);
  v += 0x3030303030303030ull;
  __builtin_memcpy(out, &v, 8);
}

// ---- The chunks in integer arithmetic ----
// A normal x of exponent field ex is S 2^-sh exactly, S its significand, sh = 16446 - ex. Where
// 1 <= x < 2^31 (sh from 33 to 63) the chunk loop's steps are exact or one rounding each, and
// integers give the same values: trunc(x) is S >> sh and x - trunc(x) the fraction bits f, both
// exact in the extended format; (x - K) * 10^8 is f * 10^8 rounded to 64 significant bits as
// the flavour's multiplication rounds it (the software one to nearest with ties to even, the
// coprocessor under the caller's rounding control at 64-bit precision), never near the range
// limits; and the new x is again a multiple of 2^-sh, below 10^8 + 1. The first chunk of a value
// from 10^8 to 10^16 (sh from 10 to 37) is floor(x / 10^8) in both flavours (the software
// division truncates, the coprocessor's rounded quotient is corrected on the remainder) and the
// remainder x - K * 10^8 is exact. The coprocessor raises the precision flag where one of its
// steps was inexact: the quotient or the integer store of a value with a fraction, a rounded
// product; the integer form reports that, for one raise at the end.

enum class Rounding { nearest, down, up }; // of a positive product; toward zero is down

// f * 10^8 rounded to 64 significant bits (f below 2^63), as 96 bits: hi above lo.
struct U96 {
  uint64_t lo;
  uint32_t hi;
};
U96 times_1e8_rounded(uint64_t f, Rounding rounding, bool &inexact) {
  constexpr uint32_t kTen8Int = 100000000u;
  const uint64_t p0 = wide::mul_32x32(uint32_t(f), kTen8Int), p1 = wide::mul_32x32(uint32_t(f >> 32), kTen8Int);
  const uint64_t lo = p0 + (p1 << 32);
  uint32_t hi = uint32_t(p1 >> 32) + (lo < p0);
  if (hi == 0) return {lo, 0}; // 64 bits or fewer: exact
  const int drop = 32 - __builtin_clz(hi); // 1 to 27 bits below the 64 kept
  const uint64_t dropped = lo & ((uint64_t(1) << drop) - 1);
  if (dropped == 0) return {lo, hi};
  inexact = true;
  uint64_t q = (lo >> drop) | (uint64_t(hi) << (64 - drop));
  const uint64_t half = uint64_t(1) << (drop - 1);
  bool up = rounding == Rounding::up || (rounding == Rounding::nearest && (dropped > half || (dropped == half && (q & 1))));
  if (!up) return {q << drop, uint32_t(q >> (64 - drop))};
  if (++q == 0) return {0, uint32_t(1) << drop}; // carried to 2^64: 2^(64 + drop)
  return {q << drop, uint32_t(q >> (64 - drop))};
}

// The chunk loop (see __LDcvt) on x in integers, for budget T; the first chunk is x's quotient by
// 10^8 when `split`. Writes the chunks at out and returns their digit count, or -1 (nothing
// written) where x is not a normal value of the range above.
int64_t exact_chunks(const LongDouble &x, bool split, int64_t T, char *out, Rounding rounding, bool &inexact) {
  const uint64_t S = x.significand();
  const int sh = 16446 - x.exponent();
  if ((S >> 63) == 0 || sh < (split ? 10 : 33) || sh > (split ? 37 : 63)) return -1;
  uint64_t f = S & ((uint64_t(1) << sh) - 1);
  uint32_t I, chunk = 0;
  if (split) {
    // S >> sh is below 2^54, so its quotient by 10^8 fits 32 bits: one narrowing division.
    chunk = wide::div_64by32(S >> sh, 100000000u, I);
    if (I != 0 || f != 0) inexact = true;
  } else {
    I = uint32_t(S >> sh);
  }
  bool pending = split;
  int64_t n = 0;
  while (T > 0 && n < kMaxDigits) {
    T -= 8;
    if (!pending) {
      if (I == 0 && f == 0) break;
      chunk = I;
      if (f != 0) inexact = true;
      if (T > 0) {
        const U96 m = times_1e8_rounded(f, rounding, inexact);
        I = uint32_t((m.lo >> sh) | (uint64_t(m.hi) << (64 - sh)));
        f = m.lo & ((uint64_t(1) << sh) - 1);
      }
    }
    emit8(out + n, chunk);
    n += 8;
    pending = false;
  }
  return n;
}

// The rounding of the flavour's multiplication.
Rounding product_rounding() {
  if constexpr (build::coprocessor) {
    switch (x87::control_word() & x87::RC_MASK) {
    case x87::RC_UP: return Rounding::up;
    case x87::RC_DOWN:
    case x87::RC_CHOP: return Rounding::down;
    default: return Rounding::nearest;
    }
  }
  return Rounding::nearest;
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

namespace numlib::decimal {

// Method: bring |value| below 10^8 by a power of ten 10^E chosen from its binary exponent
// (log10 2 ~ 30103/100000, E a multiple of four), take 8-digit chunks by truncation and
// multiplication by 10^8 within a budget of digits, round half up on the digit string and lay
// it out. The digit string is a truncation of the scaled value, so at most 16 significant
// digits are kept by default (21, or 31, with the wider options). NaN and infinity write
// "nan" and "inf" with the sign in the record; zeros and denormals print as zero, sign 0.
// The value arrives by value, so that its fields travel in registers: a copy read whole from
// a record its writer stored in parts waits for those stores to reach the cache.
[[gnu::always_inline]] inline void convert(LongDouble x, CvtRequest &rq, char *output) {
  numlib::ExtendedPrecision pc;
  const int flags = rq.flags & 0xFF;
  rq.sign = x.negative() ? -1 : 0;
  rq.point = rq.headLen = rq.headZeros = rq.tailLen = rq.tailZeros = 0;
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
    bool inexact = false;
    n = exact_chunks(x, pending, T, buf + 1, product_rounding(), inexact);
    if (numlib::build::coprocessor && inexact) numlib::x87::raise_inexact();
    if (n < 0) {
      n = 0;
      if (pending) chunk = uint32_t(split_chunk(x));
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

// A normal double widens to the extended value of the same sign with the significand shifted up
// to bit 63 and the integer bit set, its exponent rebiased: what __iFDLD and the coprocessor's
// load give, built in registers. Zeros, denormals, infinities and NaNs take the flavour's
// widening, with its reports.
void convert_double(double value, CvtRequest &rq, char *output) {
  uint64_t b;
  __builtin_memcpy(&b, &value, sizeof b);
  const uint32_t field = uint32_t(b >> 52) & 0x7FF;
  if (field != 0 && field != 0x7FF) {
    convert(LongDouble::make((b >> 63) != 0, int(field) + (LongDouble::bias - 1023), (b << 11) | LongDouble::integer_bit),
            rq, output);
  } else {
    convert(numlib::rounded<LongDouble>(numlib::extended_of(value)), rq, output);
  }
}

} // namespace numlib::decimal

using namespace numlib::decimal;

extern "C" {

void __LDcvt(const LongDouble *value, CvtRequest *request, char *output) { convert(*value, *request, output); }

} // extern "C"
