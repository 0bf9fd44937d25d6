// The extended arithmetic decimal conversion works in, in each flavour: the calls builds use
// the software arithmetic and conversions of the extended family (rounded multiply and
// subtract, truncating divide, truncating integer conversion; the by-value forms of __FLDM,
// __FLDS and __FLDD), numfpu_stack the coprocessor at 64-bit precision.
// The power-of-ten scaling itself is pow10.hpp's; this only names the few operations around it.
#pragma once

#include <stdint.h>

#include "numlib/config/build.hpp"
#include "numlib/decimal/pow10.hpp"
#include "numlib/extended/extended.hpp"
#include "numlib/extended/long_double.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib::decimal::ext {

#if defined(NUMLIB_COPROCESSOR_BUILD)
inline long double load(const LongDouble &x) { return x87::load80(&x); }
inline LongDouble store(long double v) {
  LongDouble r;
  r.pad = 0;
  x87::store80(&r, v);
  return r;
}

// The coprocessor's precision control at 64 bits for a call, the rounding control the caller's.
class Precision64 {
public:
  Precision64() : scope_(static_cast<unsigned short>((x87::control_word() & ~x87::PC_MASK) | x87::PC_64)) {}

private:
  x87::ControlWordScope scope_;
};

inline LongDouble mul(const LongDouble &a, const LongDouble &b) { return store(load(a) * load(b)); }
inline LongDouble sub(const LongDouble &a, const LongDouble &b) { return store(load(a) - load(b)); }
inline LongDouble from_int(int32_t i) { return store(static_cast<long double>(i)); }
// Integer part of a value from 0 to 2^31 toward zero: the integer store under the current
// rounding, one down when that rounded up. The same integer as a store under round-toward-zero,
// without reloading the control word for every chunk (each load stalls the coprocessor).
inline int32_t trunc_int(const LongDouble &x) {
  long double v = load(x);
  int32_t k = x87::fist32(v);
  if (static_cast<long double>(k) > v) --k;
  return k;
}
// The first chunk of a value from 10^8 to 10^16: K = trunc(x / 10^8) and x - K * 10^8. The
// quotient rounds here, so a K one too large is taken back on the (exact) remainder.
inline int32_t split_chunk(LongDouble &x, const LongDouble &ten8) {
  long double v = load(x), t = load(ten8);
  int32_t k = trunc_int(store(x87::divide(v, t)));
  long double r = v - static_cast<long double>(k) * t;
  if (r < 0) {
    --k;
    r += t;
  }
  x = store(r);
  return k;
}
inline LongDouble widen(double d) { return store(static_cast<long double>(d)); }
inline double narrow(const LongDouble &x) { return x87::store_double(load(x)); }
#else
// Nothing to set: the software arithmetic consults no control word.
class Precision64 {
public:
  Precision64() {}
};

inline LongDouble mul(const LongDouble &a, const LongDouble &b) { return extended::multiply(a, b); }
inline LongDouble sub(const LongDouble &a, const LongDouble &b) { return extended::subtract(a, b); }
// A chunk is never negative: the exact value from the header's own helper, as __I4LD gives it.
inline LongDouble from_int(int32_t i) {
  if (i >= 0) return LongDouble::from_integer(uint64_t(i));
  LongDouble r{};
  __I4LD(i, &r);
  return r;
}
inline int32_t trunc_int(const LongDouble &x) { return __LDI4(&x); }
// The first chunk of a value from 10^8 to 10^16: K = trunc(x / 10^8) with the truncating
// division, and x - K * 10^8.
inline int32_t split_chunk(LongDouble &x, const LongDouble &ten8) {
  int32_t k = trunc_int(extended::divide(x, ten8));
  x = sub(x, mul(from_int(k), ten8));
  return k;
}
inline LongDouble widen(double d) {
  LongDouble r{};
  __iFDLD(&d, &r);
  return r;
}
inline double narrow(const LongDouble &x) {
  double d;
  __iLDFD(&x, &d);
  return d;
}
#endif

// x = x * 10^n for any n (the scaling splits off one step of 4096), under the Precision64 the
// conversion holds.
inline void scale10(LongDouble &x, int n) { scale_by_any_held(&x, n); }

} // namespace numlib::decimal::ext
