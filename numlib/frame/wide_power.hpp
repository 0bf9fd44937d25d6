// The wide powers: integer powers whose error does not grow with the exponent, for the real
// and complex powers above their squaring limits (frame/powering.hpp).
#pragma once

#include <optional>

#include "numlib/config/build.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/powering.hpp"
#include "numlib/frame/real.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib {

// Repeated squaring in double-word arithmetic over the working real: a value is hi + lo with
// |lo| at most half an ulp of hi (106 bits in the calls flavour; 128 on the coprocessor, held at
// 64-bit precision and rounding to nearest while it runs), and the binary exponent is kept
// apart, each product brought back to [1, 2) by a power of two, so that no step over- or
// underflows. About 4 |n| 2^-106 at the end for any n up to 2^32, where the plain loop had
// |n| 2^-53; the result is rounded to its width once, its exponent applied last (the true
// infinities, zeros and subnormals). Dekker's and Knuth's exact transformations below hold in
// round-to-nearest at the working precision.
namespace wide {

struct Word {
  Real hi, lo;
};

// Splits a 53-bit (64-bit) significand into halves whose products are exact.
inline constexpr double kSplit = build::calls ? 0x1p27 + 1 : 0x1p32 + 1;

// An exact zero carries its sign in both words, so that hi + lo keeps it (-0 + +0 would be +0).
inline bool is_zero(Real x) {
  if constexpr (build::calls) return bits::is_zero(raw(x));
  else return x == 0.0L;
}
inline Word word(Real x) { return {x, is_zero(x) ? x : Real(0.0)}; }

inline Word fast_two_sum(Real a, Real b) { // |a| >= |b| or a = 0
  Real s = a + b;
  if (is_zero(s)) return {s, s};
  return {s, b - (s - a)};
}
inline Word two_sum(Real a, Real b) {
  Real s = a + b;
  if (is_zero(s)) return {s, s};
  Real v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}
inline Word split(Real a) {
  Real c = Real(kSplit) * a;
  Real hi = c - (c - a);
  return {hi, a - hi};
}
inline Word two_product(Real a, Real b) {
  Real p = a * b;
  Word x = split(a), y = split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}
inline Word times(Word a, Word b) {
  Word p = two_product(a.hi, b.hi);
  return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
inline Word plus(Word a, Word b) {
  Word s = two_sum(a.hi, b.hi);
  return fast_two_sum(s.hi, s.lo + (a.lo + b.lo));
}
inline Word negated(Word a) { return {-a.hi, -a.lo}; }
inline Word quotient(Word a, Word b) {
  Real q = divide(a.hi, b.hi);
  if (is_zero(q)) return {q, q};
  Word r = plus(a, negated(times(word(q), b)));
  return fast_two_sum(q, divide(r.hi, b.hi));
}

// 2^k for k within the normal range of a double.
inline Real power_of_two(int k) { return Real(bits::make(false, k + 1023, uint64_t(0))); }

// x 2^k, exact while the result is in the working range: steps of at most 2^1000 (far beyond
// any double's range, a few steps leave the infinity or zero the store then gives).
inline Real scaled(Real x, long long k) {
  if (k > 4000) k = 4000;
  if (k < -4000) k = -4000;
  while (k != 0) {
    int step = k > 1000 ? 1000 : k < -1000 ? -1000 : int(k);
    x = x * power_of_two(step);
    k -= step;
  }
  return x;
}

// The binary exponent of a non-zero x whose double is normal or subnormal: that of its double
// (rounding may lift it a binade, which the scaling does not mind).
inline int binary_exponent(Real x) { return bits::exponent_field(rounded(x)) - 1023; }

// (re + i im) 2^e; a real power keeps im at zero.
struct Value {
  Word re, im;
  long long e;
};

inline Value scaled(Value v, int k) {
  Real s = power_of_two(k);
  return {{v.re.hi * s, v.re.lo * s}, {v.im.hi * s, v.im.lo * s}, v.e - k};
}

// The larger part brought into [1, 2) (a subnormal lifted first), the shift kept in e.
inline Value normalized(Value v) {
  Real big = abs(v.re.hi) > abs(v.im.hi) ? v.re.hi : v.im.hi;
  if (bits::exponent_field(rounded(big)) == 0) {
    v = scaled(v, 600);
    big = abs(v.re.hi) > abs(v.im.hi) ? v.re.hi : v.im.hi;
  }
  int k = binary_exponent(big);
  if (k > 1000) v = scaled(scaled(v, -1000), 1000 - k);
  else v = scaled(v, -k);
  return v;
}

inline Value product(Value a, Value b, bool complex) {
  Value p;
  if (complex) {
    p.re = plus(times(a.re, b.re), negated(times(a.im, b.im)));
    p.im = plus(times(a.re, b.im), times(a.im, b.re));
  } else {
    p.re = times(a.re, b.re);
    p.im = a.im;
  }
  p.e = a.e + b.e;
  return normalized(p);
}
// 1 / v for a normalized v: conj(v) / |v|^2, |v|^2 in [1, 8).
inline Value reciprocal(Value v, bool complex) {
  Value r;
  if (complex) {
    Word d = plus(times(v.re, v.re), times(v.im, v.im));
    r.re = quotient(v.re, d);
    r.im = quotient(negated(v.im), d);
  } else {
    r.re = quotient(word(Real(1.0)), v.re);
    r.im = v.im;
  }
  r.e = -v.e;
  return normalized(r);
}

// (re + i im)^n for finite parts, not both zero (im zero for a real power): the parts of the
// result as working reals, each rounded to the working precision and not yet to the part's
// width; the exponent is applied, so the caller's store gives the infinities, zeros and
// subnormals.
struct Parts {
  Real re, im;
};
inline Parts power(Real re, Real im, int n, bool complex) {
  std::optional<x87::ControlWordScope> scope;
  if constexpr (build::coprocessor)
    scope.emplace(static_cast<unsigned short>((x87::control_word() & ~(x87::PC_MASK | x87::RC_MASK)) | x87::PC_64 |
                                              x87::RC_NEAREST));
  Value one{word(Real(1.0)), word(Real(0.0)), 0};
  Value base = normalized(Value{word(re), word(im), 0});
  Value r = repeated_squaring<Squaring::to_last_bit>(
      one, base, magnitude(n), [complex](Value r, Value b) { return product(r, b, complex); },
      [complex](Value b) { return product(b, b, complex); });
  if (n < 0) r = reciprocal(r, complex);
  return {scaled(r.re.hi + r.re.lo, r.e), scaled(r.im.hi + r.im.lo, r.e)};
}

} // namespace wide

} // namespace numlib
