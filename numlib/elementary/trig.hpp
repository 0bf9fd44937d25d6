// Sine, cosine, tangent (and the coprocessor build's cotangent), the arc tangent, arc tangent
// of a quotient, arc sine and arc cosine; the single-precision and in-place entries come from
// the export table.
//
// Calls builds: the double intrinsics choose on every call between the coprocessor routines
// (__sin87, __cos87, __tan87, __atan87) and the software routines. Coprocessor build: the
// intrinsics take and return the extended format, and the ...l entries take an 80-bit argument
// in its 12-byte slot, unrounded. Contracts: docs/abi.md, "Sine, cosine, tangent and the
// inverse trigonometric functions".
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/frame/entry_forms.hpp"

extern "C" {

double sin(double x);
double cos(double x);
double tan(double x);
double atan(double x);
double asin(double x);
double acos(double x);
double atan2(double y, double x);

numlib::RawReal IF_DSIN(numlib::RawReal x);
numlib::RawReal IF_DCOS(numlib::RawReal x);
numlib::RawReal IF_DTAN(numlib::RawReal x);
numlib::RawReal IF_DATAN(numlib::RawReal x);
numlib::RawReal IF_DASIN(numlib::RawReal x);
numlib::RawReal IF_DACOS(numlib::RawReal x);
numlib::RawReal IF_DATAN2(numlib::RawReal y, numlib::RawReal x);


#if defined(NUMLIB_CALLS_BUILD)

// The coprocessor routines the intrinsics choose while __real87 is set.
double __sin87(double x);
double __cos87(double x);
double __tan87(double x);
double __atan87(double x);
#else
numlib::RawReal IF_DCOTAN(numlib::RawReal x);

double _sinl(LongDouble x);
double _cosl(LongDouble x);
double _tanl(LongDouble x);
double atanl_(LongDouble x);
double asinl_(LongDouble x);
double acosl_(LongDouble x);
double atan2l_(LongDouble y, LongDouble x);
#endif

} // extern "C"
