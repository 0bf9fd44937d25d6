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
#pragma once

#include <stdint.h>

#include "numlib/config/build.hpp"
#include "numlib/extended/long_double.hpp"

extern "C" {

// Integer to extended, exact; zero gives +0.
void __I4LD(int32_t value, LongDouble *result);
void __U4LD(uint32_t value, LongDouble *result);
// Extended to integer, truncated toward zero (__RLDU4: rounded half away from zero). Magnitudes
// below 1/2 give 0; out of range (also infinities, NaNs, unsupported encodings) 0x80000000. A
// negative value gives the two's complement of its magnitude's result, for the unsigned ones too.
int32_t __LDI4(const LongDouble *x);
uint32_t __LDU4(const LongDouble *x);
uint32_t __RLDU4(const LongDouble *x);
// Exact widening; zeros of either sign give +0. __iFDLD calls F8InvalidOp for a NaN (no hook in
// __iFSLD); the NaN keeps its sign, gets the integer bit and bit 62, and its fraction below.
void __iFDLD(const double *x, LongDouble *result);
void __iFSLD(const float *x, LongDouble *result);
// Narrowing, rounded to nearest with ties to even at the target precision. __iLDFD: F8OverFlow
// and an infinity for a finite value too large; denormal results rounded a second time, half up,
// at the denormal position; below that a zero of the value's sign. __iLDFS: overflow to an
// infinity without hook; every result below the smallest normal float is +0.
void __iLDFD(const LongDouble *x, double *result);
void __iLDFS(const LongDouble *x, float *result);

// Arithmetic through addresses: both operands are read in full before the result is written,
// so the result may share storage with either. Add, subtract and multiply round to nearest with
// ties to even; divide truncates. Zero results are +0 (except a finite value divided by an
// infinity, which keeps the quotient sign); NaN operands give the one with the larger
// significand; the indefinite NaN for inf - inf, inf * 0, inf / inf. Only __FLDD reports:
// F8InvalidOp for 0 / 0, F8DivZero for a non-zero value divided by a zero (an infinity of the
// dividend's sign).
void __FLDA(const LongDouble *a, const LongDouble *b, LongDouble *result); // a + b
void __FLDS(const LongDouble *a, const LongDouble *b, LongDouble *result); // a - b
void __FLDM(const LongDouble *a, const LongDouble *b, LongDouble *result); // a * b
void __FLDD(const LongDouble *a, const LongDouble *b, LongDouble *result); // a / b
// The portable bodies of the four. On i686 the entries above are assembly for normal operands
// with normal results (arithmetic_i686.cpp) and jump here for everything else; elsewhere they
// are these bodies. Not exported; the side-by-side test calls them.
void numlib_FLDA_portable(const LongDouble *a, const LongDouble *b, LongDouble *result);
void numlib_FLDS_portable(const LongDouble *a, const LongDouble *b, LongDouble *result);
void numlib_FLDM_portable(const LongDouble *a, const LongDouble *b, LongDouble *result);
void numlib_FLDD_portable(const LongDouble *a, const LongDouble *b, LongDouble *result);
// a + b with b by value: the 12-byte slot on the argument stack, removed by the caller.
void __FLDAC(const LongDouble *a, LongDouble b, LongDouble *result);
// 0 equal (also +0 and -0), -1 a < b, 1 a > b, 2 unordered (a NaN or unsupported operand).
int __FLDC(const LongDouble *a, const LongDouble *b);
// By value: the operands as 12-byte slots on the argument stack; the result, a 12-byte struct,
// through the hidden result pointer that the caller passes first.
LongDouble ___LDA(LongDouble a, LongDouble b);
LongDouble ___LDM(LongDouble a, LongDouble b);
LongDouble ___LDD(LongDouble a, LongDouble b);

#if defined(NUMLIB_COPROCESSOR_BUILD)
// numfpu_stack's truncating helpers. Each has a C signature: the operand is an ordinary cdecl
// long double argument (the 80-bit value in a 12-byte slot on the argument stack), not the
// caller's ST(0); the caller's coprocessor register stack is left as it was. The integers come
// back in EAX, __CHP's value in ST(0). Under a control word whose high byte is 0x1F (64-bit
// precision, round toward zero, infinity control; the caller's exception masks) they do the
// integer store or the round-to-integer, then restore the caller's control word. Out of range,
// the integer store's own behaviour: with the invalid-operation exception masked, the integer
// indefinite (0x8000 for the 16-bit store, sign-extended to 0xFFFF8000; 0x80000000).
int32_t __87LDI2(long double x); // also exported as __87LDI2_
int32_t __87LDI4(long double x); // also exported as __87LDI4_
long double __CHP(long double x);
#endif

} // extern "C"

namespace numlib::extended {

// The same operations for the library's own C++ code, by value.
LongDouble add(const LongDouble &a, const LongDouble &b);
LongDouble subtract(const LongDouble &a, const LongDouble &b);
LongDouble multiply(const LongDouble &a, const LongDouble &b);
LongDouble divide(const LongDouble &a, const LongDouble &b);
int compare(const LongDouble &a, const LongDouble &b);

} // namespace numlib::extended
