// The Bessel functions of the first and second kind, C-callable only (no intrinsic forms);
// j0, j1, jn, y0, y1 and yn are declared in numlib/numlib.h, through numlib/base/abi.hpp.
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/config/build.hpp"
#include "numlib/elementary/real_functions.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/real.hpp"
#include "numlib/frame/x87.hpp"

// What the Bessel files share: the flavour's working real and the steps in which the flavours
// differ.
namespace numlib::bessel {

using T = Real;


// The sign of a stored result flipped: the companion's negation in the calls builds, the sign
// bit of the rounded double on the coprocessor.
inline Real negate(Real x) {
  if constexpr (build::calls) return -x;
  else return bits::negated(rounded(x));
}

inline T poly(T t, const double *c, int n) { return _EvalPoly(rounded(t), c, n); }

// Sine and cosine of xx. The calls builds take the library's functions in the order given (it
// decides whose loss-of-significance report comes first); the coprocessor build one fsincos,
// and past its operand range (2^63) its own sine and cosine, which report nothing.
struct SinCos {
  T s, c;
};
inline SinCos sin_cos(T xx, bool sine_first) {
  if constexpr (build::calls) {
    if (sine_first) {
      T s = IF_DSIN(raw(xx));
      return {s, IF_DCOS(raw(xx))};
    }
    T c = IF_DCOS(raw(xx));
    return {IF_DSIN(raw(xx)), c};
  } else {
    long double s, c;
    unsigned sw;
    x87::fsincos(raw(xx), s, c, sw);
    if (sw & x87::C2) return {IF_DSIN(raw(xx)), IF_DCOS(raw(xx))};
    return {T(s), T(c)};
  }
}

} // namespace numlib::bessel
