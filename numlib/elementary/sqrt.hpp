// Square root: the entries, the software root on extended values and the coprocessor forms.
//
// __@DSQRT (coprocessor build) is a C routine here rather than a register-stack one:
//   int __at_DSQRT(long double *value, unsigned func, long double caller_arg)
// replaces *value by its root and returns 0, or, for a negative value or a NaN, by what
// __math87_err returns and returns 1. The report carries *value itself when func is FUNC_SQRT
// and caller_arg otherwise (the arc sine and cosine pass their own x with FUNC_ASIN/FUNC_ACOS),
// each rounded to double as the reporter takes it.
#pragma once

#include "numlib/config/build.hpp"
#include "numlib/extended/long_double.hpp"

extern "C" {
double sqrt(double x);

#if defined(NUMLIB_CALLS_BUILD)
double IF_DSQRT(double x);
double __sqrt87(double x);  // the coprocessor root rounded to double, no checks
double __sqrtd(double x);   // the software root of a double, through the extended format
void __sqrt(LongDouble *x); // in place, within one unit of the 64-bit significand
#else
long double IF_DSQRT(long double x); // also exported as IF@SQRT
int __at_DSQRT(long double *value, unsigned func, long double caller_arg);
#endif
}
