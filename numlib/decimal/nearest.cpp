// Method: for a value v = W 2^s 5^k (W of 64 bits with its top bit set), the 192-bit product Pi
// of W and the table's T (5^k = (T + theta) 2^t, 0 <= theta < 1) lies at most W theta < 2^64
// below v's product, so every bit of Pi above its low word is v's, unless a carry from that
// word reaches them. Rounding Pi at a bit r >= 129 is therefore v's rounding, except where the
// bits below r are within 2^64 under the half: then the exact comparison decides (for random
// inputs once in about 2^70). Where theta = 0 (5^k exact in 128 bits) Pi is v itself.
#include "numlib/decimal/nearest.hpp"

#include "numlib/config/build.hpp"
#include "numlib/decimal/exact.hpp"
#include "numlib/decimal/pow10.hpp"
#include "numlib/decimal/wide_powers.hpp"
#include "numlib/extended/long_double.hpp"
#include "numlib/frame/real.hpp"
#include "numlib/frame/wide_int.hpp"

namespace numlib::decimal {
namespace {

using namespace wide_powers;

struct Product {
  uint64_t p2, p1, p0; // high to low
};

[[gnu::always_inline]] inline Product times(uint64_t W, const Entry &t) {
  uint64_t a0, b0;
#if !defined(__SIZEOF_INT128__)
  // Four 32-bit products a 64-bit one here: 5^0 to 5^27 have no low word.
  if (t.lo == 0) {
    const uint64_t b1 = wide::mul_64x64(W, t.hi, b0);
    return {b1, b0, 0};
  }
#endif
  const uint64_t a1 = wide::mul_64x64(W, t.lo, a0);
  const uint64_t b1 = wide::mul_64x64(W, t.hi, b0);
  const uint64_t p1 = a1 + b0;
  return {b1 + (p1 < a1 ? 1 : 0), p1, a0};
}

enum class Verdict { down, up, undecided };

// Pi >> (128 + hs) and the rounding of the bits below, hs from 1 to 64.
struct Cut {
  uint64_t kept;
  Verdict verdict;
  bool inexact;
};
[[gnu::always_inline]] inline Cut cut(const Product &p, int hs, bool exact) {
  const uint64_t kept = hs == 64 ? 0 : p.p2 >> hs;
  const uint64_t rest = hs == 64 ? p.p2 : p.p2 & ((uint64_t(1) << hs) - 1);
  const uint64_t half = uint64_t(1) << (hs - 1);
  if (exact) {
    const bool below = (p.p1 | p.p0) != 0;
    const bool up = rest > half || (rest == half && (below || (kept & 1)));
    return {kept, up ? Verdict::up : Verdict::down, rest != 0 || below};
  }
  // v lies in [Pi, Pi + 2^64): at or above the half it is above it (theta > 0); just under it
  // (the half less one in the top part and all ones in the middle word) it may reach it.
  if (rest >= half) return {kept, Verdict::up, true};
  if (rest == half - 1 && p.p1 == ~uint64_t(0)) return {kept, Verdict::undecided, true};
  return {kept, Verdict::down, true};
}

// 5^0 to 5^27, the powers below 2^64 (w < 2^64 has no larger one as a factor).
struct Fives {
  uint64_t p[28];
};
constexpr Fives make_fives() {
  Fives t{};
  t.p[0] = 1;
  for (int i = 1; i < 28; ++i) t.p[i] = t.p[i - 1] * 5;
  return t;
}
constexpr Fives kFives = make_fives();

int bit_length(uint64_t v) { return 64 - __builtin_clzll(v); }

// Whether m 2^e is n exactly, for m and n non-zero.
bool equals(uint64_t m, int e, uint64_t n) {
  if (e >= 0) return bit_length(m) + e <= 64 && (m << e) == n;
  return -e < 64 && (m & ((uint64_t(1) << -e) - 1)) == 0 && (m >> -e) == n;
}

// Whether a product against an inexact table entry of 5^-k (k from 1 to 27) was exact after all:
// m 10^-k is a whole multiple of 2^e only where 5^k divides m. For the coprocessor's precision
// flag, which the scaling's own steps left clear in those cases.
bool exact_quotient(uint64_t m, int k) { return k <= 27 && m % kFives.p[k] == 0; }

constexpr uint64_t kInfinity = uint64_t(0x7FF) << 52;
constexpr uint64_t kTen16 = 10000000000000000ull, kTen17 = 100000000000000000ull;


} // namespace

NearestDouble nearest_double(uint64_t w, int q) {
  // Below 10^-342 a value of 19 digits is under 10^-323, less than half the smallest denormal;
  // above 10^308 a value is at least 10^309.
  if (q < kMin) return {0, true, true, false};
  if (q > 308) return {kInfinity, true, false, true};
  const int lz = __builtin_clzll(w);
  const Product p = times(w << lz, of(q));
  const int lead = (p.p2 >> 63) ? 191 : 190;
  const int scale = binary_exponent(q) + q - lz; // v is Pi 2^scale
  const int E = lead + scale;                    // v from 2^E to 2^(E + 1)
  if (E >= 1024) return {kInfinity, true, false, true};
  const int r = E >= -1022 ? lead - 52 : -1074 - scale; // the lowest bit kept: 53 bits, or down to 2^-1074
  if (r >= lead + 2) return {0, true, true, false};   // below 2^-1075
  Cut c = cut(p, r - 128, exact(q));
  bool up = c.verdict == Verdict::up;
  if (c.verdict == Verdict::undecided) {
    const int s = compare_exact(2 * c.kept + 1, r - 1 + scale, w, q); // the midpoint against v
    up = s < 0 || (s == 0 && (c.kept & 1));
  }
  const uint64_t kept = c.kept + (up ? 1 : 0);
  // A carry out of the 53 bits raises the exponent field, one out of the denormals makes it 1.
  uint64_t bits = E >= -1022 ? (uint64_t(E + 1022) << 52) + kept : kept;
  if (bits > kInfinity) bits = kInfinity;
  bool inexact = c.inexact;
  if constexpr (build::coprocessor) {
    // w 10^q for q < 0 is (w / 5^-q) 2^q where 5^-q divides w: a double where that has at most 53
    // significant bits at or above 2^-1074.
    if (inexact && q < 0 && exact_quotient(w, -q)) {
      uint64_t m = w / kFives.p[-q];
      const int tz = __builtin_ctzll(m);
      m >>= tz;
      inexact = !(bit_length(m) <= 53 && q + tz >= -1074);
    }
  }
  bool tiny = E < -1022;
  // The bits of Pi may all be ones down to its low word, where v can still be 2^-1022.
  if (tiny && bits == (uint64_t(1) << 52) && !exact(q)) tiny = compare_exact(1, -1022, w, q) > 0;
  return {bits, inexact, tiny, false};
}

Digits17 seventeen_digits(int field, uint64_t S) {
  const int b = field - LongDouble::bias; // S 2^(b - 63), from 2^b to 2^(b + 1)
  const int e = b - 63;
  int D = floor_log10_pow2(b);            // 10^D <= 2^b; the value is below 10^(D + 2)
  const int k1 = D + 1;
  if (in_range(k1) && in_range(16 - D) && in_range(15 - D)) {
    // 10^(D + 1) has its leading bit at 2^b or above; at 2^b the significands decide.
    const Entry &t1 = of(k1);
    if (127 + binary_exponent(k1) + k1 == b && (S > t1.hi || (S == t1.hi && t1.lo == 0 && exact(k1)))) D = k1;
    const int k = 16 - D;
    const Product p = times(S, of(k));
    const int hs = -(e + binary_exponent(k) + k) - 128;
    Cut c = cut(p, hs, exact(k));
    bool up = c.verdict == Verdict::up;
    if (c.verdict == Verdict::undecided) {
      const int s = compare_exact(S, e + 1, 2 * c.kept + 1, -k); // the value against the midpoint
      up = s > 0 || (s == 0 && (c.kept & 1));
    }
    uint64_t N = c.kept + (up ? 1 : 0);
    bool inexact = c.inexact;
    if constexpr (build::coprocessor) {
      // For k < 0 the digits are x / 10^-k: exact where 5^-k divides S and the rest is N.
      if (inexact && k < 0 && exact_quotient(S, -k)) inexact = !equals(S / kFives.p[-k], e + k, N);
    }
    if (N == kTen17) {
      N = kTen16;
      ++D;
    }
    return {N, D, inexact};
  }
  // Beyond the doubles' range (extended values only): the exponent by comparison, a first estimate
  // of the digits by the scaling, and the exact search from there, one step at a time.
  while (compare_exact(S, e, 1, D + 1) >= 0) ++D;
  while (compare_exact(S, e, 1, D) < 0) --D;
  LongDouble y = LongDouble::make(false, field, S);
  {
    numlib::ExtendedPrecision pc;
    scale_by_any_held(&y, 16 - D);
  }
  const int sh = LongDouble::bias + 63 - y.exponent();
  uint64_t N = sh <= 0 ? kTen17 - 1 : sh >= 64 ? kTen16 : y.significand() >> sh;
  if (N < kTen16) N = kTen16;
  if (N >= kTen17) N = kTen17 - 1;
  for (;;) { // above the midpoint to N + 1 (at it, to the even one)
    const int s = compare_exact(S, e + 1, 2 * N + 1, D - 16);
    if (!(s > 0 || (s == 0 && (N & 1)))) break;
    ++N;
  }
  for (;;) { // below the midpoint to N - 1
    const int s = compare_exact(S, e + 1, 2 * N - 1, D - 16);
    if (!(s < 0 || (s == 0 && (N & 1)))) break;
    --N;
  }
  bool inexact = compare_exact(S, e, N, D - 16) != 0;
  if (N == kTen17) {
    N = kTen16;
    ++D;
  }
  return {N, D, inexact};
}

} // namespace numlib::decimal
