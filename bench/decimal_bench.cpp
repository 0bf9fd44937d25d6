// strtod of each build beside the C library's strtod (glibc on the host, msvcrt on win32) and
// std::from_chars, and _EFG_Format (%g, %.16e, %.17g, %f, compact protocol) and gcvt(x, 17)
// beside the C library's snprintf and std::to_chars with the same precision, on the same seeded
// inputs in the same run: doubles from 1e-5 to 1e15, and ("whole") over the whole range. Each
// iteration converts one entry of a table of 1024.
#include <charconv>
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

// Random finite doubles over the whole range (uniform bit patterns), and their 17-digit texts.
const std::vector<double> &whole_values() {
  static std::vector<double> v = [] {
    std::mt19937_64 rng(8);
    std::vector<double> out;
    while (out.size() < size_t(kTable)) {
      const uint64_t b = rng();
      double x;
      std::memcpy(&x, &b, 8);
      if (std::isfinite(x)) out.push_back(x);
    }
    return out;
  }();
  return v;
}
const std::vector<std::string> &whole_texts() {
  static std::vector<std::string> t = [] {
    std::vector<std::string> out;
    char buf[64];
    for (double x : whole_values()) {
      std::snprintf(buf, sizeof buf, "%.17g", x);
      out.push_back(buf);
    }
    return out;
  }();
  return t;
}

// The same doubles with 6 significant digits (%g's texts), the short inputs of a program.
const std::vector<std::string> &short_texts() {
  static std::vector<std::string> t = [] {
    std::vector<std::string> out;
    char buf[64];
    for (double x : values()) {
      std::snprintf(buf, sizeof buf, "%g", x);
      out.push_back(buf);
    }
    return out;
  }();
  return t;
}

using Strtod = double(const char *, char **);
using EFG = char *(char *, char **, FormatSpec *);
using Gcvt = char *(double, int, char *);

void strtod_bench(benchmark::State &state, const std::vector<std::string> &in, Strtod *f) {
  loop1(state, in, [f](const std::string &t) { return f(t.c_str(), nullptr); });
}
void from_chars_bench(benchmark::State &state, const std::vector<std::string> &in) {
  loop1(state, in, [](const std::string &t) {
    double x;
    std::from_chars(t.data(), t.data() + t.size(), x);
    return x;
  });
}

void efg_bench(benchmark::State &state, EFG *f, char conv, int precision,
               const std::vector<double> &in = values()) {
  char buf[64];
  loop1(state, in, [&](double x) {
    FormatSpec spec;
    std::memset(&spec, 0, 26);
    spec.precision = precision;
    spec.conversion = conv;
    spec.fill = ' ';
    char *cursor = reinterpret_cast<char *>(&x);
    return f(buf, &cursor, &spec);
  });
}

void snprintf_bench(benchmark::State &state, const char *fmt, const std::vector<double> &in = values()) {
  char buf[512];
  loop1(state, in, [&](double x) { return std::snprintf(buf, sizeof buf, fmt, x); });
}

// std::to_chars with the format and precision of the row (precision -1: the shortest form).
void to_chars_bench(benchmark::State &state, std::chars_format form, int precision,
                    const std::vector<double> &in = values()) {
  char buf[512];
  loop1(state, in, [&](double x) {
    return precision < 0 ? std::to_chars(buf, buf + sizeof buf, x, form).ptr
                         : std::to_chars(buf, buf + sizeof buf, x, form, precision).ptr;
  });
}

struct Format {
  const char *label, *libc;
  char conv;
  int precision;
  std::chars_format form; // std::to_chars' form with the same precision
  int to_chars_precision;
};
const Format kFormats[] = {
    {"%g", "%g", 'g', -1, std::chars_format::general, 6},
    {"%.16e", "%.16e", 'e', 16, std::chars_format::scientific, 16},
    {"%.17g", "%.17g", 'g', 17, std::chars_format::general, 17},
    {"%f", "%f", 'f', -1, std::chars_format::fixed, 6},
};

int register_all() {
  struct Input {
    const char *label;
    const std::vector<std::string> &(*texts)();
  } inputs[] = {{"strtod", texts}, {"strtod short", short_texts}, {"strtod whole", whole_texts}};
  for (const Input &in : inputs) {
    benchmark::RegisterBenchmark((std::string(in.label) + "/libc").c_str(),
                                 [in](benchmark::State &s) { strtod_bench(s, in.texts(), &std::strtod); });
    benchmark::RegisterBenchmark((std::string(in.label) + "/from_chars").c_str(),
                                 [in](benchmark::State &s) { from_chars_bench(s, in.texts()); });
    for (const bs::Build &build : bs::kBuilds) {
      const char *b = build.library;
      Strtod *f = bs::fn<Strtod>(b, bs::export_name(b, "strtod").c_str());
      benchmark::RegisterBenchmark((std::string(in.label) + "/" + b).c_str(),
                                   [f, in](benchmark::State &s) { strtod_bench(s, in.texts(), f); });
    }
  }
  for (const Format &fm : kFormats) {
    benchmark::RegisterBenchmark((std::string(fm.label) + "/libc_snprintf").c_str(),
                                 [fm](benchmark::State &s) { snprintf_bench(s, fm.libc); });
    benchmark::RegisterBenchmark((std::string(fm.label) + "/to_chars").c_str(),
                                 [fm](benchmark::State &s) { to_chars_bench(s, fm.form, fm.to_chars_precision); });
    for (const bs::Build &build : bs::kBuilds) {
      const char *b = build.library;
      EFG *f = bs::fn<EFG>(b, bs::export_name(b, "_EFG_Format").c_str());
      benchmark::RegisterBenchmark((std::string(fm.label) + "/" + b).c_str(),
                                   [f, fm](benchmark::State &s) { efg_bench(s, f, fm.conv, fm.precision); });
    }
  }
  // %.17g of doubles over the whole range, beside to_chars(scientific, 16) (the same 17 digits).
  benchmark::RegisterBenchmark("%.17g whole/libc_snprintf",
                               [](benchmark::State &s) { snprintf_bench(s, "%.17g", whole_values()); });
  benchmark::RegisterBenchmark("%.17g whole/to_chars", [](benchmark::State &s) {
    to_chars_bench(s, std::chars_format::scientific, 16, whole_values());
  });
  for (const bs::Build &build : bs::kBuilds) {
    const char *b = build.library;
    EFG *f = bs::fn<EFG>(b, bs::export_name(b, "_EFG_Format").c_str());
    benchmark::RegisterBenchmark((std::string("%.17g whole/") + b).c_str(),
                                 [f](benchmark::State &s) { efg_bench(s, f, 'g', 17, whole_values()); });
  }
  // gcvt(x, 17): 17 significant digits in %g's layout, beside snprintf's %.17g and to_chars'.
  for (const bs::Build &build : bs::kBuilds) {
    const char *b = build.library;
    Gcvt *f = bs::fn<Gcvt>(b, bs::export_name(b, "gcvt").c_str());
    benchmark::RegisterBenchmark((std::string("gcvt17/") + b).c_str(), [f](benchmark::State &s) {
      char buf[64];
      loop1(s, values(), [&](double x) { return f(x, 17, buf); });
    });
  }
  return 0;
}
const int registered = register_all();

} // namespace

BENCHMARK_MAIN();
