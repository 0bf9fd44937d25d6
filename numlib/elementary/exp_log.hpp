// Exponential and logarithms: the routines, and the coprocessor routines the other families
// compute through. The C entries, the single-precision intrinsics and the in-place logarithms
// _GR_log, _GR_log10 come from the export table (entries/elementary/exp_log.inc); in the calls
// builds log2 holds the computation and IF@DLOG2 is its other name. __@DEXP and __@DEXP1
// (coprocessor build) are C routines rather than register-stack ones. Contracts: docs/abi.md,
// "Exponential, logarithms, powers, hyperbolic functions".
#pragma once

#include "numlib/config/build.hpp"

extern "C" {
double log2(double x);

#if defined(NUMLIB_CALLS_BUILD)
double IF_DEXP(double x);
double IF_DLOG(double x);
double IF_DLOG10(double x);
double __exp87(double x);
double __log87(double x);
#else
long double IF_DEXP(long double x);
long double IF_DLOG(long double x);
long double IF_DLOG10(long double x);
long double IF_DLOG2(long double x);
int __at_DEXP(long double *value, unsigned func);
long double __at_DEXP1(long double x);
#endif

}
