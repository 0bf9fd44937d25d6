// The reference for the software extended arithmetic and conversions: this machine's x87 at
// 64-bit precision, with the library's own rule where it deliberately differs. Shared by the
// differential test (tests/extended_oracle_test.cpp) and the fuzzer (fuzz/extended_fuzz.cpp).
// The caller sets the x87 control word: 64-bit precision, exceptions masked, and round to
// nearest for add, subtract, multiply and the conversions, toward zero for division.
//
// Where the library deliberately differs from the x87, the reference gives the library's rule:
// - NaN operands: the operand NaN with the larger significand is returned unchanged (a
//   signalling NaN stays signalling; on equal significands + and * give a, - and / give b);
//   the x87 quiets it. Narrowing a NaN truncates its payload without setting the quiet bit
//   (only a NaN whose kept bits are all zero gets it).
// - Zero results are +0 (the x87 keeps signs: -0 + -0, -0 * 5, underflow to zero), except a
//   finite value divided by an infinity.
// - Division by zero gives an infinity of the dividend's sign (the x87: of the quotient sign),
//   after F8DivZero; 0 / 0 calls F8InvalidOp. The x87 calls no hooks.
// - Add and subtract return the major operand unchanged when the exponents differ by more than
//   64; the x87 rounds (they differ for subtraction from a power of two at a gap of 65).
// - Multiplication rounds the product to 64 bits first and then truncates it to a denormal;
//   the x87 rounds once at the denormal position. (Truncating division agrees with the x87's
//   chop at the denormal position, so only its zero signs differ.)
// - Division overflow gives an infinity; under round toward zero the x87 gives the largest finite value.
// - Narrowing to double rounds to 53 bits first and then rounds half up at the denormal position
//   (the x87 rounds once, ties to even); F8OverFlow for a finite value too large. Narrowing to
//   float gives +0 below the smallest normal float.
// - Widening gives +0 for -0; F8InvalidOp for every double NaN.
// - Unsupported encodings (unnormals, pseudo-NaNs) and pseudo-denormals are not generated: the
//   library's choices for them are tested on their own.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>

#include "numlib/extended/long_double.hpp"

namespace xref {

constexpr uint64_t kInt = 0x8000000000000000ull;
inline LongDouble ld(bool negative, int exponent, uint64_t significand) {
  return LongDouble::make(negative, exponent, significand);
}
inline LongDouble flipped(LongDouble x) {
  x.se ^= 0x8000;
  return x;
}
inline bool same(const LongDouble &a, const LongDouble &b) { return a.lo == b.lo && a.hi == b.hi && a.se == b.se; }
inline bool special(const LongDouble &x) { return x.exponent() == 32767; }
inline long double x87(const LongDouble &x) { return numlib::to_x87(x); }
inline LongDouble ld_of(long double v) { return numlib::from_x87(v); }
const LongDouble kPlusZero = ld(false, 0, 0), kIndefinite = ld(true, 32767, 0xC000000000000000ull);

template <class T, class U> T bit_copy(const U &u) {
  static_assert(sizeof(T) == sizeof(U));
  T t;
  std::memcpy(&t, &u, sizeof t);
  return t;
}

// A canonical encoding: no unnormals, pseudo-infinities, pseudo-NaNs or pseudo-denormals.
inline LongDouble canonical(LongDouble x) {
  if (x.exponent() != 0) x.hi |= 0x80000000u;
  else if (x.hi & 0x80000000u) x.se = uint16_t(x.se | 1); // a pseudo-denormal's value, exponent 1
  x.pad = 0;
  return x;
}

// Random operands of every class.
class Operands {
public:
  explicit Operands(uint64_t seed) : rng_(seed) {}
  uint64_t bits() { return rng_(); }
  int below(int n) { return int(rng_() % uint64_t(n)); }

  LongDouble any() {
    const bool s = bits() & 1;
    const uint64_t sig = bits() | kInt;
    switch (below(20)) {
    case 0: case 1: case 2: case 3: case 4: return ld(s, 1 + below(32766), sig);
    case 5: case 6: return ld(s, 16383 - 80 + below(160), sig);
    case 7: return ld(s, 32766 - below(80), sig);
    case 8: return ld(s, 1 + below(80), sig);
    case 9: case 10: return ld(s, 0, (bits() >> (1 + below(63))) | 1); // denormal
    case 11: return ld(s, 0, 0);
    case 12: return ld(s, 32767, kInt);
    case 13: { // NaN, quiet or signalling
      uint64_t payload = bits() >> below(64);
      return ld(s, 32767, kInt | (payload == 0 ? 1 : payload));
    }
    case 14: { // patterns: the integer bit alone, all ones, one bit below the integer bit
      const uint64_t p[] = {kInt, ~0ull, kInt | 1, kInt | (kInt >> 1), 0xFFFFFFFF00000000ull, kInt | 0x400};
      return ld(s, 1 + below(32766), p[below(6)]);
    }
    default: { // few significant bits: exact results, ties
      const int keep = 1 + below(40);
      return ld(s, 16383 - 200 + below(400), (sig >> (64 - keep)) << (64 - keep));
    }
    }
  }
  // b related to a a quarter of the time: close exponents (cancellation, gaps around 64), a itself, -a.
  LongDouble partner(const LongDouble &a) {
    if (a.exponent() == 0 || special(a) || below(4) != 0) return any();
    switch (below(4)) {
    case 0: return a;
    case 1: return flipped(a);
    default: {
      int e = a.exponent() + below(141) - 70;
      e = e < 1 ? 1 : e > 32766 ? 32766 : e;
      return ld(bits() & 1, e, bits() | kInt);
    }
    }
  }

private:
  std::mt19937_64 rng_;
};

enum Op { kAdd, kSub, kMul, kDiv };

// Of two operands at least one NaN: the screening's choice.
inline LongDouble nan_rule(Op op, const LongDouble &a, const LongDouble &b) {
  if (special(a) && special(b)) {
    if (a.significand() != b.significand()) return a.significand() > b.significand() ? a : b;
    return op == kSub || op == kDiv ? b : a;
  }
  return special(a) ? a : b;
}

// Working exponent and significand with the integer bit set (denormals shifted up).
inline void normalize(const LongDouble &x, int &e, uint64_t &s) {
  e = x.exponent() == 0 ? 1 : x.exponent();
  s = x.significand();
  while (!(s & kInt)) {
    s <<= 1;
    --e;
  }
}

// A product at or below the smallest normal: the x87's 64-bit rounding of the significands'
// product (both scaled into [1, 2), so nothing underflows), then the truncation to a denormal.
inline LongDouble tiny_product(const LongDouble &a, const LongDouble &b) {
  int ea, eb;
  uint64_t sa, sb;
  normalize(a, ea, sa);
  normalize(b, eb, sb);
  const LongDouble p = ld_of(x87(ld(false, 16383, sa)) * x87(ld(false, 16383, sb)));
  const int P = ea + eb - 16383 + (p.exponent() - 16383);
  const bool negative = a.negative() != b.negative();
  if (P >= 1) return ld(negative, P, p.significand());
  const int shift = 1 - P;
  if (shift >= 64 || (p.significand() >> shift) == 0) return kPlusZero;
  return ld(negative, 0, p.significand() >> shift);
}

// a op b; the hook calls the operation makes are added to divzero and invalid.
inline LongDouble arithmetic(Op op, const LongDouble &a, const LongDouble &b, unsigned &divzero, unsigned &invalid) {
  if (a.is_nan() || b.is_nan()) return nan_rule(op, a, b);
  if (op == kDiv && b.is_zero() && !special(a)) {
    if (a.is_zero()) {
      ++invalid;
      return kIndefinite;
    }
    ++divzero;
    return ld(a.negative(), 32767, kInt);
  }
  if ((op == kAdd || op == kSub) && !a.is_zero() && !b.is_zero() && !special(a) && !special(b)) {
    const int wa = a.exponent() ? a.exponent() : 1, wb = b.exponent() ? b.exponent() : 1;
    if (wa - wb > 64) return a;
    if (wb - wa > 64) return op == kSub ? flipped(b) : b;
  }
  const long double x = x87(a), y = x87(b);
  const long double r = op == kAdd ? x + y : op == kSub ? x - y : op == kMul ? x * y : x / y;
  const LongDouble want = ld_of(r);
  if (op == kMul && !special(a) && !special(b) && !a.is_zero() && !b.is_zero() && want.exponent() <= 1)
    return tiny_product(a, b);
  if (op == kDiv && !special(a) && !special(b) && want.exponent() == 32766 && want.significand() == ~0ull) {
    // Largest finite under chop: an overflow when the quotient reaches 2^16384.
    const long double half = x87(a) / 2.0L / x87(b);
    if (ld_of(half).exponent() >= 32766) return ld(want.negative(), 32767, kInt);
  }
  if (want.is_zero() && !(op == kDiv && b.is_inf())) return kPlusZero;
  return want;
}

// -1, 0, 1, or 2 when unordered.
inline int compare(const LongDouble &a, const LongDouble &b) {
  const long double x = x87(a), y = x87(b);
  return (x != x || y != y) ? 2 : x < y ? -1 : x > y ? 1 : 0;
}

// The double narrowing of a value whose 53-bit rounding has E = field - 15360 <= 1: a second
// rounding, half up, at the denormal position.
inline uint64_t tiny_double(const LongDouble &x) {
  const double r = double(x87(ld(false, 16383, x.significand()))); // the x87's 53-bit rounding, in [1, 2]
  int e = x.exponent();
  uint64_t s;
  if (r == 2.0) {
    s = kInt;
    ++e;
  } else {
    s = kInt | (bit_copy<uint64_t>(r) & 0x000FFFFFFFFFFFFFull) << 11;
  }
  const int E = e - 15360;
  const uint64_t sign = uint64_t(x.negative()) << 63;
  if (E >= 1) return sign | uint64_t(E) << 52 | ((s >> 11) & 0x000FFFFFFFFFFFFFull);
  if (E < -52) return sign;
  const int shift = 12 - E;
  return sign | ((shift == 64 ? 0 : s >> shift) + ((s >> (shift - 1)) & 1));
}

struct Narrowed {
  uint64_t d;
  uint32_t f;
  bool overflow; // F8OverFlow is called (the double narrowing only)
};
inline Narrowed narrowing(const LongDouble &x) {
  Narrowed n{};
  if (x.is_nan()) {
    n.d = (uint64_t(x.negative()) << 63) | 0x7FF0000000000000ull | ((x.significand() >> 11) & 0x000FFFFFFFFFFFFFull);
    if ((n.d & 0x000FFFFFFFFFFFFFull) == 0) n.d |= 0x0008000000000000ull;
    n.f = (uint32_t(x.negative()) << 31) | 0x7F800000u | uint32_t((x.significand() >> 40) & 0x7FFFFF);
    if ((n.f & 0x7FFFFF) == 0) n.f |= 0x400000u;
    return n;
  }
  n.d = bit_copy<uint64_t>(double(x87(x)));
  n.f = bit_copy<uint32_t>(float(x87(x)));
  if (special(x)) return n;
  n.overflow = ((n.d >> 52) & 0x7FF) == 0x7FF;
  if (((n.d >> 52) & 0x7FF) <= 1) n.d = tiny_double(x);
  // Float: below the smallest normal after the 24-bit rounding, +0.
  const float r = float(x87(ld(false, 16383, x.significand())));
  if (x.exponent() + (r == 2.0f ? 1 : 0) - 16256 < 1) n.f = 0;
  return n;
}

// The x87's exact loads; widening makes -0 +0 (a NaN gets the quiet bit as on the x87).
inline LongDouble widening(uint64_t double_bits) {
  const LongDouble w = ld_of(static_cast<long double>(bit_copy<double>(double_bits)));
  return w.is_zero() ? kPlusZero : w;
}
inline LongDouble widening(uint32_t float_bits) {
  const LongDouble w = ld_of(static_cast<long double>(bit_copy<float>(float_bits)));
  return w.is_zero() ? kPlusZero : w;
}

// __LDI4, __LDU4 and __RLDU4 of x: the compiler's truncating conversion on the x87 (exact for
// |x| < 2^63), 0x80000000 out of range; half away from zero from the exact fraction.
struct Integers {
  uint32_t i4, u4, ru4;
};
inline Integers integers(const LongDouble &x) {
  const long double v = x87(x);
  const bool finite = v == v && v > -9.2e18L && v < 9.2e18L;
  const int64_t t = finite ? static_cast<int64_t>(v) : INT64_MIN;
  Integers n;
  n.i4 = finite && t >= -2147483648LL && t <= 2147483647LL ? uint32_t(int32_t(t)) : 0x80000000u;
  n.u4 = finite && t > -4294967296LL && t < 4294967296LL ? uint32_t(uint64_t(t)) : 0x80000000u;
  int64_t r = t;
  if (finite) {
    const long double frac = v - static_cast<long double>(t);
    if (frac >= 0.5L) ++r;
    if (frac <= -0.5L) --r;
  }
  n.ru4 = finite && r > -4294967296LL && r < 4294967296LL ? uint32_t(uint64_t(r)) : 0x80000000u;
  return n;
}

} // namespace xref
