// Sine, cosine and tangent beyond the primary range, where the error in ulp has no bound: the
// argument is reduced by a pi/4 (or pi) of 53 bits on the software path and of 64 bits on the
// coprocessor paths, so the reduced argument is off by up to |x| * K, with K the relative error
// of that constant (3.90e-17 for the double pi/4, 1.60e-20 for the extended ones). Each row
// checks over a seeded sample against MPFR, and prints the K each range needs:
//     sin, cos: |got - exact| <= 4 ulp(exact) + K |x|;
//     tan: the angle between atan(got) and atan(exact), modulo pi, <= 4 ulp / (1 + tan^2) + K |x|.
// Once K |x| passes 1 the bound still holds but says no more than that the result is in range.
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

#include "tests/accuracy/sampling.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/reports.hpp"

namespace {

struct Row {
  const char *function; // sin, cos or tan
  const char *builds;   // "calls" or "fpu"
  const char *path;     // "software" or "coprocessor"
  double lo, hi;        // the range of |x|, sampled log-uniformly, either sign
  double k;             // the bound on the reduction's relative error
};

constexpr double kSoftware = 4.0e-17;    // double pi/4: 3.90e-17
constexpr double kCoprocessor = 2.0e-20; // extended pi/4, pi, 2 pi: 1.60e-20; the instructions' own pi no worse

const Row kRows[] = {
    {"sin", "calls", "software", 0.7853981633974483, 4.0, kSoftware},
    {"sin", "calls", "software", 4.0, 1024.0, kSoftware},
    {"sin", "calls", "software", 1024.0, 134217728.0, kSoftware},
    {"sin", "calls", "software", 134217728.0, 2147483647.0, kSoftware}, // partial loss reported
    {"cos", "calls", "software", 0.7853981633974483, 4.0, kSoftware},
    {"cos", "calls", "software", 4.0, 1024.0, kSoftware},
    {"cos", "calls", "software", 1024.0, 134217728.0, kSoftware},
    {"cos", "calls", "software", 134217728.0, 2147483647.0, kSoftware},
    {"tan", "calls", "software", 0.7853981633974483, 4.0, kSoftware},
    {"tan", "calls", "software", 4.0, 1024.0, kSoftware},
    {"tan", "calls", "software", 1024.0, 134217728.0, kSoftware},
    {"tan", "calls", "software", 134217728.0, 2147483647.0, kSoftware},
    {"sin", "calls", "coprocessor", 0.7853981633974483, 1024.0, kCoprocessor},
    {"sin", "calls", "coprocessor", 1024.0, 1e22, kCoprocessor},
    {"sin", "calls", "coprocessor", 1e22, 1.7e308, kCoprocessor},
    {"cos", "calls", "coprocessor", 0.7853981633974483, 1024.0, kCoprocessor},
    {"cos", "calls", "coprocessor", 1024.0, 1e22, kCoprocessor},
    {"cos", "calls", "coprocessor", 1e22, 1.7e308, kCoprocessor},
    {"tan", "calls", "coprocessor", 0.7853981633974483, 1024.0, kCoprocessor},
    {"tan", "calls", "coprocessor", 1024.0, 1e22, kCoprocessor},
    {"tan", "calls", "coprocessor", 1e22, 1.7e308, kCoprocessor},
    {"sin", "fpu", "coprocessor", 0.7853981633974483, 1024.0, kCoprocessor},
    {"sin", "fpu", "coprocessor", 1024.0, 9.2e18, kCoprocessor}, // the instruction's own reduction
    {"sin", "fpu", "coprocessor", 9.3e18, 1.7e308, kCoprocessor}, // the retry modulo 2 pi
    {"cos", "fpu", "coprocessor", 0.7853981633974483, 1024.0, kCoprocessor},
    {"cos", "fpu", "coprocessor", 1024.0, 9.2e18, kCoprocessor},
    {"cos", "fpu", "coprocessor", 9.3e18, 1.7e308, kCoprocessor},
    {"tan", "fpu", "coprocessor", 0.7853981633974483, 1024.0, kCoprocessor},
    {"tan", "fpu", "coprocessor", 1024.0, 9.2e18, kCoprocessor},
    {"tan", "fpu", "coprocessor", 9.3e18, 1.7e308, kCoprocessor},
};

using acc::samples;

TEST(TrigReduction, ErrorStaysWithinTheReductionBound) {
  th::RecordingHandler reports;
  reports.keep(); // the computed value stays the result of a partial-loss report
  struct Out {
    const Row *row;
    double max_abs, max_k;
  };
  std::vector<Out> table;
  mpfr_t in, a, d;
  mpfr_init2(in, 64);
  mpfr_inits2(128, a, d, static_cast<mpfr_ptr>(nullptr));
  uint64_t seed = 1357;
  for (const Row &row : kRows) {
    ++seed;
    if (std::string(row.builds) != (th::fpu_build() ? "fpu" : "calls")) continue;
    auto f = th::fn<double(double)>(row.function);
    ASSERT_NE(f, nullptr);
    th::Paths paths(std::string(row.path) == "coprocessor");
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const bool tangent = std::strcmp(row.function, "tan") == 0;
    Out out{&row, 0.0, 0.0};
    for (int i = 0; i < samples(); ++i) {
      double x = std::exp(std::log(row.lo) + (std::log(row.hi) - std::log(row.lo)) * u(rng));
      x = std::fmin(std::fmax(x, row.lo), row.hi);
      if (i % 2) x = -x;
      const double got = f(x);
      mpfr_set_d(in, x, MPFR_RNDN);
      (row.function[0] == 's' ? mpfr_sin : row.function[0] == 'c' ? mpfr_cos : mpfr_tan)(a, in, MPFR_RNDN);
      const double exact = mpfr_get_d(a, MPFR_RNDN);
      mpfr_sub_d(d, a, got, MPFR_RNDN);
      const double err = std::fabs(mpfr_get_d(d, MPFR_RNDN));
      const double allowance = 4 * std::ldexp(1.0, std::ilogb(exact == 0 ? 1e-300 : exact) - 52);
      double k;
      if (tangent) {
        // The angle whose tangent came out against the true one, modulo pi: the slope 1 + tan^2
        // is not linear near the poles, the angle is.
        mpfr_atan(a, a, MPFR_RNDN);
        mpfr_set_d(d, got, MPFR_RNDN);
        mpfr_atan(d, d, MPFR_RNDN);
        mpfr_sub(d, d, a, MPFR_RNDN);
        double angle = std::fabs(mpfr_get_d(d, MPFR_RNDN));
        angle = std::fmin(angle, 3.141592653589793 - angle);
        k = std::fmax(0.0, angle - allowance / (1.0 + exact * exact)) / std::fabs(x);
      } else {
        k = std::fmax(0.0, err - allowance) / std::fabs(x);
      }
      out.max_abs = std::fmax(out.max_abs, err);
      if (!(k <= out.max_k)) out.max_k = std::isnan(k) ? INFINITY : k;
      EXPECT_LE(k, row.k) << row.function << " " << row.path << " x = " << x << " got " << got << " exact " << exact;
      if (k > row.k) break;
    }
    table.push_back(out);
  }
  mpfr_clears(in, a, d, static_cast<mpfr_ptr>(nullptr));
  std::printf("\n| function | build | path | \\|x\\| from | to | max abs error | K needed | K bound |\n"
              "|---|---|---|---|---|---|---|---|\n");
  for (const Out &o : table)
    std::printf("| %s | %s | %s | %.4g | %.4g | %.3g | %.3g | %.3g |\n", o.row->function, th::build_name().c_str(),
                o.row->path, o.row->lo, o.row->hi, o.max_abs, o.max_k, o.row->k);
  std::printf("(%d samples a row; partial-loss reports: %d)\n", samples(), reports.calls());
}

} // namespace
