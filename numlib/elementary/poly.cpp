// _EvalPoly and _OddPoly: Horner's rule once, over the flavour's Real. The calls builds round
// every multiplication and addition to double through the companion; the coprocessor build keeps
// the running value in extended precision and rounds once, on return, so the builds may differ in
// the last bit by design (and no step may be fused).
#include "numlib/elementary/poly.hpp"

#include "numlib/frame/real.hpp"

extern "C" {

double _EvalPoly(double x, const double *c, int n) {
  numlib::Real z = c[0];
  for (int i = 1; i <= n; ++i) {
    z = z * x;
    z = z + c[i];
  }
  return numlib::rounded(z);
}

// The square is rounded to double before the evaluation, and the final product once more.
double _OddPoly(double x, const double *c, int n) {
  numlib::Real v = x;
  return numlib::rounded(v * numlib::Real(_EvalPoly(numlib::rounded(v * v), c, n)));
}

} // extern "C"
