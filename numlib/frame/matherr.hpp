// Math error reporting: the code word, the exception record, the handler and the reporters.
// Every failing function of the library hands a code word and its argument(s) to one of these
// and returns what it returns; nothing else writes messages or sets errno for them. Contracts
// of the exports: docs/abi.md, "Error reporting".
#pragma once

#include "numlib/base/abi.hpp" // the code word, the exception record and the handler type

extern "C" {
extern const char *const math_err_messages[7];  // index 0 unused
extern MathErrHandler matherr_hook;

double __math2err(MathErrCode code, const double *arg1, const double *arg2);
double __math1err(MathErrCode code, const double *arg);
double _matherr(exception *e);
void print_math_error(int kind, const char *name);
void _set_matherr(MathErrHandler handler);
int matherr(exception *e);
int __matherr(exception *e);
double __log87_err(double x, unsigned func);
Complex16 __qmath2err(MathErrCode code, const Complex16 *arg1, const Complex16 *arg2);
Complex16 __qmath1err(MathErrCode code, const Complex16 *arg);
Complex8 __zmath2err(MathErrCode code, const Complex8 *arg1, const Complex8 *arg2);
Complex8 __zmath1err(MathErrCode code, const Complex8 *arg);
double __math87_err(double x, unsigned char func); // coprocessor build only
int __sgn(double x);
}
