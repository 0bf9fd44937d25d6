// Square root, hypotenuse, rounding and decomposition of each build and path beside the C
// library's function on the same arguments in the same run, and the coprocessor paths of sqrt
// and hypot beside the bare x87 sequence they are built on. Each iteration evaluates one
// argument of a seeded table of 1024.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"

namespace {

using bs::Variant;

const std::vector<double> &xs() {
  static std::vector<double> v = bs::table(1e-3, 1e6, 1);
  return v;
}
const std::vector<double> &ys() {
  static std::vector<double> v = bs::table(-1e3, 1e3, 2);
  return v;
}

using bs::set_path;

// cabs's argument: a double complex by value, real part first.
struct Parts {
  double re, im;
};

template <class F> void loop1(benchmark::State &state, F f) { bs::loop1(state, xs(), f); }
template <class F> void loop2(benchmark::State &state, F f) { bs::loop2(state, xs(), ys(), f); }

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
  // The C library's sqrt called as a function, as a program calls it through the library (the
  // compiler would otherwise put one sqrtsd in its place).
  benchmark::RegisterBenchmark("libc/sqrt", [](benchmark::State &s) {
    double (*volatile hidden)(double) = &::sqrt;
    double (*f)(double) = hidden;
    loop1(s, f);
  });
  benchmark::RegisterBenchmark("x87/sqrt", [](benchmark::State &s) { loop1(s, bare_sqrt); });
  benchmark::RegisterBenchmark("libc/hypot",
                               [](benchmark::State &s) { loop2(s, [](double x, double y) { return std::hypot(x, y); }); });
  benchmark::RegisterBenchmark("x87/hypot", [](benchmark::State &s) { loop2(s, bare_hypot); });
  benchmark::RegisterBenchmark("libc/fmod",
                               [](benchmark::State &s) { loop2(s, [](double x, double y) { return std::fmod(x, y); }); });
  benchmark::RegisterBenchmark("libc/floor", [](benchmark::State &s) { loop1(s, [](double x) { return std::floor(x); }); });
  benchmark::RegisterBenchmark("libc/ceil", [](benchmark::State &s) { loop1(s, [](double x) { return std::ceil(x); }); });
  benchmark::RegisterBenchmark("libc/modf", [](benchmark::State &s) {
    loop1(s, [](double x) {
      double t;
      return std::modf(x, &t) + t;
    });
  });
  benchmark::RegisterBenchmark("libc/frexp", [](benchmark::State &s) {
    loop1(s, [](double x) {
      int e;
      return std::frexp(x, &e) + e;
    });
  });
  benchmark::RegisterBenchmark("libc/ldexp", [](benchmark::State &s) { loop1(s, [](double x) { return std::ldexp(x, 7); }); });

  for (const Variant &v : bs::kEveryVariant) {
    std::string tag = std::string("/") + v.library + "/" + v.path;
    D1 *sqrt_ = bs::entry<D1>(v, "sqrt");
    D2 *hypot_ = bs::entry<D2>(v, "hypot");
    auto cabs_ = bs::entry<double(Parts)>(v, "cabs");
    D2 *fmod_ = bs::entry<D2>(v, "fmod");
    D1 *floor_ = bs::entry<D1>(v, "floor");
    D1 *ceil_ = bs::entry<D1>(v, "ceil");
    auto modf_ = bs::entry<double(double, double *)>(v, "modf");
    auto frexp_ = bs::entry<double(double, int *)>(v, "frexp");
    auto ldexp_ = bs::entry<double(double, int)>(v, "ldexp");
    benchmark::RegisterBenchmark(("sqrt" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop1(s, sqrt_);
    });
    benchmark::RegisterBenchmark(("hypot" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop2(s, hypot_);
    });
    benchmark::RegisterBenchmark(("cabs" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop2(s, [=](double x, double y) { return cabs_(Parts{x, y}); });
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

int main(int argc, char **argv) { return bs::run(argc, argv, register_all); }
