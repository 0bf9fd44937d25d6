// The wide powers: integer powers whose error does not grow with the exponent, for the real
// and complex powers above their squaring limits (frame/powering.hpp).
#pragma once

#include <optional>
#include <utility>

#include "numlib/config/build.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/powering.hpp"
#include "numlib/frame/real.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib {

// Repeated squaring in double-word arithmetic over the working real: a value is hi + lo with
// |lo| at most half an ulp of hi (106 bits in the calls flavour; 128 on the coprocessor, held at
// 64-bit precision and rounding to nearest while it runs), and the binary exponent is kept
// apart for each part, each product brought back to [1, 2) by a power of two, so that no step
// over- or underflows and a part tiny beside the other keeps its digits. About 4 |n| 2^-106 at the end for any n up to 2^32, where the plain loop had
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

// m 2^e with m.hi in [1, 2) in magnitude (a zero with e = 0): each part of a value has its own
// exponent, so that a part far smaller than the other keeps its digits and its own overflow or
// underflow at the end.
struct Scaled {
  Word m;
  long long e;
};

inline Word scaled_word(Word w, long long k) { return {scaled(w.hi, k), scaled(w.lo, k)}; }

inline Scaled normalized(Word m, long long e) {
  if (is_zero(m.hi)) return {m, 0};
  if (bits::exponent_field(rounded(m.hi)) == 0) { // a subnormal: lifted first
    m = scaled_word(m, 600);
    e -= 600;
  }
  int k = binary_exponent(m.hi);
  return {scaled_word(m, -k), e + k};
}

inline Scaled times(Scaled a, Scaled b) { return normalized(times(a.m, b.m), a.e + b.e); }
inline Scaled negated(Scaled a) { return {negated(a.m), a.e}; }
// Beyond this difference of exponents the smaller addend is below the sum's last word.
inline constexpr long long kNegligible = 240;
inline Scaled plus(Scaled a, Scaled b) {
  if (is_zero(b.m.hi)) return is_zero(a.m.hi) ? Scaled{plus(a.m, b.m), 0} : a;
  if (is_zero(a.m.hi)) return b;
  if (a.e < b.e) std::swap(a, b);
  long long d = a.e - b.e;
  if (d > kNegligible) return a;
  return normalized(plus(a.m, scaled_word(b.m, -d)), a.e);
}
inline Scaled quotient(Scaled a, Scaled b) { return normalized(quotient(a.m, b.m), a.e - b.e); }

// re + i im, each part scaled apart; a real power keeps im at zero.
struct Value {
  Scaled re, im;
};

inline Value product(Value a, Value b, bool complex) {
  if (!complex) return {times(a.re, b.re), a.im};
  return {plus(times(a.re, b.re), negated(times(a.im, b.im))), plus(times(a.re, b.im), times(a.im, b.re))};
}
// 1 / v: conj(v) / |v|^2.
inline Value reciprocal(Value v, bool complex) {
  Scaled one = normalized(word(Real(1.0)), 0);
  if (!complex) return {quotient(one, v.re), v.im};
  Scaled d = plus(times(v.re, v.re), times(v.im, v.im));
  return {quotient(v.re, d), quotient(negated(v.im), d)};
}

inline Real value_of(Scaled p) { return scaled(p.m.hi + p.m.lo, p.e); }

// (re + i im)^n for parts not both zero and not NaN (im zero for a real power): the parts of the
// result as working reals, each rounded to the working precision and not yet to the part's
// width; the exponent is applied, so the caller's store gives the infinities, zeros and
// subnormals.
struct Parts {
  Real re, im;
};
// A part of a base: a finite one as it is, an infinite one as +-1 times a power of two far
// beyond any finite product's, so that the power's parts come out as the limits (an infinity, or
// the zero of a reciprocal) rather than the NaNs of inf - inf and 0 * inf.
inline constexpr long long kInfiniteExponent = 1LL << 20;
inline Scaled base_part(Real x, bool infinite) {
  if (!infinite) return normalized(word(x), 0);
  return {word(bits::sign(rounded(x)) ? Real(-1.0) : Real(1.0)), kInfiniteExponent};
}

inline Parts power(Real re, Real im, int n, bool complex, bool re_infinite = false, bool im_infinite = false) {
  std::optional<x87::ControlWordScope> scope;
  if constexpr (build::coprocessor)
    scope.emplace(static_cast<unsigned short>((x87::control_word() & ~(x87::PC_MASK | x87::RC_MASK)) | x87::PC_64 |
                                              x87::RC_NEAREST));
  Value one{normalized(word(Real(1.0)), 0), normalized(word(Real(0.0)), 0)};
  Value base{base_part(re, re_infinite), base_part(im, im_infinite)};
  Value r = repeated_squaring<Squaring::to_last_bit>(
      one, base, magnitude(n), [complex](Value r, Value b) { return product(r, b, complex); },
      [complex](Value b) { return product(b, b, complex); });
  if (n < 0) r = reciprocal(r, complex);
  return {value_of(r.re), value_of(r.im)};
}

} // namespace wide

} // namespace numlib
