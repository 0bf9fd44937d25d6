// Conversions between LongDouble and 32-bit integers, double and float, in integer operations
// only. Widening is exact; narrowing rounds to nearest, ties to even; conversion to an integer
// truncates (__RLDU4 rounds half away from zero). Choices for unsupported encodings and NaN
// payloads: numlib/extended/extended.hpp.
#include "numlib/extended/extended.hpp"

#include "numlib/frame/bits.hpp"
#include "numlib/frame/companion.hpp"

namespace {

namespace pat = numlib::bits::pattern;

constexpr int kDoubleOffset = 15360;                  // 16383 - 1023
constexpr int kFloatOffset = 16256;                   // 16383 - 127
constexpr uint64_t kQuietBit = 0x4000000000000000ull; // significand bit 62: the quiet bit of a NaN
constexpr uint32_t kOutOfRange = 0x80000000u;         // the integer result of every out-of-range value
constexpr uint64_t kDoubleDefaultNaN = 0xFFF8000000000000ull; // -NaN, quiet bit alone
constexpr uint32_t kFloatDefaultNaN = 0xFFC00000u;            // -NaN, quiet bit alone

// The magnitude's top bit becomes the integer bit; one bit scan finds it.
LongDouble from_magnitude(bool negative, uint32_t m) {
  if (m == 0) return LongDouble::make(false, 0, 0);
  int top = 31 - __builtin_clz(m);
  return LongDouble::make(negative, LongDouble::bias + top, uint64_t(m << (31 - top)) << 32);
}

// n = exponent field - 16382 integer bits, all within the high word once n <= 32 (the limit).
// Rounding adds the first bit below them; for n = 32 that bit is the low word's top bit, and a
// carry out of 32 bits (2^32 - 1/2 and above) is out of range.
uint32_t to_integer(const LongDouble &v, int limit, bool round) {
  if (v.is_unsupported()) return kOutOfRange;
  int n = v.exponent() - (LongDouble::bias - 1);
  if (n < 0) return 0;
  if (n > limit) return kOutOfRange;
  uint32_t m = n == 0 ? 0 : v.hi >> (32 - n);
  if (round) {
    uint32_t next = n < 32 ? (v.hi >> (31 - n)) & 1 : v.lo >> 31;
    if (m == 0xFFFFFFFFu && next) return kOutOfRange;
    m += next;
  }
  return v.negative() ? 0u - m : m;
}

// Rounds a significand to nearest, ties to even, at bit `keep` (the last kept place): adds half
// a unit, clears the kept bit again on an exact tie, drops the bits below. A carry out of bit 63
// leaves the integer bit alone and raises the exponent.
void round_significand(uint64_t &s, int &e, int keep) {
  const uint64_t unit = uint64_t(1) << keep, half = unit >> 1, below = unit - 1;
  if (s & half) {
    bool tie = (s & (half - 1)) == 0;
    uint64_t t = s + unit;
    if (t < s) {
      t = LongDouble::integer_bit;
      e += 1;
    } else if (tie) {
      t &= ~unit;
    }
    s = t;
  }
  s &= ~below;
}

// The extended value of a double's or float's fields, its fraction s already at significand bits
// 62 down: a denormal is placed with the working exponent of exponent field 1 and shifted up to
// the integer bit; a NaN (field all ones) takes the quiet bit over its fraction's top bit, after
// the invalid-operation report where `report_nan` asks for it. Zeros of either sign give +0.
[[gnu::always_inline]] inline LongDouble widened(bool neg, int e, uint64_t s, int all_ones, int offset,
                                                 bool report_nan) {
  if (e == 0) {
    if (s == 0) return LongDouble::make(false, 0, 0);
    int shift = __builtin_clzll(s);
    return LongDouble::make(neg, offset + 1 - shift, s << shift);
  }
  if (e == all_ones) {
    if (s == 0) return LongDouble::make(neg, LongDouble::max_exponent, LongDouble::integer_bit);
    if (report_nan) F8InvalidOp();
    return LongDouble::make(neg, LongDouble::max_exponent, LongDouble::integer_bit | kQuietBit | s);
  }
  return LongDouble::make(neg, e + offset, LongDouble::integer_bit | s);
}

} // namespace

extern "C" {

// The magnitude without a branch on the sign, which random signs would mispredict.
void __I4LD(int32_t value, LongDouble *result) {
  const uint32_t sign = uint32_t(value) >> 31;
  numlib::store(result, from_magnitude(sign != 0, (uint32_t(value) ^ (0u - sign)) + sign));
}

void __U4LD(uint32_t value, LongDouble *result) { numlib::store(result, from_magnitude(false, value)); }

int32_t __LDI4(const LongDouble *x) { return int32_t(to_integer(numlib::load(x), 31, false)); }
uint32_t __LDU4(const LongDouble *x) { return to_integer(numlib::load(x), 32, false); }
uint32_t __RLDU4(const LongDouble *x) { return to_integer(numlib::load(x), 32, true); }

// The 52 fraction bits go to significand bits 62-11; a NaN reports first.
void __iFDLD(const double *x, LongDouble *result) {
  uint64_t b;
  __builtin_memcpy(&b, x, sizeof b);
  numlib::store(result, widened(pat::sign(b), pat::exponent_field(b), pat::fraction(b) << 11, 0x7FF, kDoubleOffset,
                                true));
}

// The 23 fraction bits go to significand bits 62-40; a NaN is not reported.
void __iFSLD(const float *x, LongDouble *result) {
  uint32_t b;
  __builtin_memcpy(&b, x, sizeof b);
  numlib::store(result,
                widened(pat::sign(b), pat::exponent_field(b), uint64_t(pat::fraction(b)) << 40, 0xFF, kFloatOffset, false));
}

// Rounds to 53 bits first, then places the exponent: E = field - 15360 in 1..2046 is a normal
// double; from 2047 an overflow (reported); below -52 a zero of the value's sign; in between a
// denormal, shifted right by 12 - E places with the first bit shifted out added back (half up).
// Infinities and NaNs are decided on the unrounded value (see the header).
void __iLDFD(const LongDouble *x, double *result) {
  const LongDouble v = numlib::load(x);
  const bool neg = v.negative();
  int e = v.exponent();
  uint64_t s = v.significand();
  uint64_t out;
  if (v.is_unsupported()) {
    out = kDoubleDefaultNaN;
  } else if (e == LongDouble::max_exponent) {
    uint64_t f = pat::fraction(s >> 11);
    if (s != LongDouble::integer_bit && f == 0) f = uint64_t(1) << 51;
    out = pat::make_double(neg, 0x7FF, f);
  } else {
    round_significand(s, e, 11);
    const int E = e - kDoubleOffset;
    if (E >= 0x7FF) {
      F8OverFlow();
      out = pat::make_double(neg, 0x7FF, 0);
    } else if (E >= 1) {
      out = pat::make_double(neg, E, s >> 11);
    } else if (E < -52) {
      out = pat::make_double(neg, 0, 0);
    } else {
      const int shift = 12 - E; // 12 to 64
      uint64_t r = shift == 64 ? 0 : s >> shift;
      r += (s >> (shift - 1)) & 1;
      // r is at most 2^52: a carry into the integer position is exponent field 1.
      out = pat::make_double(neg, 0, 0) | r;
    }
  }
  __builtin_memcpy(result, &out, sizeof out);
}

// Rounds to 24 bits first; E = field - 16256 from 255 is an infinity, below 1 (the float denormal
// range included) +0, without any report.
void __iLDFS(const LongDouble *x, float *result) {
  const LongDouble v = numlib::load(x);
  const bool neg = v.negative();
  int e = v.exponent();
  uint64_t s = v.significand();
  uint32_t out;
  if (v.is_unsupported()) {
    out = kFloatDefaultNaN;
  } else if (e == LongDouble::max_exponent) {
    uint32_t f = pat::fraction(uint32_t(s >> 40));
    if (s != LongDouble::integer_bit && f == 0) f = uint32_t(1) << 22;
    out = pat::make_float(neg, 0xFF, f);
  } else {
    round_significand(s, e, 40);
    const int E = e - kFloatOffset;
    if (E >= 0xFF) out = pat::make_float(neg, 0xFF, 0);
    else if (E < 1) out = 0;
    else out = pat::make_float(neg, E, uint32_t(s >> 40));
  }
  __builtin_memcpy(result, &out, sizeof out);
}

} // extern "C"
