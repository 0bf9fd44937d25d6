// The length of a vector and the difference of two time values.
#pragma once

#include "numlib/complex/complex_types.hpp"

extern "C" {
double hypot(double x, double y);
double cabs(Complex16 z);                   // {x, y} by value
double difftime(unsigned t1, unsigned t0);  // t1 - t0 in seconds; time values are unsigned 32-bit
}
