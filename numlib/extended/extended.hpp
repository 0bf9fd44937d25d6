// The 80-bit extended entries: the software arithmetic and conversions of the calls builds
// (numcall_stack, numcall_reg: exported there under these names, without a trailing underscore)
// and the coprocessor helpers of numfpu_stack. All entries are cdecl.
//
// The software entries are compiled into every build (they are plain integer code) so that the
// library's own code may call them anywhere; only the calls builds export them. They never set
// errno and never report through the math-error reporters: the only side effects are the
// companion's hooks F8DivZero, F8InvalidOp and F8OverFlow, each called exactly where noted.
//
// Choices where the behaviour is left open:
// - Unsupported encodings (a non-zero exponent field with the integer bit clear: unnormals,
//   pseudo-infinities, pseudo-NaNs) are invalid operands, as on the 80387 and later: arithmetic
//   on one gives the indefinite NaN (screened before every other step, no hook), __FLDC gives 2
//   (unordered), the conversions to integer give 0x80000000, and the narrowings give the target
//   format's default NaN (sign 1, quiet bit alone). Pseudo-denormals (exponent field 0 with the
//   integer bit set) are denormals with the scale of exponent 1, like every denormal.
// - __RLDU4 of a magnitude from 2^32 - 1/2 up to 2^32 (it rounds to 2^32, past the range)
//   gives 0x80000000, like the other out-of-range results.
// - Narrowing a NaN keeps the top fraction bits (truncated, as the coprocessor's store does;
//   rounding could carry a NaN's payload into an infinity). A NaN whose kept bits are all zero
//   gets the quiet bit, so that it stays a NaN.
// - Multiplication and division decide overflow on the exponent of the normalized result, so a
//   value of the top binade times 1, or divided by a value below 1 whose quotient fits, stays finite.
//
// The entries are declared in numlib/numlib.h, through numlib/base/abi.hpp (the software ones in
// both flavours' views). What they do:
// - __I4LD, __U4LD: integer to extended, exact; zero gives +0.
// - __LDI4, __LDU4, __RLDU4: extended to integer, truncated toward zero (__RLDU4: rounded half
//   away from zero). Magnitudes below 1/2 give 0; out of range (also infinities, NaNs,
//   unsupported encodings) 0x80000000. A negative value gives the two's complement of its
//   magnitude's result, for the unsigned ones too.
// - __iFDLD, __iFSLD: exact widening; zeros of either sign give +0. __iFDLD calls F8InvalidOp for
//   a NaN (no hook in __iFSLD); the NaN keeps its sign, gets the integer bit and bit 62, and its
//   fraction below.
// - __iLDFD, __iLDFS: narrowing, rounded to nearest with ties to even at the target precision.
//   __iLDFD: F8OverFlow and an infinity for a finite value too large; denormal results rounded a
//   second time, half up, at the denormal position; below that a zero of the value's sign.
//   __iLDFS: overflow to an infinity without hook; every result below the smallest normal float
//   is +0.
// - __FLDA (a + b), __FLDS (a - b), __FLDM (a * b), __FLDD (a / b): arithmetic through
//   addresses: both operands are read in full before the result is written, so the result may
//   share storage with either. Add, subtract and multiply round to nearest with ties to even;
//   divide truncates. Zero results are +0 (except a finite value divided by an infinity, which
//   keeps the quotient sign); NaN operands give the one with the larger significand; the
//   indefinite NaN for inf - inf, inf * 0, inf / inf. Only __FLDD reports: F8InvalidOp for
//   0 / 0, F8DivZero for a non-zero value divided by a zero (an infinity of the dividend's sign).
// - __FLDAC: a + b with b by value: the 12-byte slot on the argument stack, removed by the caller.
// - __FLDC: 0 equal (also +0 and -0), -1 a < b, 1 a > b, 2 unordered (a NaN or unsupported
//   operand).
// - ___LDA, ___LDM, ___LDD: by value: the operands as 12-byte slots on the argument stack; the
//   result, a 12-byte struct, through the hidden result pointer that the caller passes first.
// - __87LDI2, __87LDI4 (also exported as __87LDI2_, __87LDI4_), __CHP: numfpu_stack's truncating
//   helpers. Each has a C signature: the operand is an ordinary cdecl long double argument (the
//   80-bit value in a 12-byte slot on the argument stack), not the caller's ST(0); the caller's
//   coprocessor register stack is left as it was. The integers come back in EAX, __CHP's value
//   in ST(0). Under a control word whose high byte is 0x1F (64-bit precision, round toward zero,
//   infinity control; the caller's exception masks) they do the integer store or the
//   round-to-integer, then restore the caller's control word. Out of range, the integer store's
//   own behaviour: with the invalid-operation exception masked, the integer indefinite (0x8000
//   for the 16-bit store, sign-extended to 0xFFFF8000; 0x80000000).
#pragma once

#include <stdint.h>

#include "numlib/base/abi.hpp"
#include "numlib/config/build.hpp"
#include "numlib/extended/long_double.hpp"

#if defined(__i386__)
extern "C" {
// The portable bodies of __FLDA, __FLDS, __FLDM and __FLDD. On i686 the entries are assembly for
// normal operands with normal results (i686/arithmetic.S) and jump here for everything else;
// elsewhere these bodies are the entries. Not exported; the side-by-side test calls them.
void NUMLIB_PORTABLE(__FLDA)(const LongDouble *a, const LongDouble *b, LongDouble *result);
void NUMLIB_PORTABLE(__FLDS)(const LongDouble *a, const LongDouble *b, LongDouble *result);
void NUMLIB_PORTABLE(__FLDM)(const LongDouble *a, const LongDouble *b, LongDouble *result);
void NUMLIB_PORTABLE(__FLDD)(const LongDouble *a, const LongDouble *b, LongDouble *result);
} // extern "C"
#endif

namespace numlib::extended {

// The same operations for the library's own C++ code, by value.
LongDouble add(const LongDouble &a, const LongDouble &b);
LongDouble subtract(const LongDouble &a, const LongDouble &b);
LongDouble multiply(const LongDouble &a, const LongDouble &b);
LongDouble divide(const LongDouble &a, const LongDouble &b);
int compare(const LongDouble &a, const LongDouble &b);

} // namespace numlib::extended
