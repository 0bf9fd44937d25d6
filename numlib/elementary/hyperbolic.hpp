// Hyperbolic and inverse hyperbolic functions, built on the exponential, the logarithm and the
// square root. The C entries of sinh, cosh and tanh (and of the inverses in numfpu_stack) and the
// single-precision intrinsics come from the export table; in the calls builds the inverses are
// computed in their C entries, whose other names IF@DASINH, ... are. Contracts: docs/abi.md,
// "Exponential, logarithms, powers, hyperbolic functions".
#pragma once

#include "numlib/config/build.hpp"

extern "C" {
double asinh(double x);
double acosh(double x);
double atanh(double x);

#if defined(NUMLIB_CALLS_BUILD)
double IF_DSINH(double x);
double IF_DCOSH(double x);
double IF_DTANH(double x);
#else
long double IF_DSINH(long double x);
long double IF_DCOSH(long double x);
long double IF_DTANH(long double x);
long double IF_DASINH(long double x);
long double IF_DACOSH(long double x);
long double IF_DATANH(long double x);
#endif
}
