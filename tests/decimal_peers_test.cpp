// Decimal conversion beside the host C library (host only): strtod against the host's
// correctly rounded strtod on a million seeded decimal strings, and _EFG_Format's %.Ne and %f
// against the host's snprintf on seeded doubles. The figures are printed as the rows of
// docs/accuracy.md; the bounds asserted are the ones the algorithms promise (19 digits and the
// truncating extended division keep every result within one ulp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numlib/decimal/decimal_types.hpp"
#include "tests/support/harness.hpp"

namespace {

#if !defined(_WIN32)

using StrtodFn = double(const char *, char **);
using EFGFn = char *(char *, char **, FormatSpec *);

// Doubles in the order of their values, so that a distance is a count of ulps.
int64_t ordered(double d) {
  int64_t b;
  std::memcpy(&b, &d, 8);
  return b < 0 ? INT64_MIN - b : b;
}

std::string digits(std::mt19937_64 &rng, int n) {
  std::string s(1, char('1' + rng() % 9));
  for (int i = 1; i < n; ++i) s += char('0' + rng() % 10);
  return s;
}

// A decimal text of one of four kinds: short, 17 and 25 significant digits over the whole
// range, and 17 digits at the extremes (overflow, the denormals, underflow).
std::string text_of(std::mt19937_64 &rng, int kind) {
  int n = kind == 0 ? 1 + int(rng() % 6) : kind == 2 ? 25 : 17;
  int exp10 = kind == 0 ? int(rng() % 61) - 30
              : kind == 3 ? ((rng() & 1) ? 300 + int(rng() % 12) : -330 + int(rng() % 25))
                          : int(rng() % 617) - 308;
  std::string d = digits(rng, n);
  std::string s = (rng() & 1) ? "-" : "";
  s += d.substr(0, 1) + "." + d.substr(1) + "e" + std::to_string(exp10);
  return s;
}

TEST(DecimalPeers, StrtodBesideTheHostsCorrectlyRoundedStrtod) {
  auto strtod_ = th::fn<StrtodFn>("strtod");
  ASSERT_TRUE(strtod_);
  const char *kinds[] = {"short (1-6 digits)", "17 digits", "25 digits", "17 digits, extreme exponents"};
  std::mt19937_64 rng(4001);
  const int per_kind = 250000;
  std::printf("| %s strtod | strings | bit-identical | largest difference |\n|---|---|---|---|\n",
              th::build_name().c_str());
  for (int kind = 0; kind < 4; ++kind) {
    int same = 0;
    int64_t worst = 0;
    std::string worst_text;
    for (int i = 0; i < per_kind; ++i) {
      std::string t = text_of(rng, kind);
      double ours = strtod_(t.c_str(), nullptr), host = std::strtod(t.c_str(), nullptr);
      int64_t d = ordered(ours) - ordered(host);
      if (d < 0) d = -d;
      same += d == 0;
      if (d > worst) worst = d, worst_text = t;
    }
    std::printf("| %s | %d | %.3f%% | %lld ulp%s%s |\n", kinds[kind], per_kind, 100.0 * same / per_kind,
                (long long)worst, worst ? " at " : "", worst_text.c_str());
    EXPECT_LE(worst, 1) << worst_text;
    EXPECT_GT(same, per_kind * 9 / 10);
  }
}

// The host's %e text with its exponent rewritten to at least three digits, as numlib writes it.
std::string three_digit_exponent(std::string s) {
  size_t e = s.find_first_of("eE");
  if (e == std::string::npos || e + 2 >= s.size()) return s;
  std::string mag = s.substr(e + 2);
  while (mag.size() < 3) mag = "0" + mag;
  return s.substr(0, e + 2) + mag;
}

TEST(DecimalPeers, FormatBesideTheHostsSnprintf) {
  auto efg = th::fn<EFGFn>("_EFG_Format");
  ASSERT_TRUE(efg);
  std::mt19937_64 rng(4002);
  std::uniform_real_distribution<double> e(-5.0, 15.0);
  const int count = 100000;
  std::vector<double> xs(count);
  for (double &x : xs) x = std::pow(10.0, e(rng)) * ((rng() & 1) ? -1 : 1);
  auto ours = [&](double x, char conv, int precision) {
    FormatSpec spec;
    std::memset(&spec, 0, sizeof spec);
    spec.precision = precision;
    spec.conversion = conv;
    spec.fill = ' ';
    char buf[64];
    char *cursor = reinterpret_cast<char *>(&x);
    efg(buf, &cursor, &spec);
    return std::string(buf);
  };
  std::printf("| %s format | doubles | identical digit strings |\n|---|---|---|\n", th::build_name().c_str());
  for (int n = 0; n <= 15; ++n) {
    bool fixed = n == 15;
    int same = 0, small = 0, small_same = 0; // %f within 17 significant digits: |x| below 10^9
    std::string example;
    for (double x : xs) {
      char host[512];
      std::string a;
      if (fixed) {
        std::snprintf(host, sizeof host, "%f", x);
        a = ours(x, 'f', -1);
      } else {
        std::snprintf(host, sizeof host, "%.*e", n, x);
        a = ours(x, 'e', n);
      }
      std::string b = fixed ? std::string(host) : three_digit_exponent(host);
      if (a == b) ++same;
      else if (example.empty()) example = a + " / " + b;
      if (std::fabs(x) < 1e9) ++small, small_same += a == b;
    }
    std::string label = fixed ? "%f" : "%." + std::to_string(n) + "e";
    std::printf("| %s | %d | %.3f%% (first difference: %s) |\n", label.c_str(), count, 100.0 * same / count,
                example.c_str());
    if (fixed) {
      std::printf("| %%f, \\|x\\| < 1e9 | %d | %.3f%% |\n", small, 100.0 * small_same / small);
      EXPECT_GT(small_same, small * 99 / 100); // beyond 17 digits numlib writes zeros by design
    } else {
      EXPECT_GT(same, count * 99 / 100);
    }
  }
}

#endif

} // namespace
