/* numlib/companion.h: the companion run-time's interface (rtcore_stack.dll, rtcore_reg.dll), as
 * numlib imports it and as a program may touch it: __real87 (clear it to take the calls builds'
 * software paths), _HugeValue (the value overflow reports return), and the stand-in's own
 * formatted output and scanning (rtcore_printf, ...). Plain C, like numlib/numlib.h.
 *
 * The stand-in under rtcore/ defines every name; its choices:
 * - double and single arithmetic are IEEE operations, each rounded once (SSE2 on i686);
 * - __FDC/__FSC return -1, 0 or 1 for less, equal, greater, and 2 when the operands are
 *   unordered, so that every ordered comparison of a NaN is false;
 * - _HugeValue is +infinity; __real87 and __8087 start at 1, __chipbug at 0;
 * - the flaw-safe coprocessor forms take and return their stack operands as values and have
 *   the instruction's effect (see each declaration);
 * - the conversion buffer is per thread;
 * - errno, the standard error stream, fputs, fputc, memset and wcstombs are the system C
 *   library's (on win32 the stand-in forwards those names to it);
 * - F8DivZero, F8InvalidOp and F8OverFlow count their calls (rtcore_hook_count reads them). */
#ifndef NUMLIB_COMPANION_H
#define NUMLIB_COMPANION_H

#include <stdarg.h>
#include <stddef.h>

#include "numlib/abi.h"

#if defined(_WIN32) && !defined(RTCORE_BUILDING)
#define RTCORE_DATA __declspec(dllimport)
#elif defined(_WIN32)
#define RTCORE_DATA
#else
#define RTCORE_DATA __attribute__((visibility("default")))
#endif

/* Functions are imported too, so that taking one's address (as __grab_fpe does) gives the
   companion's own routine, not a thunk inside the library that would die with it. */
#if defined(_WIN32) && !defined(RTCORE_BUILDING)
#define RTCORE_FUNC __declspec(dllimport)
#elif defined(_WIN32)
#define RTCORE_FUNC
#else
#define RTCORE_FUNC __attribute__((visibility("default")))
#endif

struct rt_FILE; /* the C library's FILE, opaque here */
typedef struct rt_FILE rt_FILE;

#ifdef __cplusplus
extern "C" {
#endif

/* Double and single arithmetic, rounded to nearest. */
RTCORE_FUNC double NUMLIB_CDECL __FDA(double a, double b);
RTCORE_FUNC double NUMLIB_CDECL __FDS(double a, double b); /* a - b */
RTCORE_FUNC double NUMLIB_CDECL __FDM(double a, double b);
RTCORE_FUNC double NUMLIB_CDECL __FDD(double a, double b); /* a / b */
RTCORE_FUNC double NUMLIB_CDECL __FDN(double a);
RTCORE_FUNC int NUMLIB_CDECL __FDC(double a, double b); /* -1, 0, 1; 2 when unordered */
RTCORE_FUNC float NUMLIB_CDECL __FSA(float a, float b);
RTCORE_FUNC float NUMLIB_CDECL __FSS(float a, float b);
RTCORE_FUNC float NUMLIB_CDECL __FSM(float a, float b);
RTCORE_FUNC float NUMLIB_CDECL __FSD(float a, float b);
RTCORE_FUNC float NUMLIB_CDECL __FSN(float a);
RTCORE_FUNC int NUMLIB_CDECL __FSC(float a, float b);

/* Conversions. */
RTCORE_FUNC double NUMLIB_CDECL __FSFD(float a);  /* exact */
RTCORE_FUNC float NUMLIB_CDECL __FDFS(double a);  /* rounded to nearest */
RTCORE_FUNC double NUMLIB_CDECL __I4FD(int a);
RTCORE_FUNC float NUMLIB_CDECL __I4FS(int a);
RTCORE_FUNC double NUMLIB_CDECL __U4FD(unsigned a);
RTCORE_FUNC int NUMLIB_CDECL __FDI4(double a);    /* truncating; 0x80000000 when out of range or NaN */

/* Leaves the fraction in *value and stores the integral part, truncated toward zero. */
RTCORE_FUNC void NUMLIB_CDECL __ModF(double *value, double *integral);
/* r = x - Q*y with Q = x/y truncated; the low three bits of *q are Q's (two's complement). */
RTCORE_FUNC void NUMLIB_CDECL __fprem_(double x, double y, int *q, double *r);

/* Coprocessor flags, read on every call. */
RTCORE_DATA extern unsigned char __real87;  /* use the coprocessor */
RTCORE_DATA extern unsigned char __8087;    /* a coprocessor status word can be read */
RTCORE_DATA extern unsigned char __chipbug; /* bit 0: the divide instruction is flawed */

/* Flaw-safe coprocessor forms. The caller keeps the stack; these take the operands as values. */
/* __fdiv_fpr: selector 8 gives st0/st1 (ST(0) <- ST(0)/ST(1)); 13 gives st1/st0 (ST(1) <- ST(1)/ST(0), */
/* pop); 15 gives st0/st1 (ST(1) <- ST(0)/ST(1), pop). Any other selector gives st0/st1. */
RTCORE_FUNC long double NUMLIB_CDECL __fdiv_fpr(int selector, long double st0, long double st1);
/* One partial-remainder step on *st0 by st1; returns the status word the instruction leaves */
/* (C2 = 0x0400 while the reduction is incomplete; C0, C3, C1 the low quotient bits). */
RTCORE_FUNC unsigned NUMLIB_CDECL __fprem_chk(long double *st0, long double st1);
/* Partial tangent of x: *y = tan(x), *one = 1.0; returns the status word (C2 set and */
/* both results untouched when x is out of the instruction's range). */
RTCORE_FUNC unsigned NUMLIB_CDECL __fptan_chk(long double x, long double *y, long double *one);
/* Partial arc tangent: the angle of (x, y), as the instruction leaves it from ST(1) = y, ST(0) = x. */
RTCORE_FUNC long double NUMLIB_CDECL __fpatan_wrap(long double y, long double x);

RTCORE_DATA extern double _HugeValue;

RTCORE_FUNC void NUMLIB_CDECL __set_EDOM(void);
RTCORE_FUNC void NUMLIB_CDECL __set_ERANGE(void);

RTCORE_FUNC rt_FILE *NUMLIB_CDECL __get_std_stream(int which); /* 2: the standard error stream */

/* Exact integer value of a string of 1 to 19 decimal digits (first non-zero, NUL-terminated). */
RTCORE_FUNC void NUMLIB_CDECL __ZBuf2LD(const char *digits, LongDouble *out);
/* The shared conversion buffer: room for 20 wide characters (40 bytes on win32), per thread. */
RTCORE_FUNC char *NUMLIB_CDECL __CVTBuffer(void);
/* Character classes indexed by character code + 1 (index 0 is EOF); 0x20 marks decimal digits. */
RTCORE_DATA extern const unsigned short _IsTable[257];
/* Widens the NUL-terminated text at src into dst (which may be the same buffer); returns dst. */
RTCORE_FUNC wchar_t *NUMLIB_CDECL _atouni(wchar_t *dst, const char *src);

/* Floating-point hooks of the software extended arithmetic. */
RTCORE_FUNC void NUMLIB_CDECL F8DivZero(void);
RTCORE_FUNC void NUMLIB_CDECL F8InvalidOp(void);
RTCORE_FUNC void NUMLIB_CDECL F8OverFlow(void);

/* Start-up. */
RTCORE_DATA extern void(NUMLIB_CDECL *__sig_init_rtn)(void);
RTCORE_DATA extern void(NUMLIB_CDECL *__FPE_handler)(int);
RTCORE_FUNC void NUMLIB_CDECL __sigfpe_handler(int sig);

/* Test access to the stand-in (not part of the companion's interface proper). */
enum { RTCORE_HOOK_DIVZERO = 0, RTCORE_HOOK_INVALID = 1, RTCORE_HOOK_OVERFLOW = 2, RTCORE_HOOK_SIGINIT = 3 };
RTCORE_FUNC unsigned NUMLIB_CDECL rtcore_hook_count(int which);
RTCORE_FUNC void NUMLIB_CDECL rtcore_reset_hook_counts(void);
/* The calling thread's conversion buffer becomes the given one (null: its own again), so that a
 * test can put it before an inaccessible page. */
RTCORE_FUNC void NUMLIB_CDECL rtcore_lend_cvt_buffer(char *buffer);

/* The stand-in's formatted output and input, the little a C run-time has around numlib's
   floating-point hooks (rtcore/format.cpp; not imported by numlib). A program hands over the
   library's getters (and __cnvd2f) once; %e %E %f %g %G then go through _EFG_Format's full
   protocol and scanned numbers through __cnvs2d. Flags - + space # 0, width and precision
   (also *), d i u x X c s %; the scanner takes %f %e %g (float, through __cnvd2f; a value out
   of float's range is a matching failure), %lf %le %lg (double), %d and %s. */
RTCORE_FUNC void NUMLIB_CDECL rtcore_bind_float_hooks(numlib_efg_format_fn *(NUMLIB_CDECL *get_efg_format)(void),
                                                      numlib_cnvs2d_fn *(NUMLIB_CDECL *get_cnvs2d)(void),
                                                      int(NUMLIB_CDECL *cnvd2f)(const double *, float *));
RTCORE_FUNC int NUMLIB_CDECL rtcore_vsnprintf(char *buffer, size_t size, const char *fmt, va_list ap);
RTCORE_FUNC int NUMLIB_CDECL rtcore_snprintf(char *buffer, size_t size, const char *fmt, ...);
RTCORE_FUNC int NUMLIB_CDECL rtcore_printf(const char *fmt, ...);
RTCORE_FUNC int NUMLIB_CDECL rtcore_sscanf(const char *text, const char *fmt, ...);

#ifdef __cplusplus
}
#endif

#endif /* NUMLIB_COMPANION_H */
