// Sine, cosine, tangent (and the coprocessor build's cotangent), the arc tangent, arc tangent
// of a quotient, arc sine and arc cosine, and the in-place single-precision sine and cosine.
//
// Calls builds: the double intrinsics choose on every call between the coprocessor routines
// (__sin87, __cos87, __tan87, __atan87) and the software routines. Coprocessor build: the
// intrinsics take and return the extended format, and the ...l entries take an 80-bit argument
// in its 12-byte slot, unrounded.
#pragma once

#include "numlib/extended/long_double.hpp"
#include "numlib/frame/entry_forms.hpp"

extern "C" {

double sin(double x);
double cos(double x);
double tan(double x);
double atan(double x);
double asin(double x);
double acos(double x);
double atan2(double y, double x);

numlib::ireal IF_DSIN(numlib::ireal x);
numlib::ireal IF_DCOS(numlib::ireal x);
numlib::ireal IF_DTAN(numlib::ireal x);
numlib::ireal IF_DATAN(numlib::ireal x);
numlib::ireal IF_DASIN(numlib::ireal x);
numlib::ireal IF_DACOS(numlib::ireal x);
numlib::ireal IF_DATAN2(numlib::ireal y, numlib::ireal x);

void _GR_sin(float *p);
void _GR_cos(float *p);

#if defined(NUMLIB_CALLS_BUILD)
float IF_SIN(float x);
float IF_COS(float x);
float IF_TAN(float x);
float IF_ATAN(float x);
float IF_ASIN(float x);
float IF_ACOS(float x);
float IF_ATAN2(float y, float x);

// The coprocessor routines the intrinsics choose while __real87 is set.
double __sin87(double x);
double __cos87(double x);
double __tan87(double x);
double __atan87(double x);
#else
numlib::ireal IF_DCOTAN(numlib::ireal x);

double _sinl(LongDouble x);
double _cosl(LongDouble x);
double _tanl(LongDouble x);
double atanl_(LongDouble x);
double asinl_(LongDouble x);
double acosl_(LongDouble x);
double atan2l_(LongDouble y, LongDouble x);
#endif

} // extern "C"

#if defined(NUMLIB_CALLS_BUILD)
namespace numlib {
// The software core of the calls builds' sine, cosine and tangent.
enum TrigKind : int { TRIG_SIN = 0, TRIG_TAN = 1, TRIG_COS = 2 };
double __trig_core(double x, int kind);
} // namespace numlib
#endif
