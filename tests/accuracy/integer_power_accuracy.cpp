// Integer powers over the whole exponent range, against MPFR at 320 bits: the real ones (pow with
// an integral exponent, IF@DPOWI, IF@PowRI, IF@PowXI, IF@POWI) and the complex PowI forms, on
// each path of each build. Exponents: a quarter small (|n| <= 20), the rest log-uniform up to
// 2^31 in magnitude, -2^31 included; bases whose power lies in the part's range (|x| = e^(v/|n|))
// and, for one sample in eight, beyond it on either side, where only wrong values count.
//
// The measure of a part: |got - exact| / max(|exact part|, 2^-10 |exact|, the smallest normal),
// the complex sweep's measure (relative, normwise for a part tiny beside the modulus); the
// limit 2^-40 (2^-11 for the single kinds: the same 2^13 units of the last place). Wrong values:
// a NaN, an infinity for a finite result or a finite value for an overflow, a report for a
// result in range, a zero or a wrong sign over the limit.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "numlib/complex/complex_types.hpp"
#include "tests/accuracy/sampling.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/oracle.hpp"
#include "tests/support/reports.hpp"

namespace {

constexpr mpfr_prec_t kPrec = 320;

enum class Form { pow, real_int, single_int, complex8, complex16 };

struct Entry {
  const char *name;
  Form form;
};

const Entry kEntries[] = {
    {"pow", Form::pow},           {"IF@DPOWI", Form::real_int},   {"IF@PowRI", Form::real_int},
    {"IF@PowXI", Form::real_int}, {"IF@POWI", Form::single_int},  {"IF@C8PowI", Form::complex8},
    {"IF@C16PowI", Form::complex16}, {"IF@C32PowI", Form::complex16},
};

bool single(Form f) { return f == Form::single_int || f == Form::complex8; }
bool complex_form(Form f) { return f == Form::complex8 || f == Form::complex16; }

struct Z {
  double re, im;
};

Z call(const Entry &e, void *fn, Z x, int n) {
  const bool fpu = th::fpu_build();
  using L = long double;
  switch (e.form) {
  case Form::pow: return {reinterpret_cast<double (*)(double, double)>(fn)(x.re, double(n)), 0};
  case Form::real_int:
    if (fpu) return {double(reinterpret_cast<L (*)(L, int)>(fn)(x.re, n)), 0};
    return {reinterpret_cast<double (*)(double, int)>(fn)(x.re, n), 0};
  case Form::single_int:
    if (fpu) return {double(float(reinterpret_cast<L (*)(L, int)>(fn)(x.re, n))), 0};
    return {double(reinterpret_cast<float (*)(float, int)>(fn)(float(x.re), n)), 0};
  case Form::complex8: {
    Complex8 r;
    reinterpret_cast<Complex8 *(*)(Complex8 *, Complex8, int)>(fn)(&r, {float(x.re), float(x.im)}, n);
    return {r.re, r.im};
  }
  case Form::complex16: {
    Complex16 r;
    reinterpret_cast<Complex16 *(*)(Complex16 *, Complex16, int)>(fn)(&r, {x.re, x.im}, n);
    return {r.re, r.im};
  }
  }
  return {0, 0};
}

// Reports counted; the library's default result kept, without the line.
int g_reports = 0;
int keep_default(th::Record *) {
  ++g_reports;
  return 1;
}

// x^n: a real base's from the one oracle map, a complex one's as the modulus to the power n and
// the angle n arg x, at kPrec bits.
void exact_power(Z x, int n, mpfr_t re, mpfr_t im, mpfr_t mod) {
  mpfr_t a, b, t;
  mpfr_inits2(kPrec, a, b, t, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(a, x.re, MPFR_RNDN);
  mpfr_set_d(b, x.im, MPFR_RNDN);
  if (x.im == 0) {
    oracle::value(*oracle::find("powi"), re, x.re, n);
    mpfr_set_zero(im, 1);
    mpfr_abs(mod, re, MPFR_RNDN);
  } else {
    mpfr_hypot(mod, a, b, MPFR_RNDN);
    mpfr_pow_si(mod, mod, n, MPFR_RNDN);
    mpfr_atan2(t, b, a, MPFR_RNDN);
    mpfr_mul_si(t, t, n, MPFR_RNDN);
    mpfr_sin_cos(im, re, t, MPFR_RNDN);
    mpfr_mul(re, re, mod, MPFR_RNDN);
    mpfr_mul(im, im, mod, MPFR_RNDN);
  }
  mpfr_clears(a, b, t, static_cast<mpfr_ptr>(nullptr));
}

struct Tally {
  double worst = 0; // in units of the limit
  Z worst_x{};
  int worst_n = 0;
  int samples = 0, wrong = 0, reported = 0;
  std::string first_wrong;
};

// One part: its measure, or true for a wrong value.
bool judge_part(mpfr_t exact, mpfr_t mod, double got, bool single_kind, bool reported, double &measure) {
  const double limit = single_kind ? 0x1p-11 : 0x1p-40;
  double rounded = single_kind ? double(mpfr_get_flt(exact, MPFR_RNDN)) : mpfr_get_d(exact, MPFR_RNDN);
  double rounded_mod = single_kind ? double(mpfr_get_flt(mod, MPFR_RNDN)) : mpfr_get_d(mod, MPFR_RNDN);
  measure = 0;
  if (std::isnan(got)) return true;
  if (std::isinf(rounded)) return !(std::isinf(got) && std::signbit(got) == std::signbit(rounded));
  if (std::isinf(got)) return true;
  if (reported && !std::isinf(rounded_mod)) return true; // a report for a finite result
  mpfr_t d, s;
  mpfr_inits2(kPrec, d, s, static_cast<mpfr_ptr>(nullptr));
  mpfr_sub_d(d, exact, got, MPFR_RNDN);
  mpfr_abs(d, d, MPFR_RNDN);
  mpfr_abs(s, exact, MPFR_RNDN);
  mpfr_mul_2si(mod, mod, -10, MPFR_RNDN);
  if (mpfr_cmp(s, mod) < 0) mpfr_set(s, mod, MPFR_RNDN);
  mpfr_mul_2si(mod, mod, 10, MPFR_RNDN);
  double floor = single_kind ? double(FLT_MIN) : DBL_MIN;
  if (mpfr_cmp_d(s, floor) < 0) mpfr_set_d(s, floor, MPFR_RNDN);
  mpfr_div(d, d, s, MPFR_RNDN);
  measure = mpfr_get_d(d, MPFR_RNDU) / limit;
  mpfr_clears(d, s, static_cast<mpfr_ptr>(nullptr));
  bool zero_or_sign = (rounded != 0 && got == 0) || (rounded != 0 && std::signbit(rounded) != std::signbit(got));
  return zero_or_sign && measure > 1;
}

Tally run(const Entry &e, void *fn, std::mt19937_64 &rng, int count) {
  Tally t;
  std::uniform_real_distribution<double> u(0.0, 1.0);
  mpfr_t re, im, mod;
  mpfr_inits2(kPrec, re, im, mod, static_cast<mpfr_ptr>(nullptr));
  const double span = single(e.form) ? 87.0 : 708.0; // ln of the part's largest value, about
  for (int i = 0; i < count; ++i) {
    int n;
    if (i % 4 == 0) n = int(rng() % 41) - 20;
    else {
      double m = std::floor(std::exp2(31 * u(rng)));
      n = rng() & 1 ? int(-m) : int(m >= 0x1p31 ? 0x1p31 - 1 : m);
      if (i % 97 == 1) n = INT_MIN;
    }
    double v = (i % 8 == 7 ? 1.3 : 1.0) * span * (2 * u(rng) - 1);
    double r = std::exp(v / (n == 0 ? 1 : std::fabs(double(n))));
    Z x;
    if (complex_form(e.form)) {
      double th = 2 * M_PI * u(rng);
      x = {r * std::cos(th), r * std::sin(th)};
    } else {
      x = {rng() & 1 ? -r : r, 0};
    }
    if (single(e.form)) x = {double(float(x.re)), double(float(x.im))};
    // Zero and infinite bases are the specified steps' and Annex G's, not this test's.
    if ((x.re == 0 && x.im == 0) || !std::isfinite(x.re) || !std::isfinite(x.im)) continue;
    g_reports = 0;
    Z got = call(e, fn, x, n);
    exact_power(x, n, re, im, mod);
    ++t.samples;
    bool reported = g_reports > 0;
    if (reported) ++t.reported;
    double m_re, m_im = 0;
    bool wrong = judge_part(re, mod, got.re, single(e.form), reported, m_re);
    if (complex_form(e.form)) wrong = judge_part(im, mod, got.im, single(e.form), reported, m_im) || wrong;
    if (wrong) {
      if (t.wrong++ == 0) {
        char b[160];
        std::snprintf(b, sizeof b, "(%a, %a)^%d = (%a, %a)", x.re, x.im, n, got.re, got.im);
        t.first_wrong = b;
      }
      continue;
    }
    double m = std::fmax(m_re, m_im);
    if (m > t.worst) {
      t.worst = m;
      t.worst_x = x;
      t.worst_n = n;
    }
  }
  mpfr_clears(re, im, mod, static_cast<mpfr_ptr>(nullptr));
  return t;
}

TEST(IntegerPowers, WithinTheLimitForEveryExponent) {
  using Set = void (*)(th::Handler);
  Set set = th::fn<void(th::Handler)>("_set_matherr");
  ASSERT_NE(set, nullptr);
  set(&keep_default);
  const int count = acc::samples() / 4;
  for (const Entry &e : kEntries) {
    void *fn = th::find(e.name);
    if (!fn) continue;
    for (bool coprocessor : th::calls_build() ? std::vector<bool>{true, false} : std::vector<bool>{true}) {
      th::Paths paths(coprocessor);
      std::mt19937_64 rng(0x90e15 + std::hash<std::string>{}(e.name));
      Tally t = run(e, fn, rng, count);
      const char *path = coprocessor ? "coprocessor" : "software";
      std::printf("%-11s %-12s %6d samples: worst %.4f of the limit at (%a, %a)^%d, %d wrong, %d reported\n", e.name,
                  path, t.samples, t.worst, t.worst_x.re, t.worst_x.im, t.worst_n, t.wrong, t.reported);
      EXPECT_EQ(t.wrong, 0) << e.name << " " << path << ": first " << t.first_wrong;
      EXPECT_LE(t.worst, 1.0) << e.name << " " << path << ": worst at (" << t.worst_x.re << ", " << t.worst_x.im
                              << ")^" << t.worst_n;
    }
  }
  set(nullptr);
}

} // namespace
