// The working real of LongDouble values in the calls flavour, CallExtended: every operation the
// extended family's software arithmetic (rounded add, subtract and multiply, truncating
// divide, truncating integer conversion), so that decimal conversion reads as arithmetic in
// both flavours. The coprocessor's RealOf<LongDouble> is its long double (numlib/frame/real.hpp),
// at 64-bit precision while an ExtendedPrecision is held.
#pragma once

#include <stdint.h>

#include "numlib/config/build.hpp"
#include "numlib/extended/extended.hpp"
#include "numlib/extended/long_double.hpp"
#include "numlib/frame/real.hpp"

namespace numlib {

#if defined(NUMLIB_FLAVOUR_CALLS)

struct CallExtended {
  LongDouble v;

  CallExtended(const LongDouble &x) : v(x) {} // a value, not an operation

  friend CallExtended operator+(const CallExtended &a, const CallExtended &b) { return extended::add(a.v, b.v); }
  friend CallExtended operator-(const CallExtended &a, const CallExtended &b) { return extended::subtract(a.v, b.v); }
  friend CallExtended operator*(const CallExtended &a, const CallExtended &b) { return extended::multiply(a.v, b.v); }
  friend bool operator<(const CallExtended &a, const CallExtended &b) { return extended::compare(a.v, b.v) < 0; }

  // The exact value, from the header's own helper where it is not negative, as __I4LD gives it.
  static CallExtended from_int(int32_t i) {
    if (i >= 0) return LongDouble::from_integer(uint64_t(i));
    LongDouble r{};
    __I4LD(i, &r);
    return r;
  }
  int32_t to_int_trunc() const { return __LDI4(&v); }
};

template <> struct Working<LongDouble> {
  using type = CallExtended;
};

// The truncating division.
inline CallExtended divide(const CallExtended &a, const CallExtended &b) { return extended::divide(a.v, b.v); }

using ExtendedReal = CallExtended;

// A double widened exactly into a record, and a record rounded to double, both on the record
// where it lies (a copy of a record just written waits on the write); the integer part of a
// value from 0 to 2^31, toward zero.
inline LongDouble widened_record(double d) {
  LongDouble r{};
  __iFDLD(&d, &r);
  return r;
}
inline double narrowed_record(const LongDouble &x) {
  double d;
  __iLDFD(&x, &d);
  return d;
}
inline int32_t trunc_int(const ExtendedReal &x) { return x.to_int_trunc(); }

#else

using ExtendedReal = long double;

inline LongDouble widened_record(double d) {
  LongDouble r;
  r.pad = 0;
  x87::store80(&r, d);
  return r;
}
inline double narrowed_record(const LongDouble &x) { return x87::store_double(x87::load80(&x)); }
// The integer store under the current rounding, one down when that rounded up: the same
// integer as a store under round-toward-zero, without reloading the control word for every
// chunk (each load stalls the coprocessor).
inline int32_t trunc_int(ExtendedReal x) {
  int32_t k = x87::fist32(x);
  if (static_cast<long double>(k) > x) --k;
  return k;
}

#endif

} // namespace numlib
