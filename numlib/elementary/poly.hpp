// Polynomial evaluation over coefficient tables ordered from the highest power down.
#pragma once

extern "C" {
// Horner's rule: c[0] x^n + ... + c[n], n >= 1 (the table has n + 1 entries).
double _EvalPoly(double x, const double *c, int n);
// x * _EvalPoly(x * x, c, n): c[0] x^(2n+1) + ... + c[n] x.
double _OddPoly(double x, const double *c, int n);
}
