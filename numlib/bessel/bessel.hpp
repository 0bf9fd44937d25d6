// The Bessel functions of the first and second kind, C-callable only (no intrinsic forms).
#pragma once

extern "C" {
double j0(double x);
double j1(double x);
double y0(double x);
double y1(double x);
double jn(int n, double x);
double yn(int n, double x);
}
