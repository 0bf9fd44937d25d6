// Power-of-ten scaling of 80-bit extended values, for decimal conversion in both directions.
// Internal routines (not exported), the same interface in every build:
//
// - calls builds (numcall_stack, numcall_reg): the software arithmetic of
//   numlib/extended/extended.hpp, so products round to nearest (ties to even) and the final
//   division truncates; no control word is read or changed.
// - numfpu_stack: x87 multiplications (and the final multiply or divide) on the 80-bit values,
//   under the caller's control word with its precision control set to 64 bits (the rounding
//   control stays the caller's); every routine gives the caller's control word back before it
//   returns. The division goes through the divider-flaw routing of numlib/frame/x87.hpp.
//
// All three take the address of a LongDouble and read and write its 10 value bytes only.
// Nothing here reports or sets errno: overflow gives an infinity of x's sign, underflow a
// denormal or zero. Infinities and NaNs pass through the arithmetic's own rules.
#pragma once

#include "numlib/extended/long_double.hpp"

namespace numlib::decimal {

// *acc = *acc * 10^n, n capped at 8192, by multiplying *acc by the table entries of n's set bits
// in rising order (accumulator first). n <= 0 leaves *acc untouched. At most 13 multiplications
// (14 with the infinity entry), each rounded.
void multiply_by_power(LongDouble *acc, int n);

// *x = *x * 10^n for n > 0, *x / 10^-n for n < 0, with 10^|n| formed as a whole first (|n|
// capped at 8192: 10^|n| is then +infinity, so x overflows to an infinity or divides to a zero
// of its sign). n = 0 returns at once: x is untouched, bit for bit, even a NaN. In the calls
// builds 1.0 scaled by -1 is the truncated 1 / 10 (exponent field 16379, significand 0xCCCC...CCCC).
void scale(LongDouble *x, int n);

// The same contract as scale for any n: a step of 4096 is split off first when |n| > 4096, so
// any decimal exponent up to +-12287 is two scale calls. Scaling 1.0 by 4932 is finite, by 4933
// an infinity. Decimal conversion takes its held form, scale_by_any_held, below.
void scale_by_any(LongDouble *x, int n);

// scale and scale_by_any for a caller that already holds the precision control at 64 bits
// (numfpu_stack): the same arithmetic without the control-word save, load and restore, which
// stall the coprocessor. In the calls builds they are scale and scale_by_any.
void scale_held(LongDouble *x, int n);
void scale_by_any_held(LongDouble *x, int n);

} // namespace numlib::decimal
