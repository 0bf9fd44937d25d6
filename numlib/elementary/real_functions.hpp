// The real functions the complex and Bessel families are built on: the elementary families'
// entries (double intrinsics in the calls builds, the coprocessor build's extended-precision
// routines there), and the two they take of a working real.
#pragma once

#include "numlib/elementary/exp_log.hpp"
#include "numlib/elementary/hyperbolic.hpp"
#include "numlib/elementary/poly.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/sqrt.hpp"
#include "numlib/elementary/trig.hpp"
#include "numlib/frame/entry_forms.hpp"
#include "numlib/frame/real.hpp"

namespace numlib {

// The library's own root and logarithm, with their reports.
inline Real square_root(Real x) { return IF_DSQRT(raw(x)); }
inline Real logarithm(Real x) { return IF_DLOG(raw(x)); }

} // namespace numlib
