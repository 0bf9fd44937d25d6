// The coprocessor flavour's square root rule, inline for the library's own callers.
#pragma once

#include "numlib/elementary/sqrt.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib {
// __@DSQRT's rule for the library's own callers, which keep the value on the coprocessor
// (an extended value through memory costs a stalled 80-bit load): the root of a value that is
// zero or above, otherwise the report's result with reported set.
inline long double root_or_report(long double v, unsigned func, long double caller_arg, int &reported) {
  if (v >= 0.0L) {
    reported = 0;
    return x87::fsqrt(v);
  }
  reported = 1;
  double arg = x87::store_double((func & abi::FUNC_MASK) == abi::FUNC_SQRT ? v : caller_arg);
  return __math87_err(arg, static_cast<unsigned char>(func));
}
} // namespace numlib
