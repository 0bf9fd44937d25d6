// strtod of each build beside the host C library's strtod, and _EFG_Format (%g, %.16e, %f,
// compact protocol) beside the host's snprintf, on the same seeded inputs in the same run.
// Each iteration converts one entry of a table of 1024.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "numlib/decimal/decimal_types.hpp"

namespace {

using bs::kTable;
using bs::loop1;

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

const char *const kBuilds[] = {"numcall_stack", "numcall_reg", "numfpu_stack"};

void strtod_bench(benchmark::State &state, Strtod *f) {
  loop1(state, texts(), [f](const std::string &t) { return f(t.c_str(), nullptr); });
}

void efg_bench(benchmark::State &state, EFG *f, char conv, int precision) {
  char buf[64];
  loop1(state, values(), [&](double x) {
    FormatSpec spec;
    std::memset(&spec, 0, 26);
    spec.precision = precision;
    spec.conversion = conv;
    spec.fill = ' ';
    char *cursor = reinterpret_cast<char *>(&x);
    return f(buf, &cursor, &spec);
  });
}

void snprintf_bench(benchmark::State &state, const char *fmt) {
  char buf[512];
  loop1(state, values(), [&](double x) { return std::snprintf(buf, sizeof buf, fmt, x); });
}

struct Format {
  const char *label, *host;
  char conv;
  int precision;
};
const Format kFormats[] = {{"%g", "%g", 'g', -1}, {"%.16e", "%.16e", 'e', 16}, {"%f", "%f", 'f', -1}};

int register_all() {
  benchmark::RegisterBenchmark("strtod/host", [](benchmark::State &s) { strtod_bench(s, &std::strtod); });
  for (const char *b : kBuilds) {
    Strtod *f = fz::fn<Strtod>(b, fz::export_name(b, "strtod").c_str());
    benchmark::RegisterBenchmark((std::string("strtod/") + b).c_str(),
                                 [f](benchmark::State &s) { strtod_bench(s, f); });
  }
  for (const Format &fm : kFormats) {
    benchmark::RegisterBenchmark((std::string(fm.label) + "/host_snprintf").c_str(),
                                 [fm](benchmark::State &s) { snprintf_bench(s, fm.host); });
    for (const char *b : kBuilds) {
      EFG *f = fz::fn<EFG>(b, fz::export_name(b, "_EFG_Format").c_str());
      benchmark::RegisterBenchmark((std::string(fm.label) + "/" + b).c_str(),
                                   [f, fm](benchmark::State &s) { efg_bench(s, f, fm.conv, fm.precision); });
    }
  }
  return 0;
}
const int registered = register_all();

} // namespace

BENCHMARK_MAIN();
