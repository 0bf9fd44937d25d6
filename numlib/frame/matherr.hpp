// Math error reporting: the code word, the exception record, the handler and the reporters.
// Every failing function of the library hands a code word and its argument(s) to one of these
// and returns what it returns; nothing else writes messages or sets errno for them.
#pragma once

#include <stdint.h>

#include "numlib/complex/complex_types.hpp"

// MathErrCode: function index in bits 0-4, one kind bit, at most one default-result bit.
using MathErrCode = unsigned;

inline constexpr MathErrCode FUNC_MASK = 0x001F;
inline constexpr MathErrCode M_DOMAIN = 0x0040;
inline constexpr MathErrCode M_SING = 0x0080;
inline constexpr MathErrCode M_OVERFLOW = 0x0100;
inline constexpr MathErrCode M_PLOSS = 0x0200;
inline constexpr MathErrCode M_TLOSS = 0x0400;
inline constexpr MathErrCode M_UNDERFLOW = 0x0800;
inline constexpr MathErrCode V_NEG_HUGEVAL = 0x1000;
inline constexpr MathErrCode V_ZERO = 0x2000;
inline constexpr MathErrCode V_ONE = 0x4000;
inline constexpr MathErrCode V_HUGEVAL = 0x8000;

// Indices into math_func_names.
inline constexpr MathErrCode FUNC_ACOS = 1;
inline constexpr MathErrCode FUNC_ASIN = 2;
inline constexpr MathErrCode FUNC_SQRT = 3;
inline constexpr MathErrCode FUNC_EXP = 4;
inline constexpr MathErrCode FUNC_COSH = 5;
inline constexpr MathErrCode FUNC_SINH = 6;
inline constexpr MathErrCode FUNC_POW = 7;
inline constexpr MathErrCode FUNC_ACOSH = 8;
inline constexpr MathErrCode FUNC_LOG2 = 9;
inline constexpr MathErrCode FUNC_LOG = 10;
inline constexpr MathErrCode FUNC_LOG10 = 11;
inline constexpr MathErrCode FUNC_ATANH = 12;
inline constexpr MathErrCode FUNC_ATAN2 = 13;
inline constexpr MathErrCode FUNC_IPOW = 14;
inline constexpr MathErrCode FUNC_DPOWI = 15;
inline constexpr MathErrCode FUNC_COS = 16;
inline constexpr MathErrCode FUNC_SIN = 17;
inline constexpr MathErrCode FUNC_TAN = 18;
inline constexpr MathErrCode FUNC_Y0 = 19;
inline constexpr MathErrCode FUNC_Y1 = 20;
inline constexpr MathErrCode FUNC_YN = 21;
inline constexpr MathErrCode FUNC_MOD = 22;
inline constexpr MathErrCode FUNC_COTAN = 23;

// Kinds, the exception record's type field.
enum MathErrKind : int { DOMAIN = 1, SING = 2, OVERFLOW = 3, UNDERFLOW = 4, TLOSS = 5, PLOSS = 6 };

// The public error record a handler sees (and may change the retval of).
struct exception {
  int32_t type;
  const char *name;
  double arg1;
  double arg2;
  double retval;
};

#if defined(_WIN32)
static_assert(sizeof(exception) == 32 && __builtin_offsetof(exception, name) == 4 &&
                  __builtin_offsetof(exception, arg1) == 8 && __builtin_offsetof(exception, arg2) == 16 &&
                  __builtin_offsetof(exception, retval) == 24,
              "the exception record is laid out without gaps");
#endif

using MathErrHandler = int (*)(exception *);

extern "C" {
extern const char *const math_func_names[24];   // index 0 unused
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
