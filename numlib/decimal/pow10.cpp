// What both flavours' power-of-ten scaling share: the split of a large exponent.
#include "numlib/decimal/pow10.hpp"

#include "numlib/decimal/pow10_tables.hpp"

namespace numlib::decimal {

using powers::kStep;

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

} // namespace numlib::decimal
