// Single precision against a correctly rounded reference: every single-precision entry (the IF@
// float intrinsics and the in-place _GR_ entries) of the build, on each path, over float bit
// patterns. The reference is the host C library's double function rounded to float; where the
// entry's result differs from it, or the double result lies within a few double ulps of a
// midpoint between two floats, MPFR at 200 bits decides (mpfr_get_flt rounds once, subnormals
// included). Two-argument entries sweep one argument over the patterns beside a few fixed values
// of the other. In numfpu_stack the float names are the extended routines: the float argument is
// widened exactly and the result narrowed once, as a caller's store does.
//
// Counted per entry and path: results not correctly rounded, the largest error in float ulps
// (of the exact value's binade, 2^-149 at least), wrong values (a number for a NaN, a NaN for a
// number, an infinity for a finite value or the reverse, a wrong sign, a zero for a nonzero
// float) apart from the documented behaviours (counted on their own: a domain error's default, a
// reported total loss, the calls builds' atan2 of a negative zero ordinate), and the run time.
//
// Two tests:
// - FloatEntries.SeededSampleIsWithinTheRecordedBounds (ctest): a seeded sample of patterns,
//   specials included, against the bounds of kEntries (an entry it lacks: correctly rounded);
// - FloatEntries.DISABLED_Exhaustive (scripts/float-exhaustive runs it on every core):
//   NUMLIB_FLOAT_SLICE=i/n takes the i-th of n contiguous parts of the 2^32 patterns,
//   NUMLIB_FLOAT_STRIDE=s every s-th pattern of it (1: all), NUMLIB_FLOAT_ONLY a comma list of
//   export names. One line per entry, path and fixed argument: "RESULT name build path arg
//   patterns not_cr max_ulp wrong domain seconds worst_pattern zero_sign".
#include <gtest/gtest.h>
#include <mpfr.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/harness.hpp"
#include "tests/support/oracle.hpp"
#include "tests/support/reports.hpp"

namespace {

using th::bits_of;
using th::float_from_bits;

enum class Form { unary, in_place, first_swept, second_swept, int_power };

struct Entry {
  const char *name;
  Form form;
  std::vector<float> fixed;       // the other argument (two-argument forms)
  std::vector<int> orders;        // the integer exponents (int_power)
  double calls_bound, fpu_bound;  // the sample's largest error allowed, in float ulps
  bool reduced = false;           // a trigonometric argument: beyond kReductionLimit it is the
                                  // reduction class, tallied apart
  const oracle::Function *f = nullptr; // the function (tests/support/oracle.hpp): its host double
                                       // function and its exact value
};

// Beyond this |x| the patterns are tallied apart: there the reduction of a trigonometric argument
// by a rounded pi (53 bits on the software path, 66 in the coprocessor's instructions, which leave
// arguments from 2^63 on to the library's own reduction) decides every result. The software
// path's 53-bit pi shows long before, near the zeros (misrounded from |x| = pi for tan and 15.7
// for sin, over an ulp from 252.9): the main tally counts those.
constexpr float kReductionLimit = 65536.0f;

// Bounds from the seeded sample as measured: 0.5 where every result of the strided and exhaustive
// runs is correctly rounded, 0.501 where the calls builds' narrowing of the double result rounds
// twice (exp, log, log10, atan, acos, sinh, cosh, atan2, pow over all 2^32 floats: a few
// patterns each); the software sine, cosine and tangent from the sample's own largest error
// (docs/accuracy.md gives the figures over every |x| <= 2^16, up to 1944 ulp near the zeros of
// the tangent).
const std::vector<Entry> kEntries = {
      {"IF@SQRT", Form::unary, {}, {}, 0.5, 0.5},
      {"IF@EXP", Form::unary, {}, {}, 0.501, 0.5},
      {"IF@LOG", Form::unary, {}, {}, 0.501, 0.5},
      {"IF@LOG10", Form::unary, {}, {}, 0.501, 0.5},
      {"IF@LOG2", Form::unary, {}, {}, 0.5, 0.5},
      {"IF@SIN", Form::unary, {}, {}, 0.51, 0.5, true},
      {"IF@COS", Form::unary, {}, {}, 0.6, 0.5, true},
      {"IF@TAN", Form::unary, {}, {}, 0.6, 0.5, true},
      {"IF@COTAN", Form::unary, {}, {}, 0.5, 0.5, true},
      {"IF@ATAN", Form::unary, {}, {}, 0.501, 0.5},
      {"IF@ASIN", Form::unary, {}, {}, 0.5, 0.5},
      {"IF@ACOS", Form::unary, {}, {}, 0.501, 0.5},
      {"IF@SINH", Form::unary, {}, {}, 0.501, 0.5},
      {"IF@COSH", Form::unary, {}, {}, 0.501, 0.5},
      {"IF@TANH", Form::unary, {}, {}, 0.5, 0.5},
      {"IF@ACOSH", Form::unary, {}, {}, 0.5, 0.5},
      {"IF@ASINH", Form::unary, {}, {}, 0.5, 0.5},
      {"IF@ATANH", Form::unary, {}, {}, 0.5, 0.5},
      {"IF@FABS", Form::unary, {}, {}, 0.0, 0.0},
      {"IF@ABS", Form::unary, {}, {}, 0.0, 0.0},
      {"_GR_log", Form::in_place, {}, {}, 0.501, 0.5},
      {"_GR_log10", Form::in_place, {}, {}, 0.501, 0.5},
      {"_GR_ceil", Form::in_place, {}, {}, 0.0, 0.0},
      {"_GR_sqrt", Form::in_place, {}, {}, 0.5, 0.5},
      {"_GR_cos", Form::in_place, {}, {}, 0.6, 0.5, true},
      {"_GR_sin", Form::in_place, {}, {}, 0.51, 0.5, true},
      {"IF@POW", Form::first_swept, {0.5f, 3.0f, -1.5f}, {}, 0.501, 0.5},
      {"IF@ATAN2", Form::first_swept, {1.0f, -3.0f}, {}, 0.501, 0.5},
      {"IF@ATAN2", Form::second_swept, {1.0f}, {}, 0.501, 0.5},
      {"IF@FMOD", Form::first_swept, {3.0f, 0.1f}, {}, 0.0, 0.0},
      {"IF@POWI", Form::int_power, {}, {3, -2}, 0.5, 0.5},
};

// The build's single-precision entries: the float routines of the calls builds, the single names
// of numfpu_stack's intrinsic pairs (IF@X beside IF@DX, the extended routine), the in-place entries.
bool single_entry(const th::ExportRow &e) {
  std::string sig = e.signature, base = e.base;
  if (sig == "void(float *)") return true;
  if (!th::fpu_build()) return sig.rfind("float(float", 0) == 0;
  return base.rfind("IF@", 0) == 0 && sig.rfind("long double(long double", 0) == 0 &&
         !th::signature(("IF@D" + base.substr(3)).c_str()).empty();
}

// kEntries, then every other single entry of the build's table with the default points and
// bounds (correctly rounded), each with its function.
std::vector<Entry> entries() {
  std::vector<Entry> v = kEntries;
  for (const th::ExportRow &e : th::export_rows()) {
    if (!single_entry(e)) continue;
    bool listed = false;
    for (const Entry &k : kEntries) listed |= std::strcmp(k.name, e.base) == 0;
    if (listed) continue;
    std::string sig = e.signature;
    Form form = sig == "void(float *)"                       ? Form::in_place
                : sig.find(", int)") != std::string::npos    ? Form::int_power
                : sig.find(", ") != std::string::npos        ? Form::first_swept
                                                             : Form::unary;
    v.push_back({e.base, form, form == Form::first_swept ? std::vector<float>{1.0f} : std::vector<float>{},
                 form == Form::int_power ? std::vector<int>{3, -2} : std::vector<int>{}, 0.5, 0.5});
  }
  for (Entry &e : v) e.f = oracle::of_export(e.name);
  return v;
}

// ---- Calling an entry. ----

struct Bound {
  const Entry *entry;
  void *fn;
  bool fpu;
};

float call(const Bound &b, float x, float y, int n) {
  if (b.entry->form == Form::in_place) {
    float v = x;
    reinterpret_cast<void (*)(float *)>(b.fn)(&v);
    return v;
  }
  if (b.fpu) {
    using L = long double;
    switch (b.entry->form) {
    case Form::unary: return float(reinterpret_cast<L (*)(L)>(b.fn)(x));
    case Form::first_swept:
    case Form::second_swept: return float(reinterpret_cast<L (*)(L, L)>(b.fn)(x, y));
    case Form::int_power: return float(reinterpret_cast<L (*)(L, int)>(b.fn)(x, n));
    default: return 0;
    }
  }
  switch (b.entry->form) {
  case Form::unary: return reinterpret_cast<float (*)(float)>(b.fn)(x);
  case Form::first_swept:
  case Form::second_swept: return reinterpret_cast<float (*)(float, float)>(b.fn)(x, y);
  case Form::int_power: return reinterpret_cast<float (*)(float, int)>(b.fn)(x, n);
  default: return 0;
  }
}

// Reports counted; the library's default result kept (no line, no errno).
int g_reports = 0, g_report_type = 0;
int keep_default(th::Record *e) {
  ++g_reports;
  g_report_type = e->type;
  return 1;
}

// ---- Judging. ----

struct Tally {
  uint64_t patterns = 0, not_cr = 0, wrong = 0, domain = 0, zero_sign = 0;
  double max_ulp = 0;
  uint32_t worst = 0, first_wrong = 0;
  double seconds = 0;
};

// The double result d is within a few of its ulps of a midpoint between two floats (or the
// rounding to float is otherwise in doubt): MPFR decides.
bool near_midpoint(double d) {
  if (!std::isfinite(d) || d == 0) return false;
  float f = float(d);
  if (!std::isfinite(f)) return std::fabs(d) > 3.4e38;
  float other = std::nextafter(f, std::fabs(d) > std::fabs(f) ? (d > 0 ? INFINITY : -INFINITY) : 0.0f);
  double mid = (double(f) + double(other)) / 2;
  double ulp_d = std::fabs(std::nextafter(d, INFINITY) - d);
  return std::fabs(d - mid) <= 4 * ulp_d;
}

struct Mp {
  mpfr_t x, y, r, d;
  Mp() { mpfr_inits2(200, x, y, r, d, static_cast<mpfr_ptr>(nullptr)); }
  ~Mp() { mpfr_clears(x, y, r, d, static_cast<mpfr_ptr>(nullptr)); }
};

// Judges one result; returns false for a wrong value.
void judge(const Entry &e, float x, float y, int n, float got, Tally &t, Mp &mp, uint32_t pattern) {
  ++t.patterns;
  double hy = e.form == Form::int_power ? double(n) : double(y);
  double d = e.form == Form::second_swept ? e.f->host(y, x) : e.f->host(x, hy);
  float ref = float(d);
  bool same = std::isnan(ref) ? std::isnan(got) : bits_of(ref) == bits_of(got);
  if (same && !near_midpoint(d)) return;
  if (e.form == Form::second_swept) {
    mpfr_set_flt(mp.x, y, MPFR_RNDN);
    mpfr_set_flt(mp.y, x, MPFR_RNDN);
  } else {
    mpfr_set_flt(mp.x, x, MPFR_RNDN);
    mpfr_set_flt(mp.y, y, MPFR_RNDN);
  }
  e.f->exact(mp.r, mp.x, mp.y, n);
  float cr = mpfr_get_flt(mp.r, MPFR_RNDN);
  if (mpfr_nan_p(mp.r)) {
    if (std::isnan(got)) return;
    if (g_reports > 0) ++t.domain; // the reporter's default
    else if (t.wrong++ == 0) t.first_wrong = pattern;
    return;
  }
  if (bits_of(cr) == bits_of(got)) return;
  if (g_reports > 0 && (g_report_type == 1 || g_report_type == 5)) { // documented: a domain error's
    ++t.domain;                                                      // default, a total loss
    return;
  }
  // Documented: the calls builds' atan2 counts a negative zero ordinate as zero (+pi for x < 0).
  if (std::strcmp(e.name, "IF@ATAN2") == 0 && th::calls_build() && x == 0 && std::signbit(x) && y < 0 &&
      got == float(3.141592653589793)) {
    ++t.domain;
    return;
  }
  bool wrong = std::isnan(got) || std::isinf(got) != std::isinf(cr) || (cr != 0 && got == 0) ||
               (cr != 0 && std::signbit(cr) != std::signbit(got));
  if (wrong) {
    if (t.wrong++ == 0) t.first_wrong = pattern;
    return;
  }
  // A zero of the other sign: the calls builds keep a negative zero base of pow, powi gives +0
  // for any zero base; tallied on their own, not as rounding errors.
  if (cr == 0 && got == 0) {
    ++t.zero_sign;
    return;
  }
  ++t.not_cr;
  // |got - exact| in ulps of the exact value's float binade.
  double ulp;
  if (mpfr_zero_p(mp.r)) ulp = 0x1p-149;
  else ulp = std::fmax(std::ldexp(1.0, int(mpfr_get_exp(mp.r)) - 24), 0x1p-149);
  if (std::isinf(cr)) return; // a finite result beside an overflow: counted, not measured
  mpfr_sub_d(mp.d, mp.r, double(got), MPFR_RNDN);
  double err = std::fabs(mpfr_get_d(mp.d, MPFR_RNDN)) / ulp;
  if (err > t.max_ulp) {
    t.max_ulp = err;
    t.worst = pattern;
  }
}

// Checks the entry over the patterns given by next() (false when done).
struct Tallies {
  Tally main, reduction; // the second: trigonometric arguments beyond kReductionLimit
};

template <class Next>
Tallies run(const Bound &b, float other, int order, Next next) {
  Tallies t;
  Mp mp;
  auto t0 = std::chrono::steady_clock::now();
  uint32_t p;
  while (next(p)) {
    float x = float_from_bits(p);
    g_reports = 0;
    float got = b.entry->form == Form::second_swept ? call(b, other, x, order) : call(b, x, other, order);
    bool beyond = b.entry->reduced && std::isfinite(x) && std::fabs(x) > kReductionLimit;
    judge(*b.entry, x, other, order, got, beyond ? t.reduction : t.main, mp, p);
  }
  t.main.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return t;
}

// The variants of an entry: its fixed arguments, or one pass for a one-argument entry.
struct Variant {
  float other;
  int order;
  std::string label;
};
std::vector<Variant> variants(const Entry &e) {
  std::vector<Variant> v;
  char b[48];
  for (float y : e.fixed) {
    std::snprintf(b, sizeof b, e.form == Form::second_swept ? "(%g, x)" : "(x, %g)", double(y));
    v.push_back({y, 0, b});
  }
  for (int n : e.orders) {
    std::snprintf(b, sizeof b, "(x, %d)", n);
    v.push_back({0, n, b});
  }
  if (v.empty()) v.push_back({0, 0, "(x)"});
  return v;
}

bool only(const char *name) { return th::env_lists("NUMLIB_FLOAT_ONLY", {name}); }

// Runs body(bound, coprocessor) for every entry the build exports, on each of its paths.
template <class Body> void for_each_entry(Body body) {
  using Set = void (*)(th::Handler);
  Set set = th::fn<void(th::Handler)>("_set_matherr");
  ASSERT_NE(set, nullptr);
  set(&keep_default);
  th::X87ControlWord cw(0x037F); // the caller's word: 64-bit precision, to nearest
  const std::vector<Entry> all = entries();
  for (const Entry &e : all) {
    if (!only(e.name)) continue;
    void *fn = th::find(e.name);
    if (!fn) continue;
    if (!e.f) {
      ADD_FAILURE() << e.name << ": no function in tests/support/oracle.hpp";
      continue;
    }
    Bound b{&e, fn, th::fpu_build()};
    for (bool coprocessor : th::calls_build() ? std::vector<bool>{true, false} : std::vector<bool>{true}) {
      th::Paths paths(coprocessor);
      body(b, coprocessor);
    }
  }
  set(nullptr);
}

TEST(FloatEntries, SeededSampleIsWithinTheRecordedBounds) {
  const char *s = std::getenv("NUMLIB_FLOAT_SAMPLES");
  uint64_t count = s && std::atoi(s) > 0 ? uint64_t(std::atoi(s)) : 65536;
  const uint32_t specials[] = {0x00000000, 0x80000000, 0x7F800000, 0xFF800000, 0x7FC00000, 0x00000001, 0x80000001,
                               0x007FFFFF, 0x00800000, 0x7F7FFFFF, 0xFF7FFFFF, 0x3F800000, 0xBF800000, 0x3F7FFFFF,
                               0x3F800001, 0x42B17218, 0x42B17217, 0xC2CFF1B5, 0xC2CE8ED0, 0x40490FDB, 0x3FC90FDB};
  for_each_entry([&](const Bound &b, bool coprocessor) {
    for (const Variant &v : variants(*b.entry)) {
      std::mt19937_64 rng(0x5eed + std::hash<std::string>{}(std::string(b.entry->name) + v.label));
      uint64_t i = 0;
      Tallies all = run(b, v.other, v.order, [&](uint32_t &p) {
        if (i < std::size(specials)) p = specials[i];
        else if (i < count) p = uint32_t(rng());
        else return false;
        ++i;
        return true;
      });
      const Tally &t = all.main;
      double bound = th::fpu_build() ? b.entry->fpu_bound : b.entry->calls_bound;
      const char *path = coprocessor ? "coprocessor" : "software";
      EXPECT_EQ(t.wrong, 0u) << b.entry->name << v.label << " " << path << ": first at pattern 0x" << std::hex
                             << t.first_wrong;
      // Beyond the reduction limit the software path's reduction by a 53-bit pi loses digits
      // but never the sign or the finiteness; the coprocessor's gives wrong values there.
      if (!coprocessor)
        EXPECT_EQ(all.reduction.wrong, 0u) << b.entry->name << " software beyond the reduction limit: first at 0x"
                                           << std::hex << all.reduction.first_wrong;
      EXPECT_LE(t.max_ulp, bound) << b.entry->name << v.label << " " << path << ": worst at pattern 0x" << std::hex
                                  << t.worst << " (the bounds: kEntries in tests/accuracy/float_exhaustive.cpp)";
      std::printf("%-10s %-10s %-12s %8llu patterns: %6llu not correctly rounded, max %.3f ulp, %llu domain, %llu zero sign",
                  b.entry->name, v.label.c_str(), path, (unsigned long long)t.patterns, (unsigned long long)t.not_cr,
                  t.max_ulp, (unsigned long long)t.domain, (unsigned long long)t.zero_sign);
      if (all.reduction.patterns)
        std::printf("; beyond the reduction limit %llu patterns, %llu not correctly rounded, %llu wrong",
                    (unsigned long long)all.reduction.patterns, (unsigned long long)all.reduction.not_cr,
                    (unsigned long long)all.reduction.wrong);
      std::printf("\n");
    }
  });
}

TEST(FloatEntries, DISABLED_Exhaustive) {
  unsigned slice = 0, slices = 1;
  if (const char *s = std::getenv("NUMLIB_FLOAT_SLICE")) std::sscanf(s, "%u/%u", &slice, &slices);
  const char *st = std::getenv("NUMLIB_FLOAT_STRIDE");
  uint64_t stride = st && std::atoll(st) > 0 ? uint64_t(std::atoll(st)) : 1;
  uint64_t part = (uint64_t(1) << 32) / slices;
  uint64_t begin = part * slice, end = slice + 1 == slices ? uint64_t(1) << 32 : begin + part;
  begin = (begin + stride - 1) / stride * stride; // the same patterns (multiples of the stride) however sliced
  for_each_entry([&](const Bound &b, bool coprocessor) {
    for (const Variant &v : variants(*b.entry)) {
      uint64_t q = begin;
      Tallies all = run(b, v.other, v.order, [&](uint32_t &p) {
        if (q >= end) return false;
        p = uint32_t(q);
        q += stride;
        return true;
      });
      std::string label = v.label;
      for (char &c : label)
        if (c == ' ') c = '_';
      for (int k = 0; k < 2; ++k) {
        const Tally &t = k == 0 ? all.main : all.reduction;
        if (k == 1 && t.patterns == 0) break;
        std::printf("RESULT %s %s %s %s%s %llu %llu %.4f %llu %llu %.2f 0x%08x %llu\n", b.entry->name,
                    th::build_name().c_str(), coprocessor ? "coprocessor" : "software", label.c_str(),
                    k ? ",beyond_2^16" : "", (unsigned long long)t.patterns, (unsigned long long)t.not_cr, t.max_ulp,
                    (unsigned long long)t.wrong, (unsigned long long)t.domain, k ? 0.0 : all.main.seconds,
                    t.wrong ? t.first_wrong : t.worst, (unsigned long long)t.zero_sign);
      }
      std::fflush(stdout);
    }
  });
}

} // namespace
