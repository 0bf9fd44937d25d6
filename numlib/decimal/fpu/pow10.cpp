// Power-of-ten scaling in x87 arithmetic on the 80-bit values, under the caller's control word
// with its precision control at 64 bits (the rounding control stays the caller's).
#include "numlib/decimal/pow10.hpp"

#include "numlib/decimal/pow10_tables.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib::decimal {
namespace {

using namespace powers;

constexpr Products kDown = make_products(1), kUp = make_products(2), kChop = make_products(3);

// acc * 10^n in x87 arithmetic on 80-bit values; the caller holds
// the precision control at 64 bits and pins acc on both sides. The entries are loaded by an
// opaque step, so no product can be folded at compile time under another rounding.
long double times_power_x87(long double acc, int n, int i = 0) {
  for (; n > 0; ++i, n >>= 1) {
    if (n & 1) acc = acc * x87::load80(&pow10_table[i]);
  }
  return acc;
}


// The products of the caller's rounding control (the precision is held at 64 bits).
const Products &products_of_caller() {
  switch (x87::control_word() & x87::RC_MASK) {
  case x87::RC_DOWN: return kDown;
  case x87::RC_UP: return kUp;
  case x87::RC_CHOP: return kChop;
  default: return kNearest;
  }
}

// scale under a control word the caller has set. The product of
// m's low bits comes from the table; the entries of the bits above it multiply on from there.
void scale_x87(LongDouble *x, int n, int m) {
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

} // namespace

void multiply_by_power(LongDouble *acc, int n) {
  if (n <= 0) return;
  if (n > kCap) n = kCap;
  x87::ControlWordScope precision(x87::control_word_at_64_bits());
  long double a = x87::load80(acc);
  x87::pin(a);
  a = times_power_x87(a, n);
  x87::pin(a);
  x87::store80(acc, a);
}

// The power is formed whole before x is touched, so that x is divided once by the product of
// the entries and not by each in turn.
void scale_held(LongDouble *x, int n) {
  if (n == 0) return;
  scale_x87(x, n, capped_magnitude(n));
}

void scale(LongDouble *x, int n) {
  if (n == 0) return;
  x87::ControlWordScope precision(x87::control_word_at_64_bits());
  scale_held(x, n);
}

void scale_by_any(LongDouble *x, int n) {
  if (n == 0) return;
  x87::ControlWordScope precision(x87::control_word_at_64_bits());
  scale_by_any_held(x, n);
}

} // namespace numlib::decimal
