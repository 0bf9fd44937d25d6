// Square root: the entries, the software root on extended values and the coprocessor forms.
// __@DSQRT (coprocessor build) is a C routine rather than a register-stack one. Contracts:
// docs/abi.md, "Square root, polynomial evaluation, rounding and decomposition, hypotenuse".
//
// The entries are declared in numlib/numlib.h (through numlib/base/abi.hpp), but for __sqrt on
// the host, where that header leaves it to this one (glibc has a __sqrt of its own).
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/config/build.hpp"

#if defined(NUMLIB_FLAVOUR_CALLS) && !defined(_WIN32)
extern "C" void __sqrt(LongDouble *x);
#endif
