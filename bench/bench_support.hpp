// What the benchmark programs share: the seeded argument tables, the builds and the path each
// is measured on, and the loop that evaluates one table entry per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bind.hpp"

namespace bs {

constexpr int kTable = 1024; // a power of two: the loops wrap with a mask

// kTable doubles drawn uniformly from [lo, hi) by a generator seeded with seed.
inline std::vector<double> table(double lo, double hi, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(lo, hi);
  std::vector<double> v(kTable);
  for (double &x : v) x = u(rng);
  return v;
}

// A build, its companion and the path it is measured on.
struct Variant {
  const char *library, *rtcore, *path;
  bool coprocessor;
};
// numcall_stack on both paths and numfpu_stack: numcall_reg is numcall_stack under other names.
inline constexpr Variant kStackAndFpu[] = {
    {"numcall_stack", "rtcore_stack", "coprocessor", true},
    {"numcall_stack", "rtcore_stack", "software", false},
    {"numfpu_stack", "rtcore_stack", "coprocessor", true},
};

inline bool fpu(const Variant &v) { return std::strcmp(v.library, "numfpu_stack") == 0; }
inline void set_path(const Variant &v) { *fn<unsigned char>(v.rtcore, "__real87") = v.coprocessor ? 1 : 0; }
// The address of a C-callable entry under the variant's export name.
template <class F> F *entry(const Variant &v, const char *base) {
  return fn<F>(v.library, export_name(v.library, base).c_str());
}

// f of one table entry per iteration, the tables walked together.
template <class T, class F> void loop1(benchmark::State &state, const std::vector<T> &x, F f) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(x[i]));
    i = (i + 1) & (kTable - 1);
  }
}
template <class F> void loop2(benchmark::State &state, const std::vector<double> &x, const std::vector<double> &y, F f) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(x[i], y[i]));
    i = (i + 1) & (kTable - 1);
  }
}

// Registers, then runs what the command line selects.
inline int run(int argc, char **argv, void (*register_all)()) {
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

} // namespace bs
