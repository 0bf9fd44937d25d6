// Square root: the entries, the software root on extended values and the coprocessor forms.
// __@DSQRT (coprocessor build) is a C routine rather than a register-stack one. Contracts:
// docs/abi.md, "Square root, polynomial evaluation, rounding and decomposition, hypotenuse".
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/config/build.hpp"

extern "C" {
double sqrt(double x);

#if defined(NUMLIB_CALLS_BUILD)
double IF_DSQRT(double x);
double __sqrt87(double x);
double __sqrtd(double x);
void __sqrt(LongDouble *x);
#else
long double IF_DSQRT(long double x);
int __at_DSQRT(long double *value, unsigned func, long double caller_arg);
#endif
}
