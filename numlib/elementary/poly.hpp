// Polynomial evaluation over coefficient tables ordered from the highest power down. Contracts:
// docs/abi.md, "Square root, polynomial evaluation, rounding and decomposition, hypotenuse".
#pragma once

extern "C" {
double _EvalPoly(double x, const double *c, int n);
double _OddPoly(double x, const double *c, int n);
}
