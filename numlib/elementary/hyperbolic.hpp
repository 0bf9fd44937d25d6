// Hyperbolic and inverse hyperbolic functions, built on the exponential, the logarithm and the
// square root.
#pragma once

#include "numlib/builds/build.hpp"

extern "C" {
double sinh(double x);
double cosh(double x);
double tanh(double x);
double asinh(double x);
double acosh(double x);
double atanh(double x);

#if defined(NUMLIB_CALLS_BUILD)
double IF_DSINH(double x);
float IF_SINH(float x);
double IF_DCOSH(double x);
float IF_COSH(float x);
double IF_DTANH(double x);
float IF_TANH(float x);
// These forward to the C entries, which hold the computation; no single forms here.
double IF_DASINH(double x);
double IF_DACOSH(double x);
double IF_DATANH(double x);
#else
// Each also exported under its single-precision name (IF@SINH, ..., IF@ATANH).
long double IF_DSINH(long double x);
long double IF_DCOSH(long double x);
long double IF_DTANH(long double x);
long double IF_DASINH(long double x);
long double IF_DACOSH(long double x);
long double IF_DATANH(long double x);
#endif
}
