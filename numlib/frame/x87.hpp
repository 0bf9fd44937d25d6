// The x87 instructions the coprocessor routines are built on, as inline functions over
// long double. Nothing else in the libraries writes inline assembly. Plain fadd, fsub, fmul
// and fdiv come from the compiler's own long double arithmetic.
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/frame/companion.hpp"

// For the coprocessor cores that are inlined into each entry, so that a value does not pass
// through memory (an 80-bit store and reload) on its way to the instruction.
#define NUMLIB_INLINE inline __attribute__((always_inline))

namespace numlib::x87 {

using ld = long double;

// Status-word condition bits.
inline constexpr unsigned C0 = 0x0100, C1 = 0x0200, C2 = 0x0400, C3 = 0x4000;
// Control word: precision control (bits 8-9; 3 = 64-bit significand), rounding control (bits 10-11).
inline constexpr unsigned short PC_MASK = 0x0300, PC_64 = 0x0300;
inline constexpr unsigned short RC_MASK = 0x0C00, RC_NEAREST = 0x0000, RC_DOWN = 0x0400, RC_UP = 0x0800,
                                RC_CHOP = 0x0C00;

inline unsigned short control_word() {
  unsigned short cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
inline void set_control_word(unsigned short cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }
// The caller's control word with 64-bit precision control, the rounding control kept.
inline unsigned short control_word_at_64_bits() {
  return static_cast<unsigned short>((control_word() & ~PC_MASK) | PC_64);
}
inline unsigned short status_word() {
  unsigned short sw;
  __asm__ volatile("fnstsw %0" : "=m"(sw));
  return sw;
}
inline void clear_exceptions() { __asm__ volatile("fnclex"); }
// Raises the precision flag alone (1 / 3 is inexact under every rounding and precision), as a
// rounded operation that a table lookup stands in for would have.
inline void raise_inexact() {
  static const short three = 3;
  __asm__ volatile("fld1\n\tfidivs %0\n\tfstp %%st(0)" : : "m"(three));
}

// Sets a control word for a scope and gives the caller's back at its end. A word equal to the
// caller's is not loaded at all: each load stalls the coprocessor, and one that changes nothing
// has no other effect.
class ControlWordScope {
public:
  explicit ControlWordScope(unsigned short cw) : caller_word(control_word()), changed(cw != caller_word) {
    if (changed) set_control_word(cw);
  }
  ControlWordScope(const ControlWordScope &) = delete;
  ControlWordScope &operator=(const ControlWordScope &) = delete;
  ~ControlWordScope() {
    if (changed) set_control_word(caller_word);
  }

private:
  unsigned short caller_word;
  bool changed;
};

inline ld fsqrt(ld x) {
  __asm__("fsqrt" : "+t"(x));
  return x;
}
inline ld fabs(ld x) {
  __asm__("fabs" : "+t"(x));
  return x;
}
inline ld frndint(ld x) {
  __asm__("frndint" : "+t"(x));
  return x;
}
// One instruction under a rounding-toward-zero word: the caller's control word with its high
// byte replaced (0x1F: 64-bit precision, chop, infinity control; 0x0F without the
// infinity-control bit), the caller's exception masks kept, and the caller's word restored
// after it. The instruction runs between the two fldcw of one asm statement, so that it cannot
// drift outside the chop word; NUMLIB_UNDER_CHOP is that statement's text, with the chop word
// as operand %1 and the caller's as %2.
inline constexpr unsigned short CHOP_INFINITY_HIGH = 0x1F00, CHOP_HIGH = 0x0F00;
inline void chop_words(unsigned short high, unsigned short &saved, unsigned short &chop) {
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  chop = (unsigned short)((saved & 0x00FF) | high);
}
#define NUMLIB_UNDER_CHOP(instruction) "fldcw %1\n\t" instruction "\n\tfldcw %2"

template <unsigned short High> inline ld frndint_under_chop(ld x) {
  unsigned short saved, chop;
  chop_words(High, saved, chop);
  __asm__ volatile(NUMLIB_UNDER_CHOP("frndint") : "+t"(x) : "m"(chop), "m"(saved));
  return x;
}
// x rounded to an integer toward zero under the 0x1F chop word.
inline ld frndint_chop(ld x) { return frndint_under_chop<CHOP_INFINITY_HIGH>(x); }
// The same rounding under the word without the infinity-control bit (0x0F): the bit has had no
// effect since the 387, but loading a word that sets it costs about a hundred times the
// instruction on current processors. For hot paths whose rounding is all that matters.
inline ld frndint_trunc(ld x) { return frndint_under_chop<CHOP_HIGH>(x); }
// x * 2^trunc(n)
inline ld fscale(ld x, ld n) {
  __asm__("fscale" : "+t"(x) : "u"(n));
  return x;
}
// 2^x - 1 for |x| <= 1
inline ld f2xm1(ld x) {
  __asm__("f2xm1" : "+t"(x));
  return x;
}
// y * log2(x)
inline ld fyl2x(ld x, ld y) {
  ld r;
  __asm__("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}
// y * log2(x + 1) for small |x|
inline ld fyl2xp1(ld x, ld y) {
  ld r;
  __asm__("fyl2xp1" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}
// Angle of (x, y) as the instruction computes it from ST(1) = y, ST(0) = x.
inline ld fpatan(ld y, ld x) {
  ld r;
  __asm__("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}
// The status word tells whether the argument was in range (C2 clear).
inline ld fsin(ld x, unsigned &sw) {
  unsigned short s;
  __asm__("fsin\n\tfnstsw %1" : "+t"(x), "=m"(s));
  sw = s;
  return x;
}
inline ld fcos(ld x, unsigned &sw) {
  unsigned short s;
  __asm__("fcos\n\tfnstsw %1" : "+t"(x), "=m"(s));
  sw = s;
  return x;
}
// For operands known to be in range (|x| < 2^63): no status word is read, so nothing waits on
// the instruction's completion but its result.
inline ld fsin(ld x) {
  __asm__("fsin" : "+t"(x));
  return x;
}
inline ld fcos(ld x) {
  __asm__("fcos" : "+t"(x));
  return x;
}
inline void fptan(ld x, ld &y, ld &one) {
  ld top, below;
  __asm__("fptan" : "=t"(top), "=u"(below) : "0"(x));
  y = below;
  one = top;
}
// On return s and c; with C2 set (argument out of range) both are x, unreduced. The
// instruction pushes nothing then, so a copy is pushed to keep the stack as the compiler expects.
inline void fsincos(ld x, ld &s, ld &c, unsigned &sw) {
  unsigned w;
  ld cs, sn;
  __asm__("fsincos\n\tfnstsw %%ax\n\ttestw $0x400, %%ax\n\tjz 1f\n\tfld %%st(0)\n1:"
          : "=t"(cs), "=u"(sn), "=a"(w)
          : "0"(x)
          : "cc");
  s = sn;
  c = cs;
  sw = w & 0xFFFF;
}
// Partial tangent: y = tan(x) with the 1.0 the instruction pushes in one; with C2 set (out of
// range) y is x and one is x too (the copy pushed to keep the stack balanced).
inline void fptan(ld x, ld &y, ld &one, unsigned &sw) {
  unsigned w;
  ld top, below;
  __asm__("fptan\n\tfnstsw %%ax\n\ttestw $0x400, %%ax\n\tjz 1f\n\tfld %%st(0)\n1:"
          : "=t"(top), "=u"(below), "=a"(w)
          : "0"(x)
          : "cc");
  y = below;
  one = top;
  sw = w & 0xFFFF;
}
// One partial-remainder step of x by y; the status word carries C2 and the quotient bits.
inline ld fprem(ld x, ld y, unsigned &sw) {
  unsigned short w;
  __asm__("fprem\n\tfnstsw %1" : "+t"(x), "=m"(w) : "u"(y));
  sw = w;
  return x;
}
// An extended constant from its fields: biased exponent (bias 16383, normal values only) and the
// 64-bit significand with its integer bit. Exact: the significand converts exactly and the
// scaling is by powers of two.
constexpr ld extended(bool negative, int exponent_field, unsigned long long significand) {
  ld v = static_cast<ld>(significand);
  for (int e = exponent_field - 16383 - 63; e > 0; --e) v *= 2;
  for (int e = exponent_field - 16383 - 63; e < 0; ++e) v /= 2;
  return negative ? -v : v;
}
// The value of an 80-bit extended real lying in memory (its 12-byte slot), unrounded.
inline ld load(const LongDouble &x) { return numlib::to_x87(x); }

// The machine's own constants, rounded by the current rounding control.
inline ld fldpi() {
  ld r;
  __asm__("fldpi" : "=t"(r));
  return r;
}
inline ld fldl2e() {
  ld r;
  __asm__("fldl2e" : "=t"(r));
  return r;
}
inline ld fldlg2() {
  ld r;
  __asm__("fldlg2" : "=t"(r));
  return r;
}
inline ld fldln2() {
  ld r;
  __asm__("fldln2" : "=t"(r));
  return r;
}

// Stores rounded to the width of T by the current rounding control (frndint-free narrowing).
// Volatile, so that a store stays on its side of a control-word change that decides its rounding.
inline double store_double(ld x) {
  double d;
  __asm__ volatile("fstl %0" : "=m"(d) : "t"(x));
  return d;
}
inline float store_float(ld x) {
  float f;
  __asm__ volatile("fsts %0" : "=m"(f) : "t"(x));
  return f;
}

// The 10 value bytes of a LongDouble loaded and stored as they stand (fldt, fstpt), exact and
// without a copy through a temporary: a temporary written in parts and read whole stalls the
// load. The slot's pad bytes are neither read nor written.
struct Bytes10 {
  unsigned char b[10];
};
inline ld load80(const LongDouble *p) {
  ld r;
  __asm__("fldt %1" : "=t"(r) : "m"(*reinterpret_cast<const Bytes10 *>(p)));
  return r;
}
inline void store80(LongDouble *p, ld x) {
  __asm__("fstpt %0" : "=m"(*reinterpret_cast<Bytes10 *>(p)) : "t"(x) : "st");
}

// Integer stores truncating toward zero under the same chop word as frndint_chop; they do not
// pop: the value stays the compiler's.
inline short fist16_chop(ld x) {
  unsigned short saved, chop;
  chop_words(CHOP_INFINITY_HIGH, saved, chop);
  short r;
  __asm__ volatile(NUMLIB_UNDER_CHOP("fists %0") : "=m"(r) : "m"(chop), "m"(saved), "t"(x));
  return r;
}
inline int fist32_chop(ld x) {
  unsigned short saved, chop;
  chop_words(CHOP_INFINITY_HIGH, saved, chop);
  int r;
  __asm__ volatile(NUMLIB_UNDER_CHOP("fistl %0") : "=m"(r) : "m"(chop), "m"(saved), "t"(x));
  return r;
}

// Makes x the result of an opaque step at this point of the instruction stream (and puts it in
// memory), so that the compiler's own long double arithmetic on it can neither start before an
// earlier control-word change nor end after a later one.
inline void pin(ld &x) { __asm__ volatile("" : "+m"(x)); }
// The same ordering with x left on the register stack: no 80-bit store and reload, which stall.
inline void hold(ld &x) { __asm__ volatile("" : "+t"(x)); }

// Stores x as a 32-bit integer rounded by the current rounding control, without touching the
// control word (the integer indefinite 0x80000000 when it does not fit, invalid masked). Does
// not pop.
inline int fist32(ld x) {
  int r;
  __asm__ volatile("fistl %0" : "=m"(r) : "t"(x));
  return r;
}

// The divider-flaw rule: while __chipbug bit 0 is set, divisions, partial remainders, partial
// tangents and partial arc tangents go through the companion's flaw-safe forms.
inline bool flawed() { return (__chipbug & 1) != 0; }

// Divisions by the divider-flaw rule: each takes the numerator first and gives n / d; the name
// says where the operands sit on the register stack, which decides the flaw-safe form's
// selector (an instruction the routine's steps name).
// n in ST(0), d in ST(1), the quotient in ST(0): fdiv st, st(1), selector 8.
inline ld divide(ld n, ld d) {
  if (flawed()) return __fdiv_fpr(8, n, d);
  return n / d;
}
// n in ST(1), d in ST(0), the quotient in ST(1), popped: fdivp st(1), st, selector 13.
inline ld divide_st1_by_st0(ld n, ld d) {
  if (flawed()) return __fdiv_fpr(13, d, n);
  return n / d;
}
// n in ST(0), d in ST(1), the quotient in ST(1), popped: fdivrp st(1), st, selector 15.
inline ld divide_st0_by_st1_popped(ld n, ld d) {
  if (flawed()) return __fdiv_fpr(15, n, d);
  return n / d;
}
inline ld prem(ld x, ld y, unsigned &sw) {
  if (flawed()) {
    sw = __fprem_chk(&x, y);
    return x;
  }
  return fprem(x, y, sw);
}
inline void ptan(ld x, ld &y, ld &one, unsigned &sw) {
  if (flawed()) {
    y = x;
    one = 1.0L;
    sw = __fptan_chk(x, &y, &one);
    return;
  }
  fptan(x, y, one, sw);
}
inline ld patan(ld y, ld x) { return flawed() ? __fpatan_wrap(y, x) : fpatan(y, x); }

} // namespace numlib::x87
