// Exponential, logarithms, powers and the hyperbolic functions of each build and path beside the
// C library's function on the same arguments in the same run, and the coprocessor paths of exp
// and log beside the bare x87 sequence they are built on. Each iteration evaluates one argument
// of a seeded table of 1024.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fuzz/support.hpp"

namespace {

constexpr int kTable = 1024;

struct Table {
  std::vector<double> v;
  Table(double lo, double hi, unsigned seed) : v(kTable) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(lo, hi);
    for (double &x : v) x = u(rng);
  }
};

// The argument ranges: ordinary values of each function, no reports.
const Table &exp_args() { static Table t(-700.0, 700.0, 11); return t; }
const Table &log_args() { static Table t(1e-3, 1e6, 12); return t; }
const Table &pow_x() { static Table t(0.1, 10.0, 13); return t; }
const Table &pow_y() { static Table t(-50.0, 50.0, 14); return t; }
const Table &hyp_args() { static Table t(-20.0, 20.0, 15); return t; }
const Table &asinh_args() { static Table t(-1e5, 1e5, 16); return t; }
const Table &acosh_args() { static Table t(1.0, 1e5, 17); return t; }
const Table &atanh_args() { static Table t(-0.99, 0.99, 18); return t; }

struct Variant {
  const char *library, *rtcore, *path;
  bool coprocessor;
};
const Variant kVariants[] = {
    {"numcall_stack", "rtcore_stack", "coprocessor", true},
    {"numcall_stack", "rtcore_stack", "software", false},
    {"numfpu_stack", "rtcore_stack", "coprocessor", true},
};

void set_path(const Variant &v) { *fz::fn<unsigned char>(v.rtcore, "__real87") = v.coprocessor ? 1 : 0; }

template <class F> void loop1(benchmark::State &state, const Table &t, F f) {
  const std::vector<double> &x = t.v;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(x[i]));
    i = (i + 1) & (kTable - 1);
  }
}
template <class F> void loop2(benchmark::State &state, const Table &tx, const Table &ty, F f) {
  const std::vector<double> &x = tx.v, &y = ty.v;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(x[i], y[i]));
    i = (i + 1) & (kTable - 1);
  }
}

// The bare x87 sequences the coprocessor paths are built on (the bench's own asm: the frame's
// wrappers declare the companion's names, which clash with <cstdio>): load, the instructions,
// store as double.
// calls builds' __exp87: t = x log2(e), its floor n, (2^(f/2))^2 scaled by 2^n.
__attribute__((noinline)) double bare_exp_floor(double x) {
  long double v = x, l2e, n, f, r;
  __asm__("fldl2e" : "=t"(l2e));
  v = v * l2e;
  __asm__("frndint" : "=t"(n) : "0"(v));
  if (n > v) n = n - 1.0L;
  f = (v - n) * 0.5L;
  __asm__("f2xm1" : "+t"(f));
  f = f + 1.0L;
  f = f * f;
  __asm__("fscale" : "=t"(r) : "0"(f), "u"(n));
  double d;
  __asm__("fstpl %0" : "=m"(d) : "t"(r) : "st");
  return d;
}
// numfpu_stack's __@DEXP: t rounded to nearest, 2^f - 1 + 1 scaled.
__attribute__((noinline)) double bare_exp_round(double x) {
  long double v = x, l2e, n, f, r;
  __asm__("fldl2e" : "=t"(l2e));
  v = v * l2e;
  __asm__("frndint" : "=t"(n) : "0"(v));
  f = v - n;
  __asm__("f2xm1" : "+t"(f));
  f = f + 1.0L;
  __asm__("fscale" : "=t"(r) : "0"(f), "u"(n));
  double d;
  __asm__("fstpl %0" : "=m"(d) : "t"(r) : "st");
  return d;
}
// ln x = ln 2 * log2 x.
__attribute__((noinline)) double bare_log(double x) {
  long double v = x, c, r;
  __asm__("fldln2" : "=t"(c));
  __asm__("fyl2x" : "=t"(r) : "0"(v), "u"(c) : "st(1)");
  double d;
  __asm__("fstpl %0" : "=m"(d) : "t"(r) : "st");
  return d;
}

using D1 = double(double);
using D2 = double(double, double);

struct One {
  const char *name;
  const Table &(*args)();
  double (*glibc)(double);
};

void register_all() {
  const One ones[] = {
      {"exp", exp_args, [](double x) { return std::exp(x); }},
      {"log", log_args, [](double x) { return std::log(x); }},
      {"log10", log_args, [](double x) { return std::log10(x); }},
      {"log2", log_args, [](double x) { return std::log2(x); }},
      {"sinh", hyp_args, [](double x) { return std::sinh(x); }},
      {"cosh", hyp_args, [](double x) { return std::cosh(x); }},
      {"tanh", hyp_args, [](double x) { return std::tanh(x); }},
      {"asinh", asinh_args, [](double x) { return std::asinh(x); }},
      {"acosh", acosh_args, [](double x) { return std::acosh(x); }},
      {"atanh", atanh_args, [](double x) { return std::atanh(x); }},
  };
  for (const One &o : ones) {
    benchmark::RegisterBenchmark((std::string("glibc/") + o.name).c_str(),
                                 [o](benchmark::State &s) { loop1(s, o.args(), o.glibc); });
  }
  benchmark::RegisterBenchmark("glibc/pow", [](benchmark::State &s) {
    loop2(s, pow_x(), pow_y(), [](double x, double y) { return std::pow(x, y); });
  });
  benchmark::RegisterBenchmark("x87/exp floor-split", [](benchmark::State &s) { loop1(s, exp_args(), bare_exp_floor); });
  benchmark::RegisterBenchmark("x87/exp round-split", [](benchmark::State &s) { loop1(s, exp_args(), bare_exp_round); });
  benchmark::RegisterBenchmark("x87/log", [](benchmark::State &s) { loop1(s, log_args(), bare_log); });

  for (const Variant &v : kVariants) {
    std::string tag = std::string("/") + v.library + "/" + v.path;
    for (const One &o : ones) {
      D1 *f = fz::fn<D1>(v.library, o.name);
      benchmark::RegisterBenchmark((o.name + tag).c_str(), [=](benchmark::State &s) {
        set_path(v);
        loop1(s, o.args(), f);
      });
    }
    D2 *pow_ = fz::fn<D2>(v.library, "pow");
    benchmark::RegisterBenchmark(("pow" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop2(s, pow_x(), pow_y(), pow_);
    });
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
