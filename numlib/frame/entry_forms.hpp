// The real type of the intrinsic routines, which the entries the export table generates
// (numlib/builds/exports.tbl, forms c, single and inplace) widen to and narrow from, and the
// helpers they widen and narrow with.
//
//   C entry           acos(double) -> double: the argument widened to ireal, the routine, rounded
//   double intrinsic  IF@DACOS: calls builds double -> double; coprocessor build long double
//   single intrinsic  IF@ACOS: calls builds float -> float (widened with __FSFD, narrowed with
//                     __FDFS); coprocessor build another export name of the double intrinsic
#pragma once

#include "numlib/config/build.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib {
// double in the calls builds, the coprocessor's extended format in the coprocessor build (a
// double caller widens exactly, narrows on store).
#if defined(NUMLIB_COPROCESSOR_BUILD)
using ireal = long double;
#else
using ireal = double;
#endif
} // namespace numlib
