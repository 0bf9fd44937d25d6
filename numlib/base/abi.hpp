// The bottom layer: the records, codes and entries that cross the DLL boundary. The public
// headers declare them once (include/numlib/abi.h, numlib.h); this adds LongDouble's accessors
// and the moves between it and the coprocessor's long double, and gives the codes their C++
// names in numlib::abi. The library includes this, never the public headers themselves:
// numlib.h in its library view (NUMLIB_INTERNAL), so that every definition of an entry is
// checked against the declaration programs see.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(NUMLIB_ABI_H) && !defined(NUMLIB_LONG_DOUBLE_MEMBERS)
#error "numlib/abi.h came before numlib/base/abi.hpp: LongDouble would lack its accessors"
#endif
#if defined(NUMLIB_NUMLIB_H) && !defined(NUMLIB_INTERNAL)
#error "numlib/numlib.h came before numlib/base/abi.hpp: the library's view of it is its own"
#endif
#define NUMLIB_LONG_DOUBLE_MEMBERS "numlib/base/long_double_members.inc"
#include "numlib/abi.h"
// The entries are the flavour's; a test or benchmark built for no flavour takes the records only.
#if defined(NUMLIB_FLAVOUR_CALLS) || defined(NUMLIB_FLAVOUR_FPU)
#define NUMLIB_INTERNAL 1
#include "numlib/numlib.h"
#endif

namespace numlib {
template <class A, class B> inline constexpr bool same_entry = false;
template <class A> inline constexpr bool same_entry<A, A> = true;
} // namespace numlib

// An export that numlib/numlib.h names otherwise (numlib_fabs for fabs, ...), which its family
// header declares again under the library's name: the two declarations must agree.
#if defined(NUMLIB_INTERNAL)
#define NUMLIB_SAME_ENTRY(own, public_name)                                                        \
  static_assert(numlib::same_entry<decltype(own), decltype(public_name)>,                          \
                #own " is declared otherwise in numlib/numlib.h (" #public_name ")")
#else
#define NUMLIB_SAME_ENTRY(own, public_name) static_assert(true)
#endif

static_assert(sizeof(LongDouble) == 12, "a LongDouble occupies a 12-byte slot");
static_assert(__builtin_offsetof(LongDouble, lo) == 0 && __builtin_offsetof(LongDouble, hi) == 4 &&
                  __builtin_offsetof(LongDouble, se) == 8,
              "significand then sign-and-exponent, little-endian");
static_assert(sizeof(Complex8) == 8 && sizeof(Complex16) == 16, "two parts, no padding");

// The export table's type names.
using exception = numlib_exception;
using MathErrCode = unsigned; // function index in bits 0-4, one kind bit, at most one default-result bit
using MathErrHandler = numlib_matherr_handler;
using EFGFormatFn = numlib_efg_format_fn;
using Cnvs2dFn = numlib_cnvs2d_fn;

namespace numlib::abi {

inline constexpr MathErrCode FUNC_MASK = NUMLIB_FUNC_MASK;
inline constexpr MathErrCode M_DOMAIN = NUMLIB_M_DOMAIN;
inline constexpr MathErrCode M_SING = NUMLIB_M_SING;
inline constexpr MathErrCode M_OVERFLOW = NUMLIB_M_OVERFLOW;
inline constexpr MathErrCode M_PLOSS = NUMLIB_M_PLOSS;
inline constexpr MathErrCode M_TLOSS = NUMLIB_M_TLOSS;
inline constexpr MathErrCode M_UNDERFLOW = NUMLIB_M_UNDERFLOW;
inline constexpr MathErrCode V_NEG_HUGEVAL = NUMLIB_V_NEG_HUGEVAL;
inline constexpr MathErrCode V_ZERO = NUMLIB_V_ZERO;
inline constexpr MathErrCode V_ONE = NUMLIB_V_ONE;
inline constexpr MathErrCode V_HUGEVAL = NUMLIB_V_HUGEVAL;

// Function indices (the names reports carry: numlib/frame/matherr.cpp).
inline constexpr MathErrCode FUNC_ACOS = NUMLIB_FUNC_ACOS;
inline constexpr MathErrCode FUNC_ASIN = NUMLIB_FUNC_ASIN;
inline constexpr MathErrCode FUNC_SQRT = NUMLIB_FUNC_SQRT;
inline constexpr MathErrCode FUNC_EXP = NUMLIB_FUNC_EXP;
inline constexpr MathErrCode FUNC_COSH = NUMLIB_FUNC_COSH;
inline constexpr MathErrCode FUNC_SINH = NUMLIB_FUNC_SINH;
inline constexpr MathErrCode FUNC_POW = NUMLIB_FUNC_POW;
inline constexpr MathErrCode FUNC_ACOSH = NUMLIB_FUNC_ACOSH;
inline constexpr MathErrCode FUNC_LOG2 = NUMLIB_FUNC_LOG2;
inline constexpr MathErrCode FUNC_LOG = NUMLIB_FUNC_LOG;
inline constexpr MathErrCode FUNC_LOG10 = NUMLIB_FUNC_LOG10;
inline constexpr MathErrCode FUNC_ATANH = NUMLIB_FUNC_ATANH;
inline constexpr MathErrCode FUNC_ATAN2 = NUMLIB_FUNC_ATAN2;
inline constexpr MathErrCode FUNC_IPOW = NUMLIB_FUNC_IPOW;
inline constexpr MathErrCode FUNC_DPOWI = NUMLIB_FUNC_DPOWI;
inline constexpr MathErrCode FUNC_COS = NUMLIB_FUNC_COS;
inline constexpr MathErrCode FUNC_SIN = NUMLIB_FUNC_SIN;
inline constexpr MathErrCode FUNC_TAN = NUMLIB_FUNC_TAN;
inline constexpr MathErrCode FUNC_Y0 = NUMLIB_FUNC_Y0;
inline constexpr MathErrCode FUNC_Y1 = NUMLIB_FUNC_Y1;
inline constexpr MathErrCode FUNC_YN = NUMLIB_FUNC_YN;
inline constexpr MathErrCode FUNC_MOD = NUMLIB_FUNC_MOD;
inline constexpr MathErrCode FUNC_COTAN = NUMLIB_FUNC_COTAN;
inline constexpr MathErrCode FUNC_COUNT = NUMLIB_FUNC_COUNT;

// Kinds, the exception record's type field.
enum MathErrKind : int {
  DOMAIN = NUMLIB_DOMAIN,
  SING = NUMLIB_SING,
  OVERFLOW = NUMLIB_OVERFLOW,
  UNDERFLOW = NUMLIB_UNDERFLOW,
  TLOSS = NUMLIB_TLOSS,
  PLOSS = NUMLIB_PLOSS
};

// CvtRequest flags.
inline constexpr int32_t FORM_EXP = NUMLIB_CVT_FORM_EXP;
inline constexpr int32_t FORM_FIXED = NUMLIB_CVT_FORM_FIXED;
inline constexpr int32_t FORM_GENERAL = NUMLIB_CVT_FORM_GENERAL;
inline constexpr int32_t DIGITS_ONLY = NUMLIB_CVT_DIGITS_ONLY;
inline constexpr int32_t KEEP_POINT = NUMLIB_CVT_KEEP_POINT;
inline constexpr int32_t MORE_DIGITS = NUMLIB_CVT_MORE_DIGITS;
inline constexpr int32_t DOUBLE_DIGITS = NUMLIB_CVT_DOUBLE_DIGITS;

// FormatSpec flags.
inline constexpr unsigned SPEC_ALT = NUMLIB_SPEC_ALT;
inline constexpr unsigned SPEC_BLANK = NUMLIB_SPEC_BLANK;
inline constexpr unsigned SPEC_PLUS = NUMLIB_SPEC_PLUS;
inline constexpr unsigned SPEC_LEFT = NUMLIB_SPEC_LEFT;
inline constexpr size_t FORMAT_SPEC_COMPACT_SIZE = NUMLIB_FORMAT_SPEC_COMPACT_SIZE;

} // namespace numlib::abi

namespace numlib {

// The coprocessor's long double holds the same 10 bytes at its start (its slot is 12 bytes on
// i686 and 16 on x86-64); these move a value between the two without arithmetic.
static_assert(sizeof(long double) >= 10, "long double is the x87 80-bit format");
inline long double to_x87(const LongDouble &x) {
  long double r = 0;
  __builtin_memcpy(&r, &x, 10);
  return r;
}
inline LongDouble from_x87(long double v) {
  LongDouble r{};
  __builtin_memcpy(&r, &v, 10);
  return r;
}

// The 10 bytes of a value behind a caller's address, read and written without the slot's two
// pad bytes: a caller's long double object need not own them.
// Field by field, so that a value assembled in registers is not stored and reloaded whole.
inline LongDouble load(const LongDouble *p) { return LongDouble{p->lo, p->hi, p->se, 0}; }
inline void store(LongDouble *p, const LongDouble &v) {
  p->lo = v.lo;
  p->hi = v.hi;
  p->se = v.se;
}

} // namespace numlib
