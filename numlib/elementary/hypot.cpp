// difftime: t1 - t0 in double. hypot and cabs, whose lengths differ by flavour, are in
// calls/hypot.cpp and fpu/hypot.cpp; cabs's entry on i686 in i686/hypot.S.
#include "numlib/elementary/hypot.hpp"

#include "numlib/config/build.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

using numlib::CallDouble;

} // namespace

extern "C" {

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

