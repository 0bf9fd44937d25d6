// Accuracy of the Bessel functions and the complex entries against MPFR at 256 bits, row by row
// (function, build, path, range, bound), printed as Markdown for docs/accuracy.md.
//
// The measures:
// - "ulp": |got - exact| in units of the last place of the exact value;
// - "envelope": the error in units of 2^-53 times max(|exact|, min(1, sqrt(2 / (pi |x|)))), the
//   envelope of the oscillating Bessel functions. Near their zeros an error relative to the
//   value itself is meaningless: the approximations are good in absolute terms, to a few units
//   of the amplitude;
// - "norm": for complex results, |got - exact| / |exact| (the Euclidean norm of the two parts)
//   in units of 2^-53, or 2^-24 for the single kind.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numlib/complex/complex_types.hpp"
#include "tests/accuracy/sampling.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/reports.hpp"

namespace {

constexpr mpfr_prec_t kPrec = 256;

struct Mp {
  mpfr_t v;
  Mp() { mpfr_init2(v, kPrec); }
  explicit Mp(double x) {
    mpfr_init2(v, kPrec);
    mpfr_set_d(v, x, MPFR_RNDN);
  }
  ~Mp() { mpfr_clear(v); }
  Mp(const Mp &) = delete;
  Mp &operator=(const Mp &) = delete;
};

// ---- Real functions of one argument and an order. ----

enum class Measure { ulp, envelope, norm };

// Calls the entry at fn for order n and argument x; the oracle sets r to the exact value.
using RealCall = double (*)(void *fn, int n, double x);
using RealOracle = void (*)(mpfr_t r, int n, double x);

double call_1(void *fn, int, double x) { return reinterpret_cast<double (*)(double)>(fn)(x); }
double call_n(void *fn, int n, double x) { return reinterpret_cast<double (*)(int, double)>(fn)(n, x); }
template <int (*F)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)> void oracle_1(mpfr_t r, int, double x) {
  Mp a(x);
  F(r, a.v, MPFR_RNDN);
}
template <int (*F)(mpfr_ptr, long, mpfr_srcptr, mpfr_rnd_t)> void oracle_n(mpfr_t r, int n, double x) {
  Mp a(x);
  F(r, n, a.v, MPFR_RNDN);
}

// ---- Complex functions: one or two complex arguments, or a complex base and an integer. ----

// Calls the entry with x, y (or n) and gives the complex result widened to double.
using ComplexCall = void (*)(void *fn, const double *x, const double *y, int n, double *out);
// Sets re, im to the exact result.
using ComplexOracle = void (*)(mpfr_t re, mpfr_t im, const double *x, const double *y, int n);

void call_c16_1(void *fn, const double *x, const double *, int, double *out) {
  Complex16 r;
  reinterpret_cast<Complex16 *(*)(Complex16 *, Complex16)>(fn)(&r, {x[0], x[1]});
  out[0] = r.re;
  out[1] = r.im;
}
void call_c16_2(void *fn, const double *x, const double *y, int, double *out) {
  Complex16 r;
  reinterpret_cast<Complex16 *(*)(Complex16 *, Complex16, Complex16)>(fn)(&r, {x[0], x[1]}, {y[0], y[1]});
  out[0] = r.re;
  out[1] = r.im;
}
void call_c8_2(void *fn, const double *x, const double *y, int, double *out) {
  Complex8 r;
  reinterpret_cast<Complex8 *(*)(Complex8 *, Complex8, Complex8)>(fn)(&r, {float(x[0]), float(x[1])},
                                                                      {float(y[0]), float(y[1])});
  out[0] = r.re;
  out[1] = r.im;
}
void call_c16_i(void *fn, const double *x, const double *, int n, double *out) {
  Complex16 r;
  reinterpret_cast<Complex16 *(*)(Complex16 *, Complex16, int)>(fn)(&r, {x[0], x[1]}, n);
  out[0] = r.re;
  out[1] = r.im;
}
// IF@CDABS: a real result (the coprocessor's extended format in numfpu_stack).
void call_cdabs(void *fn, const double *x, const double *, int, double *out) {
  if (th::fpu_build())
    out[0] = double(reinterpret_cast<long double (*)(Complex16)>(fn)({x[0], x[1]}));
  else
    out[0] = reinterpret_cast<double (*)(Complex16)>(fn)({x[0], x[1]});
  out[1] = 0;
}

void oracle_abs(mpfr_t re, mpfr_t im, const double *x, const double *, int) {
  Mp a(x[0]), b(x[1]);
  mpfr_hypot(re, a.v, b.v, MPFR_RNDN);
  mpfr_set_zero(im, 1);
}
void oracle_sqrt(mpfr_t re, mpfr_t im, const double *x, const double *, int) {
  Mp a(x[0]), b(x[1]), m, w;
  mpfr_hypot(m.v, a.v, b.v, MPFR_RNDN);
  mpfr_abs(w.v, a.v, MPFR_RNDN);
  mpfr_add(w.v, w.v, m.v, MPFR_RNDN);
  mpfr_div_2ui(w.v, w.v, 1, MPFR_RNDN);
  mpfr_sqrt(w.v, w.v, MPFR_RNDN); // sqrt((|a| + |x|) / 2)
  Mp other;
  mpfr_div(other.v, b.v, w.v, MPFR_RNDN);
  mpfr_div_2ui(other.v, other.v, 1, MPFR_RNDN); // b / (2w)
  if (x[0] >= 0) {
    mpfr_set(re, w.v, MPFR_RNDN);
    mpfr_set(im, other.v, MPFR_RNDN);
  } else {
    mpfr_abs(re, other.v, MPFR_RNDN);
    mpfr_set(im, w.v, MPFR_RNDN);
    if (x[1] < 0) mpfr_neg(im, im, MPFR_RNDN);
  }
}
void oracle_exp(mpfr_t re, mpfr_t im, const double *x, const double *, int) {
  Mp a(x[0]), b(x[1]), m, c, s;
  mpfr_exp(m.v, a.v, MPFR_RNDN);
  mpfr_sin_cos(s.v, c.v, b.v, MPFR_RNDN);
  mpfr_mul(re, m.v, c.v, MPFR_RNDN);
  mpfr_mul(im, m.v, s.v, MPFR_RNDN);
}
void oracle_log(mpfr_t re, mpfr_t im, const double *x, const double *, int) {
  Mp a(x[0]), b(x[1]), m;
  mpfr_hypot(m.v, a.v, b.v, MPFR_RNDN);
  mpfr_log(re, m.v, MPFR_RNDN);
  mpfr_atan2(im, b.v, a.v, MPFR_RNDN);
}
// sin(a + ib) = sin a cosh b + i cos a sinh b; cos(a + ib) = cos a cosh b - i sin a sinh b.
template <bool Cosine> void oracle_trig(mpfr_t re, mpfr_t im, const double *x, const double *, int) {
  Mp a(x[0]), b(x[1]), s, c, sh, ch;
  mpfr_sin_cos(s.v, c.v, a.v, MPFR_RNDN);
  mpfr_sinh_cosh(sh.v, ch.v, b.v, MPFR_RNDN);
  if (Cosine) {
    mpfr_mul(re, c.v, ch.v, MPFR_RNDN);
    mpfr_mul(im, s.v, sh.v, MPFR_RNDN);
    mpfr_neg(im, im, MPFR_RNDN);
  } else {
    mpfr_mul(re, s.v, ch.v, MPFR_RNDN);
    mpfr_mul(im, c.v, sh.v, MPFR_RNDN);
  }
}
// The inputs of the single kind are rounded to float first, as the entry receives them.
template <bool Single> void oracle_mul(mpfr_t re, mpfr_t im, const double *x, const double *y, int) {
  auto in = [](double v) { return Single ? double(float(v)) : v; };
  Mp a(in(x[0])), b(in(x[1])), u(in(y[0])), v(in(y[1])), t;
  mpfr_mul(re, a.v, u.v, MPFR_RNDN);
  mpfr_mul(t.v, b.v, v.v, MPFR_RNDN);
  mpfr_sub(re, re, t.v, MPFR_RNDN);
  mpfr_mul(im, b.v, u.v, MPFR_RNDN);
  mpfr_mul(t.v, a.v, v.v, MPFR_RNDN);
  mpfr_add(im, im, t.v, MPFR_RNDN);
}
template <bool Single> void oracle_div(mpfr_t re, mpfr_t im, const double *x, const double *y, int) {
  auto in = [](double v) { return Single ? double(float(v)) : v; };
  Mp a(in(x[0])), b(in(x[1])), u(in(y[0])), v(in(y[1])), d, t;
  mpfr_sqr(d.v, u.v, MPFR_RNDN);
  mpfr_sqr(t.v, v.v, MPFR_RNDN);
  mpfr_add(d.v, d.v, t.v, MPFR_RNDN);
  mpfr_mul(re, a.v, u.v, MPFR_RNDN);
  mpfr_mul(t.v, b.v, v.v, MPFR_RNDN);
  mpfr_add(re, re, t.v, MPFR_RNDN);
  mpfr_div(re, re, d.v, MPFR_RNDN);
  mpfr_mul(im, b.v, u.v, MPFR_RNDN);
  mpfr_mul(t.v, a.v, v.v, MPFR_RNDN);
  mpfr_sub(im, im, t.v, MPFR_RNDN);
  mpfr_div(im, im, d.v, MPFR_RNDN);
}
// x^y = exp(y log x) on the principal logarithm.
template <bool Single> void oracle_pow(mpfr_t re, mpfr_t im, const double *x, const double *y, int) {
  auto in = [](double v) { return Single ? double(float(v)) : v; };
  Mp a(in(x[0])), b(in(x[1])), u(in(y[0])), v(in(y[1])), L, th, m, phi, t, s, c;
  mpfr_hypot(L.v, a.v, b.v, MPFR_RNDN);
  mpfr_log(L.v, L.v, MPFR_RNDN);
  mpfr_atan2(th.v, b.v, a.v, MPFR_RNDN);
  mpfr_mul(m.v, u.v, L.v, MPFR_RNDN);
  mpfr_mul(t.v, v.v, th.v, MPFR_RNDN);
  mpfr_sub(m.v, m.v, t.v, MPFR_RNDN);
  mpfr_exp(m.v, m.v, MPFR_RNDN);
  mpfr_mul(phi.v, v.v, L.v, MPFR_RNDN);
  mpfr_mul(t.v, u.v, th.v, MPFR_RNDN);
  mpfr_add(phi.v, phi.v, t.v, MPFR_RNDN);
  mpfr_sin_cos(s.v, c.v, phi.v, MPFR_RNDN);
  mpfr_mul(re, m.v, c.v, MPFR_RNDN);
  mpfr_mul(im, m.v, s.v, MPFR_RNDN);
}
// x^n by exact repeated products is the rational power; MPFR's pow of the modulus and the
// angle times n give it to 256 bits.
void oracle_powi(mpfr_t re, mpfr_t im, const double *x, const double *, int n) {
  Mp a(x[0]), b(x[1]), r, th, s, c;
  mpfr_hypot(r.v, a.v, b.v, MPFR_RNDN);
  mpfr_pow_si(r.v, r.v, n, MPFR_RNDN);
  mpfr_atan2(th.v, b.v, a.v, MPFR_RNDN);
  mpfr_mul_si(th.v, th.v, n, MPFR_RNDN);
  mpfr_sin_cos(s.v, c.v, th.v, MPFR_RNDN);
  mpfr_mul(re, r.v, c.v, MPFR_RNDN);
  mpfr_mul(im, r.v, s.v, MPFR_RNDN);
}

// ---- The bounds tables. ----

using acc::Interval;

struct RealRow {
  const char *function; // export base name
  int order;            // for jn and yn
  const char *builds;   // "calls" or "fpu"
  const char *range;
  Interval x;
  Measure measure;
  double bound;
};

struct ComplexRow {
  const char *function; // export name
  const char *builds;
  const char *range;
  Interval re, im;          // of x
  Interval yre, yim;        // of y, for the two-operand entries
  int n;                    // for the integer powers
  bool single;              // Complex8: the norm in units of 2^-24
  double bound;
};

constexpr Interval kNone{0, 0};

RealCall real_call(const char *f) { return std::strcmp(f, "jn") == 0 || std::strcmp(f, "yn") == 0 ? call_n : call_1; }
RealOracle real_oracle(const char *f) {
  if (!std::strcmp(f, "j0")) return oracle_1<mpfr_j0>;
  if (!std::strcmp(f, "j1")) return oracle_1<mpfr_j1>;
  if (!std::strcmp(f, "y0")) return oracle_1<mpfr_y0>;
  if (!std::strcmp(f, "y1")) return oracle_1<mpfr_y1>;
  if (!std::strcmp(f, "jn")) return oracle_n<mpfr_jn>;
  return oracle_n<mpfr_yn>;
}

struct ComplexFunction {
  const char *name;
  ComplexCall call;
  ComplexOracle oracle;
};
const ComplexFunction kComplex[] = {
    {"IF@CDABS", call_cdabs, oracle_abs},         {"IF@CDSQRT", call_c16_1, oracle_sqrt},
    {"IF@CDEXP", call_c16_1, oracle_exp},         {"IF@CDLOG", call_c16_1, oracle_log},
    {"IF@CDSIN", call_c16_1, oracle_trig<false>}, {"IF@CDCOS", call_c16_1, oracle_trig<true>},
    {"IF@C16Mul", call_c16_2, oracle_mul<false>}, {"IF@C16Div", call_c16_2, oracle_div<false>},
    {"IF@C8Mul", call_c8_2, oracle_mul<true>},    {"IF@C8Div", call_c8_2, oracle_div<true>},
    {"IF@C16Pow", call_c16_2, oracle_pow<false>}, {"IF@C8Pow", call_c8_2, oracle_pow<true>},
    {"IF@C16PowI", call_c16_i, oracle_powi},
};

#define ENV Measure::envelope
#define ULP Measure::ulp
// Bounds: the calls builds round every step to double (in the asymptotic branch the phase
// xx = x - pi/4 is itself rounded, an error of half an ulp of x that grows with x); the
// coprocessor build keeps intermediates in extended precision. The rational approximations
// near 8 lose some digits to cancellation; the downward recurrence of jn gathers a few ulps
// per ten orders in double and almost none in extended precision.
const RealRow kRealRows[] = {
    {"j0", 0, "calls", "near zero", {1e-300, 1.0}, ULP, 2},
    {"j0", 0, "calls", "rational branch", {0.0, 8.0}, ENV, 450},
    {"j0", 0, "calls", "asymptotic", {8.0, 1e3}, ENV, 420},
    {"j0", 0, "calls", "large", {1e3, 1e8}, ENV, 1e8},
    {"j1", 0, "calls", "near zero", {1e-300, 1.0}, ULP, 3},
    {"j1", 0, "calls", "rational branch", {0.0, 8.0}, ENV, 200},
    {"j1", 0, "calls", "asymptotic", {8.0, 1e3}, ENV, 280},
    {"j1", 0, "calls", "large", {1e3, 1e8}, ENV, 1e8},
    {"jn", 1, "calls", "downward", {1e-10, 1.0}, ULP, 7},
    {"jn", 2, "calls", "downward", {1e-10, 2.0}, ULP, 9},
    {"jn", 2, "calls", "upward", {2.0, 20.0}, ENV, 500},
    {"jn", 5, "calls", "downward, before the first zero", {1e-10, 5.0}, ULP, 14},
    {"jn", 5, "calls", "upward", {5.0, 50.0}, ENV, 550},
    {"jn", 20, "calls", "downward, before the first zero", {1e-10, 20.0}, ULP, 40},
    {"jn", 20, "calls", "upward", {20.0, 200.0}, ENV, 120},
    {"jn", 50, "calls", "downward, before the first zero", {1e-3, 50.0}, ULP, 80},
    {"jn", 50, "calls", "upward", {50.0, 500.0}, ENV, 360},
    {"y0", 0, "calls", "before the first zero", {1e-300, 0.85}, ULP, 20},
    {"y0", 0, "calls", "rational branch", {0.85, 8.0}, ENV, 600},
    {"y0", 0, "calls", "asymptotic", {8.0, 1e3}, ENV, 420},
    {"y0", 0, "calls", "large", {1e3, 1e8}, ENV, 1e+08},
    {"y1", 0, "calls", "before the first zero", {1e-300, 2.1}, ULP, 9},
    {"y1", 0, "calls", "rational branch", {2.1, 8.0}, ENV, 900},
    {"y1", 0, "calls", "asymptotic", {8.0, 1e3}, ENV, 280},
    {"y1", 0, "calls", "large", {1e3, 1e8}, ENV, 1e+08},
    {"yn", 2, "calls", "before the first zero", {1e-3, 3.0}, ULP, 25},
    {"yn", 2, "calls", "oscillating", {3.0, 30.0}, ENV, 720},
    {"yn", 5, "calls", "before the first zero", {1e-2, 6.0}, ULP, 220},
    {"yn", 5, "calls", "oscillating", {6.0, 60.0}, ENV, 750},
    {"yn", 20, "calls", "before the first zero", {1.0, 22.0}, ULP, 580},
    {"yn", 20, "calls", "oscillating", {22.0, 200.0}, ENV, 120},
    {"j0", 0, "fpu", "near zero", {1e-300, 1.0}, ULP, 2},
    {"j0", 0, "fpu", "rational branch", {0.0, 8.0}, ENV, 70},
    {"j0", 0, "fpu", "asymptotic", {8.0, 1e3}, ENV, 5},
    {"j0", 0, "fpu", "large", {1e3, 1e8}, ENV, 2e4},
    {"j1", 0, "fpu", "near zero", {1e-300, 1.0}, ULP, 2},
    {"j1", 0, "fpu", "rational branch", {0.0, 8.0}, ENV, 50},
    {"j1", 0, "fpu", "asymptotic", {8.0, 1e3}, ENV, 4},
    {"j1", 0, "fpu", "large", {1e3, 1e8}, ENV, 5e4},
    {"jn", 1, "fpu", "downward", {1e-10, 1.0}, ULP, 1},
    {"jn", 2, "fpu", "downward", {1e-10, 2.0}, ULP, 1},
    {"jn", 2, "fpu", "upward", {2.0, 20.0}, ENV, 60},
    {"jn", 5, "fpu", "downward, before the first zero", {1e-10, 5.0}, ULP, 1},
    {"jn", 5, "fpu", "upward", {5.0, 50.0}, ENV, 80},
    {"jn", 20, "fpu", "downward, before the first zero", {1e-10, 20.0}, ULP, 1},
    {"jn", 20, "fpu", "upward", {20.0, 200.0}, ENV, 7},
    {"jn", 50, "fpu", "downward, before the first zero", {1e-3, 50.0}, ULP, 1},
    {"jn", 50, "fpu", "upward", {50.0, 500.0}, ENV, 7},
    {"y0", 0, "fpu", "before the first zero", {1e-300, 0.85}, ULP, 15},
    {"y0", 0, "fpu", "rational branch", {0.85, 8.0}, ENV, 60},
    {"y0", 0, "fpu", "asymptotic", {8.0, 1e3}, ENV, 5},
    {"y0", 0, "fpu", "large", {1e3, 1e8}, ENV, 20000},
    {"y1", 0, "fpu", "before the first zero", {1e-300, 2.1}, ULP, 13},
    {"y1", 0, "fpu", "rational branch", {2.1, 8.0}, ENV, 270},
    {"y1", 0, "fpu", "asymptotic", {8.0, 1e3}, ENV, 4},
    {"y1", 0, "fpu", "large", {1e3, 1e8}, ENV, 50000},
    {"yn", 2, "fpu", "before the first zero", {1e-3, 3.0}, ULP, 16},
    {"yn", 2, "fpu", "oscillating", {3.0, 30.0}, ENV, 90},
    {"yn", 5, "fpu", "before the first zero", {1e-2, 6.0}, ULP, 55},
    {"yn", 5, "fpu", "oscillating", {6.0, 60.0}, ENV, 45},
    {"yn", 20, "fpu", "before the first zero", {1.0, 22.0}, ULP, 170},
    {"yn", 20, "fpu", "oscillating", {22.0, 200.0}, ENV, 6},
};
// Bounds in units of 2^-53 (2^-24 for the single kind) of the result's norm. The integer power
// rounds once per product, about log2(n) squarings and as many multiplications. The complex
// power's exponential magnifies the rounding of u*L - v*theta by its size (L near 400 for bases
// near 1e180). In the calls builds the sine takes sinh of small imaginary parts as the
// hyperbolic family gives it (some 170 ulp off near 4e-3).
const ComplexRow kComplexRows[] = {
    {"IF@CDABS", "calls", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, kNone, kNone, 0, false, 3.5},
    {"IF@CDABS", "calls", "large", {1e150, 1e308}, {-1e308, -1e150}, kNone, kNone, 0, false, 3.5},
    {"IF@CDABS", "calls", "small", {1e-300, 1e-150}, {1e-300, 1e-150}, kNone, kNone, 0, false, 3.5},
    {"IF@CDSQRT", "calls", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, kNone, kNone, 0, false, 4.5},
    {"IF@CDSQRT", "calls", "large", {-1e308, -1e150}, {1e150, 1e308}, kNone, kNone, 0, false, 4.5},
    {"IF@CDSQRT", "calls", "small", {1e-300, 1e-150}, {-1e-150, -1e-300}, kNone, kNone, 0, false, 4.5},
    {"IF@C16Mul", "calls", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, 0, false, 2.5},
    {"IF@C16Div", "calls", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, 0, false, 4},
    {"IF@C16Div", "calls", "wide", {1e-100, 1e100}, {-1e100, -1e-100}, {1e-100, 1e100}, {1e-100, 1e100}, 0, false, 4},
    {"IF@C8Mul", "calls", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, 0, true, 2.5},
    {"IF@C8Div", "calls", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, 0, true, 4},
    {"IF@C16PowI", "calls", "n = 7", {-2, 2}, {-2, 2}, kNone, kNone, 7, false, 1.5},
    {"IF@C16PowI", "calls", "n = -5", {-2, 2}, {-2, 2}, kNone, kNone, -5, false, 1.5},
    {"IF@C16PowI", "calls", "n = 100", {-1.2, 1.2}, {-1.2, 1.2}, kNone, kNone, 100, false, 1.5},
    {"IF@CDEXP", "calls", "moderate", {-700, 700}, {-100, 100}, kNone, kNone, 0, false, 3.5},
    {"IF@CDLOG", "calls", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, kNone, kNone, 0, false, 1.5},
    {"IF@CDLOG", "calls", "square sum overflows", {1e160, 1e308}, {1e160, 1e308}, kNone, kNone, 0, false, 1.5},
    {"IF@CDLOG", "calls", "square sum underflows", {1e-300, 1e-160}, {-1e-160, -1e-300}, kNone, kNone, 0, false, 1.5},
    {"IF@CDSIN", "calls", "moderate", {-100, 100}, {-20, 20}, kNone, kNone, 0, false, 60},
    {"IF@CDCOS", "calls", "moderate", {-100, 100}, {-20, 20}, kNone, kNone, 0, false, 14},
    {"IF@C16Pow", "calls", "moderate", {-10, 10}, {-10, 10}, {-3, 3}, {-3, 3}, 0, false, 40},
    {"IF@C16Pow", "calls", "square sum out of range", {1e160, 1e200}, {1e160, 1e200}, {0.5, 1}, {-0.1, 0.1}, 0, false, 1000},
    {"IF@C8Pow", "calls", "moderate", {-10, 10}, {-10, 10}, {-3, 3}, {-3, 3}, 0, true, 40},
    {"IF@C8Pow", "calls", "square sum out of range", {1e-30, 1e-20}, {1e-30, 1e-20}, {0.5, 1}, {-0.1, 0.1}, 0, true, 220},
    {"IF@CDABS", "fpu", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, kNone, kNone, 0, false, 1.5},
    {"IF@CDABS", "fpu", "large", {1e150, 1e308}, {-1e308, -1e150}, kNone, kNone, 0, false, 1.5},
    {"IF@CDABS", "fpu", "small", {1e-300, 1e-150}, {1e-300, 1e-150}, kNone, kNone, 0, false, 1.5},
    {"IF@CDSQRT", "fpu", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, kNone, kNone, 0, false, 1.5},
    {"IF@CDSQRT", "fpu", "large", {-1e308, -1e150}, {1e150, 1e308}, kNone, kNone, 0, false, 1.5},
    {"IF@CDSQRT", "fpu", "small", {1e-300, 1e-150}, {-1e-150, -1e-300}, kNone, kNone, 0, false, 1.5},
    {"IF@C16Mul", "fpu", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, 0, false, 1.5},
    {"IF@C16Div", "fpu", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, 0, false, 2.5},
    {"IF@C16Div", "fpu", "wide", {1e-100, 1e100}, {-1e100, -1e-100}, {1e-100, 1e100}, {1e-100, 1e100}, 0, false, 2.5},
    {"IF@C8Mul", "fpu", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, 0, true, 1.5},
    {"IF@C8Div", "fpu", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, {-1e3, 1e3}, 0, true, 2.5},
    {"IF@C16PowI", "fpu", "n = 7", {-2, 2}, {-2, 2}, kNone, kNone, 7, false, 1.5},
    {"IF@C16PowI", "fpu", "n = -5", {-2, 2}, {-2, 2}, kNone, kNone, -5, false, 1.5},
    {"IF@C16PowI", "fpu", "n = 100", {-1.2, 1.2}, {-1.2, 1.2}, kNone, kNone, 100, false, 1.5},
    {"IF@CDEXP", "fpu", "moderate", {-700, 700}, {-100, 100}, kNone, kNone, 0, false, 2},
    {"IF@CDLOG", "fpu", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, kNone, kNone, 0, false, 1.5},
    {"IF@CDLOG", "fpu", "square sum overflows", {1e160, 1e308}, {1e160, 1e308}, kNone, kNone, 0, false, 1.5},
    {"IF@CDLOG", "fpu", "square sum underflows", {1e-300, 1e-160}, {-1e-160, -1e-300}, kNone, kNone, 0, false, 1.5},
    {"IF@CDSIN", "fpu", "moderate", {-100, 100}, {-20, 20}, kNone, kNone, 0, false, 1.5},
    {"IF@CDCOS", "fpu", "moderate", {-100, 100}, {-20, 20}, kNone, kNone, 0, false, 1.5},
    {"IF@C16Pow", "fpu", "moderate", {-10, 10}, {-10, 10}, {-3, 3}, {-3, 3}, 0, false, 13},
    {"IF@C16Pow", "fpu", "square sum out of range", {1e160, 1e200}, {1e160, 1e200}, {0.5, 1}, {-0.1, 0.1}, 0, false, 4},
    {"IF@C8Pow", "fpu", "moderate", {-10, 10}, {-10, 10}, {-3, 3}, {-3, 3}, 0, true, 13},
    {"IF@C8Pow", "fpu", "square sum out of range", {1e-30, 1e-20}, {1e-30, 1e-20}, {0.5, 1}, {-0.1, 0.1}, 0, true, 4},
};
#undef ENV
#undef ULP

// ---- Measuring. ----

using acc::draw;
using acc::samples;

// |got - exact| / scale in units of 2^-53 (or 2^-24), scale = 2^e with exact = m 2^e, 0.5 <= m < 1
// for "ulp", the envelope for "envelope".
double real_error(double got, mpfr_t exact, Measure how, double x) {
  if (mpfr_nan_p(exact)) return std::isnan(got) ? 0.0 : INFINITY;
  if (!std::isfinite(got) || mpfr_inf_p(exact)) return got == mpfr_get_d(exact, MPFR_RNDN) ? 0.0 : INFINITY;
  Mp d;
  mpfr_sub_d(d.v, exact, got, MPFR_RNDN);
  mpfr_abs(d.v, d.v, MPFR_RNDN);
  if (how == Measure::ulp) {
    long e = mpfr_zero_p(exact) ? -1021 : long(mpfr_get_exp(exact));
    long ulp = e - 53 < -1074 ? -1074 : e - 53;
    mpfr_mul_2si(d.v, d.v, -ulp, MPFR_RNDN);
    return mpfr_get_d(d.v, MPFR_RNDN);
  }
  double env = std::fmin(1.0, std::sqrt(2.0 / (M_PI * std::fabs(x))));
  double scale = std::fmax(std::fabs(mpfr_get_d(exact, MPFR_RNDN)), env);
  mpfr_div_d(d.v, d.v, scale, MPFR_RNDN);
  mpfr_mul_2si(d.v, d.v, 53, MPFR_RNDN);
  return mpfr_get_d(d.v, MPFR_RNDN);
}

double complex_error(const double *got, mpfr_t re, mpfr_t im, bool single) {
  if (!std::isfinite(got[0]) || !std::isfinite(got[1])) return INFINITY;
  Mp dr, di, d, m, t;
  mpfr_sub_d(dr.v, re, got[0], MPFR_RNDN);
  mpfr_sub_d(di.v, im, got[1], MPFR_RNDN);
  mpfr_hypot(d.v, dr.v, di.v, MPFR_RNDN);
  mpfr_hypot(m.v, re, im, MPFR_RNDN);
  if (mpfr_zero_p(m.v)) return mpfr_zero_p(d.v) ? 0.0 : INFINITY;
  mpfr_div(d.v, d.v, m.v, MPFR_RNDN);
  mpfr_mul_2si(d.v, d.v, single ? 24 : 53, MPFR_RNDN);
  return mpfr_get_d(d.v, MPFR_RNDN);
}

bool applies(const char *builds) { return std::string(builds) == (th::fpu_build() ? "fpu" : "calls"); }
const char *measure_name(Measure m) { return m == Measure::ulp ? "ulp" : m == Measure::envelope ? "envelope" : "norm"; }

TEST(BesselComplexAccuracy, BesselFunctionsStayWithinTheirBounds) {
  std::printf("\n| function | build | range | measure | max error | bound |\n|---|---|---|---|---|---|\n");
  uint64_t seed = 7100;
  for (const RealRow &row : kRealRows) {
    ++seed;
    if (!applies(row.builds)) continue;
    void *fn = th::find(row.function);
    ASSERT_NE(fn, nullptr) << row.function;
    std::mt19937_64 rng(seed);
    Mp exact;
    double worst = 0, worst_x = 0;
    // Reports inside a range are counted and kept off the standard error stream.
    th::RecordingHandler reports;
    reports.keep();
    for (int i = 0; i < samples(); ++i) {
      double x = i == 0 ? row.x.lo : i == 1 ? row.x.hi : draw(rng, row.x);
      double got = real_call(row.function)(fn, row.order, x);
      real_oracle(row.function)(exact.v, row.order, x);
      double e = real_error(got, exact.v, row.measure, x);
      if (!(e <= worst)) {
        worst = std::isnan(e) ? INFINITY : e;
        worst_x = x;
      }
    }
    std::string name = row.function;
    if (name == "jn" || name == "yn") name += "(" + std::to_string(row.order) + ", x)";
    EXPECT_LE(worst, row.bound) << name << " " << row.range << ": worst at x = " << worst_x;
    EXPECT_EQ(reports.calls(), 0) << name << " " << row.range << " reported inside its range";
    std::printf("| %s | %s | %s | %s | %.1f | %g |\n", name.c_str(), th::build_name().c_str(), row.range,
                measure_name(row.measure), worst, row.bound);
  }
}

TEST(BesselComplexAccuracy, ComplexEntriesStayWithinTheirBounds) {
  std::printf("\n| function | build | range | max norm error | bound |\n|---|---|---|---|---|\n");
  uint64_t seed = 6100;
  for (const ComplexRow &row : kComplexRows) {
    ++seed;
    if (!applies(row.builds)) continue;
    const ComplexFunction *f = nullptr;
    for (const ComplexFunction &k : kComplex)
      if (!std::strcmp(k.name, row.function)) f = &k;
    ASSERT_NE(f, nullptr) << row.function;
    void *fn = th::find(row.function);
    ASSERT_NE(fn, nullptr) << row.function;
    std::mt19937_64 rng(seed);
    Mp re, im;
    double worst = 0, wx[2] = {0, 0}, wy[2] = {0, 0};
    th::RecordingHandler reports;
    reports.keep();
    for (int i = 0; i < samples(); ++i) {
      double x[2] = {draw(rng, row.re), draw(rng, row.im)};
      double y[2] = {draw(rng, row.yre), draw(rng, row.yim)};
      if (row.single)
        for (double *p : {&x[0], &x[1], &y[0], &y[1]}) *p = float(*p);
      double got[2];
      f->call(fn, x, y, row.n, got);
      f->oracle(re.v, im.v, x, y, row.n);
      double e = complex_error(got, re.v, im.v, row.single);
      if (!(e <= worst)) {
        worst = std::isnan(e) ? INFINITY : e;
        wx[0] = x[0], wx[1] = x[1], wy[0] = y[0], wy[1] = y[1];
      }
    }
    EXPECT_LE(worst, row.bound) << row.function << " " << row.range << ": worst at x = (" << wx[0] << ", " << wx[1]
                                << "), y = (" << wy[0] << ", " << wy[1] << ")";
    EXPECT_EQ(reports.calls(), 0) << row.function << " " << row.range << " reported inside its range";
    std::printf("| %s | %s | %s | %.2f | %g |\n", row.function, th::build_name().c_str(), row.range, worst, row.bound);
  }
  std::printf("(%d samples a row, MPFR %s)\n", samples(), mpfr_get_version());
}

// ---- Large orders, where mpfr_jn and mpfr_yn take minutes a call. ----

// Jn(x) and Yn(x) for n >= 2 and x > 0 by the recurrences at 256 bits: J by Miller's downward
// run from well above both n and x, normalised by J0 + 2 (J2 + J4 + ...) = 1; Y upward from
// mpfr_y0 and mpfr_y1. Both stay exact far beyond double precision over these lengths.
void oracle_large(mpfr_t j, mpfr_t y, int n, double x) {
  double top = x > n ? x : n;
  long m = long(top + 40 * std::cbrt(top) + 200) & ~1L;
  Mp ax(x), tox, a, b, c, t, sum, ans;
  mpfr_ui_div(tox.v, 2, ax.v, MPFR_RNDN);
  mpfr_set_ui(a.v, 0, MPFR_RNDN);
  mpfr_set_ui(b.v, 1, MPFR_RNDN);
  mpfr_set_ui(sum.v, 0, MPFR_RNDN);
  mpfr_set_ui(ans.v, 0, MPFR_RNDN);
  for (long k = m; k >= 1; --k) { // b becomes order k - 1
    mpfr_mul_ui(t.v, tox.v, k, MPFR_RNDN);
    mpfr_mul(t.v, t.v, b.v, MPFR_RNDN);
    mpfr_sub(c.v, t.v, a.v, MPFR_RNDN);
    mpfr_swap(a.v, b.v);
    mpfr_swap(b.v, c.v);
    if (mpfr_get_exp(b.v) > 1000)
      for (mpfr_ptr v : {a.v, b.v, sum.v, ans.v}) mpfr_mul_2si(v, v, -1000, MPFR_RNDN);
    if (k - 1 > 0 && (k - 1) % 2 == 0) mpfr_add(sum.v, sum.v, b.v, MPFR_RNDN);
    if (k - 1 == n) mpfr_set(ans.v, b.v, MPFR_RNDN);
  }
  mpfr_mul_2ui(sum.v, sum.v, 1, MPFR_RNDN);
  mpfr_add(sum.v, sum.v, b.v, MPFR_RNDN);
  mpfr_div(j, ans.v, sum.v, MPFR_RNDN);
  mpfr_y0(a.v, ax.v, MPFR_RNDN);
  mpfr_y1(b.v, ax.v, MPFR_RNDN);
  for (long k = 1; k < n; ++k) {
    mpfr_mul_ui(t.v, tox.v, k, MPFR_RNDN);
    mpfr_mul(t.v, t.v, b.v, MPFR_RNDN);
    mpfr_sub(c.v, t.v, a.v, MPFR_RNDN);
    mpfr_swap(a.v, b.v);
    mpfr_swap(b.v, c.v);
  }
  mpfr_set(y, b.v, MPFR_RNDN);
}

// Orders past the recurrence's 20,000 steps: the uniform expansion near the turning point
// (x within 12 n^(1/3) of n, the Airy functions' Taylor series there) and beyond it (Debye's
// form, below and above the order). The error is in units of 2^-53 of max(|Jn|, |Yn|), the size
// of the oscillation (of |Jn| itself below the order); 40 samples a row, the references cost O(n)
// steps each.
TEST(BesselComplexAccuracy, LargeOrdersStayWithinTheirBounds) {
  struct Row {
    int n;
    const char *range;
    double lo, hi; // x = n + u n^(1/3), u uniform in [lo, hi]
  } rows[] = {{20001, "turning point", -12, 12}, {20001, "below", -60, -12}, {20001, "above", 12, 4000},
              {60000, "turning point", -12, 12}, {60000, "above", 12, 4000}};
  double bound = th::fpu_build() ? 8 : 16;
  void *jn = th::find("jn"), *yn = th::find("yn");
  ASSERT_TRUE(jn && yn);
  std::printf("\n| order | range | max error (J, Y) | bound |\n|---|---|---|---|\n");
  uint64_t seed = 8100;
  for (const Row &row : rows) {
    std::mt19937_64 rng(++seed);
    std::uniform_real_distribution<double> u(row.lo, row.hi);
    double scale = std::cbrt(double(row.n)), worst[2] = {0, 0}, worst_x = 0;
    Mp j, y, d, size;
    th::RecordingHandler reports;
    reports.keep();
    for (int i = 0; i < 40; ++i) {
      double x = row.n + u(rng) * scale;
      oracle_large(j.v, y.v, row.n, x);
      if (mpfr_cmpabs(j.v, y.v) > 0) mpfr_abs(size.v, j.v, MPFR_RNDN);
      else mpfr_abs(size.v, y.v, MPFR_RNDN);
      double got[2] = {call_n(jn, row.n, x), call_n(yn, row.n, x)};
      for (int k = 0; k < 2; ++k) {
        mpfr_sub_d(d.v, k ? y.v : j.v, got[k], MPFR_RNDN);
        // Below the order, where Jn is far below |Yn|, Jn's error is relative to itself.
        if (k == 0 && x < row.n) mpfr_div(d.v, d.v, j.v, MPFR_RNDN);
        else mpfr_div(d.v, d.v, size.v, MPFR_RNDN);
        double e = std::fabs(mpfr_get_d(d.v, MPFR_RNDN)) * 0x1p53;
        if (!(e <= worst[k])) {
          worst[k] = std::isnan(e) ? INFINITY : e;
          worst_x = x;
        }
      }
    }
    EXPECT_LE(worst[0], bound) << "jn(" << row.n << ", x) " << row.range << ": worst at x = " << worst_x;
    EXPECT_LE(worst[1], bound) << "yn(" << row.n << ", x) " << row.range << ": worst at x = " << worst_x;
    EXPECT_EQ(reports.calls(), 0) << row.n << " " << row.range;
    std::printf("| %d | %s | %.1f, %.1f | %g |\n", row.n, row.range, worst[0], worst[1], bound);
  }
}

} // namespace
