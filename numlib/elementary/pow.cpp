// Powers. pow works through the logarithm and the exponential and switches to repeated
// multiplication for integral exponents of moderate size (calls builds: any that fits 32 bits;
// coprocessor build: 1 <= |y| < 65536, at extended precision). The integer-exponent entries
// multiply directly; the integer power wraps modulo 2^32.
//
// This file: what both flavours share, the integer power. The real powers are the flavours' own:
// calls/pow.cpp (numcall_stack, numcall_reg) and fpu/pow.cpp (numfpu_stack).
#include "numlib/elementary/pow.hpp"

#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/powering.hpp"
#include "numlib/frame/wide_power.hpp"
#include "numlib/frame/real.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

using numlib::CallDouble;
using numlib::powers::kNoInt;
using ld = long double;

// The reporter's double as an int, truncated; out of range (or a NaN) it is 0x80000000, as the
// machine's own conversions give, never undefined.
int truncate_to_int(double d) {
  if constexpr (numlib::build::calls) {
    return CallDouble(d).to_int_trunc();
  } else {
    ld v = d;
    if (!(v > -2147483649.0L && v < 2147483648.0L)) return kNoInt;
    return static_cast<int>(v);
  }
}

// A zero double, told without a comparison that would raise a flag on a NaN.
bool is_zero(numlib::RawReal x) {
  if constexpr (numlib::build::calls) return numlib::bits::is_zero(x);
  else return x == 0.0L;
}

} // namespace

namespace numlib {

// IF@DPOWI's steps after its coprocessor test, and IF@PowXI's: a zero base with a power not
// above zero reports for "dpowi" with 0.0; otherwise square and multiply from the lowest bit,
// every product rounded to double. The magnitude of n is taken unsigned, so n = -2^31 is 2^31
// multiplications' worth of squarings, not an overflow. Above kSquaringLimit a base that is not
// a power of two (whose squares are exact) takes the wide power, rounded once.
RawReal pow_int_multiply(RawReal x, int n) {
  if (is_zero(x)) {
    if (n > 0) return 0.0;
    return powers::report2(M_DOMAIN | V_ZERO | FUNC_DPOWI, rounded(Real(x)), rounded(from_int(n)));
  }
  if (magnitude(n) > kSquaringLimit && powers::wide_base(rounded(Real(x))))
    return raw(round_to(wide::power(Real(x), Real(0.0), n, false).re));
  Real b = x;
  if (n < 0) b = round_to(divide(Real(1.0), b));
  return raw(repeated_squaring<Squaring::to_last_bit>(
      Real(1.0), b, magnitude(n), [](Real r, Real b) { return round_to(r * b); },
      [](Real b) { return round_to(b * b); }));
}

} // namespace numlib

extern "C" {

// Integer power: 0 to a power not above 0 is a domain error whose result (1.0 by default) is
// truncated to int; other negative powers are 0 unless |i| = 1; the rest square and multiply
// in unsigned arithmetic, wrapping modulo 2^32.
int IF_IPOW(int i, int n) {
  if (i == 0) {
    if (n > 0) return 0;
    double zero = 0.0;
    return truncate_to_int(__math1err(M_DOMAIN | V_ONE | FUNC_IPOW, &zero));
  }
  if (n < 0) {
    if (i == 1) return 1;
    if (i == -1) return (n & 1) ? -1 : 1;
    return 0;
  }
  unsigned r = numlib::repeated_squaring<numlib::Squaring::to_last_bit>(
      1u, static_cast<unsigned>(i), static_cast<unsigned>(n), [](unsigned r, unsigned b) { return r * b; },
      [](unsigned b) { return b * b; });
  return static_cast<int>(r); // modulo 2^32
}

} // extern "C"
