// Extended add, subtract, multiply, divide and compare in integer operations only, on the
// significand as two 64-bit halves of a 128-bit working value. No control word is consulted:
// add, subtract and multiply round to nearest with ties to even, division truncates.
#include "numlib/extended/extended.hpp"

#include "numlib/frame/companion.hpp"
#include "numlib/frame/wide_int.hpp"

namespace numlib::extended {
namespace {

// The working form of an operand: the significand whole and the sign-and-exponent word, so that
// values travel in registers rather than being assembled in memory from their 16-bit parts. Its
// predicates are LongDouble's, on the record it stands for.
struct LD {
  uint64_t s;
  uint32_t se;
  static constexpr int bias = LongDouble::bias;
  constexpr LongDouble record() const { return LongDouble{uint32_t(s), uint32_t(s >> 32), uint16_t(se), 0}; }
  constexpr uint64_t significand() const { return s; }
  constexpr int exponent() const { return record().exponent(); }
  constexpr bool negative() const { return record().negative(); }
  constexpr bool is_zero() const { return record().is_zero(); }
  constexpr bool is_inf() const { return record().is_inf(); }
  constexpr bool is_nan() const { return record().is_nan(); }
  constexpr bool is_unsupported() const { return record().is_unsupported(); }
  static constexpr LD of(const LongDouble &x) { return LD{x.significand(), x.se}; }
  static constexpr LD make(bool negative, int exponent, uint64_t significand) {
    return of(LongDouble::make(negative, exponent, significand));
  }
  static constexpr LD indefinite() { return of(LongDouble::indefinite()); }
};
LD working(const LongDouble &x) { return LD::of(x); }
LD working(const LongDouble *p) { return LD{(uint64_t(p->hi) << 32) | p->lo, p->se}; }
LongDouble value(LD x) { return x.record(); }
void put(LongDouble *p, LD x) {
  p->lo = uint32_t(x.s);
  p->hi = uint32_t(x.s >> 32);
  p->se = uint16_t(x.se);
}

constexpr int kMaxExponent = LongDouble::max_exponent;
constexpr uint64_t kIntegerBit = LongDouble::integer_bit;
constexpr uint32_t kSignBit = 0x8000;

LD plus_zero() { return LD::make(false, 0, 0); }
LD zero_of(bool negative) { return LD::make(negative, 0, 0); }
LD infinity_of(bool negative) { return LD::make(negative, kMaxExponent, kIntegerBit); }
LD negated(LD x) {
  x.se ^= kSignBit;
  return x;
}
// Both operands normal (exponent field 1 to 32766, integer bit set): none of the screening
// applies, so the arithmetic starts at once.
[[gnu::always_inline]] inline bool both_normal(const LD &a, const LD &b) {
  const uint32_t fa = uint32_t(a.exponent()) - 1, fb = uint32_t(b.exponent()) - 1;
  return (fa | fb) < uint32_t(kMaxExponent - 1) && int32_t(uint32_t(a.s >> 32) & uint32_t(b.s >> 32)) < 0;
}

// 128-bit working values.
struct U128 {
  uint64_t hi, lo;
};

// The full product.
[[gnu::always_inline]] inline U128 multiply_64(uint64_t a, uint64_t b) {
  uint64_t lo;
  const uint64_t hi = wide::mul_64x64(a, b, lo);
  return {hi, lo};
}

[[gnu::always_inline]] inline U128 shift_left(U128 v, int k) { // 0 <= k < 128
  if (k == 0) return v;
  if (k >= 64) return {v.lo << (k - 64), 0};
  return {(v.hi << k) | (v.lo >> (64 - k)), v.lo << k};
}

[[gnu::always_inline]] inline bool greater(U128 a, U128 b) { return a.hi != b.hi ? a.hi > b.hi : a.lo > b.lo; }

[[gnu::always_inline]] inline U128 minus(U128 a, U128 b) { return {a.hi - b.hi - (a.lo < b.lo), a.lo - b.lo}; }

// The operand with the larger significand as an unsigned number; `on_equal` decides ties.
const LD &larger_significand(const LD &a, const LD &b, const LD &on_equal) {
  if (a.significand() > b.significand()) return a;
  if (b.significand() > a.significand()) return b;
  return on_equal;
}

// A denormal (exponent field 0) has the scale of exponent 1; it is shifted up to the integer
// bit with the working exponent falling by one per place.
[[gnu::always_inline]] inline void normalized(const LD &x, int &e, uint64_t &s) {
  e = x.exponent() == 0 ? 1 : x.exponent();
  s = x.significand();
  if ((s & kIntegerBit) == 0) {
    int k = __builtin_clzll(s);
    s <<= k;
    e -= k;
  }
}

// Rounds the upper half to nearest on the lower half (round bit = its top bit, sticky = the
// rest and `sticky`), ties to even; a carry out leaves the integer bit alone and raises e.
[[gnu::always_inline]] inline uint64_t round_to_nearest(U128 v, bool sticky, int &e) {
  const bool round = (v.lo >> 63) != 0;
  sticky = sticky || (v.lo << 1) != 0;
  uint64_t s = v.hi;
  if (round && (sticky || (s & 1))) {
    s += 1;
    if (s == 0) {
      s = kIntegerBit;
      e += 1;
    }
  }
  return s;
}

// A product or quotient with exponent P <= 0: shifted right by 1 - P places, the bits shifted
// out dropped without another rounding; shifted out entirely it is +0.
LD denormalized(bool negative, int P, uint64_t s) {
  const int shift = 1 - P;
  if (shift >= 64 || (s >> shift) == 0) return plus_zero();
  return LD::make(negative, 0, s >> shift);
}

// floor(N * 2^64 / D) for significands with bit 63 set: a leading bit (N >= D) and two 32-bit
// digits by long division in base 2^32. Each digit is estimated from the partial remainder's
// top 64 bits divided by D's high word (capped at 2^32 - 1 when that would overflow), which is
// at most two too large since D's high word is normalized; the estimate times D is taken back
// while it exceeds the partial remainder.
[[gnu::always_inline]] inline uint64_t divide_significands(uint64_t N, uint64_t D, bool &leading) {
  leading = N >= D;
  uint64_t R = leading ? N - D : N; // R < D from here on
  const uint32_t d1 = uint32_t(D >> 32), d0 = uint32_t(D);
  uint64_t q = 0;
  for (int digit = 0; digit < 2; ++digit) {
    // The partial remainder R * 2^32 and the estimate's product, each as 96 bits: the upper 64
    // (R; pt) and the lowest 32 (0; p0).
    uint32_t estimate = (R >> 32) >= d1 ? 0xFFFFFFFFu : wide::div_64by32(R, d1);
    const uint64_t low = wide::mul_32x32(estimate, d0);
    uint64_t pt = wide::mul_32x32(estimate, d1) + (low >> 32);
    uint32_t p0 = uint32_t(low);
    while (pt > R || (pt == R && p0 != 0)) {
      estimate -= 1;
      const uint32_t borrow = p0 < d0;
      p0 -= d0;
      pt -= d1 + uint64_t(borrow);
    }
    // R * 2^32 - product, below D: its upper part fits 32 bits.
    R = ((R - pt - (p0 != 0)) << 32) | uint32_t(0u - p0);
    q = (q << 32) | estimate;
  }
  return q;
}

// The sum of two finite non-zero values (b's sign already inverted for a subtraction), with
// exponent fields ea and eb (0 for a denormal).
[[gnu::always_inline]] inline LD add_finite(LD a, LD b, int ea, int eb) {
  const int wa = ea == 0 ? 1 : ea, wb = eb == 0 ? 1 : eb;
  const bool a_major = wa > wb; // on equal exponents b is the major operand
  // Values, not references: on i686 a reference keeps both operands in memory.
  const uint64_t Ms = a_major ? a.s : b.s, ms = a_major ? b.s : a.s;
  const uint32_t major_sign = (a_major ? a.se : b.se) & kSignBit, minor_sign = (a_major ? b.se : a.se) & kSignBit;
  const int gap = a_major ? wa - wb : wb - wa;
  if (gap > 64) return a_major ? a : b;

  int e = a_major ? wa : wb;
  const U128 big = {Ms, 0};
  const U128 small = gap == 0 ? U128{ms, 0} : gap == 64 ? U128{0, ms} : U128{ms >> gap, ms << (64 - gap)};
  U128 v;
  uint32_t sign; // the result's sign bit, as a field value (a bool would be stored and reloaded in parts)
  bool sticky = false;
  if (major_sign == minor_sign) {
    sign = major_sign;
    v = {big.hi + small.hi, small.lo};
    if (v.hi < big.hi) { // carry out of bit 63
      sticky = (v.lo & 1) != 0;
      v = {(v.hi >> 1) | kIntegerBit, (v.lo >> 1) | (v.hi << 63)};
      e += 1;
    }
  } else {
    if (!greater(big, small) && !greater(small, big)) return plus_zero();
    const bool major_larger = greater(big, small);
    sign = major_larger ? major_sign : minor_sign;
    v = major_larger ? minus(big, small) : minus(small, big);
    if ((v.hi & kIntegerBit) == 0) {
      const int lead = v.hi != 0 ? __builtin_clzll(v.hi) : 64 + __builtin_clzll(v.lo);
      const int k = lead < e - 1 ? lead : e - 1;
      v = shift_left(v, k);
      e -= k;
    }
  }
  const uint64_t s = round_to_nearest(v, sticky, e);
  if (e >= kMaxExponent) return LD{kIntegerBit, sign | kMaxExponent}; // the infinity of the sign
  // Bit 63 still clear (at exponent 1) is a denormal.
  return LD{s, sign | uint32_t((s & kIntegerBit) ? e : 0)};
}


// Addition of a and b, b's sign inverted for subtraction after the screening of infinities
// and NaNs. Zero operands and exponent gaps over 64 return an operand at once; otherwise the
// minor operand is aligned into a 128-bit value keeping every bit shifted out, added or
// subtracted exactly, normalized (down to exponent 1, a denormal below), rounded once.
[[gnu::always_inline]] inline LD add_core(LD a, LD b, bool subtract) {
  const int ea = a.exponent(), eb = b.exponent();
  if (__builtin_expect(both_normal(a, b), 1)) {
    if (subtract) b = negated(b);
    return add_finite(a, b, ea, eb);
  }
  if (a.is_unsupported() || b.is_unsupported()) return LD::indefinite();
  if (ea == kMaxExponent) {
    if (eb != kMaxExponent) return a;
    if (a.is_inf() && b.is_inf()) return (a.negative() == b.negative()) != subtract ? a : LD::indefinite();
    return larger_significand(a, b, subtract ? b : a);
  }
  if (eb == kMaxExponent) return subtract && b.is_inf() ? negated(b) : b;
  if (subtract) b = negated(b);
  if (a.is_zero()) return b.is_zero() ? plus_zero() : b;
  if (b.is_zero()) return a;
  return add_finite(a, b, ea, eb);
}


// The product of two finite non-zero values with significands normalized to bit 63.
[[gnu::always_inline]] inline LD multiply_finite(bool negative, int ea, uint64_t sa, int eb, uint64_t sb) {
  int P = ea + eb - (LD::bias - 1);
  if (P > kMaxExponent) return infinity_of(negative); // even a product below 2 overflows
  if (P < -64) return plus_zero();
  U128 product = multiply_64(sa, sb);
  if ((product.hi & kIntegerBit) == 0) {
    product = shift_left(product, 1);
    P -= 1;
  }
  const uint64_t s = round_to_nearest(product, false, P);
  if (P >= kMaxExponent) return infinity_of(negative);
  if (P <= 0) return denormalized(negative, P, s);
  return LD::make(negative, P, s);
}

// Infinities and NaNs are screened first (the indefinite NaN for an infinity times a zero
// significand), then zeros give +0. The significands' 128-bit product is normalized to bit 127
// and rounded to 64 bits; the exponent is P = ea + eb - 16382, one less when the product
// needed the shift. Overflow is decided on the final exponent (so the top binade times 1 stays
// finite); an exponent <= 0 is denormalized by truncation.
[[gnu::always_inline]] inline LD multiply_core(LD a, LD b) {
  const bool negative = a.negative() != b.negative();
  if (__builtin_expect(both_normal(a, b), 1)) return multiply_finite(negative, a.exponent(), a.s, b.exponent(), b.s);
  if (a.is_unsupported() || b.is_unsupported()) return LD::indefinite();
  if (a.exponent() == kMaxExponent) {
    if (a.is_inf() && b.significand() == 0) return LD::indefinite();
    if (b.exponent() != kMaxExponent) return a.is_inf() ? infinity_of(negative) : a;
    const LD &r = larger_significand(a, b, a);
    return r.is_inf() ? infinity_of(negative) : r;
  }
  if (b.exponent() == kMaxExponent) {
    if (b.is_nan()) return b;
    return a.significand() == 0 ? LD::indefinite() : infinity_of(negative);
  }
  if (a.is_zero() || b.is_zero()) return plus_zero();

  int ea, eb;
  uint64_t sa, sb;
  normalized(a, ea, sa);
  normalized(b, eb, sb);
  return multiply_finite(negative, ea, sa, eb, sb);
}

// Screening as for multiplication, with the two reports of step "b is zero": F8InvalidOp for
// 0 / 0, F8DivZero for a non-zero dividend (an infinity of the dividend's sign). A finite value
// divided by an infinity keeps the quotient sign on its zero. The quotient floor(N 2^64 / D) is
// truncated, never rounded; its exponent P = ea - eb + 16383, one less when N < D.
[[gnu::always_inline]] inline LD divide_core(LD a, LD b) {
  if (a.is_unsupported() || b.is_unsupported()) return LD::indefinite();
  const bool negative = a.negative() != b.negative();
  if (a.exponent() == kMaxExponent) {
    if (b.exponent() != kMaxExponent) return a.is_inf() ? infinity_of(negative) : a;
    if (a.is_inf() && b.is_inf()) return LD::indefinite();
    return larger_significand(a, b, b);
  }
  if (b.exponent() == kMaxExponent) return b.is_inf() ? zero_of(negative) : b;
  if (b.is_zero()) {
    if (a.is_zero()) {
      F8InvalidOp();
      return LD::indefinite();
    }
    F8DivZero();
    return infinity_of(a.negative());
  }
  if (a.is_zero()) return plus_zero();

  int ea, eb;
  uint64_t N, D;
  normalized(a, ea, N);
  normalized(b, eb, D);
  int P = ea - eb + LD::bias;
  if (P > kMaxExponent) return infinity_of(negative); // even a quotient below 1 overflows
  if (P < -64) return plus_zero();
  bool leading;
  uint64_t q = divide_significands(N, D, leading);
  if (leading) {
    q = (q >> 1) | kIntegerBit;
  } else {
    P -= 1;
  }
  if (P >= kMaxExponent) return infinity_of(negative);
  if (P <= 0) return denormalized(negative, P, q);
  return LD::make(negative, P, q);
}

// Unordered for a NaN (bits 0-62 of the significand not all clear at exponent 32767) or an
// unsupported encoding; zeros of opposite signs are equal; otherwise the fields decide, the
// sign turning the order of the magnitudes around.
// Inline in its entries on i686; on x86-64 the one out-of-line copy measures faster, so it stays
// there.
#if defined(__i386__)
[[gnu::always_inline]] inline
#endif
int compare_core(LD a, LD b) {
  auto nan = [](const LD &x) { return x.exponent() == kMaxExponent && (x.significand() << 1) != 0; };
  if (a.is_unsupported() || b.is_unsupported() || nan(a) || nan(b)) return 2;
  if (a.negative() != b.negative()) {
    if (a.is_zero() && b.is_zero()) return 0;
    return a.negative() ? -1 : 1;
  }
  if (a.exponent() == b.exponent() && a.significand() == b.significand()) return 0;
  const bool a_larger = a.exponent() != b.exponent() ? a.exponent() > b.exponent() : a.significand() > b.significand();
  return a_larger != a.negative() ? 1 : -1;
}

} // namespace

LongDouble add(const LongDouble &a, const LongDouble &b) { return value(add_core(working(a), working(b), false)); }
LongDouble subtract(const LongDouble &a, const LongDouble &b) { return value(add_core(working(a), working(b), true)); }
LongDouble multiply(const LongDouble &a, const LongDouble &b) { return value(multiply_core(working(a), working(b))); }
LongDouble divide(const LongDouble &a, const LongDouble &b) { return value(divide_core(working(a), working(b))); }
int compare(const LongDouble &a, const LongDouble &b) { return compare_core(working(a), working(b)); }

} // namespace numlib::extended

// The address forms read and write the 10 value bytes only; by-value results carry zero pad
// bytes whatever the caller left in the operands' slots.
extern "C" {

using namespace numlib::extended;

// On i686 the entries are the assembly of i686/arithmetic.S, which hands these bodies what it
// does not take.
void NUMLIB_PORTABLE(__FLDA)(const LongDouble *a, const LongDouble *b, LongDouble *result) {
  put(result, add_core(working(a), working(b), false));
}
void NUMLIB_PORTABLE(__FLDS)(const LongDouble *a, const LongDouble *b, LongDouble *result) {
  put(result, add_core(working(a), working(b), true));
}
void NUMLIB_PORTABLE(__FLDM)(const LongDouble *a, const LongDouble *b, LongDouble *result) {
  put(result, multiply_core(working(a), working(b)));
}
void NUMLIB_PORTABLE(__FLDD)(const LongDouble *a, const LongDouble *b, LongDouble *result) {
  put(result, divide_core(working(a), working(b)));
}
void __FLDAC(const LongDouble *a, LongDouble b, LongDouble *result) {
  put(result, add_core(working(a), working(b), false));
}
int __FLDC(const LongDouble *a, const LongDouble *b) { return compare_core(working(a), working(b)); }

LongDouble ___LDA(LongDouble a, LongDouble b) { return value(add_core(working(a), working(b), false)); }
LongDouble ___LDM(LongDouble a, LongDouble b) { return value(multiply_core(working(a), working(b))); }
LongDouble ___LDD(LongDouble a, LongDouble b) { return value(divide_core(working(a), working(b))); }

} // extern "C"
