// The records that decimal conversion shares with other modules and with the companion
// run-time, and their flag bits. Kept apart from the declarations of the entries, whose names
// (strtod, ecvt, ...) a program's own C library declares too.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The request and result record of __LDcvt; other modules fill it with their own requests, so
// its layout is fixed: eleven signed 32-bit fields.
struct CvtRequest {
  int32_t precision; // in: fraction digits (fixed form) or significant digits
  int32_t scale;     // in: fixed form x 10^scale when positive; exponent forms: digits before the point
  int32_t flags;     // in: CVT_* bits (low byte only)
  int32_t expLetter; // in: character before the exponent (low byte); 0 writes none
  int32_t expWidth;  // in/out: minimum exponent digits (0..3 are special), the width used
  int32_t sign;      // out: -1 for a negative value, else 0
  int32_t point;     // out: decimal point relative to the first output character
  int32_t headLen;   // out: characters before the first zero run
  int32_t headZeros; // out: zeros after them
  int32_t tailLen;   // out: characters that follow
  int32_t tailZeros; // out: zeros at the end
};

inline constexpr int32_t FORM_EXP = 0x01;      // exponent form with scale factor
inline constexpr int32_t FORM_FIXED = 0x02;    // fixed-point form
inline constexpr int32_t FORM_GENERAL = 0x04;  // fixed or exponent by size, trailing zeros removed
inline constexpr int32_t DIGITS_ONLY = 0x08;   // no "0" before the point, no point
inline constexpr int32_t KEEP_POINT = 0x10;    // always a point; general form keeps trailing zeros
inline constexpr int32_t MORE_DIGITS = 0x20;   // significant-digit base 20 instead of 15
inline constexpr int32_t DOUBLE_DIGITS = 0x40; // significant-digit base doubled

// The companion run-time's conversion specifier. The compact protocol passes only bytes 0-25;
// the full protocol passes the whole record and assembles the text itself.
struct FormatSpec {
  int32_t reserved0;
  int32_t width;       // field width; compact protocol: replaced by width minus the characters produced
  int32_t precision;   // -1 when none was given
  uint8_t reserved12[8];
  uint8_t flagsByte;   // SPEC_* bits, compact protocol
  char conversion;     // e, E, f, g or G
  char fill;           // '0' or ' '
  uint8_t protocol;    // 0 compact, else full
  uint8_t reserved24[6];
  uint16_t flagsWord;  // SPEC_* bits, full protocol
  int32_t prefixLen;   // characters already at the start of the output (the sign)
  int32_t leadZeros;   // zeros after the prefix
  int32_t headLen;     // as in CvtRequest
  int32_t headZeros;
  int32_t tailLen;
  int32_t tailZeros;
};

inline constexpr unsigned SPEC_ALT = 0x01;   // the # flag
inline constexpr unsigned SPEC_BLANK = 0x02; // a space before a non-negative value
inline constexpr unsigned SPEC_PLUS = 0x04;  // a plus sign
inline constexpr unsigned SPEC_LEFT = 0x08;  // left-justify
inline constexpr size_t FORMAT_SPEC_COMPACT_SIZE = 26;

using EFGFormatFn = char *(char *buffer, char **args, FormatSpec *spec);
using Cnvs2dFn = void(const char *text, double *target);

#if defined(_WIN32) && defined(__i386__)
static_assert(sizeof(CvtRequest) == 44 && offsetof(CvtRequest, precision) == 0 && offsetof(CvtRequest, scale) == 4 &&
                  offsetof(CvtRequest, flags) == 8 && offsetof(CvtRequest, expLetter) == 12 &&
                  offsetof(CvtRequest, expWidth) == 16 && offsetof(CvtRequest, sign) == 20 &&
                  offsetof(CvtRequest, point) == 24 && offsetof(CvtRequest, headLen) == 28 &&
                  offsetof(CvtRequest, headZeros) == 32 && offsetof(CvtRequest, tailLen) == 36 &&
                  offsetof(CvtRequest, tailZeros) == 40,
              "CvtRequest is shared with other modules");
static_assert(sizeof(FormatSpec) == 56 && offsetof(FormatSpec, width) == 4 && offsetof(FormatSpec, precision) == 8 &&
                  offsetof(FormatSpec, flagsByte) == 20 && offsetof(FormatSpec, conversion) == 21 &&
                  offsetof(FormatSpec, fill) == 22 && offsetof(FormatSpec, protocol) == 23 &&
                  offsetof(FormatSpec, flagsWord) == 30 && offsetof(FormatSpec, prefixLen) == 32 &&
                  offsetof(FormatSpec, leadZeros) == 36 && offsetof(FormatSpec, headLen) == 40 &&
                  offsetof(FormatSpec, headZeros) == 44 && offsetof(FormatSpec, tailLen) == 48 &&
                  offsetof(FormatSpec, tailZeros) == 52,
              "FormatSpec is the companion run-time's record");
#endif
