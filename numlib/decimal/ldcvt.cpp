// __LDcvt: an extended value to decimal digits for every output conversion of the library.
#include "numlib/config/build.hpp"
#include "numlib/decimal/decimal.hpp"
#include "numlib/decimal/layout.hpp"
#include "numlib/decimal/nearest.hpp"
#include "numlib/decimal/pow10.hpp"
#include "numlib/decimal/pow10_tables.hpp"
#include "numlib/extended/extended_real.hpp"
#include "numlib/frame/wide_int.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace numlib::decimal {
namespace {

using layout::four_digits;
using layout::lay_out;
using layout::smaller;

constexpr int kExponentField1e8 = 16409;          // 10^8 = 2^26 x 1.49...
constexpr uint32_t kHigh1e8 = 0xBEBC2000u;         // its significand's high word (low word 0)
constexpr int kExponentField1e16 = 16436;         // 10^16
constexpr uint32_t kHigh1e16 = 0x8E1BC9BFu;        // its significand's high word
constexpr uint32_t kLow1e16 = 0x04000000u;         // and low word
// 10^8 exactly: exponent field 16409, significand 0xBEBC2000_00000000.
constexpr LongDouble kTen8 = LongDouble::make(false, kExponentField1e8, uint64_t(kHigh1e8) << 32);

constexpr int kMaxDigits = 40; // five chunks of eight, all the digit buffer holds

// The chunk as exactly eight digits, leading zeros included, as the bytes of one 64-bit word in
// memory order: two groups of four, in the word's lanes where words are 64 bits wide (each split
// a multiplication and a shift, no lane carrying into the next), else from the pair table in two
// 32-bit words.
[[gnu::always_inline]] inline uint64_t eight_digits(uint32_t k) {
  // A chunk is below 10^8; this only keeps a stray value inside its eight places.
  if (__builtin_expect(k >= 100000000u, 0)) k %= 100000000u;
  const uint32_t high = k / 10000u, low = k - high * 10000u;
#if defined(__x86_64__)
  uint64_t v = high | (uint64_t(low) << 32);
  const uint64_t hundreds = ((v * 5243u) >> 19) & 0x0000007F0000007Full;
  v = hundreds | ((v - hundreds * 100u) << 16);
  const uint64_t tens = ((v * 103u) >> 10) & 0x000F000F000F000Full;
  return (tens | ((v - tens * 10u) << 8)) + 0x3030303030303030ull;
#else
  return four_digits(high) | (uint64_t(four_digits(low)) << 32);
#endif
}
[[gnu::always_inline]] inline void emit8(char *out, uint32_t k) {
  const uint64_t v = eight_digits(k);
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

// The chunk loop (see __LDcvt) on x in integers, for budget T; the first chunk is x's quotient by
// 10^8 when `split`. Writes the chunks at out and returns their digit count, or -1 (nothing
// written) where x is not a normal value of the range above. The fraction is kept as 64 bits
// below the point, F: then F * 10^8 has the next chunk above bit 64 and the new fraction below,
// and a product with a chunk of d bits (d from 1 to 27) keeps its 64 significant bits from bit
// d up, so the rounding works on the low word's bits below d (no bit of F * 10^8 below
// 2^(64 - sh) is set, so a rounding there finds nothing, as in the format).
// Inline in the conversion, where the flag and the rounding of the calls builds are constants;
// the fraction is held as two 32-bit words, the registers of i686.
[[gnu::always_inline]] inline int exact_chunks(const LongDouble &x, bool split, int T, char *out, Rounding rounding,
                                               bool &inexact) {
  const uint64_t S = x.significand();
  const int sh = 16446 - x.exponent();
  if ((S >> 63) == 0 || sh < (split ? 10 : 33) || sh > (split ? 37 : 63)) return -1;
  const uint64_t F = S << (64 - sh);
  uint32_t f1 = uint32_t(F >> 32), f0 = uint32_t(F);
  uint32_t I, chunk = 0;
  if (split) {
    // S >> sh is below 2^54, so its quotient by 10^8 fits 32 bits: one narrowing division.
    chunk = wide::div_64by32(S >> sh, 100000000u, I);
    if (I != 0 || F != 0) inexact = true;
  } else {
    I = uint32_t(S >> sh);
  }
  bool pending = split;
  int n = 0;
  while (T > 0 && n < kMaxDigits) {
    T -= 8;
    if (!pending) {
      if (I == 0 && (f1 | f0) == 0) break;
      chunk = I;
      if ((f1 | f0) != 0) inexact = true;
      if (T > 0) {
        // F * 10^8 as high word (the next chunk) and the two words of the new fraction.
        const uint64_t p0 = wide::mul_32x32(f0, 100000000u), p1 = wide::mul_32x32(f1, 100000000u);
        const uint64_t mid = (p0 >> 32) + uint32_t(p1);
        uint32_t low0 = uint32_t(p0), low1 = uint32_t(mid);
        uint32_t high = uint32_t(p1 >> 32) + uint32_t(mid >> 32);
        if (high != 0) {
          const int d = 32 - __builtin_clz(high);
          const uint32_t mask = (uint32_t(1) << d) - 1, dropped = low0 & mask;
          if (dropped != 0) {
            inexact = true;
            const uint32_t half = uint32_t(1) << (d - 1);
            const bool up = rounding == Rounding::up ||
                            (rounding == Rounding::nearest &&
                             (dropped > half || (dropped == half && ((low0 >> d) & 1))));
            low0 &= ~mask;
            if (up) {
              uint64_t low = ((uint64_t(low1) << 32) | low0) + (uint64_t(1) << d);
              if (low == 0) ++high; // the kept bits were all ones
              low1 = uint32_t(low >> 32);
              low0 = uint32_t(low);
            }
          }
        }
        I = high;
        f1 = low1;
        f0 = low0;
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

// The rounding position of the request for digits whose first has decimal exponent D: fraction
// digits in the fixed form, significant digits otherwise; and the change of D for the writers.
template <class Int> Int position(const int flags, const CvtRequest &rq, Int D) {
  if (flags & FORM_FIXED) return Int(rq.precision) + D + rq.scale + 1;
  if (flags & FORM_EXP) return rq.scale > 0 ? Int(rq.precision) + 1 : Int(rq.precision) + rq.scale;
  return rq.precision;
}
template <class Int> Int writers_shift(const int flags, const CvtRequest &rq) {
  if (flags & FORM_FIXED) return rq.scale;
  if (flags & FORM_EXP) return Int(1) - rq.scale;
  return 0;
}

// Whether a rounding position keeps 17 significant digits: from 17 up under the default cap, exactly
// 17 under the wider ones. These are decided exactly; fewer keep the truncating generation's digits.
template <class Int> bool keeps_seventeen(Int p, Int B) { return p == 17 || (p > 17 && B == 16); }

// The value's 17 correctly rounded digits laid out: at once where all are kept after one before
// the point, else at buf + 1, trailing zeros dropped. The digits are 1 + 8 + 8.
template <class Int>
void finish_seventeen(const Digits17 &r, char *buf, const int flags, CvtRequest &rq, char *output) {
  if (numlib::build::coprocessor && r.inexact) numlib::x87::raise_inexact();
  uint32_t low;
  const uint32_t high = wide::div_64by32(r.digits, 100000000u, low); // digits >> 32 is below 10^8
  const uint32_t first = high / 100000000u;
  const uint64_t middle_digits = eight_digits(high - first * 100000000u), low_digits = eight_digits(low);
  const Int D = Int(r.exponent) + writers_shift<Int>(flags, rq);
  if (layout::all_seventeen<Int>(char('0' + first), middle_digits, low_digits, D, flags, rq, output)) return;
  buf[1] = char('0' + first);
  __builtin_memcpy(buf + 2, &middle_digits, 8);
  __builtin_memcpy(buf + 10, &low_digits, 8);
  Int count = 17;
  while (count > 1 && buf[count] == '0') --count;
  lay_out<Int>(buf + 1, count, D, flags, rq, output);
}

// Rounding and layout of the n generated digits at buf + 1 (buf[0] the guard), the first of
// decimal exponent D, in counts of type Int. Positions of 17 digits have taken the exact digits
// before (seventeen_first); one that reaches 17 here only by the generated digits' exponent, one
// off near a power of ten, rounds those digits to the same power.
template <class Int>
void finish(char *buf, Int n, Int D, const Int B, const int flags, CvtRequest &rq, char *output) {
  char *d = buf + 1;
  while (n > 0 && d[0] == '0') {
    ++d;
    --n;
    --D;
  }

  Int p = position<Int>(flags, rq, D);
  D += writers_shift<Int>(flags, rq);

  Int count = 0;
  if (p >= 0 && n > 0) {
    p = smaller(p, n);
    if (p > B) p = B + 1;
    if (p < n && d[p] >= '5') {
      Int i = p - 1;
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
  lay_out(d, count, D, flags, rq, output);
}

// Whether a normal x's request keeps 17 digits before any is generated; they are then x's exact
// ones, in r. The fixed form's position needs the decimal exponent, which the binary one gives
// within one below; the exact digits settle it where that is not enough.
[[gnu::always_inline]] inline bool seventeen_first(const int flags, const CvtRequest &rq, const int64_t B,
                                                   const int field, const uint64_t S, Digits17 &r) {
  if (field == 0 || (S >> 63) == 0) return false;
  if (!(flags & FORM_FIXED)) {
    if (!keeps_seventeen<int64_t>(position<int64_t>(flags, rq, 0), B)) return false;
    r = seventeen_digits(field, S);
    return true;
  }
  const int64_t low = position<int64_t>(flags, rq, floor_log10_pow2(field - LongDouble::bias));
  if (!keeps_seventeen<int64_t>(low, B) && !keeps_seventeen<int64_t>(low + 1, B)) return false;
  r = seventeen_digits(field, S);
  return keeps_seventeen<int64_t>(position<int64_t>(flags, rq, r.exponent), B);
}

// Whether the layout's counts fit 32 bits: with precision and scale within 2^24 every count
// and sum of the rounding and the writers (the decimal exponent within 5000, at most 41
// digits, a few terms each) stays far inside them.
bool narrow_counts(const CvtRequest &rq) {
  constexpr uint32_t kReach = uint32_t(1) << 24;
  return uint32_t(rq.precision) + kReach < 2 * kReach && uint32_t(rq.scale) + kReach < 2 * kReach;
}

// Step 3: x brought below 10^8 by 10^E (E a multiple of four, from the binary exponent); a value
// from 10^8 to 10^16 is left whole, its first chunk pending (E = 8).
[[gnu::always_inline]] inline int scaled_below_1e8(LongDouble &x, bool &pending) {
  int b = x.exponent() - 16382;
  int k = b * 30103 / 100000 - 4;
  int E = 0;
  if (k < 0) {
    E = -((-k + 3) & ~3);
    // The software scaling of a normal x by 10^m for m below 512 is one rounded multiplication
    // by the table's product: done here, without the calls and the checks of the general one.
    if (numlib::build::calls && -E < powers::kProducts && (x.hi >> 31) != 0)
      x = powers::product_rounded(x, powers::kNearest.p[-E], 0).value;
    else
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
  return E;
}

// Step 4: the digit budget T, cut to B + 4.
[[gnu::always_inline]] inline int64_t digit_budget(const int flags, const CvtRequest &rq, int E, bool pending, int B) {
  int64_t T = (flags & FORM_FIXED) ? int64_t(rq.precision) + E + 10 + (rq.scale > 0 ? rq.scale : 0)
                                   : int64_t(rq.precision) + 7;
  // precision + 7 presumes a first chunk of four digits or more, as every scaled value gives;
  // the divided chunk of a value from 10^8 to 10^11 has one to three, which would leave the
  // exponent forms without their rounding digit (4.5e8 to 0 digits as 4e+008): one chunk more.
  if (pending && !(flags & FORM_FIXED)) T += 8;
  return smaller<int64_t>(T, B + 4);
}

// Step 5: the chunks of x within the budget T, at out; their digit count. In integers where x's
// range allows, else in the flavour's extended arithmetic.
[[gnu::always_inline]] inline int chunks(LongDouble &x, bool pending, int64_t T, char *out) {
  bool inexact = false;
  uint32_t chunk = 0;
  // T is at most B + 4 = 44 here, and nothing is generated for a T below 1.
  int n = exact_chunks(x, pending, T > 0 ? int(T) : 0, out, product_rounding(), inexact);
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
      emit8(out + n, chunk);
      n += 8;
      pending = false;
    }
  }
  return n;
}

} // namespace

// Method: bring |value| below 10^8 by a power of ten 10^E chosen from its binary exponent
// (log10 2 ~ 30103/100000, E a multiple of four), take 8-digit chunks by truncation and
// multiplication by 10^8 within a budget of digits, round half up on the digit string and lay
// it out. The digit string is a truncation of the scaled value; a request that keeps 17
// significant digits (the default cap; 21, or 31, with the wider options) takes the value's
// correctly rounded 17 instead (nearest.cpp). NaN and infinity write "nan" and "inf" with the
// sign in the record; denormals print as zero with sign 0, zeros with their sign.
// The value arrives by value, so that its fields travel in registers: a copy read whole from
// a record its writer stored in parts waits for those stores to reach the cache.
[[gnu::always_inline]] inline void convert(LongDouble x, CvtRequest &rq, char *output) {
  const int flags = rq.flags & 0xFF;
  rq.sign = x.negative() ? -1 : 0;
  rq.point = rq.headLen = rq.headZeros = rq.tailLen = rq.tailZeros = 0;
  const bool negative_zero = x.negative() && x.exponent() == 0 && x.significand() == 0;
  x.se = uint16_t(x.se & 0x7FFF);
  x.pad = 0;

  if (x.exponent() == LongDouble::max_exponent) {
    const char *word = x.is_inf() ? "inf" : "nan";
    for (int i = 0; i < 4; ++i) output[i] = word[i];
    rq.headLen = 3;
    return;
  }

  const int B = (flags & (MORE_DIGITS | DOUBLE_DIGITS)) ? ((flags & MORE_DIGITS) ? 20 : 15) * ((flags & DOUBLE_DIGITS) ? 2 : 1)
                                                       : 16;
  // The guard "0", the generated digits, the terminator.
  char buf[1 + kMaxDigits + 1];
  buf[0] = '0';
  int n = 0;
  int D = 0;
  if (Digits17 r; seventeen_first(flags, rq, B, x.exponent(), x.significand(), r)) {
    if (narrow_counts(rq)) finish_seventeen<int32_t>(r, buf, flags, rq, output);
    else finish_seventeen<int64_t>(r, buf, flags, rq, output);
    return;
  }
  // The scaling and the chunks run at 64-bit precision; the 17 digits above are integers only.
  numlib::ExtendedPrecision pc;
  if (x.exponent() != 0) {
    bool pending = false;
    const int E = scaled_below_1e8(x, pending);
    n = chunks(x, pending, digit_budget(flags, rq, E, pending, B), buf + 1);
    D = E + 7;
  }

  if (narrow_counts(rq)) finish<int32_t>(buf, n, D, B, flags, rq, output);
  else finish<int64_t>(buf, n, D, B, flags, rq, output);
  if (negative_zero) rq.sign = -1; // a zero keeps its sign; a value rounded to zero does not
}

// A normal double widens to the extended value of the same sign with the significand shifted up
// to bit 63 and the integer bit set, its exponent rebiased: what __iFDLD and the coprocessor's
// load give, built in registers. Zeros, denormals, infinities and NaNs take the flavour's
// widening, with its reports. The double comes as its bits: an i686 double argument is copied
// through the coprocessor, whose 8-byte load waits for the caller's two 4-byte stores.
void convert_bits(uint64_t b, CvtRequest &rq, char *output) {
  const uint32_t field = uint32_t(b >> 52) & 0x7FF;
  if (field != 0 && field != 0x7FF) {
    convert(LongDouble::make((b >> 63) != 0, int(field) + (LongDouble::bias - 1023), (b << 11) | LongDouble::integer_bit),
            rq, output);
  } else if ((b << 1) == 0) {
    convert(LongDouble::make((b >> 63) != 0, 0, 0), rq, output); // the widening drops a zero's sign
  } else {
    double value;
    __builtin_memcpy(&value, &b, sizeof value);
    convert(numlib::widened_record(value), rq, output);
  }
}

void convert_double(double value, CvtRequest &rq, char *output) {
  uint64_t b;
  __builtin_memcpy(&b, &value, sizeof b);
  convert_bits(b, rq, output);
}

} // namespace numlib::decimal

using namespace numlib::decimal;

extern "C" {

void __LDcvt(const LongDouble *value, CvtRequest *request, char *output) { convert(*value, *request, output); }

} // extern "C"
