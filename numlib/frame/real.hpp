// The flavour's working real: the calls flavour's CallDouble (every operation a companion
// call, rounded to double) or the coprocessor's long double (extended, rounded at the store).
// Algorithms that differ between the flavours only in their arithmetic are written once over
// it; rounded() is the double a result becomes where the algorithm stores it.
#pragma once

#include "numlib/config/build.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib {

#if defined(NUMLIB_CALLS_BUILD)
using Real = CallDouble;
inline double rounded(Real x) { return x.v; }
#else
using Real = long double;
inline double rounded(Real x) { return x87::store_double(x); }
#endif

} // namespace numlib
