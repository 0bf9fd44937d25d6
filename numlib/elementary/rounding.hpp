// Rounding, remainder and decomposition: the small routines that take a double apart or round
// it, and that the other function families lean on (frexp and ldexp for scaling, modf and floor
// for integral parts, IF@DFABS for magnitudes, IF@DSQRT lives in sqrt.hpp). Contracts:
// docs/abi.md, "Square root, polynomial evaluation, rounding and decomposition, hypotenuse".
//
// The entries are declared in numlib/numlib.h (through numlib/base/abi.hpp), fabs here under its
// own name (that header's is numlib_fabs: the C library's headers define fabs inline).
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/config/build.hpp"

extern "C" double fabs(double x);
