// The entry forms every function family declares its exports with.
//
//   C entry           acos(double) -> double
//   double intrinsic  IF@DACOS: calls builds double -> double; coprocessor build long double -> long double
//   single intrinsic  IF@ACOS:  calls builds float -> float (widen, call the double intrinsic, narrow);
//                     coprocessor build: another export name of the double intrinsic's routine, so
//                     nothing is defined for it here (the export table maps the name).
//
// A family defines the routine that holds the computation and then one line per other form:
//   NUMLIB_C_ENTRY1(acos, IF_DACOS)
//   NUMLIB_SINGLE_INTRINSIC1(IF_ACOS, IF_DACOS)
#pragma once

#include "numlib/builds/build.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib {
// The real type of the intrinsic routines: double in the calls builds, the coprocessor's
// extended format in the coprocessor build (a double caller widens exactly, narrows on store).
#if defined(NUMLIB_COPROCESSOR_BUILD)
using ireal = long double;
#else
using ireal = double;
#endif
} // namespace numlib

// C entry over double forwarding to the routine that computes (one extra call at most).
#define NUMLIB_C_ENTRY1(cname, routine)                                                                  \
  extern "C" double cname(double x) { return static_cast<double>(routine(static_cast<numlib::ireal>(x))); }
#define NUMLIB_C_ENTRY2(cname, routine)                                                                  \
  extern "C" double cname(double x, double y) {                                                          \
    return static_cast<double>(routine(static_cast<numlib::ireal>(x), static_cast<numlib::ireal>(y)));   \
  }

// In-place single-precision entry (_GR_sin, ...): the float behind the address widened, the
// double routine, the result narrowed back in place (on the coprocessor by the float store).
#if defined(NUMLIB_CALLS_BUILD)
#define NUMLIB_INPLACE_SINGLE(gname, routine)                                                            \
  extern "C" void gname(float *p) { *p = numlib::narrow(routine(numlib::widen(*p))); }
#else
#define NUMLIB_INPLACE_SINGLE(gname, routine)                                                            \
  extern "C" void gname(float *p) { *p = numlib::x87::store_float(routine(*p)); }
#endif

#if defined(NUMLIB_CALLS_BUILD)
// Single intrinsic of the calls builds: widen with __FSFD, call the double intrinsic, narrow
// with __FDFS, so reports carry the widened argument and the handler's result is narrowed.
#define NUMLIB_SINGLE_INTRINSIC1(sname, droutine)                                                        \
  extern "C" float sname(float x) { return numlib::narrow(droutine(numlib::widen(x))); }
#define NUMLIB_SINGLE_INTRINSIC2(sname, droutine)                                                        \
  extern "C" float sname(float x, float y) {                                                             \
    return numlib::narrow(droutine(numlib::widen(x), numlib::widen(y)));                                 \
  }
// The double intrinsic of a function whose computation lives in its C entry (acosh, asinh,
// atanh, log2 in the calls builds).
#define NUMLIB_DOUBLE_INTRINSIC_TO_C1(dname, cname)                                                      \
  extern "C" double dname(double x) { return cname(x); }
#else
// The coprocessor build maps the single name onto the double routine in the export table.
#define NUMLIB_SINGLE_INTRINSIC1(sname, droutine)
#define NUMLIB_SINGLE_INTRINSIC2(sname, droutine)
#define NUMLIB_DOUBLE_INTRINSIC_TO_C1(dname, cname)
#endif
