// _EvalPoly and _OddPoly: Horner's rule in each build's precision. The calls builds round every
// multiplication and addition to double through the companion; the coprocessor build keeps the
// running value in extended precision and rounds once, on return, so the builds may differ in
// the last bit by design (and no step may be fused).
#include "numlib/elementary/poly.hpp"

#include "numlib/builds/build.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/x87.hpp"

extern "C" {

double _EvalPoly(double x, const double *c, int n) {
  if constexpr (numlib::build::calls) {
    numlib::CallDouble z = c[0];
    for (int i = 1; i <= n; ++i) {
      z = z * x;
      z = z + c[i];
    }
    return z.v;
  } else {
    long double z = c[0];
    for (int i = 1; i <= n; ++i) {
      z = z * x;
      z = z + c[i];
    }
    return numlib::x87::store_double(z);
  }
}

// The square is rounded to double before the evaluation, and the final product once more.
double _OddPoly(double x, const double *c, int n) {
  if constexpr (numlib::build::calls) {
    numlib::CallDouble v = x;
    return (v * numlib::CallDouble(_EvalPoly((v * v).v, c, n))).v;
  } else {
    long double v = x;
    double square = numlib::x87::store_double(v * v);
    return numlib::x87::store_double(v * _EvalPoly(square, c, n));
  }
}

} // extern "C"
