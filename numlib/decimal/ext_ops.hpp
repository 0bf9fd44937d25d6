// The extended arithmetic decimal conversion works in, in each flavour: the calls builds use
// the software entries of the extended family (rounded multiply and subtract, truncating
// divide, truncating integer conversion), numfpu_stack the coprocessor at 64-bit precision.
// The power-of-ten scaling itself is pow10.hpp's; this only names the few operations around it.
#pragma once

#include <stdint.h>

#include "numlib/builds/build.hpp"
#include "numlib/decimal/pow10.hpp"
#include "numlib/extended/extended.hpp"
#include "numlib/extended/long_double.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib::decimal::ext {

#if defined(NUMLIB_COPROCESSOR_BUILD)
inline long double load(const LongDouble &x) {
  long double r = 0.0L;
  __builtin_memcpy(&r, &x, 10);
  return r;
}
inline LongDouble store(long double v) {
  LongDouble r;
  __builtin_memcpy(&r, &v, 10);
  r.pad = 0;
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
// Integer part toward zero, by a store-as-integer under round-toward-zero.
inline int32_t trunc_int(const LongDouble &x) { return x87::fist32_chop(load(x)); }
// trunc(a / b): the quotient is formed under round-toward-zero too, so that a quotient just
// below an integer cannot round up to it (the software division truncates in the same way).
inline int32_t trunc_quotient(const LongDouble &a, const LongDouble &b) {
  long double q;
  {
    x87::ControlWordScope chop(static_cast<unsigned short>((x87::control_word() & ~x87::RC_MASK) | x87::RC_CHOP));
    q = x87::divide(8, load(a), load(b));
  }
  return x87::fist32_chop(q);
}
inline LongDouble widen(double d) { return store(static_cast<long double>(d)); }
inline double narrow(const LongDouble &x) { return x87::store_double(load(x)); }
#else
// Nothing to set: the software arithmetic consults no control word.
class Precision64 {
public:
  Precision64() {}
};

inline LongDouble mul(const LongDouble &a, const LongDouble &b) {
  LongDouble r;
  __FLDM(&a, &b, &r);
  return r;
}
inline LongDouble sub(const LongDouble &a, const LongDouble &b) {
  LongDouble r;
  __FLDS(&a, &b, &r);
  return r;
}
inline LongDouble from_int(int32_t i) {
  LongDouble r;
  __I4LD(i, &r);
  return r;
}
inline int32_t trunc_int(const LongDouble &x) { return __LDI4(&x); }
inline int32_t trunc_quotient(const LongDouble &a, const LongDouble &b) {
  LongDouble q;
  __FLDD(&a, &b, &q);
  return __LDI4(&q);
}
inline LongDouble widen(double d) {
  LongDouble r;
  __iFDLD(&d, &r);
  return r;
}
inline double narrow(const LongDouble &x) {
  double d;
  __iLDFD(&x, &d);
  return d;
}
#endif

// x = x * 10^n for any n (the scaling splits off one step of 4096).
inline void scale10(LongDouble &x, int n) { scale_by_any(&x, n); }

} // namespace numlib::decimal::ext
