// hypot and cabs: sqrt(x*x + y*y) through IF@DSQRT; difftime: t1 - t0 in double.
//
// The calls builds form the squares in double. Where they could overflow or lose bits to
// underflow (larger component at or above 2^511, or below 2^-500) both components are first
// scaled by 2^-600 or 2^600 and the root scaled back: powers of two, so wherever the plain
// squares are in range the scaled form gives the same bits, and elsewhere it gives the true
// length instead of an infinity or a zero. The coprocessor build keeps the squares and their sum
// in extended precision, whose range holds every double's square, and roots by __@DSQRT's rule.
// An infinite component gives +infinity, else a NaN component gives a NaN, without a report.
#include "numlib/elementary/hypot.hpp"

#include "numlib/elementary/sqrt.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

namespace {

using numlib::CallDouble;
namespace bits = numlib::bits;

// Exponent fields of the larger component between which the double squares are in range:
// 2^-500 (square 2^-1000, so a subnormal smaller square cannot reach its last place) up to
// 2^511 (the sum of two squares stays below 2^1023).
[[maybe_unused]] constexpr int kPlainLow = 1023 - 500;
[[maybe_unused]] constexpr int kPlainHigh = 1023 + 511;
[[maybe_unused]] constexpr double kScaleDown = 0x1p-600; // 0x1A70000000000000: brings 2^1024 down to 2^424
[[maybe_unused]] constexpr double kScaleUp = 0x1p600;    // 0x6570000000000000: brings 2^-1074 up to 2^-474

// The result for infinite or NaN components, or false when both are finite.
bool special(double x, double y, double &result) {
  if (bits::is_inf(x) || bits::is_inf(y)) {
    result = bits::make(false, 0x7FF, uint64_t(0));
    return true;
  }
  if (bits::is_nan(x) || bits::is_nan(y)) {
    double n = bits::is_nan(x) ? x : y;
    result = bits::dbl((bits::of(n) & 0x7FFFFFFFFFFFFFFFull) | 0x0008000000000000ull); // quiet, positive
    return true;
  }
  return false;
}

#if defined(NUMLIB_CALLS_BUILD)
// The calls builds' length; cabs forms y*y first.
double finite_length(double x, double y, bool y_first) {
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

#else
double finite_length(double x, double y, bool) {
  long double a = x, b = y;
  long double sum = a * a + b * b;
  int reported;
  return numlib::x87::store_double(numlib::root_or_report(sum, FUNC_SQRT, sum, reported));
}
#endif

double length(double x, double y, bool y_first) {
  double r;
  if (special(x, y, r)) return r;
  return finite_length(x, y, y_first);
}

} // namespace

extern "C" {

double hypot(double x, double y) { return length(x, y, false); }

double cabs(Complex16 z) { return length(z.re, z.im, true); }

// Both values are converted exactly as unsigned (t1 first) and subtracted in double, so the
// difference neither wraps nor loses a bit.
double difftime(unsigned t1, unsigned t0) {
  if constexpr (numlib::build::calls) {
    CallDouble a = CallDouble::from_unsigned(t1);
    CallDouble b = CallDouble::from_unsigned(t0);
    return (a - b).v;
  } else {
    long double a = static_cast<long double>(static_cast<long long>(t1));
    long double b = static_cast<long double>(static_cast<long long>(t0));
    return numlib::x87::store_double(a - b);
  }
}

} // extern "C"
