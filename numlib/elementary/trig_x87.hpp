// The x87 pieces that both flavours' trigonometry is built on (the calls flavour's coprocessor
// routines __sin87, __cos87, __tan87 and every routine of the coprocessor flavour): pi in the
// extended format, the complete partial remainder and the partial tangent, each with its
// flaw-safe form for a coprocessor with the division flaw.
#pragma once

#include "numlib/frame/x87.hpp"

namespace numlib::trig {

using x87::ld;

// pi/4, pi/2 and 2*pi extended: C90FDAA22168C235 is pi rounded to 64 bits.
inline constexpr ld kPiOver4x = x87::extended(false, 0x3FFE, 0xC90FDAA22168C235ull);
inline constexpr ld kPiOver2x = x87::extended(false, 0x3FFF, 0xC90FDAA22168C235ull);
inline constexpr ld kTwoPix = x87::extended(false, 0x4001, 0xC90FDAA22168C235ull);

// The remainder of x by m from repeated partial remainders, until the coprocessor reports the
// reduction complete (C2 clear); sw is the status word of the last step, which carries the
// quotient's low bits. The flaw-safe forms take their operand in memory; they live out of
// line, so that x stays on the register stack in the unflawed loop.
__attribute__((noinline)) inline ld reduce_flaw_safe(ld x, ld m, unsigned &sw) {
  do x = x87::prem(x, m, sw);
  while (sw & x87::C2);
  return x;
}
NUMLIB_INLINE ld reduce(ld x, ld m, unsigned &sw) {
  if (x87::flawed()) return reduce_flaw_safe(x, m, sw);
  do x = x87::fprem(x, m, sw);
  while (sw & x87::C2);
  return x;
}

// The partial tangent's pair (Y, X) of an operand below 2^63, through __fptan_chk while the
// flaw flag is set.
struct Pair {
  ld y, one;
};
__attribute__((noinline)) inline Pair partial_tangent_flaw_safe(ld x) {
  Pair p;
  unsigned sw;
  x87::ptan(x, p.y, p.one, sw);
  return p;
}
NUMLIB_INLINE void partial_tangent(ld x, ld &y, ld &one) {
  if (x87::flawed()) {
    const Pair p = partial_tangent_flaw_safe(x);
    y = p.y;
    one = p.one;
  } else {
    x87::fptan(x, y, one);
  }
}

} // namespace numlib::trig
