// The finite length of hypot and cabs, calls flavour: the squares in double, scaled first by
// 2^-600 or 2^600 where they could overflow or lose bits to underflow (larger component at or
// above 2^511, or below 2^-500), the root scaled back. Powers of two, so wherever the plain squares are in range the
// scaled form gives the same bits, and elsewhere the true length instead of an infinity or a zero.
#include "numlib/elementary/hypot.hpp"

#include "numlib/elementary/sqrt.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"

namespace {

using numlib::CallDouble;
namespace bits = numlib::bits;

// Exponent fields of the larger component between which the double squares are in range:
// 2^-500 (square 2^-1000, so a subnormal smaller square cannot reach its last place) up to
// 2^511 (the sum of two squares stays below 2^1023).
constexpr int kPlainLow = 1023 - 500;
constexpr int kPlainHigh = 1023 + 511;
constexpr double kScaleDown = 0x1p-600; // brings 2^1024 down to 2^424
constexpr double kScaleUp = 0x1p600;    // brings 2^-1074 up to 2^-474

} // namespace

double numlib::finite_length(double x, double y, bool y_first) {
  int big = bits::exponent_field(x) > bits::exponent_field(y) ? bits::exponent_field(x) : bits::exponent_field(y);
  CallDouble a = x, b = y, back = 1.0;
  bool scaled = big < kPlainLow || big >= kPlainHigh;
  if (scaled) {
    CallDouble k = big >= kPlainHigh ? kScaleDown : kScaleUp;
    back = big >= kPlainHigh ? kScaleUp : kScaleDown;
    a = a * k;
    b = b * k;
  }
  CallDouble aa, bb;
  if (y_first) {
    bb = b * b;
    aa = a * a;
  } else {
    aa = a * a;
    bb = b * b;
  }
  CallDouble root = IF_DSQRT((aa + bb).v);
  return scaled ? (root * back).v : root.v;
}
