// Square root, calls flavour: the sign is checked, then the coprocessor's fsqrt is taken while
// __real87 is set and otherwise the software root __sqrt on the exact extended widening of the
// double, narrowed back with rounding.
#include "numlib/elementary/sqrt.hpp"

#include "numlib/config/build.hpp"
#include "numlib/extended/extended.hpp"

#include "numlib/frame/bits.hpp"
#include "numlib/frame/companion.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/wide_int.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

namespace bits = numlib::bits;
namespace wide = numlib::wide;

// The two top significand bits: the integer bit and the quiet bit of a NaN.
constexpr uint64_t kQuietNaNBits = 0xC000000000000000ull;

// The 64-bit root of the 128-bit number R2:R1:R0:0 (R2 >= 2^30), by 32-bit divisions only:
// Newton-Raphson on the top 64 bits for a 32-bit root g, two divisions by g for the quotient
// digits q1 and q0, and a final Heron step (g + q) / 2 whose halving rounds half up.
uint64_t root_digits(uint32_t r2, uint32_t r1, uint32_t r0) {
  uint32_t g, t, q0;
  if (r2 == 0xFFFFFFFFu) {
    // The guess 2^31 + R2/2 would not fit 32 bits: start at the top and skip the iteration.
    if (r1 == 0xFFFFFFFFu) return 0xFFFFFFFFFFFFFFFFull;
    g = 0xFFFFFFFFu;
    t = g;
    q0 = wide::div_64by32((uint64_t(r1) << 32) | r0, g); // r1 < g: the quotient fits 32 bits
  } else {
    uint64_t top = (uint64_t(r2) << 32) | r1;
    // Above the root from the start, so the iteration falls quadratically and ends once the
    // quotient meets the guess; every quotient fits 32 bits because R2 < 2^32 - 1.
    g = 0x80000000u + (r2 >> 1);
    uint64_t q;
    uint32_t rem; // top - q * g, below g
    for (;;) {
      q = wide::div_64by32_wide(top, g, rem);
      if (q >= uint64_t(g) - 1) break;
      g = uint32_t((uint64_t(g) + q) >> 1); // the sum needs 33 bits
    }
    uint32_t q1 = uint32_t(q);
    q0 = wide::div_64by32((uint64_t(rem) << 32) | r0, g); // rem < g: the quotient fits 32 bits
    t = g + q1; // modulo 2^32: the carry is the 2^64 supplied below
  }
  // (2^64 + t * 2^32 + q0 + 1) / 2, truncated.
  uint64_t low = (uint64_t(t) << 32) | q0;
  if (low == 0xFFFFFFFFFFFFFFFFull) return low; // would carry past 64 bits; not reached from R2 < 2^32 - 1
  return 0x8000000000000000ull + (low >> 1) + (low & 1);
}
} // namespace

extern "C" {

// __sqrt: the root of an extended value in place. Zeros stay; a zero significand under a
// non-zero exponent and an unnormal give the indefinite value; +infinity (and a positive NaN
// whose low half is zero) stays; other NaNs are quietened and minus infinity becomes the
// indefinite value. Of the encodings the library never passes, a negative finite value gives
// the indefinite value and a denormal is normalised and rooted like any other value.
void __sqrt(LongDouble *x) {
  LongDouble v = *x;
  uint64_t m = v.significand();
  int e = v.exponent();
  if (m == 0) {
    if (e != 0) *x = LongDouble::indefinite();
    return;
  }
  if (v.lo == 0 && v.se == LongDouble::max_exponent) return;
  if (e == LongDouble::max_exponent) {
    *x = LongDouble::make(v.negative(), e, m | kQuietNaNBits);
    return;
  }
  if ((e != 0 && (m & LongDouble::integer_bit) == 0) || v.negative()) {
    *x = LongDouble::indefinite();
    return;
  }
  int unbiased = e - LongDouble::bias;
  if (e == 0) { // a denormal carries the scale of exponent 1
    int shift = __builtin_clzll(m);
    m <<= shift;
    unbiased = 1 - LongDouble::bias - shift;
  }
  // Radicand m * 2^32, halved for an even exponent so that the root of the significand covers
  // [1, 2) for every exponent; the result exponent is floor(E / 2).
  uint32_t r2 = uint32_t(m >> 32), r1 = uint32_t(m), r0 = 0;
  if ((unbiased & 1) == 0) {
    r0 = r1 << 31;
    r1 = (r1 >> 1) | (r2 << 31);
    r2 >>= 1;
  }
  *x = LongDouble::make(false, (unbiased >> 1) + LongDouble::bias, root_digits(r2, r1, r0));
}

double __sqrt87(double x) { return numlib::x87::store_double(numlib::x87::fsqrt(x)); }

// The software root of a double: exact widening, the extended root, rounded narrowing.
double __sqrtd(double x) {
  LongDouble wide;
  __iFDLD(&x, &wide);
  __sqrt(&wide);
  double r;
  __iLDFD(&wide, &r);
  return r;
}

// The software path past the sign test: a zero is its own root.
[[gnu::always_inline]] inline double software_root(double x) {
  if (bits::is_zero(x)) return x;
  return __sqrtd(x);
}

// Negative values, minus infinity and NaNs with the sign bit set are domain errors (a negative
// zero is not: it is its own root). Then the coprocessor while __real87 is set, else software.
// On i686 IF_DSQRT is the assembly entry of i686/sqrt.S, and this is the body it hands arguments to.
double NUMLIB_PORTABLE(IF_DSQRT)(double x) {
  if (bits::sign(x) && !bits::is_zero(x)) {
    const double arg = x; // a copy: see the note at exp
    return __math1err(M_DOMAIN | V_ZERO | FUNC_SQRT, &arg);
  }
  if (__real87) return numlib::x87::store_double(numlib::x87::fsqrt(x));
  return software_root(x);
}

} // extern "C"

#if defined(__i386__)
// The software path of an x whose sign bit is clear, the assembly entry's target.
extern "C" double numlib_sqrt_software(double x) { return software_root(x); }
#endif


// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/sqrt_entries.inc"
