// Integer powers: the magnitude of an exponent, and repeated squaring written once for every
// power the library takes (real, complex, integer), over what each multiplies and squares.
#pragma once

namespace numlib {

// The magnitude of a 32-bit exponent, unsigned: that of -2^31 has no int of its own.
constexpr unsigned magnitude(int n) { return n < 0 ? 0u - unsigned(n) : unsigned(n); }

// How the powers' loops run over the exponent's bits from the lowest up. They take the same
// products in the same order; they differ in the first product and in a last square that the
// result does not use, which an overflowing or inexact square still reports in the flags.
enum class Squaring {
  to_last_bit,   // r = one times the base at each set bit; no square after the highest bit
  past_last_bit, // the same, and the base squared once more after the highest bit
  from_low_bit,  // r starts as the base at the lowest set bit, not one times it (m >= 1)
};

// r * b^m (from_low_bit: b^m, r unused): multiply(r, b) gives the next r, square(b) the next b.
template <Squaring kind, class T, class Multiply, class Square>
inline T repeated_squaring(T r, T b, unsigned m, Multiply multiply, Square square) {
  if constexpr (kind == Squaring::past_last_bit) {
    for (; m != 0; m >>= 1) {
      if (m & 1) r = multiply(r, b);
      b = square(b);
    }
  } else if constexpr (kind == Squaring::from_low_bit) {
    for (; !(m & 1); m >>= 1) b = square(b);
    r = b;
    for (m >>= 1; m != 0; m >>= 1) {
      b = square(b);
      if (m & 1) r = multiply(r, b);
    }
  } else {
    while (m != 0) {
      if (m & 1) {
        r = multiply(r, b);
        m -= 1;
      } else {
        b = square(b);
        m /= 2;
      }
    }
  }
  return r;
}

// Repeated squaring rounded at the operand's width errs by about |n| units of its last place
// (each square doubles the error the base carried in): up to this magnitude of the exponent
// that is within 2^-40 of a double result, with the first reciprocal's error doubled (2^-42).
// Above it the powers take the wide form (frame/wide_power.hpp).
inline constexpr unsigned kSquaringLimit = 1024;

} // namespace numlib
