// Complex values as the Fortran interface stores them: real part, then imaginary part.
#pragma once

struct Complex8 {
  float re, im;
};
struct Complex16 {
  double re, im;
};
// Extended complex has the layout of Complex16.
using Complex32 = Complex16;

static_assert(sizeof(Complex8) == 8 && sizeof(Complex16) == 16, "two parts, no padding");
