// What the benchmark programs share: the seeded argument tables, the builds and the path each
// is measured on, and the loop that evaluates one table entry per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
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
  const char *flavour;
};
// Each build on each of its paths (both in the calls flavour, the coprocessor's in the other);
// first_of_flavour keeps one build a flavour: the others are the same code under other names.
inline std::vector<Variant> variants(bool first_of_flavour) {
  std::vector<Variant> v;
  for (const Build &b : kBuilds) {
    auto same_flavour = [&](const Build &e) { return std::strcmp(e.flavour, b.flavour) == 0; };
    if (first_of_flavour && std::any_of(kBuilds, &b, same_flavour)) continue;
    v.push_back({b.library, b.companion, "coprocessor", true, b.flavour});
    if (calls(b)) v.push_back({b.library, b.companion, "software", false, b.flavour});
  }
  return v;
}
// Every build, numcall_reg too.
inline const std::vector<Variant> kEveryVariant = variants(false);
// numcall_stack on both paths and numfpu_stack: numcall_reg is numcall_stack under other names.
inline const std::vector<Variant> kStackAndFpu = variants(true);

inline bool fpu(const Variant &v) { return std::strcmp(v.flavour, "calls") != 0; }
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
