// Sine, cosine, tangent and cotangent, coprocessor flavour: the x87 instructions, with a
// retry modulo 2*pi beyond their operand range; the C, 80-bit and in-place entries.
#include "numlib/elementary/trig.hpp"

#include "numlib/elementary/trig_x87.hpp"
#include "numlib/frame/x87.hpp"

namespace {
namespace x87 = numlib::x87;
using x87::ld;
} // namespace

namespace {
using numlib::trig::kTwoPix; // the modulus of the out-of-range retry
using numlib::trig::partial_tangent;
using numlib::trig::reduce;

// The instructions leave |x| >= 2^63 unreduced and set C2; the retry reduces by 2*pi and runs
// them again. Below 2^63 (the one case in which C2 stays clear for a finite operand) the
// instruction runs alone, without a status word to wait for; infinities and NaNs take the
// retry, whose remainder is the NaN the instruction would give.
constexpr ld kInRange = 0x1p63L; // 9.223372036854775808e18: the instructions' operand limit

NUMLIB_INLINE bool in_range(ld x) { return x87::fabs(x) < kInRange; }
NUMLIB_INLINE ld reduced(ld x) {
  unsigned sw;
  return reduce(x, kTwoPix, sw);
}

// The cores, inline in the intrinsics and in the C and 80-bit entries alike, so that a value
// does not pass through memory (an 80-bit store and reload) on its way to the instruction.
NUMLIB_INLINE ld sine(ld x) { return x87::fsin(in_range(x) ? x : reduced(x)); }
NUMLIB_INLINE ld cosine(ld x) { return x87::fcos(in_range(x) ? x : reduced(x)); }
// Beyond 2^63 the partial tangent would leave the operand as it is; it is reduced by the same
// 2*pi as the sine and cosine instead, so the tangent stays finite and agrees with their quotient.
NUMLIB_INLINE ld tangent(ld x, ld &one) {
  ld y;
  partial_tangent(in_range(x) ? x : reduced(x), y, one);
  return y;
}
NUMLIB_INLINE ld tangent(ld x) {
  ld one;
  return tangent(x, one);
}
} // namespace

// The sine and cosine instructions, with the retry modulo 2*pi for |x| >= 2^63.
extern "C" ld IF_DSIN(ld x) { return sine(x); }
extern "C" ld IF_DCOS(ld x) { return cosine(x); }

// The partial tangent, its 1.0 discarded.
extern "C" ld IF_DTAN(ld x) { return tangent(x); }

// 1.0 over the partial tangent (selector 15: ST(0) = 1.0 divided by ST(1) = tan). A zero
// tangent divides by zero on the coprocessor, as the instruction does, with nothing reported.
extern "C" ld IF_DCOTAN(ld x) {
  ld one;
  ld t = tangent(x, one);
  return x87::divide_st0_by_st1_popped(one, t);
}

// The C entries: the double loaded, the routine's computation, the result rounded to double.
extern "C" double sin(double x) { return static_cast<double>(sine(x)); }
extern "C" double cos(double x) { return static_cast<double>(cosine(x)); }
extern "C" double tan(double x) { return static_cast<double>(tangent(x)); }

extern "C" double _sinl(LongDouble x) { return static_cast<double>(sine(x87::load(x))); }
extern "C" double _cosl(LongDouble x) { return static_cast<double>(cosine(x87::load(x))); }
extern "C" double _tanl(LongDouble x) { return static_cast<double>(tangent(x87::load(x))); }

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/trig_entries.inc"
