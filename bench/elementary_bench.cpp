// Square root, hypotenuse, rounding and decomposition of each build and path beside the C
// library's function on the same arguments in the same run, and the coprocessor paths of sqrt
// and hypot beside the bare x87 sequence they are built on. Each iteration evaluates one
// argument of a seeded table of 1024.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fuzz/support.hpp"

namespace {

constexpr int kTable = 1024;

std::vector<double> table(double lo, double hi, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(lo, hi);
  std::vector<double> v(kTable);
  for (double &x : v) x = u(rng);
  return v;
}
const std::vector<double> &xs() {
  static std::vector<double> v = table(1e-3, 1e6, 1);
  return v;
}
const std::vector<double> &ys() {
  static std::vector<double> v = table(-1e3, 1e3, 2);
  return v;
}

// The builds, each with its companion and the path it is measured on.
struct Variant {
  const char *library, *rtcore, *path;
  bool coprocessor;
};
const Variant kVariants[] = {
    {"numcall_stack", "rtcore_stack", "coprocessor", true},
    {"numcall_stack", "rtcore_stack", "software", false},
    {"numcall_reg", "rtcore_reg", "coprocessor", true},
    {"numcall_reg", "rtcore_reg", "software", false},
    {"numfpu_stack", "rtcore_stack", "coprocessor", true},
};

std::string export_of(const Variant &v, const char *base) {
  return std::string(v.library) == "numcall_reg" ? std::string(base) + "_" : std::string(base);
}

void set_path(const Variant &v) { *fz::fn<unsigned char>(v.rtcore, "__real87") = v.coprocessor ? 1 : 0; }

template <class F> void loop1(benchmark::State &state, F f) {
  const std::vector<double> &x = xs();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(x[i]));
    i = (i + 1) & (kTable - 1);
  }
}
template <class F> void loop2(benchmark::State &state, F f) {
  const std::vector<double> &x = xs(), &y = ys();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(x[i], y[i]));
    i = (i + 1) & (kTable - 1);
  }
}

// The bare x87 sequences: load, the instructions, store as double (the bench's own asm: the
// frame's wrappers declare the companion's names, which clash with <cstdio>).
__attribute__((noinline)) double bare_sqrt(double x) {
  long double v = x;
  __asm__("fsqrt" : "+t"(v));
  double r;
  __asm__("fstpl %0" : "=m"(r) : "t"(v) : "st");
  return r;
}
__attribute__((noinline)) double bare_hypot(double x, double y) {
  long double a = x, b = y;
  long double v = a * a + b * b;
  __asm__("fsqrt" : "+t"(v));
  double r;
  __asm__("fstpl %0" : "=m"(r) : "t"(v) : "st");
  return r;
}

using D1 = double(double);
using D2 = double(double, double);

void register_all() {
  // Baselines first: the C library's functions and the bare sequences.
  benchmark::RegisterBenchmark("glibc/sqrt", [](benchmark::State &s) { loop1(s, [](double x) { return std::sqrt(x); }); });
  benchmark::RegisterBenchmark("x87/sqrt", [](benchmark::State &s) { loop1(s, bare_sqrt); });
  benchmark::RegisterBenchmark("glibc/hypot",
                               [](benchmark::State &s) { loop2(s, [](double x, double y) { return std::hypot(x, y); }); });
  benchmark::RegisterBenchmark("x87/hypot", [](benchmark::State &s) { loop2(s, bare_hypot); });
  benchmark::RegisterBenchmark("glibc/fmod",
                               [](benchmark::State &s) { loop2(s, [](double x, double y) { return std::fmod(x, y); }); });
  benchmark::RegisterBenchmark("glibc/floor", [](benchmark::State &s) { loop1(s, [](double x) { return std::floor(x); }); });
  benchmark::RegisterBenchmark("glibc/ceil", [](benchmark::State &s) { loop1(s, [](double x) { return std::ceil(x); }); });
  benchmark::RegisterBenchmark("glibc/modf", [](benchmark::State &s) {
    loop1(s, [](double x) {
      double t;
      return std::modf(x, &t) + t;
    });
  });
  benchmark::RegisterBenchmark("glibc/frexp", [](benchmark::State &s) {
    loop1(s, [](double x) {
      int e;
      return std::frexp(x, &e) + e;
    });
  });
  benchmark::RegisterBenchmark("glibc/ldexp", [](benchmark::State &s) { loop1(s, [](double x) { return std::ldexp(x, 7); }); });

  for (const Variant &v : kVariants) {
    std::string tag = std::string("/") + v.library + "/" + v.path;
    D1 *sqrt_ = fz::fn<D1>(v.library, export_of(v, "sqrt").c_str());
    D2 *hypot_ = fz::fn<D2>(v.library, export_of(v, "hypot").c_str());
    D2 *fmod_ = fz::fn<D2>(v.library, export_of(v, "fmod").c_str());
    D1 *floor_ = fz::fn<D1>(v.library, export_of(v, "floor").c_str());
    D1 *ceil_ = fz::fn<D1>(v.library, export_of(v, "ceil").c_str());
    auto modf_ = fz::fn<double(double, double *)>(v.library, export_of(v, "modf").c_str());
    auto frexp_ = fz::fn<double(double, int *)>(v.library, export_of(v, "frexp").c_str());
    auto ldexp_ = fz::fn<double(double, int)>(v.library, export_of(v, "ldexp").c_str());
    benchmark::RegisterBenchmark(("sqrt" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop1(s, sqrt_);
    });
    benchmark::RegisterBenchmark(("hypot" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop2(s, hypot_);
    });
    // The rest take no path: once per build.
    if (!v.coprocessor) continue;
    tag = std::string("/") + v.library;
    benchmark::RegisterBenchmark(("fmod" + tag).c_str(), [=](benchmark::State &s) { loop2(s, fmod_); });
    benchmark::RegisterBenchmark(("floor" + tag).c_str(), [=](benchmark::State &s) { loop1(s, floor_); });
    benchmark::RegisterBenchmark(("ceil" + tag).c_str(), [=](benchmark::State &s) { loop1(s, ceil_); });
    benchmark::RegisterBenchmark(("modf" + tag).c_str(), [=](benchmark::State &s) {
      loop1(s, [=](double x) {
        double t;
        return modf_(x, &t) + t;
      });
    });
    benchmark::RegisterBenchmark(("frexp" + tag).c_str(), [=](benchmark::State &s) {
      loop1(s, [=](double x) {
        int e;
        return frexp_(x, &e) + e;
      });
    });
    benchmark::RegisterBenchmark(("ldexp" + tag).c_str(), [=](benchmark::State &s) { loop1(s, [=](double x) { return ldexp_(x, 7); }); });
  }
}

} // namespace

int main(int argc, char **argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
