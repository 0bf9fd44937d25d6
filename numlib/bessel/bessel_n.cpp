// Bessel functions of integer order by the recurrence C(k+1) = (2k/x) C(k) - C(k-1).
// Y runs it upward from y0 and y1, which is stable. J runs upward only while the order is
// below the argument; otherwise downward from an order m well above n with arbitrary starting
// values, rescaled by 1e-10 whenever a value passes 1e10 (so it cannot overflow), and is
// normalised by J0 + 2 (J2 + J4 + ...) = 1. The start m = n + sqrt(400 n), made even, puts the
// starting error far enough above n that the result is good to a few units in the last place
// (a factor of 40 left jn(1, 1.0) wrong in the fifth digit). Order 0 is j0 (y0); negative
// orders follow J-n = (-1)^n Jn and Y-n = (-1)^n Yn.
#include "numlib/bessel/bessel.hpp"

#include "numlib/bessel/bessel_arith.hpp"
#include "numlib/frame/matherr.hpp"

namespace {

using namespace numlib::bessel;
using numlib::bits::dbl;

constexpr double kTwo = dbl(0x4000000000000000ull);          // 2.0
constexpr double kStartFactor = dbl(0x4079000000000000ull);  // 400.0, start order m = n + sqrt(400 n)
constexpr double kRescaleAbove = dbl(0x4202A05F20000000ull); // 1e10, rescaling threshold
constexpr double kRescaleBy = dbl(0x3DDB7CDFD9D7BDBBull);    // 1e-10 (nearest double), rescaling factor

unsigned magnitude(int n) { return n < 0 ? 0u - unsigned(n) : unsigned(n); }

// Jn(x) for n >= 1, on the magnitude of x, with Jn(-x) = (-1)^n Jn(x) applied once at the end.
T jn_positive(unsigned n, double x) {
  T ax = abs(x);
  if (ax == T(0.0)) return 0.0;
  T tox = div(T(kTwo), ax);
  T ans;
  if (ax > real(n)) {
    T bjm = j0(result(ax)), bj = j1(result(ax));
    for (unsigned j = 1; j < n; ++j) {
      T bjp = (real(j) * tox) * bj - bjm;
      bjm = bj;
      bj = bjp;
    }
    ans = bj;
  } else {
    // n + trunc(sqrt(400 n)) stays below 2^32 for every n up to 2^31.
    unsigned m = 2 * ((n + truncate(sqrt_(T(kStartFactor) * real(n)))) / 2);
    bool jsum = false;
    T bjp = 0.0, sum = 0.0, bj = 1.0;
    ans = 0.0;
    for (unsigned j = m; j >= 1; --j) {
      T bjm = (real(j) * tox) * bj - bjp;
      bjp = bj;
      bj = bjm;
      if (abs(bj) > T(kRescaleAbove)) {
        bj *= T(kRescaleBy);
        bjp *= T(kRescaleBy);
        ans *= T(kRescaleBy);
        sum *= T(kRescaleBy);
      }
      if (jsum) sum += bj;
      jsum = !jsum;
      if (j == n) ans = bjp;
    }
    sum = T(kTwo) * sum - bj;
    ans = div(ans, sum);
  }
  if (T(x) < T(0.0) && (n & 1)) ans = negate(ans);
  return ans;
}

} // namespace

extern "C" {

double jn(int n, double x) {
  if (n == 0) return j0(x);
  unsigned order = magnitude(n);
  T r = jn_positive(order, x);
  if (n < 0 && (order & 1)) r = negate(r);
  return result(r);
}

double yn(int n, double x) {
  // Reported before y0 or y1 could report the same argument.
  if (T(x) < T(0.0)) return __math1err(M_DOMAIN | V_NEG_HUGEVAL | FUNC_YN, &x); // 0x1055
  unsigned order = magnitude(n);
  T bym = y0(x);
  if (order == 0) return result(bym);
  T tox = div(T(kTwo), x); // before y1 is called
  T by = y1(x);
  for (unsigned j = 1; j < order; ++j) {
    T byp = (real(j) * tox) * by - bym;
    bym = by;
    by = byp;
  }
  if (n < 0 && (order & 1)) by = negate(by);
  return result(by);
}

} // extern "C"
