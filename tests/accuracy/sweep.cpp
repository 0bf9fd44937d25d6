// The whole-domain sweep (outside CI; scripts/accuracy-sweep runs it for every build): every real
// function of the build, on each path, over its whole domain, log-uniform in both directions from
// zero and from each special point of the function (+-1, the overflow and underflow thresholds,
// multiples of pi/2, the Bessel functions' zeros and split), against MPFR. It lists every region
// whose relative error exceeds 2^-40 and every wrong value (a wrong sign, an infinity for a finite
// value, a zero for a representable nonzero one, a number for a NaN, a NaN for a number), each with
// its worst argument, and can write the samples as CSV for the accuracy plots.
//
// The measure is |got - exact| / max(|exact|, s, 2^-1022): s = 0 for most functions; for sine and
// cosine beyond pi/4 and the Bessel functions past their first zero the error is judged against
// the function's size instead of its value near a zero (s = 1, or the Bessel envelope
// min(1, sqrt(2/(pi x)))); the tangent beyond pi/4 is judged as the argument error it amounts to
// (|got - exact| / max(1, |exact|)^2). The floor 2^-1022 makes subnormal results count in ulps.
//
// Run (disabled in the accuracy test, which ctest runs):
//   build/host/bin/numlib_accuracy --numlib-build=numcall_stack --gtest_also_run_disabled_tests \
//       --gtest_filter='*Sweep*'
// NUMLIB_SWEEP_SAMPLES (samples per binade of the offset, default 4), NUMLIB_SWEEP_ONLY (a
// comma list of probe names), NUMLIB_SWEEP_CSV (a directory for the samples as CSV).
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/harness.hpp"
#include "tests/support/oracle.hpp"
#include "tests/support/reports.hpp"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLimit = 0x1p-40; // the relative error a region may not exceed

// ---- What is swept. ----

enum class Scale { relative, unit_beyond_quarter_pi, tangent, bessel };

// Calls the probe's entry with the swept argument x; the oracle sets r to the exact value.
struct Probe;
using Call = double (*)(const Probe &p, void *fn, double x);
using Oracle = int (*)(const Probe &p, mpfr_t r, mpfr_t x);

struct Probe {
  std::string name;  // as printed: "pow(x, 0.5)"
  const char *entry; // export base name
  Call call;
  Oracle oracle;
  Scale scale;
  std::vector<double> anchors;
  double other = 0; // the fixed argument of a two-argument function
  int order = 0;    // jn, yn
  const oracle::Function *f = nullptr; // the entry's function (tests/support/oracle.hpp)
  double first_zero = 0; // where the Bessel envelope takes over
  bool plotted = true;    // written to the CSV of the plots
};

double call_x(const Probe &, void *fn, double x) { return reinterpret_cast<double (*)(double)>(fn)(x); }
double call_x_other(const Probe &p, void *fn, double x) {
  return reinterpret_cast<double (*)(double, double)>(fn)(x, p.other);
}
double call_other_x(const Probe &p, void *fn, double x) {
  return reinterpret_cast<double (*)(double, double)>(fn)(p.other, x);
}
double call_n_x(const Probe &p, void *fn, double x) {
  return reinterpret_cast<double (*)(int, double)>(fn)(p.order, x);
}
double call_modf_frac(const Probe &, void *fn, double x) {
  double ip;
  return reinterpret_cast<double (*)(double, double *)>(fn)(x, &ip);
}
double call_modf_int(const Probe &, void *fn, double x) {
  double ip;
  reinterpret_cast<double (*)(double, double *)>(fn)(x, &ip);
  return ip;
}

int oracle_1(const Probe &p, mpfr_t r, mpfr_t x) { return p.f->exact(r, x, x, p.order); }
// A two-argument function's value with the probe's fixed argument first or second.
int oracle_with_other(const Probe &p, mpfr_t r, mpfr_t x, bool other_first) {
  mpfr_t o;
  mpfr_init2(o, 64);
  mpfr_set_d(o, p.other, MPFR_RNDN);
  int t = other_first ? p.f->exact(r, o, x, 0) : p.f->exact(r, x, o, 0);
  mpfr_clear(o);
  return t;
}
int oracle_x_other(const Probe &p, mpfr_t r, mpfr_t x) { return oracle_with_other(p, r, x, false); }
int oracle_other_x(const Probe &p, mpfr_t r, mpfr_t x) { return oracle_with_other(p, r, x, true); }
int oracle_modf_fraction(const Probe &, mpfr_t r, mpfr_t x) {
  if (mpfr_inf_p(x)) return mpfr_set_zero(r, mpfr_sgn(x)), 0; // modf(+-inf) has a +-0 fraction
  return mpfr_frac(r, x, MPFR_RNDN);
}

const double kExpOver = 0x1.62e42fefa39efp+9;  // 709.782712893384, the largest x with e^x finite
const double kExpUnder = -0x1.74910d52d3051p+9; // -745.1332191019411, below it e^x rounds to 0
const double kExpMin = -0x1.6232bdd7abcd2p+9;   // -708.3964185322641, e^x = DBL_MIN
const double kHypOver = 0x1.633ce8fb9f87dp+9;   // 710.4758600739439, e^x / 2 overflows above

// The probes of the build: the entries and points below first, then every other C entry of the
// build's export table that takes doubles (or an order and a double), with default points, so
// that an entry without its own line here is swept all the same.
std::vector<Probe> probes() {
  std::vector<Probe> v;
  auto one = [&](const char *name, Scale s, std::vector<double> anchors, double first_zero = 0) {
    Probe p{name, name, call_x, oracle_1, s, anchors};
    p.first_zero = first_zero;
    v.push_back(p);
  };
  one("sqrt", Scale::relative, {0, 1, DBL_MIN, DBL_MAX});
  one("exp", Scale::relative, {0, 1, kExpOver, kExpMin, kExpUnder});
  for (const char *f : {"log", "log10", "log2"}) one(f, Scale::relative, {0, 1, DBL_MIN, DBL_MAX});
  one("sinh", Scale::relative, {0, 1, kExpOver, kHypOver, -kHypOver});
  one("cosh", Scale::relative, {0, 1, kExpOver, kHypOver, -kHypOver});
  one("tanh", Scale::relative, {0, 1, -1, 22});
  one("asinh", Scale::relative, {0, 1, -1, 0x1p511});
  one("acosh", Scale::relative, {0, 1, 2, 0x1p511});
  one("atanh", Scale::relative, {0, 1, -1, 0.5});
  std::vector<double> trig = {0, kPi / 4, kPi / 2, kPi, 3 * kPi / 2, 2 * kPi, -kPi / 2, 100 * kPi, 0x1p30 * kPi};
  one("sin", Scale::unit_beyond_quarter_pi, trig);
  one("cos", Scale::unit_beyond_quarter_pi, trig);
  one("tan", Scale::tangent, trig);
  one("atan", Scale::relative, {0, 1, -1});
  one("asin", Scale::relative, {0, 1, -1, 0.5});
  one("acos", Scale::relative, {0, 1, -1, 0.5});
  one("ceil", Scale::relative, {0, 1, -1, 0x1p52});
  one("floor", Scale::relative, {0, 1, -1, 0x1p52});
  one("fabs", Scale::relative, {0});
  one("j0", Scale::bessel, {0, 2.404825557695773, 8}, 2.404825557695773);
  one("j1", Scale::bessel, {0, 3.8317059702075125, 8}, 3.8317059702075125);
  one("y0", Scale::bessel, {0, 0.8935769662791675, 8}, 0.8935769662791675);
  one("y1", Scale::bessel, {0, 2.197141326031017, 8}, 2.197141326031017);
  v.push_back(Probe{"modf fraction", "modf", call_modf_frac, oracle_modf_fraction, Scale::relative, {0, 1, -1, 0x1p52}});
  {
    Probe p{"modf integer part", "modf", call_modf_int, oracle_1, Scale::relative, {0, 1, -1, 0x1p52}};
    p.f = oracle::find("trunc");
    v.push_back(p);
  }
  auto two = [&](const char *entry, bool x_first, double other, std::vector<double> anchors, Scale s = Scale::relative) {
    char name[96];
    if (x_first)
      std::snprintf(name, sizeof name, "%s(x, %.17g)", entry, other);
    else
      std::snprintf(name, sizeof name, "%s(%.17g, x)", entry, other);
    Probe p{name, entry, x_first ? call_x_other : call_other_x, x_first ? oracle_x_other : oracle_other_x, s, anchors};
    p.other = other;
    p.plotted = p.name == "pow(x, 0.5)" || p.name == "pow(2, x)" || p.name == "atan2(x, 1)" || p.name == "hypot(x, 1)" ||
                p.name == "fmod(x, 3)";
    v.push_back(p);
  };
  for (double y : {0.5, 2.0, -1.0, 3.0, -3.0, 0.0, 1e3, -1e3, 2147483649.0, 0x1p53 - 1, 1e300, -1e300, 1.5e2, double(NAN)})
    two("pow", true, y, {0, 1, -1, 2, -2, 10});
  for (double x : {2.0, 0.5, 10.0, -1.0, -2.0, 1.0 + 0x1p-52, 1.0 - 0x1p-53, 2.718281828459045, 0.0, double(NAN)})
    two("pow", false, x, {0, 1, -1, 1024, -1024, -1074, 2147483649.0});
  for (double o : {1.0, -1.0, 0.0, 1e300, 1e-300})
    two("atan2", true, o, {0, 1, -1});
  for (double o : {1.0, -1.0, 0.0, 0x1p1023, 0x0.8p-1022})
    two("atan2", false, o, {0, 1, -1});
  for (double o : {0.0, 1.0, 3.0, 1e-300, 1e300})
    two("hypot", true, o, {0, 1, DBL_MAX});
  for (double o : {1.0, 3.0, 0.1, 1e-300, 1e300, kPi})
    two("fmod", true, o, {0, 1, -1});
  auto order = [&](const char *entry, int n, Scale s, std::vector<double> anchors, double first_zero) {
    char name[32];
    std::snprintf(name, sizeof name, "%s(%d, x)", entry, n);
    Probe p{name, entry, call_n_x, oracle_1, s, anchors};
    p.order = n;
    p.plotted = n == 2;
    p.first_zero = first_zero;
    v.push_back(p);
  };
  for (int n : {1, 2, 10, -1})
    for (bool second : {false, true})
      order(second ? "yn" : "jn", n, Scale::bessel, {0, 8}, second ? 0.9 + std::abs(n) : 2.4 + std::abs(n));

  // The build's other C entries of doubles, at default points.
  for (const th::ExportRow &e : th::export_rows()) {
    std::string sig = e.signature;
    if (!(e.base[0] >= 'a' && e.base[0] <= 'z')) continue;
    bool swept = false;
    for (const Probe &p : v) swept |= std::strcmp(p.entry, e.base) == 0;
    if (swept) continue;
    if (sig == "double(double)") one(e.base, Scale::relative, {0, 1, -1});
    if (sig == "double(double, double)")
      for (bool x_first : {true, false}) two(e.base, x_first, 1.0, {0, 1, -1});
    if (sig == "double(int, double)") order(e.base, 2, Scale::relative, {0, 1}, 0);
  }
  for (Probe &p : v)
    if (!p.f && p.oracle != oracle_modf_fraction) p.f = oracle::of_export(p.entry);
  return v;
}

// ---- The arguments: a + s 2^k (1 + u) for every binade k of the offset, both sides s. ----

struct Sample {
  double x;
  int anchor, side, k; // the region the sample belongs to
};

std::vector<Sample> arguments(const Probe &p, int per_binade, std::mt19937_64 &rng) {
  std::vector<Sample> out;
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int a = 0; a < int(p.anchors.size()); ++a) {
    double at = p.anchors[a];
    out.push_back({at, a, 0, -2000});
    int e = at == 0 ? -1074 : std::ilogb(at) - 54;
    if (e < -1074) e = -1074;
    for (int side : {-1, 1}) {
      double n = at; // the neighbours one by one: thresholds sit between two doubles
      for (int i = 0; i < 8; ++i) {
        n = std::nextafter(n, side * INFINITY);
        if (std::isfinite(n)) out.push_back({n, a, side, std::ilogb(std::fabs(n - at))});
      }
      for (int k = e; k <= 1023; ++k)
        for (int i = 0; i < per_binade; ++i) {
          double d = std::ldexp(1.0 + u(rng), k);
          double x = at + side * d;
          if (std::isfinite(x) && x != at) out.push_back({x, a, side, k});
        }
    }
  }
  for (double special : {double(INFINITY), -double(INFINITY), double(NAN), 0.0, -0.0, DBL_MAX, -DBL_MAX, 0x1p-1074, -0x1p-1074})
    out.push_back({special, -1, 0, 0});
  return out;
}

// ---- Judging one result. ----

enum Wrong { none, wrong_sign, zero_sign, inf_for_finite, finite_for_inf, zero_for_nonzero, number_for_nan, nan_for_number,
             domain_default, total_loss, kinds };
const char *const kWrongNames[] = {"",
                                   "wrong sign",
                                   "sign of a zero",
                                   "infinity for a finite value",
                                   "finite for an overflow",
                                   "zero for a nonzero value",
                                   "number for a NaN",
                                   "NaN for a number",
                                   "documented: a domain error (reported) gives the reporter's default",
                                   "documented: a total loss of significance reported"};

struct Judged {
  double rel = 0; // the measure above
  double ulps = 0;
  Wrong wrong = none;
};

Judged judge(const Probe &p, double x, double got, mpfr_t exact) {
  Judged j;
  double rounded = mpfr_get_d(exact, MPFR_RNDN);
  if (mpfr_nan_p(exact)) {
    if (!std::isnan(got)) j.wrong = number_for_nan;
    return j;
  }
  if (std::isnan(got)) {
    j.wrong = nan_for_number;
    return j;
  }
  if (std::isinf(rounded)) {
    if (!std::isinf(got)) j.wrong = finite_for_inf;
    else if ((got > 0) != (rounded > 0)) j.wrong = wrong_sign;
    return j;
  }
  if (std::isinf(got)) {
    j.wrong = inf_for_finite;
    return j;
  }
  if (rounded != 0 && got == 0) j.wrong = zero_for_nonzero;
  else if (rounded != 0 && std::signbit(rounded) != std::signbit(got)) j.wrong = wrong_sign;
  else if (mpfr_zero_p(exact) && got == 0 && std::signbit(got) != (mpfr_signbit(exact) != 0)) j.wrong = zero_sign;
  double s = 0;
  double ax = std::fabs(x);
  if (p.scale == Scale::unit_beyond_quarter_pi && ax > kPi / 4) s = 1;
  if (p.scale == Scale::bessel && ax > 0.75 * p.first_zero) s = std::fmin(1.0, std::sqrt(2 / (kPi * ax)));
  mpfr_t d;
  mpfr_init2(d, 200);
  mpfr_sub_d(d, exact, got, MPFR_RNDN);
  double diff = std::fabs(mpfr_get_d(d, MPFR_RNDN));
  mpfr_clear(d);
  double size = std::fabs(rounded);
  // Near a zero of an oscillating function a wrong sign or a zero is an absolute error like any
  // other, judged against the function's size.
  if (s > 0 && (j.wrong == wrong_sign || j.wrong == zero_for_nonzero) && std::fabs(got - rounded) <= kLimit * s)
    j.wrong = none;
  if (p.scale == Scale::tangent && ax > kPi / 4) {
    double m = std::fmax(1.0, size);
    j.rel = diff / m / m;
  } else {
    j.rel = diff / std::fmax(std::fmax(size, s), DBL_MIN);
  }
  double ulp = size == 0 ? 0x1p-1074 : std::fmax(std::ldexp(1.0, std::ilogb(size) - 52), 0x1p-1074);
  j.ulps = diff / ulp;
  return j;
}

// ---- The regions: (anchor, side, binade of the offset), merged where neighbours agree. ----

struct Region {
  double max_rel = 0, max_ulps = 0, worst_x = 0, worst_got = 0, worst_exact = 0;
  int over = 0, count = 0;
  int wrong[kinds] = {};
  double wrong_x[kinds] = {}, wrong_got[kinds] = {}, wrong_exact[kinds] = {};
  int wrong_reported[kinds] = {};
};

std::string anchor_name(const Probe &p, int a) {
  if (a < 0) return "special";
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", p.anchors[a]);
  return b;
}

// The algorithmic classes the documentation names, where the specified steps cannot do better and
// a region over the limit is expected: the reduction of a trigonometric argument by a rounded pi
// (53 bits on the software path, 64 on the coprocessor; the error grows with |x|), and the
// Bessel functions' asymptotic form beyond 8, whose phase x - pi/4 (or 3pi/4) is a rounded double.
const char *documented_class(const Probe &p, double x) {
  if (!std::isfinite(x)) return nullptr;
  if ((p.scale == Scale::unit_beyond_quarter_pi || p.scale == Scale::tangent) && std::fabs(x) > kPi / 4)
    return "argument reduction by a rounded pi";
  if (p.scale == Scale::bessel && std::fabs(x) >= 8) return "asymptotic phase rounded to double";
  return nullptr;
}

struct ClassTally {
  int samples = 0, over = 0, wrong = 0;
  double smallest = INFINITY; // the smallest |x| over the limit or wrong
  double worst_rel = 0;
};

struct Summary {
  int regions_over = 0, wrong_values = 0;
};

Summary sweep(const Probe &p, void *fn, const char *path, int per_binade, FILE *csv,
              const th::RecordingHandler &reports) {
  std::mt19937_64 rng(std::hash<std::string>{}(p.name));
  std::vector<Sample> args = arguments(p, per_binade, rng);
  std::map<std::tuple<int, int, int>, Region> regions;
  mpfr_t x, exact;
  mpfr_init2(x, 64);
  mpfr_init2(exact, 160);
  double max_ulps = 0;
  ClassTally tally;
  const char *class_name = nullptr;
  for (const Sample &s : args) {
    int before = reports.calls();
    double got = p.call(p, fn, s.x);
    bool reported = reports.calls() > before;
    mpfr_set_d(x, s.x, MPFR_RNDN);
    mpfr_clear_flags();
    int t = p.oracle(p, exact, x);
    mpfr_subnormalize(exact, t, MPFR_RNDN);
    Judged j = judge(p, s.x, got, exact);
    if (reported && j.wrong != none && reports.last().type == 1) j.wrong = domain_default;
    if (reported && j.wrong != none && reports.last().type == 5) j.wrong = total_loss;
    if (csv && p.plotted && s.anchor >= 0)
      std::fprintf(csv, "%s,%s,%.17g,%.17g,%.6g,%.6g,%d\n", p.name.c_str(), path, p.anchors[s.anchor], s.x,
                   j.wrong == none ? j.ulps : -1.0, j.wrong == none ? j.rel : -1.0, int(j.wrong));
    if (const char *c = documented_class(p, s.x); c && j.wrong < domain_default) {
      class_name = c;
      ++tally.samples;
      bool bad = j.wrong != none || j.rel > kLimit;
      tally.over += j.wrong == none && j.rel > kLimit;
      tally.wrong += j.wrong != none;
      if (bad && std::fabs(s.x) < tally.smallest) tally.smallest = std::fabs(s.x);
      if (j.wrong == none && j.rel > tally.worst_rel) tally.worst_rel = j.rel;
      continue;
    }
    Region &r = regions[{s.anchor, s.side, s.k}];
    ++r.count;
    if (j.wrong != none) {
      if (r.wrong[j.wrong]++ == 0) {
        r.wrong_x[j.wrong] = s.x;
        r.wrong_got[j.wrong] = got;
        r.wrong_exact[j.wrong] = mpfr_get_d(exact, MPFR_RNDN);
        r.wrong_reported[j.wrong] = reported ? reports.last().type : 0;
      }
    } else if (j.rel > r.max_rel) {
      r.max_rel = j.rel;
      r.max_ulps = j.ulps;
      r.worst_x = s.x;
      r.worst_got = got;
      r.worst_exact = mpfr_get_d(exact, MPFR_RNDN);
    }
    if (j.wrong == none && j.rel > kLimit) ++r.over;
    if (j.wrong == none && j.ulps > max_ulps) max_ulps = j.ulps;
  }
  mpfr_clears(x, exact, static_cast<mpfr_ptr>(nullptr));

  Summary sum;
  std::printf("%-28s %-12s %7zu samples, largest error %.3g ulp (outside the classes)\n", p.name.c_str(), path, args.size(), max_ulps);
  // Runs of neighbouring binades over the limit are printed as one region.
  auto it = regions.begin();
  while (it != regions.end()) {
    auto [a, side, k] = it->first;
    if (it->second.max_rel > kLimit) {
      Region merged = it->second;
      int k_end = k;
      auto nx = std::next(it);
      while (nx != regions.end() && std::get<0>(nx->first) == a && std::get<1>(nx->first) == side &&
             nx->second.max_rel > kLimit) {
        k_end = std::get<2>(nx->first);
        merged.over += nx->second.over;
        merged.count += nx->second.count;
        if (nx->second.max_rel > merged.max_rel) {
          merged.max_rel = nx->second.max_rel;
          merged.max_ulps = nx->second.max_ulps;
          merged.worst_x = nx->second.worst_x;
          merged.worst_got = nx->second.worst_got;
          merged.worst_exact = nx->second.worst_exact;
        }
        it = nx;
        nx = std::next(it);
      }
      ++sum.regions_over;
      std::printf("  OVER  from %s %s, offsets 2^%d..2^%d: %d of %d over, worst %.3g ulp (relative %.3g) at x = %a "
                  "(%.17g): got %.17g, exact %.17g\n",
                  anchor_name(p, a).c_str(), side < 0 ? "down" : side > 0 ? "up" : "at", k, k_end + 1, merged.over,
                  merged.count, merged.max_ulps, merged.max_rel, merged.worst_x, merged.worst_x, merged.worst_got,
                  merged.worst_exact);
    }
    ++it;
  }
  // Wrong values, one line a run of neighbouring binades of one kind.
  for (int w = 1; w < domain_default; ++w)
    for (auto it = regions.begin(); it != regions.end(); ++it) {
      if (!it->second.wrong[w]) continue;
      auto [a, side, k] = it->first;
      const Region &first = it->second;
      int n = first.wrong[w], count = first.count, k_end = k;
      for (auto nx = std::next(it); nx != regions.end() && std::get<0>(nx->first) == a &&
                                    std::get<1>(nx->first) == side && nx->second.wrong[w];
           it = nx, nx = std::next(nx)) {
        n += nx->second.wrong[w];
        count += nx->second.count;
        k_end = std::get<2>(nx->first);
      }
      ++sum.wrong_values;
      std::printf("  %s %s: from %s %s, offsets 2^%d..2^%d: %d of %d, e.g. x = %a (%.17g): got %.17g, exact %.17g%s\n",
                  "WRONG", kWrongNames[w], anchor_name(p, a).c_str(),
                  side < 0 ? "down" : side > 0 ? "up" : "at", k, k_end + 1, n, count, first.wrong_x[w], first.wrong_x[w],
                  first.wrong_got[w], first.wrong_exact[w],
                  first.wrong_reported[w] ? (" [reported, type " + std::to_string(first.wrong_reported[w]) + "]").c_str()
                                          : "");
    }
  if (class_name && (tally.over || tally.wrong))
    std::printf("  CLASS %s: %d of %d samples over the limit and %d wrong, from |x| = %.3g on; worst relative %.3g\n",
                class_name, tally.over, tally.samples, tally.wrong, tally.smallest, tally.worst_rel);
  // The documented behaviours, one line each.
  for (int w = domain_default; w < kinds; ++w) {
    int n = 0;
    const Region *first = nullptr;
    for (auto &[key, r] : regions)
      if (r.wrong[w]) {
        n += r.wrong[w];
        if (!first) first = &r;
      }
    if (n)
      std::printf("  NOTE  %s: %d samples, e.g. x = %.17g: got %.17g\n", kWrongNames[w], n, first->wrong_x[w],
                  first->wrong_got[w]);
  }
  std::fflush(stdout);
  return sum;
}

bool selected(const Probe &p) { return th::env_lists("NUMLIB_SWEEP_ONLY", {p.name, p.entry}); }

TEST(Sweep, DISABLED_EveryRealFunctionOverItsWholeDomain) {
  const char *s = std::getenv("NUMLIB_SWEEP_SAMPLES");
  int per_binade = s && std::atoi(s) > 0 ? std::atoi(s) : 4;
  const char *dir = std::getenv("NUMLIB_SWEEP_CSV");
  FILE *csv = nullptr;
  if (dir && *dir) {
    std::string path = std::string(dir) + "/sweep_" + th::build_name() + ".csv";
    csv = std::fopen(path.c_str(), "w");
    ASSERT_NE(csv, nullptr) << path;
    std::fprintf(csv, "probe,path,anchor,x,ulps,relative,wrong\n");
  }
  // Reports are counted, and the library's own default result kept (no line, no errno).
  th::RecordingHandler reports;
  reports.keep();
  Summary total;
  for (const Probe &p : probes()) {
    if (!selected(p)) continue;
    if (!p.f && p.oracle != oracle_modf_fraction) {
      ADD_FAILURE() << p.entry << ": no function in tests/support/oracle.hpp";
      continue;
    }
    void *fn = th::find(p.entry);
    if (!fn) {
      std::printf("%s: not exported by %s\n", p.entry, th::build_name().c_str());
      continue;
    }
    for (bool coprocessor : th::calls_build() ? std::vector<bool>{true, false} : std::vector<bool>{true}) {
      th::Paths paths(coprocessor);
      const char *path = coprocessor ? "coprocessor" : "software";
      Summary one = sweep(p, fn, path, per_binade, csv, reports);
      total.regions_over += one.regions_over;
      total.wrong_values += one.wrong_values;
    }
  }
  if (csv) std::fclose(csv);
  std::printf("%s: %d regions over 2^-40, %d groups of wrong values\n", th::build_name().c_str(), total.regions_over,
              total.wrong_values);
}

} // namespace
