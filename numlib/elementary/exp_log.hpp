// Exponential and logarithms: the routines, and the coprocessor routines the other families
// compute through. The C entries, the single-precision intrinsics and the in-place logarithms
// _GR_log, _GR_log10 come from the export table (entries/elementary/exp_log.inc); in the calls
// builds log2 holds the computation and IF@DLOG2 is its other name.
//
// __@DEXP and __@DEXP1 (coprocessor build) are C routines here rather than register-stack ones:
//   int __at_DEXP(long double *value, unsigned func)
// replaces *value by e^*value at extended precision and returns 0, or, above the overflow bound,
// returns 1 and leaves in *value the report's result (what __math87_err returns for func), or
// the argument itself unchanged when func is FUNC_POW (the power function reports for itself).
//   long double __at_DEXP1(long double x)
// is e^x with the same bounds but no overflow test and no report.
#pragma once

#include "numlib/config/build.hpp"

extern "C" {
double log2(double x);

#if defined(NUMLIB_CALLS_BUILD)
double IF_DEXP(double x);
double IF_DLOG(double x);
double IF_DLOG10(double x);
double __exp87(double x);  // e^x with the coprocessor; the caller has tested the range
double __log87(double x);  // ln x with the coprocessor; x > 0 assumed
#else
long double IF_DEXP(long double x);   // also exported as IF@EXP
long double IF_DLOG(long double x);   // also exported as IF@LOG
long double IF_DLOG10(long double x); // also exported as IF@LOG10
long double IF_DLOG2(long double x);  // also exported as IF@LOG2
int __at_DEXP(long double *value, unsigned func);
long double __at_DEXP1(long double x);
#endif

}
