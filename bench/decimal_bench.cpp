// strtod of each build beside the host C library's strtod, and _EFG_Format (%g, %.16e, %f,
// compact protocol) beside the host's snprintf, on the same seeded inputs in the same run.
// Each iteration converts one entry of a table of 1024.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fuzz/support.hpp"
#include "numlib/decimal/decimal_types.hpp"

namespace {

constexpr int kTable = 1024;

// Doubles of every magnitude from 1e-5 to 1e15 (log-uniform), of both signs.
const std::vector<double> &values() {
  static std::vector<double> v = [] {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> e(-5.0, 15.0);
    std::vector<double> out(kTable);
    for (double &x : out) x = std::pow(10.0, e(rng)) * ((rng() & 1) ? -1 : 1);
    return out;
  }();
  return v;
}

// Their texts with 17 significant digits, as a program's input would carry them.
const std::vector<std::string> &texts() {
  static std::vector<std::string> t = [] {
    std::vector<std::string> out;
    char buf[64];
    for (double x : values()) {
      std::snprintf(buf, sizeof buf, "%.17g", x);
      out.push_back(buf);
    }
    return out;
  }();
  return t;
}

using Strtod = double(const char *, char **);
using EFG = char *(char *, char **, FormatSpec *);

struct Build {
  const char *library;
  bool reg;
};
const Build kBuilds[] = {{"numcall_stack", false}, {"numcall_reg", true}, {"numfpu_stack", false}};

std::string name_in(const Build &b, const char *base) { return b.reg ? std::string(base) + "_" : base; }

void strtod_bench(benchmark::State &state, Strtod *f) {
  const std::vector<std::string> &t = texts();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(t[i].c_str(), nullptr));
    i = (i + 1) & (kTable - 1);
  }
}

void efg_bench(benchmark::State &state, EFG *f, char conv, int precision) {
  const std::vector<double> &v = values();
  char buf[64];
  size_t i = 0;
  for (auto _ : state) {
    FormatSpec spec;
    std::memset(&spec, 0, 26);
    spec.precision = precision;
    spec.conversion = conv;
    spec.fill = ' ';
    double x = v[i];
    char *cursor = reinterpret_cast<char *>(&x);
    benchmark::DoNotOptimize(f(buf, &cursor, &spec));
    i = (i + 1) & (kTable - 1);
  }
}

void snprintf_bench(benchmark::State &state, const char *fmt) {
  const std::vector<double> &v = values();
  char buf[512];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, fmt, v[i]));
    i = (i + 1) & (kTable - 1);
  }
}

struct Format {
  const char *label, *host;
  char conv;
  int precision;
};
const Format kFormats[] = {{"%g", "%g", 'g', -1}, {"%.16e", "%.16e", 'e', 16}, {"%f", "%f", 'f', -1}};

int register_all() {
  benchmark::RegisterBenchmark("strtod/host", [](benchmark::State &s) { strtod_bench(s, &std::strtod); });
  for (const Build &b : kBuilds) {
    Strtod *f = fz::fn<Strtod>(b.library, name_in(b, "strtod").c_str());
    benchmark::RegisterBenchmark((std::string("strtod/") + b.library).c_str(),
                                 [f](benchmark::State &s) { strtod_bench(s, f); });
  }
  for (const Format &fm : kFormats) {
    benchmark::RegisterBenchmark((std::string(fm.label) + "/host_snprintf").c_str(),
                                 [fm](benchmark::State &s) { snprintf_bench(s, fm.host); });
    for (const Build &b : kBuilds) {
      EFG *f = fz::fn<EFG>(b.library, name_in(b, "_EFG_Format").c_str());
      benchmark::RegisterBenchmark((std::string(fm.label) + "/" + b.library).c_str(),
                                   [f, fm](benchmark::State &s) { efg_bench(s, f, fm.conv, fm.precision); });
    }
  }
  return 0;
}
const int registered = register_all();

} // namespace

BENCHMARK_MAIN();
