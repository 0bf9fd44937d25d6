// The processor's widening multiplication and narrowing division for the software arithmetic:
// on i686 one `mull` (32 x 32 -> 64 bits) and one `divl` (64 / 32 -> 32 bits and remainder),
// where the 64-bit C operators would become libgcc calls (___udivdi3, ___umoddi3) or a longer
// expansion. x86-64 takes the same `divl` for the narrowing division (its 64-bit `divq`, what
// the C operator gives, is several times slower); elsewhere the C operators.
#pragma once

#include <stdint.h>

namespace numlib::wide {

// a * b, exactly.
inline uint64_t mul_32x32(uint32_t a, uint32_t b) {
#if defined(__i386__)
  uint32_t lo, hi;
  __asm__("mull %3" : "=a"(lo), "=d"(hi) : "%0"(a), "rm"(b) : "cc");
  return (uint64_t(hi) << 32) | lo;
#else
  return uint64_t(a) * b;
#endif
}

// floor(n / d) and n mod d for a quotient that fits 32 bits: the caller guarantees n >> 32 < d
// (on i686 a larger quotient is a divide fault).
inline uint32_t div_64by32(uint64_t n, uint32_t d, uint32_t &remainder) {
#if defined(__i386__) || defined(__x86_64__)
  uint32_t q, r;
  __asm__("divl %4" : "=a"(q), "=d"(r) : "0"(uint32_t(n)), "1"(uint32_t(n >> 32)), "rm"(d) : "cc");
  remainder = r;
  return q;
#else
  remainder = uint32_t(n % d);
  return uint32_t(n / d);
#endif
}
inline uint32_t div_64by32(uint64_t n, uint32_t d) {
  uint32_t r;
  return div_64by32(n, d, r);
}

// floor(n / d) and n mod d for any 64-bit n: one or two narrowing divisions on i686.
inline uint64_t div_64by32_wide(uint64_t n, uint32_t d, uint32_t &remainder) {
#if defined(__i386__)
  const uint32_t hi = uint32_t(n >> 32);
  if (hi < d) return div_64by32(n, d, remainder); // the quotient fits 32 bits: one division
  const uint32_t qh = hi / d;
  const uint32_t ql = div_64by32((uint64_t(hi % d) << 32) | uint32_t(n), d, remainder);
  return (uint64_t(qh) << 32) | ql;
#else
  remainder = uint32_t(n % d);
  return n / d;
#endif
}

// The 128-bit product a * b: the high word returned, the low one through `low`; four 32 x 32-bit
// products where the compiler has no 128-bit type (i686), also at compile time.
constexpr uint64_t mul_64x64(uint64_t a, uint64_t b, uint64_t &low) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  low = uint64_t(p);
  return uint64_t(p >> 64);
#else
  const uint32_t a0 = uint32_t(a), a1 = uint32_t(a >> 32), b0 = uint32_t(b), b1 = uint32_t(b >> 32);
  uint64_t p00, p01, p10, p11;
  if (__builtin_is_constant_evaluated()) {
    p00 = uint64_t(a0) * b0, p01 = uint64_t(a0) * b1, p10 = uint64_t(a1) * b0, p11 = uint64_t(a1) * b1;
  } else {
    p00 = mul_32x32(a0, b0), p01 = mul_32x32(a0, b1), p10 = mul_32x32(a1, b0), p11 = mul_32x32(a1, b1);
  }
  const uint64_t mid = (p00 >> 32) + uint32_t(p01) + uint32_t(p10);
  low = (mid << 32) | uint32_t(p00);
  return p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
}

} // namespace numlib::wide
