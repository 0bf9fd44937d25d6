// Square root: the entries, the software root on extended values and the coprocessor forms.
// __@DSQRT (coprocessor build) is a C routine rather than a register-stack one. Contracts:
// docs/abi.md, "Square root, polynomial evaluation, rounding and decomposition, hypotenuse".
//
// The entries are declared in numlib/numlib.h (through numlib/base/abi.hpp). __sqrt is declared
// here too: the library's view of that header leaves it out on the host, where glibc's <math.h>
// has a __sqrt(double) of its own; on win32 this is the same declaration again.
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/config/build.hpp"

#if defined(NUMLIB_FLAVOUR_CALLS)
extern "C" void __sqrt(LongDouble *x);
#endif
