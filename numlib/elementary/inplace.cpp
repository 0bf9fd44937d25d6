// The in-place single-precision entries. They add no checks: the double routine reports its own
// failures under its own name, and what the handler answers is narrowed and stored.
#include "numlib/elementary/inplace.hpp"

#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/sqrt.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/x87.hpp"

extern "C" {

void _GR_ceil(float *p) {
  if constexpr (numlib::build::calls)
    *p = numlib::narrow(ceil(numlib::widen(*p)));
  else
    *p = numlib::x87::store_float(ceil(*p));
}

void _GR_sqrt(float *p) {
  if constexpr (numlib::build::calls)
    *p = numlib::narrow(IF_DSQRT(numlib::widen(*p)));
  else
    *p = numlib::x87::store_float(IF_DSQRT(*p));
}

} // extern "C"
