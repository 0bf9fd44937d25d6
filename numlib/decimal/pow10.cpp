// Power-of-ten scaling from a table of the powers 10^(2^i): the software arithmetic in the calls
// builds, x87 arithmetic at 64-bit precision in numfpu_stack.
#include "numlib/decimal/pow10.hpp"

#include "numlib/builds/build.hpp"
#include "numlib/extended/extended.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib::decimal {

// 10^(2^i) rounded to nearest: exponent field and 64-bit significand.
const LongDouble pow10_table[14] = {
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

// The coprocessor flavour of scale, under a control word the caller has set.
[[maybe_unused]] void scale_x87(LongDouble *x, int n, int m) {
  const int i = first_entry(m);
  long double p = x87::load80(&pow10_table[i]);
  x87::pin(p);
  p = times_power_x87(p, m, i + 1);
  long double v = x87::load80(x);
  x87::pin(v);
  v = n > 0 ? v * p : x87::divide(8, v, p);
  x87::pin(v);
  x87::store80(x, v);
}

// The power is formed whole before x is touched, so that x is divided once by the product of
// the entries and not by each in turn.
void scale_held(LongDouble *x, int n) {
  if (n == 0) return;
  int m = magnitude(n);
  if constexpr (build::calls) {
    const int i = first_entry(m);
    const LongDouble p = times_power(pow10_table[i], m, i + 1);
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
