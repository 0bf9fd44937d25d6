// The complex sweep: every complex intrinsic of the build, on each path, against MPC over the
// whole domain. Sample sets: parts log-uniform from the smallest subnormal to the largest finite
// value in all sign combinations, a moderate range, the axes (one part a signed zero), tiny parts,
// points near the unit circle and near +-1, near the exponential's overflow edge, and a grid of
// special parts (signed zeros, infinities, NaN, the range's ends) in every combination.
//
// The measure of a part: |got - exact| / |exact part| where the part is at least 2^-10 of the
// modulus |exact|, / |exact| where it is tiny beside it (and at least the smallest normal). Where a part feeds a
// sine or cosine beyond pi/4 (the real part of CDSIN and CDCOS, the imaginary part of CDEXP, the
// phase of the powers) the real functions are good to their size, not to their value near a
// zero: there a part is judged against the size of its other factor (e^a, cosh b, |sinh b|, the
// modulus of the power), and what exceeds the limit there is the trigonometric reduction's class,
// counted apart. The limit is 2^-40 (2^-11 for the single kind: the same 2^13 units of the last
// place). Wrong values are counted whatever the measure: a NaN for a number, a number for a NaN,
// an infinity for a finite value or a finite value for an overflow, a zero or a wrong sign where
// the error is over the limit; zeros whose sign differs from MPC's are counted apart. An infinity
// is Annex G's (a value with an infinite part), not MPC's pair of parts. Reported
// domain errors and total losses, the powers' zero base and a zero divisor are the specified
// defaults.
//
// ctest runs a seeded sample of each set (ComplexSweep.SampleStaysWithinTheLimit); the full run
// (scripts/accuracy-sweep) is
//   NUMLIB_COMPLEX_SAMPLES=200000 build/host/bin/numlib_accuracy --numlib-build=numcall_stack \
//       --gtest_also_run_disabled_tests --gtest_filter='ComplexSweep.DISABLED_*'
// NUMLIB_COMPLEX_ONLY (a comma list of entries), NUMLIB_SWEEP_CSV (a directory for the samples
// of the plots, complex_<build>.csv: error over the modulus).
#include <gtest/gtest.h>
#include <mpc.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <complex>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "numlib/complex/complex_types.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/reports.hpp"

namespace {

constexpr mpfr_prec_t kPrec = 192;
constexpr double kTiny = 0x1p-10; // a part below this share of the modulus is judged normwise
constexpr double kQuarterPi = 0.7853981633974483;

// ---- The entries. ----

enum class Shape { unary, binary, modulus, integer_power, real_integer_power };
enum class Trig { none, re, im, phase }; // which argument part (or the power's phase) feeds sin/cos

struct Fn {
  const char *entry;
  Shape shape;
  bool single;
  Trig trig;
  int (*mpc1)(mpc_ptr, mpc_srcptr, mpc_rnd_t);
  int (*mpc2)(mpc_ptr, mpc_srcptr, mpc_srcptr, mpc_rnd_t);
  bool powi; // an integer power
  bool plotted = true;
};

constexpr int kPlotted = 2000; // samples of a set written for the plots

int mpc_pow_r(mpc_ptr r, mpc_srcptr x, mpc_srcptr y, mpc_rnd_t rnd) { return mpc_pow(r, x, y, rnd); }

const Fn kFns[] = {
    {"IF@CDABS", Shape::modulus, false, Trig::none, nullptr, nullptr, false},
    {"IF@CDSQRT", Shape::unary, false, Trig::none, mpc_sqrt, nullptr, false},
    {"IF@CDLOG", Shape::unary, false, Trig::none, mpc_log, nullptr, false},
    {"IF@CDEXP", Shape::unary, false, Trig::im, mpc_exp, nullptr, false},
    {"IF@CDSIN", Shape::unary, false, Trig::re, mpc_sin, nullptr, false},
    {"IF@CDCOS", Shape::unary, false, Trig::re, mpc_cos, nullptr, false},
    {"IF@C8Mul", Shape::binary, true, Trig::none, nullptr, mpc_mul, false},
    {"IF@C16Mul", Shape::binary, false, Trig::none, nullptr, mpc_mul, false},
    {"IF@C32Mul", Shape::binary, false, Trig::none, nullptr, mpc_mul, false, false},
    {"IF@C8Div", Shape::binary, true, Trig::none, nullptr, mpc_div, false},
    {"IF@C16Div", Shape::binary, false, Trig::none, nullptr, mpc_div, false},
    {"IF@C32Div", Shape::binary, false, Trig::none, nullptr, mpc_div, false, false},
    {"IF@C8Pow", Shape::binary, true, Trig::phase, nullptr, mpc_pow_r, false},
    {"IF@C16Pow", Shape::binary, false, Trig::phase, nullptr, mpc_pow_r, false},
    {"IF@C32Pow", Shape::binary, false, Trig::phase, nullptr, mpc_pow_r, false, false},
    {"IF@C8PowI", Shape::integer_power, true, Trig::none, nullptr, nullptr, true, false},
    {"IF@C16PowI", Shape::integer_power, false, Trig::none, nullptr, nullptr, true, false},
    {"IF@C32PowI", Shape::integer_power, false, Trig::none, nullptr, nullptr, true, false},
    {"IF@PowXI", Shape::real_integer_power, false, Trig::none, nullptr, nullptr, true, false},
};

struct Z {
  double re, im;
};

// One call of the entry; single kinds narrow the (single) operands exactly.
Z call(const Fn &f, void *fn, Z x, Z y, int n) {
  switch (f.shape) {
  case Shape::modulus:
    if (th::fpu_build()) return {double(reinterpret_cast<long double (*)(Complex16)>(fn)({x.re, x.im})), 0};
    return {reinterpret_cast<double (*)(Complex16)>(fn)({x.re, x.im}), 0};
  case Shape::real_integer_power:
    if (th::fpu_build()) return {double(reinterpret_cast<long double (*)(long double, int)>(fn)(x.re, n)), 0};
    return {reinterpret_cast<double (*)(double, int)>(fn)(x.re, n), 0};
  case Shape::unary: {
    Complex16 r;
    reinterpret_cast<Complex16 *(*)(Complex16 *, Complex16)>(fn)(&r, {x.re, x.im});
    return {r.re, r.im};
  }
  case Shape::binary:
    if (f.single) {
      Complex8 r;
      reinterpret_cast<Complex8 *(*)(Complex8 *, Complex8, Complex8)>(fn)(&r, {float(x.re), float(x.im)},
                                                                         {float(y.re), float(y.im)});
      return {r.re, r.im};
    } else {
      Complex16 r;
      reinterpret_cast<Complex16 *(*)(Complex16 *, Complex16, Complex16)>(fn)(&r, {x.re, x.im}, {y.re, y.im});
      return {r.re, r.im};
    }
  case Shape::integer_power:
    if (f.single) {
      Complex8 r;
      reinterpret_cast<Complex8 *(*)(Complex8 *, Complex8, int)>(fn)(&r, {float(x.re), float(x.im)}, n);
      return {r.re, r.im};
    } else {
      Complex16 r;
      reinterpret_cast<Complex16 *(*)(Complex16 *, Complex16, int)>(fn)(&r, {x.re, x.im}, n);
      return {r.re, r.im};
    }
  }
  return {NAN, NAN};
}

// The exact value, and the size of the non-trigonometric factor of each part (0 where no part
// feeds a sine or cosine beyond pi/4).
struct Exact {
  mpc_t v;
  mpfr_t size_re, size_im, modulus;
  bool trig_class = false;
  Exact() {
    mpc_init2(v, kPrec);
    mpfr_inits2(kPrec, size_re, size_im, modulus, static_cast<mpfr_ptr>(nullptr));
  }
  ~Exact() {
    mpc_clear(v);
    mpfr_clears(size_re, size_im, modulus, static_cast<mpfr_ptr>(nullptr));
  }
};

bool mpc_fin_both(Z z) { return std::isfinite(z.re) && std::isfinite(z.im); }

void oracle(const Fn &f, Z x, Z y, int n, Exact &e) {
  mpc_t a, b;
  mpc_init2(a, 64);
  mpc_init2(b, 64);
  mpc_set_d_d(a, x.re, x.im, MPC_RNDNN);
  mpc_set_d_d(b, y.re, y.im, MPC_RNDNN);
  mpfr_set_zero(e.size_re, 1);
  mpfr_set_zero(e.size_im, 1);
  e.trig_class = false;
  switch (f.shape) {
  case Shape::modulus:
    mpc_abs(mpc_realref(e.v), a, MPFR_RNDN);
    mpfr_set_zero(mpc_imagref(e.v), 1);
    break;
  case Shape::real_integer_power:
    mpfr_pow_si(mpc_realref(e.v), mpc_realref(a), n, MPFR_RNDN);
    mpfr_set_zero(mpc_imagref(e.v), 1);
    break;
  case Shape::unary:
    f.mpc1(e.v, a, MPC_RNDNN);
    break;
  case Shape::binary:
    if (f.trig == Trig::phase && y.re == 0 && y.im == 0) {
      mpc_set_ui(e.v, 1, MPC_RNDNN); // x^0 = 1, as pow(x, 0)
    } else if (f.trig == Trig::phase && !(mpc_fin_both(x) && mpc_fin_both(y))) {
      // exp(y log x), as the library defines the power of infinite and NaN operands (C99 has
      // no special values for cpow).
      mpc_t l;
      mpc_init2(l, kPrec);
      mpc_log(l, a, MPC_RNDNN);
      mpc_mul(l, b, l, MPC_RNDNN);
      mpc_exp(e.v, l, MPC_RNDNN);
      mpc_clear(l);
    } else {
      f.mpc2(e.v, a, b, MPC_RNDNN);
    }
    break;
  case Shape::integer_power:
    mpc_pow_si(e.v, a, n, MPC_RNDNN);
    break;
  }
  // The trigonometric class: the argument of the sine and cosine beyond pi/4, and the size each
  // part has without its trigonometric factor.
  mpfr_t t;
  mpfr_init2(t, kPrec);
  if (f.trig == Trig::im && std::isfinite(x.im) && std::fabs(x.im) > kQuarterPi && !std::isnan(x.re)) {
    e.trig_class = true;
    mpfr_exp(e.size_re, mpc_realref(a), MPFR_RNDN);
    mpfr_set(e.size_im, e.size_re, MPFR_RNDN);
  }
  if (f.trig == Trig::re && std::isfinite(x.re) && std::fabs(x.re) > kQuarterPi && !std::isnan(x.im)) {
    e.trig_class = true;
    mpfr_cosh(e.size_re, mpc_imagref(a), MPFR_RNDN);
    mpfr_sinh(e.size_im, mpc_imagref(a), MPFR_RNDN);
    mpfr_abs(e.size_im, e.size_im, MPFR_RNDN);
  }
  if (f.trig == Trig::phase && std::isfinite(x.re) && std::isfinite(x.im) && std::isfinite(y.re) && std::isfinite(y.im) && !(x.re == 0 && x.im == 0)) {
    // phase = v log|x| + u arg x
    mpc_t l;
    mpc_init2(l, kPrec);
    mpc_log(l, a, MPC_RNDNN);
    mpc_mul(l, l, b, MPC_RNDNN);
    if (mpfr_cmp_d(mpc_imagref(l), kQuarterPi) > 0 || mpfr_cmp_d(mpc_imagref(l), -kQuarterPi) < 0) {
      e.trig_class = true;
      mpc_abs(e.size_re, e.v, MPFR_RNDN);
      mpfr_set(e.size_im, e.size_re, MPFR_RNDN);
    }
    mpc_clear(l);
  }
  mpc_abs(e.modulus, e.v, MPFR_RNDN);
  mpfr_clear(t);
  mpc_clear(a);
  mpc_clear(b);
}

// ---- Judging one part. ----

enum Wrong { none, wrong_sign, inf_for_finite, finite_for_inf, zero_for_nonzero, number_for_nan, nan_for_number,
             zero_sign, kinds };
const char *const kWrongNames[] = {"",
                                   "wrong sign",
                                   "infinity for a finite value",
                                   "finite for an overflow",
                                   "zero for a nonzero value",
                                   "number for a NaN",
                                   "NaN for a number",
                                   "zero of the other sign than MPC's"};

struct PartJudged {
  double rel = 0;
  Wrong wrong = none;
};

double narrow(double v, bool single) { return single ? double(float(v)) : v; }

PartJudged judge_part(mpfr_srcptr exact, mpfr_srcptr other, mpfr_srcptr size, mpfr_srcptr modulus, double got,
                      double got_other, bool single) {
  PartJudged j;
  double limit = single ? 0x1p-11 : 0x1p-40;
  double floor = single ? double(FLT_MIN) : DBL_MIN;
  if (mpfr_nan_p(exact)) {
    if (!mpfr_inf_p(other) && !std::isnan(got)) j.wrong = number_for_nan;
    return j;
  }
  // Annex G's infinity is any value with an infinite part, whatever the other part. Where MPC
  // gives an infinite part beside a NaN (an infinity of unknown direction, such as the powers
  // of (inf, inf)), a result with either part infinite is that infinity: (0, inf) and (inf, NaN)
  // alike. Where MPC gives two infinite parts, a NaN beside an infinite part is one too.
  bool open_infinity = mpfr_inf_p(exact) && mpfr_nan_p(other);
  if (std::isnan(got)) {
    if (!(mpfr_inf_p(exact) && (mpfr_inf_p(other) || open_infinity) && std::isinf(got_other))) j.wrong = nan_for_number;
    return j;
  }
  double rounded = single ? double(mpfr_get_flt(exact, MPFR_RNDN)) : mpfr_get_d(exact, MPFR_RNDN);
  if (std::isinf(rounded)) {
    // Beside a NaN part Annex G leaves the infinity's sign open.
    if (!std::isinf(got) && !(open_infinity && std::isinf(got_other))) j.wrong = finite_for_inf;
    else if (std::isinf(got) && (got > 0) != (rounded > 0) && !open_infinity) j.wrong = wrong_sign;
    return j;
  }
  if (std::isinf(got)) {
    j.wrong = inf_for_finite;
    return j;
  }
  if (mpfr_zero_p(exact)) {
    if (got == 0 && std::signbit(got) != (mpfr_signbit(exact) != 0)) j.wrong = zero_sign;
  } else if (rounded != 0 && got == 0) {
    j.wrong = zero_for_nonzero;
  } else if (rounded != 0 && std::signbit(rounded) != std::signbit(got)) {
    j.wrong = wrong_sign;
  }
  mpfr_t d, s, m;
  mpfr_inits2(kPrec, d, s, m, static_cast<mpfr_ptr>(nullptr));
  mpfr_sub_d(d, exact, got, MPFR_RNDN);
  mpfr_abs(d, d, MPFR_RNDN);
  mpfr_abs(s, exact, MPFR_RNDN);
  mpfr_mul_d(m, modulus, kTiny, MPFR_RNDN);
  if (mpfr_cmp(s, m) < 0) mpfr_set(s, modulus, MPFR_RNDN); // tiny beside the modulus: normwise
  mpfr_max(s, s, size, MPFR_RNDN);
  if (mpfr_cmp_d(s, floor) < 0) mpfr_set_d(s, floor, MPFR_RNDN);
  mpfr_div(d, d, s, MPFR_RNDN);
  j.rel = mpfr_get_d(d, MPFR_RNDU);
  mpfr_clears(d, s, m, static_cast<mpfr_ptr>(nullptr));
  // A part tiny beside the modulus (or beside its factor's size in the trigonometric class) may
  // come out zero or of the other sign within the limit, like any other absolute error.
  if ((j.wrong == zero_for_nonzero || j.wrong == wrong_sign) && j.rel <= limit) j.wrong = none;
  if (j.wrong == zero_sign) j.rel = 0;
  return j;
}

// ---- The sample sets. ----

struct Sample {
  Z x, y;
  int n = 0;
};

struct Drawer {
  std::mt19937_64 rng;
  bool single;
  double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }
  double sign() { return (rng() & 1) ? -1.0 : 1.0; }
  // |v| log-uniform in [2^lo, 2^hi], random sign; rounded to the part's width.
  double log_uniform(double lo, double hi) {
    double v = sign() * std::exp2(lo + (hi - lo) * uniform());
    return single ? double(float(v)) : v;
  }
  double whole() { return single ? log_uniform(-149, 127.99) : log_uniform(-1074, 1023.99); }
  double moderate() { return log_uniform(-30, 30); }
  double tiny() { return single ? log_uniform(-149, -120) : log_uniform(-1074, -1000); }
  double special() {
    static const double d[] = {0.0, -0.0, INFINITY, -INFINITY, NAN, 1.0, -1.0, 0x1p-1074, -0x1p-1074, DBL_MIN,
                               -DBL_MIN, DBL_MAX, -DBL_MAX, 0.5, -3.0, 710.0};
    static const double s[] = {0.0, -0.0, INFINITY, -INFINITY, NAN, 1.0, -1.0, 0x1p-149, -0x1p-149, FLT_MIN,
                               -FLT_MIN, FLT_MAX, -FLT_MAX, 0.5, -3.0, 89.0};
    return single ? s[rng() % 16] : d[rng() % 16];
  }
  // Near the unit circle: |z| = 1 +- 2^-k, k up to 60, at any angle or near an axis.
  Z unit_circle() {
    double k = 1 + 59 * uniform();
    double r = 1 + sign() * std::exp2(-k);
    double t = (rng() % 3 == 0) ? sign() * std::exp2(-60 * uniform()) + (rng() % 4) * 1.5707963267948966
                                : 3.141592653589793 * (2 * uniform() - 1);
    Z z{r * std::cos(t), r * std::sin(t)};
    if (single) z = {double(float(z.re)), double(float(z.im))};
    return z;
  }
};

// exp's overflow edge for the argument's real part (CDEXP), or its imaginary part (CDSIN, CDCOS).
Z exp_edge(Drawer &d, const Fn &f) {
  // Rounded to the part's width, as the entry receives it (the single integer powers).
  double big = narrow(d.sign() * (690 + 60 * d.uniform()), d.single);
  if (f.trig == Trig::im) big = std::fabs(big) * (d.rng() % 8 == 0 ? -1.0 : 1.0);
  double other = d.rng() % 4 == 0 ? d.log_uniform(-1074, -20) : d.log_uniform(-30, 4);
  if (f.trig == Trig::im) return {big, other};
  return {other, big};
}

// A power whose log|x| or arg x lies below the part's range beside t = u log|x| - v arg x beyond
// exp's overflow (710 to 2710): a part +-1 beside a tiny one (arg x near +-pi or +-pi/2 carries
// t, v log|x| is the phase), or a tiny angle beside a large real part (log|x| carries t).
void beside_lost_log(Drawer &d, Sample &s) {
  double tiny = d.single ? d.log_uniform(-149, -64) : d.log_uniform(-1074, -540);
  switch (d.rng() % 3) {
  case 0: s.x = {-1, tiny}; break;
  case 1: s.x = {tiny, d.sign()}; break;
  default: s.x = {std::fabs(d.single ? d.log_uniform(1, 127) : d.log_uniform(1, 1023)), d.single ? tiny : d.log_uniform(-1074, -1000)};
  }
  double t = 710 + 2000 * d.uniform();
  double theta = std::atan2(s.x.im, s.x.re);
  // A zero u leaves the phase to v log|x| alone.
  if (std::fabs(theta) > 1) s.y = {d.rng() % 2 ? d.sign() * 0.0 : d.log_uniform(-30, 4), narrow(-t / theta, d.single)};
  else s.y = {narrow(t / std::log(std::fabs(s.x.re)), d.single), d.rng() % 2 ? 0.0 : d.log_uniform(-40, -1)};
}

enum Set { whole, moderate, axes, tiny, unit_circle, exp_edge_set, special, sets };
const char *const kSetNames[] = {"whole domain", "moderate", "axes", "tiny parts", "near the unit circle",
                                 "near exp's overflow", "special parts"};

Sample draw(Drawer &d, const Fn &f, Set set) {
  Sample s;
  auto part = [&](Set which) {
    switch (which) {
    case whole: return d.whole();
    case tiny: return d.tiny();
    case special: return d.special();
    default: return d.moderate();
    }
  };
  switch (set) {
  case whole:
  case moderate:
  case tiny:
  case special:
    s.x = {part(set), part(set)};
    s.y = {part(set == whole ? moderate : set), part(set == whole ? moderate : set)};
    if (set == whole && f.shape == Shape::binary && f.trig != Trig::phase) s.y = {d.whole(), d.whole()};
    break;
  case axes:
    s.x = d.rng() & 1 ? Z{d.sign() * 0.0, d.whole()} : Z{d.whole(), d.sign() * 0.0};
    s.y = d.rng() & 1 ? Z{d.sign() * 0.0, d.moderate()} : Z{d.moderate(), d.sign() * 0.0};
    break;
  case unit_circle:
    s.x = d.unit_circle();
    s.y = {d.moderate(), d.rng() % 3 == 0 ? 0.0 : d.moderate()};
    if (f.trig == Trig::phase) s.y = {d.log_uniform(-10, 40), d.rng() % 3 == 0 ? 0.0 : d.log_uniform(-10, 20)};
    break;
  case exp_edge_set:
    if (f.trig == Trig::phase && d.rng() % 4 == 0) {
      beside_lost_log(d, s);
    } else if (f.trig == Trig::phase) { // |x|^u near the overflow and underflow edges
      s.x = {d.log_uniform(-300, 300), d.log_uniform(-300, 300)};
      double l = 0.5 * std::log(s.x.re * s.x.re + s.x.im * s.x.im);
      if (!std::isfinite(l) || l == 0) l = 1;
      double t = d.sign() * (690 + 60 * d.uniform());
      s.y = {narrow(t / l, d.single), d.rng() % 2 ? 0.0 : d.log_uniform(-40, -1)};
    } else {
      s.x = exp_edge(d, f);
      s.y = {d.moderate(), d.moderate()};
    }
    break;
  default:
    break;
  }
  if (f.shape == Shape::binary && f.trig == Trig::none && set == exp_edge_set) { // products near overflow
    s.x = {d.log_uniform(400, 1023.99), d.log_uniform(400, 1023.99)};
    s.y = {d.log_uniform(-1023, 1023), d.log_uniform(-1023, 1023)};
    if (d.single) {
      s.x = {d.log_uniform(40, 127.9), d.log_uniform(40, 127.9)};
      s.y = {d.log_uniform(-127, 127), d.log_uniform(-127, 127)};
    }
  }
  // Integer powers: |n| log-uniform up to 2^31 (and small n).
  uint64_t r = d.rng();
  s.n = (r & 3) == 0 ? int(r % 41) - 20 : int(d.sign() * std::floor(std::exp2(31 * d.uniform())));
  return s;
}

// ---- The tallies. ----

struct Worst {
  double rel = 0;
  Sample at;
  Z got{0, 0};
  double exact_re = 0, exact_im = 0;
};

struct Tally {
  int samples = 0, over = 0, documented = 0;
  Worst worst;
  int wrong[kinds] = {};
  Worst wrong_at[kinds];
  int class_samples = 0, class_over = 0;
  double class_from = INFINITY, class_worst = 0;
};

std::string show(const Fn &f, const Sample &s) {
  char b[200];
  if (f.shape == Shape::binary)
    std::snprintf(b, sizeof b, "(%a, %a), (%a, %a)", s.x.re, s.x.im, s.y.re, s.y.im);
  else if (f.shape == Shape::integer_power)
    std::snprintf(b, sizeof b, "(%a, %a), %d", s.x.re, s.x.im, s.n);
  else if (f.shape == Shape::real_integer_power)
    std::snprintf(b, sizeof b, "%a, %d", s.x.re, s.n);
  else
    std::snprintf(b, sizeof b, "(%a, %a)", s.x.re, s.x.im);
  return b;
}

// Reports through __math2err are counted by th::RecordingHandler, which leaves the library's
// default result; its lines and those of the complex reporters go to /dev/null.
// The trigonometric argument a part feeds (for the class's start).
double trig_argument(const Fn &f, const Sample &s) {
  if (f.trig == Trig::im) return std::fabs(s.x.im);
  if (f.trig == Trig::re) return std::fabs(s.x.re);
  if (f.trig == Trig::phase) {
    std::complex<long double> l = std::log(std::complex<long double>(s.x.re, s.x.im));
    return double(std::fabs(s.y.im * l.real() + s.y.re * l.imag()));
  }
  return 0;
}

struct Outcome {
  int over = 0, wrong = 0;
};

Outcome sweep(const Fn &f, void *fn, const char *path, int per_set, uint64_t seed, FILE *csv, bool quiet,
              const th::RecordingHandler &reports) {
  Outcome out;
  double limit = f.single ? 0x1p-11 : 0x1p-40;
  Exact e;
  for (int set = 0; set < sets; ++set) {
    if (f.shape == Shape::real_integer_power && (set == unit_circle || set == exp_edge_set)) continue;
    Drawer d{std::mt19937_64(seed + 7919 * set + std::hash<std::string>{}(f.entry)), f.single};
    Tally t;
    for (int i = 0; i < per_set; ++i) {
      Sample s = draw(d, f, Set(set));
      if (f.shape == Shape::real_integer_power) s.x.im = 0;
      int before = reports.calls();
      Z got = call(f, fn, s.x, s.y, s.n);
      bool reported = reports.calls() > before;
      int g_last_type = reported ? reports.last().type : 0;
      oracle(f, s.x, s.y, s.n, e);
      ++t.samples;
      bool zero_base = s.x.re == 0 && s.x.im == 0 && (f.trig == Trig::phase || f.powi);
      // A zero divisor: 0/0 in the arithmetic, as specified.
      if (f.mpc2 == mpc_div && s.y.re == 0 && s.y.im == 0) zero_base = true;
      if (zero_base || (reported && (g_last_type == 1 || g_last_type == 5))) {
        ++t.documented;
        continue;
      }
      PartJudged re = judge_part(mpc_realref(e.v), mpc_imagref(e.v), e.size_re, e.modulus, got.re, got.im, f.single);
      PartJudged im = f.shape == Shape::modulus || f.shape == Shape::real_integer_power
                          ? PartJudged{}
                          : judge_part(mpc_imagref(e.v), mpc_realref(e.v), e.size_im, e.modulus, got.im, got.re, f.single);
      double rel = std::fmax(re.rel, im.rel);
      Wrong w = re.wrong != none && re.wrong != zero_sign ? re.wrong : im.wrong != none ? im.wrong : re.wrong;
      auto keep = [&](Worst &k, double r) {
        k.rel = r;
        k.at = s;
        k.got = got;
        k.exact_re = mpfr_get_d(mpc_realref(e.v), MPFR_RNDN);
        k.exact_im = mpfr_get_d(mpc_imagref(e.v), MPFR_RNDN);
      };

      // In the class a part may be finite or infinite beside the other's overflow, as long as
      // the modulus overflows in both: the rounded phase decides which part carries it.
      bool both_overflow = std::hypot(got.re, got.im) > (f.single ? double(FLT_MAX) : DBL_MAX) &&
                           std::isinf(f.single ? double(mpfr_get_flt(e.modulus, MPFR_RNDN)) : mpfr_get_d(e.modulus, MPFR_RNDN));
      bool in_class = e.trig_class && ((w != inf_for_finite && w != finite_for_inf) || both_overflow) &&
                      w != nan_for_number && w != number_for_nan;
      if (csv && f.plotted && i < kPlotted && (w == none || in_class) && std::isfinite(rel))
        std::fprintf(csv, "%s,%s,%s,%.6g,%.6g,%d\n", f.entry, path, kSetNames[set], mpfr_get_d(e.modulus, MPFR_RNDN),
                     rel / limit * 0x1p13, int(in_class));
      if (in_class) {
        ++t.class_samples;
        if (rel > limit || (w != none && w != zero_sign)) {
          ++t.class_over;
          t.class_from = std::fmin(t.class_from, trig_argument(f, s));
          if (std::isfinite(rel)) t.class_worst = std::fmax(t.class_worst, rel);
        }
        continue;
      }
      if (w != none) {
        if (t.wrong[w]++ == 0) keep(t.wrong_at[w], rel);
        if (w != zero_sign) ++out.wrong;
        continue;
      }
      if (rel > limit) {
        ++t.over;
        ++out.over;
      }
      if (rel > t.worst.rel) keep(t.worst, rel);
    }
    if (quiet && !t.over && !out.wrong) continue;
    std::printf("%-11s %-11s %-21s %6d samples, worst %.3g (%.3g units of the limit)%s\n", f.entry, path,
                kSetNames[set], t.samples, t.worst.rel, t.worst.rel / limit, t.over ? "" : "");
    if (t.worst.rel > limit)
      std::printf("  OVER  %d samples, worst at %s: got (%.17g, %.17g), exact (%.17g, %.17g)\n", t.over,
                  show(f, t.worst.at).c_str(), t.worst.got.re, t.worst.got.im, t.worst.exact_re, t.worst.exact_im);
    for (int w = 1; w < kinds; ++w)
      if (t.wrong[w])
        std::printf("  %s %s: %d, e.g. %s: got (%.17g, %.17g), exact (%.17g, %.17g)\n",
                    w == zero_sign ? "NOTE " : "WRONG", kWrongNames[w], t.wrong[w], show(f, t.wrong_at[w].at).c_str(),
                    t.wrong_at[w].got.re, t.wrong_at[w].got.im, t.wrong_at[w].exact_re, t.wrong_at[w].exact_im);
    if (t.class_over)
      std::printf("  CLASS trigonometric reduction: %d of %d over the limit, from |argument| = %.4g on; worst %.3g\n",
                  t.class_over, t.class_samples, t.class_from, t.class_worst);
    if (t.documented) std::printf("  NOTE  %d specified defaults (domain errors, total losses, zero bases)\n", t.documented);
  }
  std::fflush(stdout);
  return out;
}

bool selected(const Fn &f) { return th::env_lists("NUMLIB_COMPLEX_ONLY", {f.entry}); }

// Runs every selected entry on every path; the complex reporters' lines go to /dev/null.
Outcome run(int per_set, bool quiet, bool include_powi) {
  const char *dir = std::getenv("NUMLIB_SWEEP_CSV");
  FILE *csv = nullptr;
  if (dir && *dir) {
    std::string path = std::string(dir) + "/complex_" + th::build_name() + ".csv";
    csv = std::fopen(path.c_str(), "w");
    if (csv) std::fprintf(csv, "entry,path,set,modulus,units,class\n");
  }
  th::RecordingHandler reports;
  std::fflush(stderr);
  int saved = dup(2), null = open("/dev/null", O_WRONLY);
  dup2(null, 2);
  Outcome total;
  for (const Fn &f : kFns) {
    if (!selected(f) || (f.powi && !include_powi)) continue;
    void *fn = th::find(f.entry);
    if (!fn) continue;
    for (bool coprocessor : th::calls_build() ? std::vector<bool>{true, false} : std::vector<bool>{true}) {
      th::Paths paths(coprocessor);
      Outcome o = sweep(f, fn, coprocessor ? "coprocessor" : "software", per_set, 20270103, csv, quiet, reports);
      total.over += o.over;
      total.wrong += o.wrong;
    }
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(null);
  if (csv) std::fclose(csv);
  std::printf("%s: %d complex samples over the limit, %d wrong values\n", th::build_name().c_str(), total.over,
              total.wrong);
  return total;
}

TEST(ComplexSweep, SampleStaysWithinTheLimit) {
  Outcome o = run(1000, true, false);
  EXPECT_EQ(o.over, 0);
  EXPECT_EQ(o.wrong, 0);
}

TEST(ComplexSweep, DISABLED_EveryComplexIntrinsicOverTheWholeDomain) {
  const char *s = std::getenv("NUMLIB_COMPLEX_SAMPLES");
  int per_set = s && std::atoi(s) > 0 ? std::atoi(s) : 20000;
  run(per_set, false, true);
}

} // namespace
