// The flavour's working real: the calls flavour's CallDouble (every operation a companion
// call, rounded to double) or the coprocessor's long double (extended, rounded at the store).
// Algorithms that differ between the flavours only in their arithmetic are written once over
// it, and this header is the one place that says what each operation is in each flavour.
//
// RealOf<P> is the working real of values stored as P: CallFloat and CallDouble for float and
// double in the calls flavour (CallExtended for LongDouble, from the extended family's
// software arithmetic: numlib/extended/extended_real.hpp), the one long double on the
// coprocessor, which rounds to P's width only where a value is stored (rounded<P>) or kept
// rounded (round_to<P>). RawReal is what a Real is passed to and returned from the double
// intrinsics as: double in the calls flavour, long double in the coprocessor one (a double
// caller widens exactly).
#pragma once

#include <optional>
#include <type_traits>

#include "numlib/config/build.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/x87.hpp"

namespace numlib {

#if defined(NUMLIB_FLAVOUR_CALLS)

template <class P> struct Working;
template <> struct Working<float> {
  using type = CallFloat;
};
template <> struct Working<double> {
  using type = CallDouble;
};
template <class P> using RealOf = typename Working<P>::type;
using Real = RealOf<double>;
using RawReal = double;

inline RawReal raw(Real x) { return x.v; }
template <class P = double> inline P rounded(RealOf<P> x) { return x.v; }
template <class P> inline RealOf<P> loaded(const P &x) { return x; }
// A Real as the working real of P: narrowed to float by the companion, or left as it is.
template <class P> inline RealOf<P> narrowed(Real x) {
  if constexpr (sizeof(P) == 4) return x.to_float();
  else return x;
}
inline Real widened(CallFloat x) { return x.to_double(); } // exact
inline Real widened(Real x) { return x; }

inline Real divide(Real a, Real b) { return a / b; }
inline CallFloat divide(CallFloat a, CallFloat b) { return a / b; }
// The steps of IF@DFABS: the companion's negation where the sign bit is set.
inline Real abs(Real x) { return bits::sign(x.v) ? -x : x; }

template <class P = double> inline RealOf<P> from_int(int n) { return RealOf<P>::from_int(n); }
// __I4FD where the value is an int, as every value below 2^31 is.
inline Real from_unsigned(unsigned u) { return u <= 0x7FFFFFFFu ? Real::from_int(int(u)) : Real::from_unsigned(u); }
// trunc(x) of a non-negative x below 2^31.
inline unsigned truncated(Real x) { return unsigned(x.to_int_trunc()); }

#else

template <class P> struct Working {
  using type = long double;
};
template <class P> using RealOf = typename Working<P>::type;
using Real = long double;
using RawReal = long double;

inline RawReal raw(Real x) { return x; }
template <class P = double> inline P rounded(Real x) {
  if constexpr (std::is_same_v<P, LongDouble>) {
    LongDouble r;
    r.pad = 0;
    x87::store80(&r, x);
    return r;
  } else if constexpr (sizeof(P) == 4) {
    return x87::store_float(x);
  } else {
    return x87::store_double(x);
  }
}
template <class P> inline Real loaded(const P &x) {
  if constexpr (std::is_same_v<P, LongDouble>) return x87::load80(&x);
  else return x;
}
template <class P> inline Real narrowed(Real x) { return x; }
inline Real widened(Real x) { return x; }

// By the divider-flaw rule.
inline Real divide(Real a, Real b) { return x87::divide(a, b); }
inline Real abs(Real x) { return x87::fabs(x); }

template <class P = double> inline Real from_int(int n) { return n; }
inline Real from_unsigned(unsigned u) { return u; }
// Toward zero with the rounding control set to chop for the one instruction.
inline unsigned truncated(Real x) { return unsigned(x87::frndint_chop(x)); }

#endif

// The precision the flavour's extended arithmetic runs at, held for a scope: the coprocessor's
// precision control at 64 bits (the rounding control stays the caller's). The calls flavour's
// software arithmetic reads no control word: there is nothing to hold.
class ExtendedPrecision {
public:
  ExtendedPrecision() {
    if constexpr (build::coprocessor)
      scope.emplace(x87::control_word_at_64_bits());
  }

private:
  std::optional<x87::ControlWordScope> scope;
};

// x rounded to P's width and kept as a working real (nothing to do in the calls flavour,
// whose every operation rounds).
template <class P = double> inline RealOf<P> round_to(RealOf<P> x) { return RealOf<P>(rounded<P>(x)); }

} // namespace numlib
