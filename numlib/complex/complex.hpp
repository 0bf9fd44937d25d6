// The complex entries of the Fortran interface, and the real-to-integer power IF@PowXI.
//
// One convention in every build (cdecl): the caller passes the address of its result object
// first, then the operands by value (x, then y or n); the entry writes both parts there as its
// last act and returns that address. Real results (IF@CDABS, IF@PowXI) come back as the
// build's double intrinsics return theirs (numlib::RawReal in ST(0)).
//
// The entries are declared in numlib/numlib.h, through numlib/base/abi.hpp.
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/complex/complex_types.hpp"
#include "numlib/frame/entry_forms.hpp"
