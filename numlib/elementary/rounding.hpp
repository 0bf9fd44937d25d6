// Rounding, remainder and decomposition: the small routines that take a double apart or round
// it, and that the other function families lean on (frexp and ldexp for scaling, modf and floor
// for integral parts, IF@DFABS for magnitudes, IF@DSQRT lives in sqrt.hpp). Contracts:
// docs/abi.md, "Square root, polynomial evaluation, rounding and decomposition, hypotenuse".
#pragma once

#include "numlib/config/build.hpp"

extern "C" {
double fabs(double x);
double floor(double x);
double ceil(double x);
double modf(double x, double *integral);
double fmod(double x, double y);
double frexp(double x, int *exponent);
double ldexp(double x, int n);

#if defined(NUMLIB_CALLS_BUILD)
double IF_DFABS(double x);
float IF_FABS(float x);
double IF_DFMOD(double x, double y);
#else
long double IF_DABS(long double x);
long double IF_DFMOD(long double x, long double y);
#endif
}
