// Powers: real base and exponent (pow), real base and integer exponent (IF@DPOWI and the
// forms that round their base first), the guarded real power IF@PowRR, and the integer power.
#pragma once

#include "numlib/builds/build.hpp"
#include "numlib/frame/entry_forms.hpp"

extern "C" {
double pow(double x, double y);

#if defined(NUMLIB_CALLS_BUILD)
double IF_DPOW(double x, double y);
float IF_POW(float x, float y);
double IF_DPOWI(double x, int n);
float IF_POWI(float x, int n); // widens its base, the exponent passes unchanged
double IF_PowRI(double x, int n); // forwards to IF_DPOWI
double IF_PowRR(double x, double y);
#else
long double IF_DPOW(long double x, long double y); // also exported as IF@POW
long double IF_DPOWI(long double x, int n);
long double IF_POWI(long double x, int n);  // rounds its base to float, then as IF_DPOWI
long double IF_PowRI(long double x, int n); // rounds its base to double, then as IF_DPOWI
long double IF_PowRR(long double x, long double y);
#endif

int IF_IPOW(int i, int n); // products wrap modulo 2^32
int IF_PowII(int i, int n); // forwards to IF_IPOW
}

namespace numlib {
// IF@DPOWI without its coprocessor test, for the complex family's IF@PowXI as well: a zero base
// to a power not above 0 reports for "dpowi" (0.0); otherwise repeated multiplication with every
// product rounded to double.
ireal pow_int_multiply(ireal x, int n);
} // namespace numlib
