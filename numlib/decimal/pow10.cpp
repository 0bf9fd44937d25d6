// Power-of-ten scaling from a table of the powers 10^(2^i): the software arithmetic in the calls
// builds, x87 arithmetic at 64-bit precision in numfpu_stack.
#include "numlib/decimal/pow10.hpp"

#include "numlib/config/build.hpp"
#include "numlib/extended/extended.hpp"
#include "numlib/frame/wide_int.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib::decimal {

// 10^(2^i) rounded to nearest: exponent field and 64-bit significand.
constexpr LongDouble pow10_table[14] = {
    LongDouble::make(false, 16386, 0xA000000000000000ull), // 10 (exact)
    LongDouble::make(false, 16389, 0xC800000000000000ull), // 10^2 (exact)
    LongDouble::make(false, 16396, 0x9C40000000000000ull), // 10^4 (exact)
    LongDouble::make(false, 16409, 0xBEBC200000000000ull), // 10^8 (exact)
    LongDouble::make(false, 16436, 0x8E1BC9BF04000000ull), // 10^16 (exact)
    LongDouble::make(false, 16489, 0x9DC5ADA82B70B59Eull), // 10^32, rounded up
    LongDouble::make(false, 16595, 0xC2781F49FFCFA6D5ull), // 10^64, rounded down
    LongDouble::make(false, 16808, 0x93BA47C980E98CE0ull), // 10^128, rounded up
    LongDouble::make(false, 17233, 0xAA7EEBFB9DF9DE8Eull), // 10^256, rounded up
    LongDouble::make(false, 18083, 0xE319A0AEA60E91C7ull), // 10^512, rounded up
    LongDouble::make(false, 19784, 0xC976758681750C17ull), // 10^1024, rounded down
    LongDouble::make(false, 23186, 0x9E8B3B5DC53D5DE5ull), // 10^2048, rounded up
    LongDouble::make(false, 29989, 0xC46052028A20979Bull), // 10^4096, rounded up
    LongDouble::make(false, 32767, 0x8000000000000000ull), // +infinity, for 10^8192
};

namespace {

// ---- The powers 10^m for m below 2^kProductBits, as the multiplication sequence forms them ----
// Entry m is the product of the table entries of m's set bits, taken in rising order from the
// first entry itself, each product rounded to 64 bits by the rounding of the flavour: the value
// the sequence gives, so a table lookup in its place changes no bit. It is made at compile time
// by that sequence: entry m is entry (m without its top bit) times the top bit's table entry, a
// multiplication of positive normal values that neither overflows nor underflows below 10^512,
// rounded by `rounding` (the x87 rounding-control field: 0 nearest with ties to even, 1 down,
// 2 up, 3 toward zero; the calls builds' software multiplication is the nearest one).

constexpr int kProductBits = 9;
constexpr int kProducts = 1 << kProductBits;

// The product rounded, and whether the rounding dropped anything (the coprocessor's precision
// flag, which the sequence raises and so the lookup must too).
struct Rounded {
  LongDouble value;
  bool inexact;
};
constexpr Rounded product_rounded(const LongDouble &a, const LongDouble &b, int rounding) {
  const uint64_t x = a.significand(), y = b.significand();
  const uint64_t x0 = uint32_t(x), x1 = x >> 32, y0 = uint32_t(y), y1 = y >> 32;
  const uint64_t p00 = x0 * y0, p01 = x0 * y1, p10 = x1 * y0, p11 = x1 * y1;
  const uint64_t mid = (p00 >> 32) + uint32_t(p01) + uint32_t(p10);
  uint64_t hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), lo = (mid << 32) | uint32_t(p00);
  int e = a.exponent() + b.exponent() - (LongDouble::bias - 1);
  if ((hi >> 63) == 0) { // the product of two significands in [1, 2) is below 2
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    e -= 1;
  }
  const bool half = (lo >> 63) != 0, rest = (lo << 1) != 0;
  const bool up = rounding == 0 ? half && (rest || (hi & 1)) : rounding == 2 ? (half || rest) : false;
  if (up && ++hi == 0) {
    hi = LongDouble::integer_bit;
    e += 1;
  }
  return {LongDouble::make(false, e, hi), half || rest};
}

struct Products {
  LongDouble p[kProducts];           // p[0] is unused: 10^0 is never scaled by
  uint32_t inexact[kProducts / 32];  // bit m: a product of m's sequence was rounded
  constexpr bool rounded(int m) const { return (inexact[m >> 5] >> (m & 31)) & 1; }
};

constexpr Products make_products(int rounding) {
  Products t{};
  for (int m = 1; m < kProducts; ++m) {
    const int top = 31 - __builtin_clz(unsigned(m));
    const int below = m - (1 << top);
    if (below == 0) {
      t.p[m] = pow10_table[top];
    } else {
      const Rounded r = product_rounded(t.p[below], pow10_table[top], rounding);
      t.p[m] = r.value;
      if (r.inexact || t.rounded(below)) t.inexact[m >> 5] |= uint32_t(1) << (m & 31);
    }
  }
  return t;
}

constexpr Products kNearest = make_products(0);
[[maybe_unused]] constexpr Products kDown = make_products(1), kUp = make_products(2), kChop = make_products(3);

// ---- The calls builds' division by a table power, by its reciprocal ----
// The software division's quotient of significands is floor(R 2^64 / D) for R < D (after the
// leading bit), D the power's significand. For a D known in advance that is one 64 x 64-bit
// product and at most two corrections with v = floor((2^128 - 1) / D) - 2^64 (Moller and
// Granlund, "Improved division by invariant integers", 2011, algorithm 4, proven exact for every
// normalized D and R < D): the same quotient, without the two dependent 64-by-32 divisions.

// floor((2^128 - 1) / d) - 2^64 for d >= 2^63, by binary long division (at compile time).
constexpr uint64_t reciprocal(uint64_t d) {
  uint64_t r = 0, q = 0;
  for (int bit = 127; bit >= 0; --bit) {
    const bool carry = (r >> 63) != 0; // 2r + 1 may pass 2^64; the true remainder stays below 2d
    r = (r << 1) | 1;
    const bool take = carry || r >= d;
    if (take) r -= d;
    q = (q << 1) | (take ? 1 : 0); // the quotient's bits above 64 are the 2^64 taken off
  }
  return q;
}

struct Reciprocals {
  uint64_t v[kProducts];
};
[[maybe_unused]] constexpr Reciprocals make_reciprocals() {
  Reciprocals t{};
  for (int m = 1; m < kProducts; ++m) t.v[m] = reciprocal(kNearest.p[m].significand());
  return t;
}
#if !defined(NUMLIB_COPROCESSOR_BUILD)
constexpr Reciprocals kReciprocals = make_reciprocals();
#endif

// The 128-bit product a * b as its high and low words.
[[maybe_unused]] inline uint64_t multiply_high(uint64_t a, uint64_t b, uint64_t &low) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  low = uint64_t(p);
  return uint64_t(p >> 64);
#else
  const uint32_t a0 = uint32_t(a), a1 = uint32_t(a >> 32), b0 = uint32_t(b), b1 = uint32_t(b >> 32);
  const uint64_t p00 = wide::mul_32x32(a0, b0), p01 = wide::mul_32x32(a0, b1);
  const uint64_t p10 = wide::mul_32x32(a1, b0), p11 = wide::mul_32x32(a1, b1);
  const uint64_t mid = (p00 >> 32) + uint32_t(p01) + uint32_t(p10);
  low = (mid << 32) | uint32_t(p00);
  return p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
}

// floor(R 2^64 / d) for R < d, d normalized, v its reciprocal.
[[maybe_unused]] inline uint64_t quotient_by_reciprocal(uint64_t R, uint64_t d, uint64_t v) {
  uint64_t q0;
  uint64_t q1 = multiply_high(v, R, q0) + R + 1; // (v R + R 2^64) / 2^64 + 1; the low word adds 0
  uint64_t r = 0 - q1 * d;                         // R 2^64 - q1 d, modulo 2^64
  if (r > q0) {
    q1 -= 1;
    r += d;
  }
  if (r >= d) q1 += 1;
  return q1;
}

// x / 10^m for m below 512 as the software division gives it, where x is normal and the
// quotient's exponent field is normal on both sides of the leading bit; otherwise false.
[[maybe_unused]] bool divide_by_table_power(LongDouble &x, int m) {
#if defined(NUMLIB_COPROCESSOR_BUILD)
  (void)x;
  (void)m;
  return false;
#else
  const LongDouble &p = kNearest.p[m];
  const uint64_t N = x.significand(), D = p.significand();
  const int P = x.exponent() - p.exponent() + LongDouble::bias;
  if ((N >> 63) == 0 || x.exponent() == 0 || x.exponent() == LongDouble::max_exponent || P < 2 ||
      P > LongDouble::max_exponent - 1)
    return false;
  const bool leading = N >= D;
  uint64_t q = quotient_by_reciprocal(leading ? N - D : N, D, kReciprocals.v[m]);
  q = leading ? (q >> 1) | LongDouble::integer_bit : q;
  x = LongDouble::make(x.negative(), leading ? P : P - 1, q);
  return true;
#endif
}

constexpr int kCap = 8192;           // 10^8192 is the infinity entry; more changes nothing
constexpr int kStep = 4096;          // the step scale_by_any splits off

// |n| capped at 8192, so that the power reaches the infinity entry and no further.
int magnitude(int n) { return n < -kCap || n > kCap ? kCap : n < 0 ? -n : n; }

// Software flavour: acc * 10^n, each entry copied out of the table before its multiplication.
// The bits of n weigh entries i, i + 1, ... (the whole table from i = 0).
[[maybe_unused]] LongDouble times_power(LongDouble acc, int n, int i = 0) {
  for (; n > 0; ++i, n >>= 1) {
    if (n & 1) {
      const LongDouble entry = pow10_table[i];
      acc = extended::multiply(acc, entry);
    }
  }
  return acc;
}

// Coprocessor flavour: the same sequence in x87 arithmetic on 80-bit values; the caller holds
// the precision control at 64 bits and pins acc on both sides. The entries are loaded by an
// opaque step, so no product can be folded at compile time under another rounding.
[[maybe_unused]] long double times_power_x87(long double acc, int n, int i = 0) {
  for (; n > 0; ++i, n >>= 1) {
    if (n & 1) acc = acc * x87::load80(&pow10_table[i]);
  }
  return acc;
}

// The entry of the lowest set bit of m (1 to 8192), m shifted past it: a power starts from that
// entry itself, as 1.0 times the entry is the entry exactly (the infinity for the last).
int first_entry(int &m) {
  const int i = __builtin_ctz(unsigned(m));
  m >>= i + 1;
  return i;
}

// The caller's control word with 64-bit precision control, the rounding control kept.
[[maybe_unused]] unsigned short precision_64() { return static_cast<unsigned short>((x87::control_word() & ~x87::PC_MASK) | x87::PC_64); }

} // namespace

void multiply_by_power(LongDouble *acc, int n) {
  if (n <= 0) return;
  if (n > kCap) n = kCap;
  if constexpr (build::calls) {
    store(acc, times_power(load(acc), n));
  } else {
    x87::ControlWordScope precision(precision_64());
    long double a = x87::load80(acc);
    x87::pin(a);
    a = times_power_x87(a, n);
    x87::pin(a);
    x87::store80(acc, a);
  }
}

// The products of the caller's rounding control (the precision is held at 64 bits).
[[maybe_unused]] const Products &products_of_caller() {
  switch (x87::control_word() & x87::RC_MASK) {
  case x87::RC_DOWN: return kDown;
  case x87::RC_UP: return kUp;
  case x87::RC_CHOP: return kChop;
  default: return kNearest;
  }
}

// The coprocessor flavour of scale, under a control word the caller has set. The product of
// m's low bits comes from the table; the entries of the bits above it multiply on from there.
[[maybe_unused]] void scale_x87(LongDouble *x, int n, int m) {
  long double p;
  if (const int low = m & (kProducts - 1); low != 0) {
    const Products &t = products_of_caller();
    if (t.rounded(low)) x87::raise_inexact();
    p = x87::load80(&t.p[low]);
    x87::hold(p);
    p = times_power_x87(p, m >> kProductBits, kProductBits);
  } else {
    const int i = first_entry(m);
    p = x87::load80(&pow10_table[i]);
    x87::hold(p);
    p = times_power_x87(p, m, i + 1);
  }
  long double v = x87::load80(x);
  x87::hold(v);
  v = n > 0 ? v * p : x87::divide(v, p);
  x87::hold(v);
  x87::store80(x, v);
}

// The power is formed whole before x is touched, so that x is divided once by the product of
// the entries and not by each in turn.
void scale_held(LongDouble *x, int n) {
  if (n == 0) return;
  int m = magnitude(n);
  if constexpr (build::calls) {
    if (n < 0 && m < kProducts) {
      LongDouble v = load(x);
      if (divide_by_table_power(v, m)) {
        store(x, v);
        return;
      }
    }
    LongDouble p;
    if (const int low = m & (kProducts - 1); low != 0) {
      p = times_power(kNearest.p[low], m >> kProductBits, kProductBits);
    } else {
      const int i = first_entry(m);
      p = times_power(pow10_table[i], m, i + 1);
    }
    const LongDouble v = load(x);
    store(x, n > 0 ? extended::multiply(v, p) : extended::divide(v, p));
  } else {
    scale_x87(x, n, m);
  }
}

void scale(LongDouble *x, int n) {
  if (n == 0) return;
  if constexpr (build::calls) {
    scale_held(x, n);
  } else {
    x87::ControlWordScope precision(precision_64());
    scale_held(x, n);
  }
}

// Only one step is split off: a remaining |n| of 8192 or more reaches the infinity entry.
void scale_by_any_held(LongDouble *x, int n) {
  if (n > kStep) {
    scale_held(x, kStep);
    n -= kStep;
  } else if (n < -kStep) {
    scale_held(x, -kStep);
    n += kStep;
  }
  scale_held(x, n);
}

void scale_by_any(LongDouble *x, int n) {
  if (n == 0) return;
  if constexpr (build::calls) {
    scale_by_any_held(x, n);
  } else {
    x87::ControlWordScope precision(precision_64());
    scale_by_any_held(x, n);
  }
}

} // namespace numlib::decimal
