// LongDouble: the 80-bit extended real as it lies in memory, in its 12-byte slot.
// Significand low word, significand high word (bit 63 is the explicit integer bit), then the
// sign-and-exponent word (exponent bias 16383 in bits 0-14, sign in bit 15), then 2 zero bytes.
#pragma once

#include <stdint.h>

struct LongDouble {
  uint32_t lo;   // significand bits 0-31
  uint32_t hi;   // significand bits 32-63
  uint16_t se;   // sign (bit 15) and biased exponent (bits 0-14)
  uint16_t pad;  // the slot's two zero bytes

  static constexpr int bias = 16383;
  static constexpr uint16_t max_exponent = 0x7FFF;
  static constexpr uint64_t integer_bit = 0x8000000000000000ull;

  constexpr uint64_t significand() const { return (uint64_t(hi) << 32) | lo; }
  constexpr int exponent() const { return se & 0x7FFF; }
  constexpr bool negative() const { return (se & 0x8000) != 0; }

  constexpr bool is_zero() const { return exponent() == 0 && significand() == 0; }
  constexpr bool is_denormal() const { return exponent() == 0 && significand() != 0; }
  constexpr bool is_inf() const { return exponent() == max_exponent && significand() == integer_bit; }
  constexpr bool is_nan() const { return exponent() == max_exponent && significand() != integer_bit; }
  // A non-zero exponent field with the integer bit clear: unnormals, pseudo-infinities and
  // pseudo-NaNs. The library never produces them; the extended arithmetic and conversions
  // treat them as invalid encodings (see numlib/extended/extended.hpp).
  constexpr bool is_unsupported() const { return exponent() != 0 && (hi >> 31) == 0; }

  static constexpr LongDouble make(bool negative, int exponent, uint64_t significand) {
    return LongDouble{uint32_t(significand), uint32_t(significand >> 32),
                      uint16_t((negative ? 0x8000 : 0) | (exponent & 0x7FFF)), 0};
  }
  // The indefinite NaN: sign 1, exponent field 32767, significand bits 63 and 62 alone.
  static constexpr LongDouble indefinite() { return make(true, max_exponent, 0xC000000000000000ull); }
  // The exact value of a 64-bit unsigned integer.
  static constexpr LongDouble from_integer(uint64_t v) {
    if (v == 0) return make(false, 0, 0);
    int shift = __builtin_clzll(v);
    return make(false, bias + 63 - shift, v << shift);
  }
};

static_assert(sizeof(LongDouble) == 12, "a LongDouble occupies a 12-byte slot");
static_assert(__builtin_offsetof(LongDouble, lo) == 0 && __builtin_offsetof(LongDouble, hi) == 4 &&
                  __builtin_offsetof(LongDouble, se) == 8,
              "significand then sign-and-exponent, little-endian");

namespace numlib {

// The coprocessor's long double holds the same 10 bytes at its start (its slot is 12 bytes on
// i686 and 16 on x86-64); these move a value between the two without arithmetic.
static_assert(sizeof(long double) >= 10, "long double is the x87 80-bit format");
inline long double to_x87(const LongDouble &x) {
  long double r = 0;
  __builtin_memcpy(&r, &x, 10);
  return r;
}
inline LongDouble from_x87(long double v) {
  LongDouble r{};
  __builtin_memcpy(&r, &v, 10);
  return r;
}

// The 10 bytes of a value behind a caller's address, read and written without the slot's two
// pad bytes: a caller's long double object need not own them.
// Field by field, so that a value assembled in registers is not stored and reloaded whole.
inline LongDouble load(const LongDouble *p) { return LongDouble{p->lo, p->hi, p->se, 0}; }
inline void store(LongDouble *p, const LongDouble &v) {
  p->lo = v.lo;
  p->hi = v.hi;
  p->se = v.se;
}

} // namespace numlib
