// Powers: real base and exponent (IF@DPOW; pow and IF@POW come from the export table), real base
// and integer exponent (IF@DPOWI and the forms that round their base first; IF@PowRI forwards to
// IF@DPOWI in the calls builds), the guarded real power IF@PowRR, and the integer power
// (IF@PowII forwards to IF@IPOW). Contracts: docs/abi.md, "Exponential, logarithms,
// powers, hyperbolic functions".
#pragma once

#include "numlib/config/build.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/entry_forms.hpp"
#include "numlib/frame/matherr.hpp"

// The entries are declared in numlib/numlib.h, through numlib/base/abi.hpp.

namespace numlib {
// IF@DPOWI without its coprocessor test (the complex family's IF@PowXI has steps of its own): a
// zero base to a power not above 0 reports for "dpowi" (0.0); otherwise repeated multiplication
// with every product rounded to double.
RawReal pow_int_multiply(RawReal x, int n);
} // namespace numlib

// What the flavours' power files share.
namespace numlib::powers {

inline constexpr int kNoInt = int(0x80000000u); // __FDI4's answer out of range
// pow below the normal range: from t = y ln|x| = -746 down the result is below half the least
// subnormal (e^-745.13 is 2^-1075) and stays the zero the steps give.
inline constexpr double kPowFloor = -0x1.75p9; // -746.0
// Above the exponential's bound e^t still rounds to a finite double up to ln(2^1024 - 2^970)
// = 709.78271289338399679; this is the double above it.
inline constexpr double kPowCeiling = 0x1.62e42fefa39fp9; // 709.78271289338409

inline double report2(MathErrCode code, double x, double y) { return __math2err(code, &x, &y); }

// A base whose powers above kSquaringLimit take the wide form: normal and finite, and not a
// power of two, whose repeated squares are exact.
inline bool wide_base(double x) {
  int f = bits::exponent_field(x);
  return f != 0 && f != 0x7FF && bits::fraction(x) != 0;
}

// Overflow is reported by the sign of the true result: a negative base with an even exponent
// overflows to plus _HugeValue.
inline MathErrCode pow_overflow(bool negative_result) {
  using namespace abi;
  return negative_result ? (M_OVERFLOW | V_NEG_HUGEVAL | FUNC_POW) : (M_OVERFLOW | V_HUGEVAL | FUNC_POW);
}

} // namespace numlib::powers
