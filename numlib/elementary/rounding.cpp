// Rounding, remainder and decomposition: fabs, floor, ceil, modf, fmod, frexp, ldexp and the
// absolute-value and remainder intrinsics. No series anywhere: frexp and ldexp are field
// operations on the double, floor and ceil are built on modf, and fmod is the complete partial
// remainder (the companion's __fprem_ in the calls builds, fprem on the coprocessor): fmod and
// the absolute-value intrinsics are each flavour's own (calls/rounding.cpp, fpu/rounding.cpp).
#include "numlib/elementary/rounding.hpp"

#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/companion.hpp"
#include "numlib/frame/entry_forms.hpp"
#include "numlib/frame/real.hpp"
#include "numlib/frame/x87.hpp"

namespace {

using numlib::CallDouble;
using numlib::Real;
namespace bits = numlib::bits;

// ldexp's exponent argument is clamped to this range before the field arithmetic: any larger
// step leaves the double range from every starting exponent, and the sum cannot overflow int.
constexpr int kLdexpClamp = 16000;
// The exponent field of a frexp result, magnitude in [0.5, 1).
constexpr int kHalfField = 0x3FE;

// A finite non-zero double as a field exponent and 52-bit fraction of a normal number; a
// subnormal is normalised, so its field exponent goes to zero or below (2^-1074 gives -51).
struct Fields {
  int exponent;
  uint64_t fraction;
};
Fields normal_fields(double x) {
  int e = bits::exponent_field(x);
  uint64_t f = bits::fraction(x);
  if (e != 0) return {e, f};
  int top = 63 - __builtin_clzll(f); // 0..51, the leading bit of the subnormal's fraction
  return {top - 51, (f << (52 - top)) & 0x000FFFFFFFFFFFFFull};
}

double signed_zero(bool negative) { return bits::make(negative, 0, uint64_t(0)); }

// x with the exponent field e in place of its own, for a normal x and 1 <= e <= 2046. On i686 the
// double is returned in ST(0), and one assembled from its 32-bit halves in memory would wait for
// them there (a store-forwarding stall): there x is scaled by 2^(e - its field) on the
// coprocessor instead, which is exact and raises nothing for a normal result.
double with_field(double x, int e, uint64_t fraction) {
#if defined(__i386__)
  return double(numlib::x87::fscale(x, e - bits::exponent_field(x))); // exact: no store needed
#else
  return bits::make(bits::sign(x), e, fraction);
#endif
}

} // namespace

extern "C" {

// fabs: the sign bit cleared. The calls builds negate through the companion when the sign is set
// (so a negative NaN comes back as the companion negates it); the coprocessor build clears bit 63.
double fabs(double x) {
  if constexpr (numlib::build::calls) return bits::sign(x) ? (-CallDouble(x)).v : x;
  return bits::abs(x);
}

// modf: the integral part is x truncated toward zero, the fraction x minus it. The calls builds
// use the companion's __ModF; the coprocessor build chops on the coprocessor and subtracts in
// extended precision (exact), and gives a negative x's zero fraction the sign of x, as __ModF
// does (x - t alone gives +0.0 for a negative integral x, -0.0 included). An infinity is
// its own integral part with a zero fraction of its sign (the subtraction would give a NaN).
double modf(double x, double *integral) {
  if (bits::is_inf(x)) {
    *integral = x;
    return signed_zero(bits::sign(x));
  }
  if constexpr (numlib::build::calls) {
    double value = x;
    double whole;
    __ModF(&value, &whole);
    *integral = whole;
    return value;
  } else {
    // __CHP's rounding toward zero, without its infinity-control bit (see frndint_trunc).
    long double t = numlib::x87::frndint_trunc(x);
    long double f = static_cast<long double>(x) - t;
    *integral = numlib::x87::store_double(t);
    if (f == 0.0L && bits::sign(x)) return signed_zero(true);
    return numlib::x87::store_double(f);
  }
}

// floor: one below the truncation when the fraction is negative (a negative zero is not).
double floor(double x) {
  double t;
  double f = modf(x, &t);
  if (Real(f) < Real(0.0)) return numlib::rounded(Real(t) + Real(-1.0));
  return t;
}

// ceil(x) = -floor(-x), with the build's negation; ceil(-0.5) is therefore -0.0.
double ceil(double x) {
  if constexpr (numlib::build::calls) return (-CallDouble(floor((-CallDouble(x)).v))).v;
  return -floor(-x);
}

// frexp: x = m * 2^e with 0.5 <= |m| < 1, by the fields alone. Zeros, infinities and NaNs come
// back unchanged with exponent 0; a subnormal is normalised first, so its m is in range too.
double frexp(double x, int *exponent) {
  if (bits::is_zero(x) || !bits::is_finite(x)) {
    *exponent = 0;
    return x;
  }
  Fields f = normal_fields(x);
  *exponent = f.exponent - kHalfField;
  if (bits::exponent_field(x) != 0) return with_field(x, kHalfField, f.fraction);
  return bits::make(bits::sign(x), kHalfField, f.fraction);
}

// ldexp: x * 2^n by the exponent field. Results below the normal range give +0.0 silently (the
// sign dropped; 2^-1023 too, although it is a subnormal); results beyond it set ERANGE and give
// plus or minus _HugeValue. Zeros, infinities and NaNs come back unchanged; a subnormal x is
// normalised first, so that its fraction is not read under a normal exponent.
double ldexp(double x, int n) {
  if (bits::is_zero(x) || !bits::is_finite(x)) return x;
  if (n > kLdexpClamp) n = kLdexpClamp;
  if (n < -kLdexpClamp) n = -kLdexpClamp;
  Fields f = normal_fields(x);
  int e = f.exponent + n;
  if (e <= 0) return 0.0;
  if (e >= 0x7FF) {
    __set_ERANGE();
    double huge = _HugeValue;
    return bits::sign(x) ? bits::negated(huge) : huge;
  }
  if (bits::exponent_field(x) != 0) return with_field(x, e, f.fraction);
  return bits::make(bits::sign(x), e, f.fraction);
}

} // extern "C"
