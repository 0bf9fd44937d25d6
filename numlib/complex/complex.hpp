// The complex entries of the Fortran interface, and the real-to-integer power IF@PowXI.
//
// One convention in every build (cdecl): the caller passes the address of its result object
// first, then the operands by value (x, then y or n); the entry writes both parts there as its
// last act and returns that address. Real results (IF@CDABS, IF@PowXI) come back as the
// build's double intrinsics return theirs (numlib::RawReal in ST(0)).
#pragma once

#include "numlib/complex/complex_types.hpp"
#include "numlib/frame/entry_forms.hpp"

extern "C" {

Complex8 *IF_C8Mul(Complex8 *result, Complex8 x, Complex8 y);
Complex8 *IF_C8Div(Complex8 *result, Complex8 x, Complex8 y);
Complex16 *IF_C16Mul(Complex16 *result, Complex16 x, Complex16 y);
Complex16 *IF_C16Div(Complex16 *result, Complex16 x, Complex16 y);
Complex32 *IF_C32Mul(Complex32 *result, Complex32 x, Complex32 y);
Complex32 *IF_C32Div(Complex32 *result, Complex32 x, Complex32 y);

Complex8 *IF_C8Pow(Complex8 *result, Complex8 x, Complex8 y);
Complex16 *IF_C16Pow(Complex16 *result, Complex16 x, Complex16 y);
Complex32 *IF_C32Pow(Complex32 *result, Complex32 x, Complex32 y);
Complex8 *IF_C8PowI(Complex8 *result, Complex8 x, int n);
Complex16 *IF_C16PowI(Complex16 *result, Complex16 x, int n);
Complex32 *IF_C32PowI(Complex32 *result, Complex32 x, int n);
numlib::RawReal IF_PowXI(numlib::RawReal x, int n);

numlib::RawReal IF_CDABS(Complex16 x);
Complex16 *IF_CDCOS(Complex16 *result, Complex16 x);
Complex16 *IF_CDEXP(Complex16 *result, Complex16 x);
Complex16 *IF_CDLOG(Complex16 *result, Complex16 x);
Complex16 *IF_CDSIN(Complex16 *result, Complex16 x);
Complex16 *IF_CDSQRT(Complex16 *result, Complex16 x);

} // extern "C"
