/* numlib/numlib.h: every entry of one numlib DLL, for C (C89 to C17) and C++ programs.
 *
 * Choose the DLL before including this file (default numcall_stack):
 *     #define NUMLIB_BUILD NUMLIB_NUMCALL_STACK   (or NUMLIB_NUMCALL_REG, NUMLIB_NUMFPU_STACK)
 * The CMake targets numlib::<build> and the pkg-config files define it for you. A program's
 * source is the same for all three: each declaration carries the DLL's export name as its
 * assembler name where the C name differs from it.
 *
 * The C names, from the export names (docs/using.md has the full list):
 * - IF@NAME is IF_NAME and __@NAME is __at_NAME (an '@' is no identifier character);
 * - numcall_reg's trailing-underscore exports (sqrt_, _matherr_, ...) have the plain C name;
 * - matherr, _matherr, difftime and cabs are numlib_matherr, numlib__matherr, numlib_difftime
 *   and numlib_cabs: the C library's headers give those names other types;
 * - fabs, strtod, wcstod, _clear87 and _status87 are macros for numlib_fabs, ...: mingw-w64's
 *   headers define them inline or as macros for code of their own, so this file includes
 *   <math.h>, <stdlib.h> and <float.h> first and then takes the names over, whatever the
 *   include order or C standard option; in C++ std::fabs, std::strtod and std::wcstod are
 *   the DLL's entries too, fabs keeps its float, long double and integer forms, and std::stod
 *   is numlib's when this file comes before <string> (it warns when it comes after).
 * Records and codes are in numlib/abi.h, the companion run-time's variables (__real87,
 * _HugeValue) in numlib/companion.h; both are included here.
 *
 * Every entry is declared __cdecl, whatever the compiler's default convention. In numfpu_stack
 * the double intrinsics (IF_DSQRT, ...) take and return long double, and their single-precision
 * names are the same routines: a float or double caller widens exactly before the call and
 * narrows at its own store; where long double is 8 bytes those entries are unavailable. For gcc
 * and clang (the mingw and the MSVC target). Contracts: docs/abi.md.
 * Compile with -fno-builtin, or GCC evaluates sqrt, pow, floor, ... itself instead of calling
 * the DLL; link the numlib import library (the driver places it before the C run-time's). */
#ifndef NUMLIB_NUMLIB_H
#define NUMLIB_NUMLIB_H

#define NUMLIB_NUMCALL_STACK 1
#define NUMLIB_NUMCALL_REG 2
#define NUMLIB_NUMFPU_STACK 3
/* NUMLIB_INTERNAL: the library's own view (numlib/base/abi.hpp defines it), the declarations
   its definitions are checked against: nothing imported, the flavour's build (one object code
   serves numcall_stack and numcall_reg, so never numcall_reg's names), and only the labels of
   the entries whose C name here is not the library's own. */
#ifdef NUMLIB_INTERNAL
#undef NUMLIB_BUILD
#if defined(NUMLIB_FLAVOUR_CALLS) && !defined(NUMLIB_FLAVOUR_FPU)
#define NUMLIB_BUILD NUMLIB_NUMCALL_STACK
#elif defined(NUMLIB_FLAVOUR_FPU) && !defined(NUMLIB_FLAVOUR_CALLS)
#define NUMLIB_BUILD NUMLIB_NUMFPU_STACK
#else
#error "the library's view of numlib/numlib.h is for one flavour: NUMLIB_FLAVOUR_CALLS or NUMLIB_FLAVOUR_FPU"
#endif
#endif
#ifndef NUMLIB_BUILD
#define NUMLIB_BUILD NUMLIB_NUMCALL_STACK
#endif
#if NUMLIB_BUILD == NUMLIB_NUMCALL_STACK || NUMLIB_BUILD == NUMLIB_NUMCALL_REG
#define NUMLIB_CALLS 1
#elif NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
#define NUMLIB_CALLS 0
#else
#error "NUMLIB_BUILD is one of NUMLIB_NUMCALL_STACK, NUMLIB_NUMCALL_REG, NUMLIB_NUMFPU_STACK"
#endif

#include <stddef.h>
#if defined(_WIN32) && !defined(NUMLIB_INTERNAL)
/* Their inline definitions and macros come first, so that the names below replace them (a
   program without the C library's headers, as an MSVC-target build may be, goes without). */
#include <float.h>
#if !defined(__has_include) || __has_include(<math.h>)
#include <math.h>
#endif
#if !defined(__has_include) || __has_include(<stdlib.h>)
#include <stdlib.h>
#endif
#endif

#include "numlib/abi.h"
#include "numlib/companion.h"

#define NUMLIB_STR2_(x) #x
#define NUMLIB_STR_(x) NUMLIB_STR2_(x)
#if defined(NUMLIB_INTERNAL)
/* The library's symbols are the C names; the export names are the .def file's. */
#define NUMLIB_API
#define NUMLIB_LABEL(name)
#elif defined(_WIN32) && defined(__clang__)
/* clang takes a label as the whole symbol and puts __imp_ before it: the label carries the
   decoration (the mingw and the MSVC target alike). */
#define NUMLIB_API __declspec(dllimport)
#define NUMLIB_LABEL(name) __asm__(NUMLIB_STR_(__USER_LABEL_PREFIX__) name)
#elif defined(_WIN32)
/* GCC forms the import reference __imp_ + the decorated name from an undecorated label. */
#define NUMLIB_API __declspec(dllimport)
#define NUMLIB_LABEL(name) __asm__(name)
#else
#define NUMLIB_API
#define NUMLIB_LABEL(name) __asm__(NUMLIB_STR_(__USER_LABEL_PREFIX__) name)
#endif
/* NUMLIB_C: an entry that numcall_reg exports with a trailing underscore. NUMLIB_CN: the same
   for an entry whose C name differs from its export name. */
#if defined(NUMLIB_INTERNAL)
#define NUMLIB_C(name)
#define NUMLIB_CN(name) __asm__(NUMLIB_STR_(__USER_LABEL_PREFIX__) #name)
#elif NUMLIB_BUILD == NUMLIB_NUMCALL_REG
#define NUMLIB_C(name) NUMLIB_LABEL(#name "_")
#define NUMLIB_CN(name) NUMLIB_LABEL(#name "_")
#else
#define NUMLIB_C(name)
#define NUMLIB_CN(name) NUMLIB_LABEL(#name)
#endif

/* NUMLIB_X87: an entry of numfpu_stack that takes or returns the 80-bit long double, in the
   coprocessor's registers or in a 12-byte slot. Where long double is 8 bytes (clang or MSVC
   with the MSVC target, gcc -mlong-double-64) a call would pass and read the wrong bytes, so
   such a call does not compile; the LongDouble entries (_sinl, atanl_, ...) stay available. */
#if defined(__LDBL_MANT_DIG__)
#define NUMLIB_LDBL_BITS_ __LDBL_MANT_DIG__
#elif defined(LDBL_MANT_DIG)
#define NUMLIB_LDBL_BITS_ LDBL_MANT_DIG
#else
#define NUMLIB_LDBL_BITS_ 53
#endif
#if NUMLIB_LDBL_BITS_ == 64 || defined(NUMLIB_INTERNAL)
#define NUMLIB_X87
#else
#define NUMLIB_X87 __attribute__((__unavailable__("numfpu_stack's long double entries need an 80-bit long double")))
#endif

#ifdef __cplusplus
extern "C" {
#endif
#if defined(__clang__) && !defined(NUMLIB_INTERNAL)
/* mingw-w64's headers declare sqrt, pow, ... first without dllimport; the import is meant. */
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdll-attribute-on-redeclaration"
#endif
#ifdef NUMLIB_INTERNAL
/* The C library's headers, where a library file includes them (<windows.h>), import some of
   these names (_finite, _ecvt, ...): inside the library its own definitions are the ones. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#endif

/* Error reporting and sign */
NUMLIB_API double NUMLIB_CDECL __log87_err(double x, unsigned func) NUMLIB_C(__log87_err);
NUMLIB_API double NUMLIB_CDECL __math1err(unsigned code, const double *arg) NUMLIB_C(__math1err);
NUMLIB_API double NUMLIB_CDECL __math2err(unsigned code, const double *arg1, const double *arg2) NUMLIB_C(__math2err);
NUMLIB_API int NUMLIB_CDECL __matherr(struct numlib_exception *e);
NUMLIB_API Complex16 NUMLIB_CDECL __qmath1err(unsigned code, const Complex16 *arg) NUMLIB_C(__qmath1err);
NUMLIB_API Complex16 NUMLIB_CDECL __qmath2err(unsigned code, const Complex16 *arg1, const Complex16 *arg2) NUMLIB_C(__qmath2err);
NUMLIB_API Complex8 NUMLIB_CDECL __zmath1err(unsigned code, const Complex8 *arg) NUMLIB_C(__zmath1err);
NUMLIB_API Complex8 NUMLIB_CDECL __zmath2err(unsigned code, const Complex8 *arg1, const Complex8 *arg2) NUMLIB_C(__zmath2err);
NUMLIB_API int NUMLIB_CDECL __sgn(double x) NUMLIB_C(__sgn);
NUMLIB_API double NUMLIB_CDECL numlib__matherr(struct numlib_exception *e) NUMLIB_CN(_matherr);
NUMLIB_API void NUMLIB_CDECL _set_matherr(numlib_matherr_handler handler) NUMLIB_C(_set_matherr);
NUMLIB_API int NUMLIB_CDECL numlib_matherr(struct numlib_exception *e) NUMLIB_CN(matherr);
#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
NUMLIB_API double NUMLIB_CDECL __math87_err(double x, unsigned char func);
#endif

/* Coprocessor status and library frame */
NUMLIB_API unsigned NUMLIB_CDECL numlib__status87(void) NUMLIB_CN(_status87);
NUMLIB_API unsigned NUMLIB_CDECL numlib__clear87(void) NUMLIB_CN(_clear87);
NUMLIB_API int NUMLIB_CDECL _finite(double x) NUMLIB_C(_finite);
NUMLIB_API int NUMLIB_CDECL finite(double x) NUMLIB_C(finite);
#if NUMLIB_CALLS
NUMLIB_API void NUMLIB_CDECL __grab_fpe(void) NUMLIB_C(__grab_fpe);
#endif

/* Polynomial evaluation and square root */
NUMLIB_API double NUMLIB_CDECL _EvalPoly(double x, const double *c, int n) NUMLIB_C(_EvalPoly);
NUMLIB_API double NUMLIB_CDECL _OddPoly(double x, const double *c, int n) NUMLIB_C(_OddPoly);
NUMLIB_API double NUMLIB_CDECL sqrt(double x) NUMLIB_C(sqrt);
#if NUMLIB_CALLS
NUMLIB_API double NUMLIB_CDECL IF_DSQRT(double x) NUMLIB_LABEL("IF@DSQRT");
NUMLIB_API float NUMLIB_CDECL IF_SQRT(float x) NUMLIB_LABEL("IF@SQRT");
#if !defined(NUMLIB_INTERNAL) || defined(_WIN32)
/* In the library's view on the host, numlib/elementary/sqrt.hpp declares it: glibc's <math.h>
   has a __sqrt(double) of its own, which a test's translation unit sees too. */
NUMLIB_API void NUMLIB_CDECL __sqrt(LongDouble *x);
#endif
NUMLIB_API double NUMLIB_CDECL __sqrt87(double x);
NUMLIB_API double NUMLIB_CDECL __sqrtd(double x);
#endif
#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DSQRT(long double x) NUMLIB_LABEL("IF@DSQRT");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_SQRT(long double x) NUMLIB_LABEL("IF@SQRT");
NUMLIB_API NUMLIB_X87 int NUMLIB_CDECL __at_DSQRT(long double *value, unsigned func, long double caller_arg) NUMLIB_LABEL("__@DSQRT");
#endif

/* Exponential and logarithms */
NUMLIB_API double NUMLIB_CDECL exp(double x) NUMLIB_C(exp);
NUMLIB_API double NUMLIB_CDECL log(double x) NUMLIB_C(log);
NUMLIB_API double NUMLIB_CDECL log10(double x) NUMLIB_C(log10);
NUMLIB_API double NUMLIB_CDECL log2(double x) NUMLIB_C(log2);
#if NUMLIB_CALLS
NUMLIB_API double NUMLIB_CDECL IF_DEXP(double x) NUMLIB_LABEL("IF@DEXP");
NUMLIB_API float NUMLIB_CDECL IF_EXP(float x) NUMLIB_LABEL("IF@EXP");
NUMLIB_API double NUMLIB_CDECL __exp87(double x);
NUMLIB_API double NUMLIB_CDECL IF_DLOG(double x) NUMLIB_LABEL("IF@DLOG");
NUMLIB_API float NUMLIB_CDECL IF_LOG(float x) NUMLIB_LABEL("IF@LOG");
NUMLIB_API double NUMLIB_CDECL IF_DLOG10(double x) NUMLIB_LABEL("IF@DLOG10");
NUMLIB_API float NUMLIB_CDECL IF_LOG10(float x) NUMLIB_LABEL("IF@LOG10");
NUMLIB_API double NUMLIB_CDECL IF_DLOG2(double x) NUMLIB_LABEL("IF@DLOG2");
NUMLIB_API double NUMLIB_CDECL __log87(double x);
#endif
#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DEXP(long double x) NUMLIB_LABEL("IF@DEXP");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_EXP(long double x) NUMLIB_LABEL("IF@EXP");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DLOG(long double x) NUMLIB_LABEL("IF@DLOG");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_LOG(long double x) NUMLIB_LABEL("IF@LOG");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DLOG10(long double x) NUMLIB_LABEL("IF@DLOG10");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_LOG10(long double x) NUMLIB_LABEL("IF@LOG10");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DLOG2(long double x) NUMLIB_LABEL("IF@DLOG2");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_LOG2(long double x) NUMLIB_LABEL("IF@LOG2");
NUMLIB_API NUMLIB_X87 int NUMLIB_CDECL __at_DEXP(long double *value, unsigned func) NUMLIB_LABEL("__@DEXP");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL __at_DEXP1(long double x) NUMLIB_LABEL("__@DEXP1");
#endif

/* Powers */
NUMLIB_API double NUMLIB_CDECL pow(double x, double y) NUMLIB_C(pow);
NUMLIB_API int NUMLIB_CDECL IF_IPOW(int i, int n) NUMLIB_LABEL("IF@IPOW");
NUMLIB_API int NUMLIB_CDECL IF_PowII(int i, int n) NUMLIB_LABEL("IF@PowII");
#if NUMLIB_CALLS
NUMLIB_API double NUMLIB_CDECL IF_DPOW(double x, double y) NUMLIB_LABEL("IF@DPOW");
NUMLIB_API float NUMLIB_CDECL IF_POW(float x, float y) NUMLIB_LABEL("IF@POW");
NUMLIB_API double NUMLIB_CDECL IF_DPOWI(double x, int n) NUMLIB_LABEL("IF@DPOWI");
NUMLIB_API float NUMLIB_CDECL IF_POWI(float x, int n) NUMLIB_LABEL("IF@POWI");
NUMLIB_API double NUMLIB_CDECL IF_PowRI(double x, int n) NUMLIB_LABEL("IF@PowRI");
NUMLIB_API double NUMLIB_CDECL IF_PowRR(double x, double y) NUMLIB_LABEL("IF@PowRR");
#endif
#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DPOW(long double x, long double y) NUMLIB_LABEL("IF@DPOW");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_POW(long double x, long double y) NUMLIB_LABEL("IF@POW");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DPOWI(long double x, int n) NUMLIB_LABEL("IF@DPOWI");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_POWI(long double x, int n) NUMLIB_LABEL("IF@POWI");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_PowRI(long double x, int n) NUMLIB_LABEL("IF@PowRI");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_PowRR(long double x, long double y) NUMLIB_LABEL("IF@PowRR");
#endif

/* Sine, cosine and tangent */
NUMLIB_API double NUMLIB_CDECL sin(double x) NUMLIB_C(sin);
NUMLIB_API double NUMLIB_CDECL cos(double x) NUMLIB_C(cos);
NUMLIB_API double NUMLIB_CDECL tan(double x) NUMLIB_C(tan);
#if NUMLIB_CALLS
NUMLIB_API double NUMLIB_CDECL IF_DSIN(double x) NUMLIB_LABEL("IF@DSIN");
NUMLIB_API float NUMLIB_CDECL IF_SIN(float x) NUMLIB_LABEL("IF@SIN");
NUMLIB_API double NUMLIB_CDECL IF_DCOS(double x) NUMLIB_LABEL("IF@DCOS");
NUMLIB_API float NUMLIB_CDECL IF_COS(float x) NUMLIB_LABEL("IF@COS");
NUMLIB_API double NUMLIB_CDECL IF_DTAN(double x) NUMLIB_LABEL("IF@DTAN");
NUMLIB_API float NUMLIB_CDECL IF_TAN(float x) NUMLIB_LABEL("IF@TAN");
NUMLIB_API double NUMLIB_CDECL __sin87(double x);
NUMLIB_API double NUMLIB_CDECL __cos87(double x);
NUMLIB_API double NUMLIB_CDECL __tan87(double x);
#endif
#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DSIN(long double x) NUMLIB_LABEL("IF@DSIN");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_SIN(long double x) NUMLIB_LABEL("IF@SIN");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DCOS(long double x) NUMLIB_LABEL("IF@DCOS");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_COS(long double x) NUMLIB_LABEL("IF@COS");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DTAN(long double x) NUMLIB_LABEL("IF@DTAN");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_TAN(long double x) NUMLIB_LABEL("IF@TAN");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DCOTAN(long double x) NUMLIB_LABEL("IF@DCOTAN");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_COTAN(long double x) NUMLIB_LABEL("IF@COTAN");
NUMLIB_API double NUMLIB_CDECL _sinl(LongDouble x);
NUMLIB_API double NUMLIB_CDECL _cosl(LongDouble x);
NUMLIB_API double NUMLIB_CDECL _tanl(LongDouble x);
#endif

/* Inverse trigonometric functions */
NUMLIB_API double NUMLIB_CDECL atan(double x) NUMLIB_C(atan);
NUMLIB_API double NUMLIB_CDECL asin(double x) NUMLIB_C(asin);
NUMLIB_API double NUMLIB_CDECL acos(double x) NUMLIB_C(acos);
NUMLIB_API double NUMLIB_CDECL atan2(double y, double x) NUMLIB_C(atan2);
#if NUMLIB_CALLS
NUMLIB_API double NUMLIB_CDECL IF_DATAN(double x) NUMLIB_LABEL("IF@DATAN");
NUMLIB_API float NUMLIB_CDECL IF_ATAN(float x) NUMLIB_LABEL("IF@ATAN");
NUMLIB_API double NUMLIB_CDECL IF_DASIN(double x) NUMLIB_LABEL("IF@DASIN");
NUMLIB_API float NUMLIB_CDECL IF_ASIN(float x) NUMLIB_LABEL("IF@ASIN");
NUMLIB_API double NUMLIB_CDECL IF_DACOS(double x) NUMLIB_LABEL("IF@DACOS");
NUMLIB_API float NUMLIB_CDECL IF_ACOS(float x) NUMLIB_LABEL("IF@ACOS");
NUMLIB_API double NUMLIB_CDECL IF_DATAN2(double y, double x) NUMLIB_LABEL("IF@DATAN2");
NUMLIB_API float NUMLIB_CDECL IF_ATAN2(float y, float x) NUMLIB_LABEL("IF@ATAN2");
NUMLIB_API double NUMLIB_CDECL __atan87(double x);
#endif
#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DATAN(long double x) NUMLIB_LABEL("IF@DATAN");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_ATAN(long double x) NUMLIB_LABEL("IF@ATAN");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DASIN(long double x) NUMLIB_LABEL("IF@DASIN");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_ASIN(long double x) NUMLIB_LABEL("IF@ASIN");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DACOS(long double x) NUMLIB_LABEL("IF@DACOS");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_ACOS(long double x) NUMLIB_LABEL("IF@ACOS");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DATAN2(long double y, long double x) NUMLIB_LABEL("IF@DATAN2");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_ATAN2(long double y, long double x) NUMLIB_LABEL("IF@ATAN2");
NUMLIB_API double NUMLIB_CDECL atanl_(LongDouble x);
NUMLIB_API double NUMLIB_CDECL asinl_(LongDouble x);
NUMLIB_API double NUMLIB_CDECL acosl_(LongDouble x);
NUMLIB_API double NUMLIB_CDECL atan2l_(LongDouble y, LongDouble x);
#endif

/* Hyperbolic functions */
NUMLIB_API double NUMLIB_CDECL sinh(double x) NUMLIB_C(sinh);
NUMLIB_API double NUMLIB_CDECL cosh(double x) NUMLIB_C(cosh);
NUMLIB_API double NUMLIB_CDECL tanh(double x) NUMLIB_C(tanh);
NUMLIB_API double NUMLIB_CDECL acosh(double x) NUMLIB_C(acosh);
NUMLIB_API double NUMLIB_CDECL asinh(double x) NUMLIB_C(asinh);
NUMLIB_API double NUMLIB_CDECL atanh(double x) NUMLIB_C(atanh);
#if NUMLIB_CALLS
NUMLIB_API double NUMLIB_CDECL IF_DSINH(double x) NUMLIB_LABEL("IF@DSINH");
NUMLIB_API float NUMLIB_CDECL IF_SINH(float x) NUMLIB_LABEL("IF@SINH");
NUMLIB_API double NUMLIB_CDECL IF_DCOSH(double x) NUMLIB_LABEL("IF@DCOSH");
NUMLIB_API float NUMLIB_CDECL IF_COSH(float x) NUMLIB_LABEL("IF@COSH");
NUMLIB_API double NUMLIB_CDECL IF_DTANH(double x) NUMLIB_LABEL("IF@DTANH");
NUMLIB_API float NUMLIB_CDECL IF_TANH(float x) NUMLIB_LABEL("IF@TANH");
NUMLIB_API double NUMLIB_CDECL IF_DACOSH(double x) NUMLIB_LABEL("IF@DACOSH");
NUMLIB_API double NUMLIB_CDECL IF_DASINH(double x) NUMLIB_LABEL("IF@DASINH");
NUMLIB_API double NUMLIB_CDECL IF_DATANH(double x) NUMLIB_LABEL("IF@DATANH");
#endif
#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DSINH(long double x) NUMLIB_LABEL("IF@DSINH");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_SINH(long double x) NUMLIB_LABEL("IF@SINH");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DCOSH(long double x) NUMLIB_LABEL("IF@DCOSH");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_COSH(long double x) NUMLIB_LABEL("IF@COSH");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DTANH(long double x) NUMLIB_LABEL("IF@DTANH");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_TANH(long double x) NUMLIB_LABEL("IF@TANH");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DACOSH(long double x) NUMLIB_LABEL("IF@DACOSH");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_ACOSH(long double x) NUMLIB_LABEL("IF@ACOSH");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DASINH(long double x) NUMLIB_LABEL("IF@DASINH");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_ASINH(long double x) NUMLIB_LABEL("IF@ASINH");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DATANH(long double x) NUMLIB_LABEL("IF@DATANH");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_ATANH(long double x) NUMLIB_LABEL("IF@ATANH");
#endif

/* Rounding, remainder and decomposition */
NUMLIB_API double NUMLIB_CDECL ceil(double x) NUMLIB_C(ceil);
NUMLIB_API double NUMLIB_CDECL floor(double x) NUMLIB_C(floor);
NUMLIB_API double NUMLIB_CDECL frexp(double x, int *exponent) NUMLIB_C(frexp);
NUMLIB_API double NUMLIB_CDECL ldexp(double x, int n) NUMLIB_C(ldexp);
NUMLIB_API double NUMLIB_CDECL modf(double x, double *integral) NUMLIB_C(modf);
NUMLIB_API double NUMLIB_CDECL numlib_fabs(double x) NUMLIB_CN(fabs);
NUMLIB_API double NUMLIB_CDECL fmod(double x, double y) NUMLIB_C(fmod);
#if NUMLIB_CALLS
NUMLIB_API double NUMLIB_CDECL IF_DFABS(double x) NUMLIB_LABEL("IF@DFABS");
NUMLIB_API float NUMLIB_CDECL IF_FABS(float x) NUMLIB_LABEL("IF@FABS");
NUMLIB_API double NUMLIB_CDECL IF_DFMOD(double x, double y) NUMLIB_LABEL("IF@DFMOD");
NUMLIB_API float NUMLIB_CDECL IF_FMOD(float x, float y) NUMLIB_LABEL("IF@FMOD");
#endif
#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DABS(long double x) NUMLIB_LABEL("IF@DABS");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_ABS(long double x) NUMLIB_LABEL("IF@ABS");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_DFMOD(long double x, long double y) NUMLIB_LABEL("IF@DFMOD");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_FMOD(long double x, long double y) NUMLIB_LABEL("IF@FMOD");
#endif

/* Hypotenuse, time difference, in-place single-precision entries */
NUMLIB_API void NUMLIB_CDECL _GR_log(float *p) NUMLIB_C(_GR_log);
NUMLIB_API void NUMLIB_CDECL _GR_log10(float *p) NUMLIB_C(_GR_log10);
NUMLIB_API double NUMLIB_CDECL hypot(double x, double y) NUMLIB_C(hypot);
NUMLIB_API double NUMLIB_CDECL numlib_cabs(Complex16 z) NUMLIB_CN(cabs);
NUMLIB_API double NUMLIB_CDECL numlib_difftime(unsigned t1, unsigned t0) NUMLIB_CN(difftime);
NUMLIB_API void NUMLIB_CDECL _GR_ceil(float *p) NUMLIB_C(_GR_ceil);
NUMLIB_API void NUMLIB_CDECL _GR_sqrt(float *p) NUMLIB_C(_GR_sqrt);
NUMLIB_API void NUMLIB_CDECL _GR_cos(float *p) NUMLIB_C(_GR_cos);
NUMLIB_API void NUMLIB_CDECL _GR_sin(float *p) NUMLIB_C(_GR_sin);

/* Decimal conversion */
NUMLIB_API int NUMLIB_CDECL __Strtold(const char *text, LongDouble *result, char **end) NUMLIB_C(__Strtold);
NUMLIB_API int NUMLIB_CDECL __wStrtold(const wchar_t *text, LongDouble *result, wchar_t **end) NUMLIB_C(__wStrtold);
NUMLIB_API double NUMLIB_CDECL numlib_strtod(const char *text, char **end) NUMLIB_CN(strtod);
NUMLIB_API double NUMLIB_CDECL numlib_wcstod(const wchar_t *text, wchar_t **end) NUMLIB_CN(wcstod);
NUMLIB_API double NUMLIB_CDECL atof(const char *text) NUMLIB_C(atof);
NUMLIB_API double NUMLIB_CDECL _wtof(const wchar_t *text) NUMLIB_C(_wtof);
NUMLIB_API double NUMLIB_CDECL _watof(const wchar_t *text) NUMLIB_C(_watof);
NUMLIB_API void NUMLIB_CDECL __LDcvt(const LongDouble *value, CvtRequest *request, char *output) NUMLIB_C(__LDcvt);
NUMLIB_API char *NUMLIB_CDECL ecvt(double value, int ndigits, int *decpt, int *sign) NUMLIB_C(ecvt);
NUMLIB_API char *NUMLIB_CDECL fcvt(double value, int ndigits, int *decpt, int *sign) NUMLIB_C(fcvt);
NUMLIB_API char *NUMLIB_CDECL gcvt(double value, int ndigits, char *buffer) NUMLIB_C(gcvt);
NUMLIB_API char *NUMLIB_CDECL _ecvt(double value, int ndigits, int *decpt, int *sign) NUMLIB_C(_ecvt);
NUMLIB_API char *NUMLIB_CDECL __ecvt(double value, int ndigits, int *decpt, int *sign) NUMLIB_C(__ecvt);
NUMLIB_API char *NUMLIB_CDECL _fcvt(double value, int ndigits, int *decpt, int *sign) NUMLIB_C(_fcvt);
NUMLIB_API char *NUMLIB_CDECL __fcvt(double value, int ndigits, int *decpt, int *sign) NUMLIB_C(__fcvt);
NUMLIB_API char *NUMLIB_CDECL _gcvt(double value, int ndigits, char *buffer) NUMLIB_C(_gcvt);
NUMLIB_API char *NUMLIB_CDECL __gcvt(double value, int ndigits, char *buffer) NUMLIB_C(__gcvt);
NUMLIB_API wchar_t *NUMLIB_CDECL _wecvt(double value, int ndigits, int *decpt, int *sign) NUMLIB_C(_wecvt);
NUMLIB_API wchar_t *NUMLIB_CDECL _wfcvt(double value, int ndigits, int *decpt, int *sign) NUMLIB_C(_wfcvt);
NUMLIB_API wchar_t *NUMLIB_CDECL _wgcvt(double value, int ndigits, wchar_t *buffer) NUMLIB_C(_wgcvt);
NUMLIB_API void NUMLIB_CDECL _GR_ecvt(const float *value, int ndigits, int *decpt, int *sign, char *out) NUMLIB_C(_GR_ecvt);
NUMLIB_API void NUMLIB_CDECL _GR_fcvt(const float *value, int ndigits, int *decpt, int *sign, char *out) NUMLIB_C(_GR_fcvt);
NUMLIB_API char *NUMLIB_CDECL _EFG_Format(char *buffer, char **args, FormatSpec *spec) NUMLIB_C(_EFG_Format);
NUMLIB_API numlib_efg_format_fn *NUMLIB_CDECL __get_EFG_Format(void) NUMLIB_C(__get_EFG_Format);
NUMLIB_API void NUMLIB_CDECL __cnvs2d(const char *text, double *target) NUMLIB_C(__cnvs2d);
NUMLIB_API numlib_cnvs2d_fn *NUMLIB_CDECL __get__cnvs2d(void) NUMLIB_C(__get__cnvs2d);
NUMLIB_API int NUMLIB_CDECL __cnvd2f(const double *source, float *target) NUMLIB_C(__cnvd2f);

/* Extended-precision software arithmetic and conversions (compiled into numfpu_stack too, for
   the library's own use, but not exported there) */
#if NUMLIB_CALLS || defined(NUMLIB_INTERNAL)
NUMLIB_API void NUMLIB_CDECL __FLDA(const LongDouble *a, const LongDouble *b, LongDouble *result);
NUMLIB_API void NUMLIB_CDECL __FLDAC(const LongDouble *a, LongDouble b, LongDouble *result);
NUMLIB_API int NUMLIB_CDECL __FLDC(const LongDouble *a, const LongDouble *b);
NUMLIB_API void NUMLIB_CDECL __FLDD(const LongDouble *a, const LongDouble *b, LongDouble *result);
NUMLIB_API void NUMLIB_CDECL __FLDM(const LongDouble *a, const LongDouble *b, LongDouble *result);
NUMLIB_API void NUMLIB_CDECL __FLDS(const LongDouble *a, const LongDouble *b, LongDouble *result);
NUMLIB_API LongDouble NUMLIB_CDECL ___LDA(LongDouble a, LongDouble b);
NUMLIB_API LongDouble NUMLIB_CDECL ___LDD(LongDouble a, LongDouble b);
NUMLIB_API LongDouble NUMLIB_CDECL ___LDM(LongDouble a, LongDouble b);
NUMLIB_API void NUMLIB_CDECL __I4LD(int value, LongDouble *result);
NUMLIB_API void NUMLIB_CDECL __U4LD(unsigned value, LongDouble *result);
NUMLIB_API int NUMLIB_CDECL __LDI4(const LongDouble *x);
NUMLIB_API unsigned NUMLIB_CDECL __LDU4(const LongDouble *x);
NUMLIB_API unsigned NUMLIB_CDECL __RLDU4(const LongDouble *x);
NUMLIB_API void NUMLIB_CDECL __iFDLD(const double *x, LongDouble *result);
NUMLIB_API void NUMLIB_CDECL __iFSLD(const float *x, LongDouble *result);
NUMLIB_API void NUMLIB_CDECL __iLDFD(const LongDouble *x, double *result);
NUMLIB_API void NUMLIB_CDECL __iLDFS(const LongDouble *x, float *result);
#endif
#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
NUMLIB_API NUMLIB_X87 int NUMLIB_CDECL __87LDI2(long double x);
NUMLIB_API NUMLIB_X87 int NUMLIB_CDECL __87LDI2_(long double x);
NUMLIB_API NUMLIB_X87 int NUMLIB_CDECL __87LDI4(long double x);
NUMLIB_API NUMLIB_X87 int NUMLIB_CDECL __87LDI4_(long double x);
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL __CHP(long double x);
#endif

/* Complex, and the real-to-integer power */
NUMLIB_API Complex8 *NUMLIB_CDECL IF_C8Mul(Complex8 *result, Complex8 x, Complex8 y) NUMLIB_LABEL("IF@C8Mul");
NUMLIB_API Complex8 *NUMLIB_CDECL IF_C8Div(Complex8 *result, Complex8 x, Complex8 y) NUMLIB_LABEL("IF@C8Div");
NUMLIB_API Complex16 *NUMLIB_CDECL IF_C16Mul(Complex16 *result, Complex16 x, Complex16 y) NUMLIB_LABEL("IF@C16Mul");
NUMLIB_API Complex16 *NUMLIB_CDECL IF_C16Div(Complex16 *result, Complex16 x, Complex16 y) NUMLIB_LABEL("IF@C16Div");
NUMLIB_API Complex32 *NUMLIB_CDECL IF_C32Mul(Complex32 *result, Complex32 x, Complex32 y) NUMLIB_LABEL("IF@C32Mul");
NUMLIB_API Complex32 *NUMLIB_CDECL IF_C32Div(Complex32 *result, Complex32 x, Complex32 y) NUMLIB_LABEL("IF@C32Div");
NUMLIB_API Complex8 *NUMLIB_CDECL IF_C8PowI(Complex8 *result, Complex8 x, int n) NUMLIB_LABEL("IF@C8PowI");
NUMLIB_API Complex16 *NUMLIB_CDECL IF_C16PowI(Complex16 *result, Complex16 x, int n) NUMLIB_LABEL("IF@C16PowI");
NUMLIB_API Complex32 *NUMLIB_CDECL IF_C32PowI(Complex32 *result, Complex32 x, int n) NUMLIB_LABEL("IF@C32PowI");
NUMLIB_API Complex8 *NUMLIB_CDECL IF_C8Pow(Complex8 *result, Complex8 x, Complex8 y) NUMLIB_LABEL("IF@C8Pow");
NUMLIB_API Complex16 *NUMLIB_CDECL IF_C16Pow(Complex16 *result, Complex16 x, Complex16 y) NUMLIB_LABEL("IF@C16Pow");
NUMLIB_API Complex32 *NUMLIB_CDECL IF_C32Pow(Complex32 *result, Complex32 x, Complex32 y) NUMLIB_LABEL("IF@C32Pow");
NUMLIB_API Complex16 *NUMLIB_CDECL IF_CDSQRT(Complex16 *result, Complex16 x) NUMLIB_LABEL("IF@CDSQRT");
NUMLIB_API Complex16 *NUMLIB_CDECL IF_CDCOS(Complex16 *result, Complex16 x) NUMLIB_LABEL("IF@CDCOS");
NUMLIB_API Complex16 *NUMLIB_CDECL IF_CDEXP(Complex16 *result, Complex16 x) NUMLIB_LABEL("IF@CDEXP");
NUMLIB_API Complex16 *NUMLIB_CDECL IF_CDLOG(Complex16 *result, Complex16 x) NUMLIB_LABEL("IF@CDLOG");
NUMLIB_API Complex16 *NUMLIB_CDECL IF_CDSIN(Complex16 *result, Complex16 x) NUMLIB_LABEL("IF@CDSIN");
#if NUMLIB_CALLS
NUMLIB_API double NUMLIB_CDECL IF_PowXI(double x, int n) NUMLIB_LABEL("IF@PowXI");
NUMLIB_API double NUMLIB_CDECL IF_CDABS(Complex16 x) NUMLIB_LABEL("IF@CDABS");
#endif
#if NUMLIB_BUILD == NUMLIB_NUMFPU_STACK
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_PowXI(long double x, int n) NUMLIB_LABEL("IF@PowXI");
NUMLIB_API NUMLIB_X87 long double NUMLIB_CDECL IF_CDABS(Complex16 x) NUMLIB_LABEL("IF@CDABS");
#endif

/* Bessel functions */
NUMLIB_API double NUMLIB_CDECL j0(double x) NUMLIB_C(j0);
NUMLIB_API double NUMLIB_CDECL j1(double x) NUMLIB_C(j1);
NUMLIB_API double NUMLIB_CDECL jn(int n, double x) NUMLIB_C(jn);
NUMLIB_API double NUMLIB_CDECL y0(double x) NUMLIB_C(y0);
NUMLIB_API double NUMLIB_CDECL y1(double x) NUMLIB_C(y1);
NUMLIB_API double NUMLIB_CDECL yn(int n, double x) NUMLIB_C(yn);

#ifdef NUMLIB_INTERNAL
#pragma GCC diagnostic pop
#endif
#if defined(__clang__) && !defined(NUMLIB_INTERNAL)
#pragma clang diagnostic pop
#endif
#ifdef __cplusplus
}
#endif

#ifndef NUMLIB_INTERNAL
#ifdef __cplusplus
/* fabs keeps the C++ library's float, long double and integer forms: defined here, before the
   macro below, so that std::fabs in them is the C++ library's (and <cmath>, included now, is
   not read again after the macro). */
#include <cmath>
#if __cplusplus >= 201103L
#include <type_traits>
#endif
extern "C++" {
inline float numlib_fabs(float x) { return std::fabs(x); }
inline long double numlib_fabs(long double x) { return std::fabs(x); }
#if __cplusplus >= 201103L
template <class T>
inline typename std::enable_if<std::is_integral<T>::value, double>::type numlib_fabs(T x) {
  return ::numlib_fabs(static_cast<double>(x));
}
#endif
}
#endif

#undef fabs
#define fabs numlib_fabs
#undef strtod
#define strtod numlib_strtod
#undef wcstod
#define wcstod numlib_wcstod
#undef _clear87
#define _clear87 numlib__clear87
#undef _status87
#define _status87 numlib__status87

#ifdef __cplusplus
/* The C++ library's headers name std::fabs, std::strtod and std::wcstod, which the macros make
   std::numlib_...: those are the DLL's entries too, and a program may write either form. A
   function the C++ library defines in a header read before this one keeps the C library's
   entry: std::stod calls strtod (wcstod for a wide string) from <string>, so numlib.h comes before <string>
   where std::stod is to be numlib's. */
namespace std {
using ::numlib_fabs;
using ::numlib_strtod;
using ::numlib_wcstod;
}
#if defined(_BASIC_STRING_H) && !defined(NUMLIB_STOD_IS_THE_C_LIBRARYS)
#warning "numlib/numlib.h after <string>: std::stod calls the C library's strtod; include numlib.h first (or define NUMLIB_STOD_IS_THE_C_LIBRARYS)"
#endif
#endif
#endif /* !NUMLIB_INTERNAL */

#endif /* NUMLIB_NUMLIB_H */
