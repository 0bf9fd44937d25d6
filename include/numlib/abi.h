/* numlib/abi.h: the records and codes that cross the numlib DLL boundary.
 *
 * Plain C (C89 to C17, and C++), no system header but <stddef.h>. The layouts are the ones
 * docs/abi.md describes; the library itself is compiled against this file, so a change here is
 * a change of the ABI. Names are those of the run-time's interface (LongDouble, Complex16,
 * CvtRequest, FormatSpec) or carry the prefix numlib_ / NUMLIB_, so that the file coexists with
 * the C library's <math.h> (its struct _exception, _matherr, DOMAIN, OVERFLOW, HUGE_VAL). */
#ifndef NUMLIB_ABI_H
#define NUMLIB_ABI_H

#include <stddef.h>

/* Every entry and every function the library calls back is cdecl, whatever the program's default
   convention (gcc -mrtd, cl /Gz). */
#if defined(_WIN32)
#define NUMLIB_CDECL __cdecl
#else
#define NUMLIB_CDECL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The 80-bit extended real in its 12-byte slot: significand bits 0-31, bits 32-63 (bit 63 the
   explicit integer bit), the sign-and-exponent word (bias 16383 in bits 0-14, sign in bit 15),
   two zero bytes. Passed by value it occupies the slot on the argument stack, as an i686
   compiler passes a long double. */
typedef struct LongDouble {
  unsigned int lo;
  unsigned int hi;
  unsigned short se;
  unsigned short pad;
#ifdef NUMLIB_LONG_DOUBLE_MEMBERS /* the library's own C++ accessors; layout unchanged */
#include NUMLIB_LONG_DOUBLE_MEMBERS
#endif
} LongDouble;

/* Complex values as the Fortran interface stores them: real part, then imaginary part.
   COMPLEX*16 extended (Complex32) has Complex16's layout. */
typedef struct Complex8 {
  float re, im;
} Complex8;
typedef struct Complex16 {
  double re, im;
} Complex16;
typedef Complex16 Complex32;

/* The request and result record of __LDcvt: eleven 32-bit fields. */
typedef struct CvtRequest {
  int precision; /* in: fraction digits (fixed form) or significant digits */
  int scale;     /* in: fixed form x 10^scale when positive; exponent forms: digits before the point */
  int flags;     /* in: NUMLIB_CVT_* bits (low byte only) */
  int expLetter; /* in: character before the exponent (low byte); 0 writes none */
  int expWidth;  /* in/out: minimum exponent digits (0..3 are special), the width used */
  int sign;      /* out: -1 for a negative value, else 0 */
  int point;     /* out: decimal point relative to the first output character */
  int headLen;   /* out: characters before the first zero run */
  int headZeros; /* out: zeros after them */
  int tailLen;   /* out: characters that follow */
  int tailZeros; /* out: zeros at the end */
} CvtRequest;

enum {
  NUMLIB_CVT_FORM_EXP = 0x01,      /* exponent form with scale factor */
  NUMLIB_CVT_FORM_FIXED = 0x02,    /* fixed-point form */
  NUMLIB_CVT_FORM_GENERAL = 0x04,  /* fixed or exponent by size, trailing zeros removed */
  NUMLIB_CVT_DIGITS_ONLY = 0x08,   /* no "0" before the point, no point */
  NUMLIB_CVT_KEEP_POINT = 0x10,    /* always a point; general form keeps trailing zeros */
  NUMLIB_CVT_MORE_DIGITS = 0x20,   /* significant-digit base 20 instead of 16 (21 digits, not 17) */
  NUMLIB_CVT_DOUBLE_DIGITS = 0x40  /* base doubled: 30 (31 digits); with MORE_DIGITS 40 (the buffer's 40) */
};

/* The companion run-time's conversion specifier (56 bytes). The compact protocol passes bytes
   0-25 only; the full protocol passes the whole record and assembles the text itself. */
typedef struct FormatSpec {
  int reserved0;
  int width;                 /* field width; compact protocol: replaced by width minus the characters produced */
  int precision;             /* -1 when none was given */
  unsigned char reserved12[8];
  unsigned char flagsByte;   /* NUMLIB_SPEC_* bits, compact protocol */
  char conversion;           /* e, E, f, g or G */
  char fill;                 /* '0' or ' ' */
  unsigned char protocol;    /* 0 compact, else full */
  unsigned char reserved24[6];
  unsigned short flagsWord;  /* NUMLIB_SPEC_* bits, full protocol */
  int prefixLen;             /* characters already at the start of the output (the sign) */
  int leadZeros;             /* zeros after the prefix */
  int headLen;               /* as in CvtRequest */
  int headZeros;
  int tailLen;
  int tailZeros;
} FormatSpec;

enum {
  NUMLIB_SPEC_ALT = 0x01,   /* the # flag */
  NUMLIB_SPEC_BLANK = 0x02, /* a space before a non-negative value */
  NUMLIB_SPEC_PLUS = 0x04,  /* a plus sign */
  NUMLIB_SPEC_LEFT = 0x08,  /* left-justify */
  NUMLIB_FORMAT_SPEC_COMPACT_SIZE = 26
};

/* The formatting and scanning hooks that __get_EFG_Format and __get__cnvs2d return. */
typedef char *NUMLIB_CDECL numlib_efg_format_fn(char *buffer, char **args, FormatSpec *spec);
typedef void NUMLIB_CDECL numlib_cnvs2d_fn(const char *text, double *target);

/* The math-error record a handler sees; it may change retval and return non-zero to have that
   value returned without a message. */
struct numlib_exception {
  int type; /* NUMLIB_DOMAIN ... NUMLIB_PLOSS */
  const char *name;
  double arg1;
  double arg2;
  double retval;
};
typedef int(NUMLIB_CDECL *numlib_matherr_handler)(struct numlib_exception *e);

/* The record's type field. */
enum {
  NUMLIB_DOMAIN = 1,
  NUMLIB_SING = 2,
  NUMLIB_OVERFLOW = 3,
  NUMLIB_UNDERFLOW = 4,
  NUMLIB_TLOSS = 5,
  NUMLIB_PLOSS = 6
};

/* The code word that __math1err, __math2err and the complex reporters take: a function index
   (NUMLIB_FUNC_*) in bits 0-4, one kind bit, at most one default-result bit. */
enum {
  NUMLIB_FUNC_MASK = 0x001F,
  NUMLIB_M_DOMAIN = 0x0040,
  NUMLIB_M_SING = 0x0080,
  NUMLIB_M_OVERFLOW = 0x0100,
  NUMLIB_M_PLOSS = 0x0200,
  NUMLIB_M_TLOSS = 0x0400,
  NUMLIB_M_UNDERFLOW = 0x0800,
  NUMLIB_V_NEG_HUGEVAL = 0x1000,
  NUMLIB_V_ZERO = 0x2000,
  NUMLIB_V_ONE = 0x4000,
  NUMLIB_V_HUGEVAL = 0x8000
};

/* Function indices: the name a report carries. */
enum {
  NUMLIB_FUNC_ACOS = 1,
  NUMLIB_FUNC_ASIN = 2,
  NUMLIB_FUNC_SQRT = 3,
  NUMLIB_FUNC_EXP = 4,
  NUMLIB_FUNC_COSH = 5,
  NUMLIB_FUNC_SINH = 6,
  NUMLIB_FUNC_POW = 7,
  NUMLIB_FUNC_ACOSH = 8,
  NUMLIB_FUNC_LOG2 = 9,
  NUMLIB_FUNC_LOG = 10,
  NUMLIB_FUNC_LOG10 = 11,
  NUMLIB_FUNC_ATANH = 12,
  NUMLIB_FUNC_ATAN2 = 13,
  NUMLIB_FUNC_IPOW = 14,
  NUMLIB_FUNC_DPOWI = 15,
  NUMLIB_FUNC_COS = 16,
  NUMLIB_FUNC_SIN = 17,
  NUMLIB_FUNC_TAN = 18,
  NUMLIB_FUNC_Y0 = 19,
  NUMLIB_FUNC_Y1 = 20,
  NUMLIB_FUNC_YN = 21,
  NUMLIB_FUNC_MOD = 22,
  NUMLIB_FUNC_COTAN = 23,
  NUMLIB_FUNC_COUNT = 24 /* one past the last index; index 0 is unused */
};

#ifdef __cplusplus
}
#endif

/* The layouts are fixed; a compiler that can check them at compile time does. */
#if defined(_WIN32) && defined(__i386__) && \
    ((defined(__cplusplus) && __cplusplus >= 201103L) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L))
#ifdef __cplusplus
#define NUMLIB_ABI_ASSERT static_assert
#else
#define NUMLIB_ABI_ASSERT _Static_assert
#endif
NUMLIB_ABI_ASSERT(sizeof(LongDouble) == 12 && offsetof(LongDouble, hi) == 4 && offsetof(LongDouble, se) == 8,
                  "LongDouble is a 12-byte slot");
NUMLIB_ABI_ASSERT(sizeof(Complex8) == 8 && sizeof(Complex16) == 16, "two parts, no padding");
NUMLIB_ABI_ASSERT(sizeof(CvtRequest) == 44 && offsetof(CvtRequest, expWidth) == 16 &&
                      offsetof(CvtRequest, tailZeros) == 40,
                  "CvtRequest is shared with other modules");
NUMLIB_ABI_ASSERT(sizeof(FormatSpec) == 56 && offsetof(FormatSpec, flagsByte) == 20 &&
                      offsetof(FormatSpec, protocol) == 23 && offsetof(FormatSpec, flagsWord) == 30 &&
                      offsetof(FormatSpec, prefixLen) == 32 && offsetof(FormatSpec, tailZeros) == 52,
                  "FormatSpec is the companion run-time's record");
NUMLIB_ABI_ASSERT(sizeof(struct numlib_exception) == 32 && offsetof(struct numlib_exception, arg1) == 8 &&
                      offsetof(struct numlib_exception, retval) == 24,
                  "the exception record is laid out without gaps");
#undef NUMLIB_ABI_ASSERT
#endif

#endif /* NUMLIB_ABI_H */
