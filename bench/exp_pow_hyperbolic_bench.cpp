// Exponential, logarithms, powers and the hyperbolic functions of each build and path beside the
// C library's function on the same arguments in the same run, and the coprocessor paths of exp
// and log beside the bare x87 sequence they are built on, called and inline in the loop (the
// plain sequence, as an outside harness times it). Each iteration evaluates one argument of a
// seeded table of 1024.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"

namespace {

using Table = std::vector<double>;

// The argument ranges: ordinary values of each function, no reports.
const Table &exp_args() { static Table t = bs::table(-700.0, 700.0, 11); return t; }
const Table &log_args() { static Table t = bs::table(1e-3, 1e6, 12); return t; }
const Table &pow_x() { static Table t = bs::table(0.1, 10.0, 13); return t; }
const Table &pow_y() { static Table t = bs::table(-50.0, 50.0, 14); return t; }
const Table &hyp_args() { static Table t = bs::table(-20.0, 20.0, 15); return t; }
const Table &asinh_args() { static Table t = bs::table(-1e5, 1e5, 16); return t; }
const Table &acosh_args() { static Table t = bs::table(1.0, 1e5, 17); return t; }
const Table &atanh_args() { static Table t = bs::table(-0.99, 0.99, 18); return t; }
// The mended regions, each beside its function's ordinary range above (a region may cost at most
// twice that): the series near the zeros, e^x / 2 beyond e^x's overflow, pow below the normal
// range (2^y, y from -1075 to -1024.1: t between -745 and -709.8).
const Table &near_zero_half() { static Table t = bs::table(-0.5, 0.5, 19); return t; }
const Table &near_zero_quarter() { static Table t = bs::table(-0.25, 0.25, 20); return t; }
const Table &near_zero_eighth() { static Table t = bs::table(-0.125, 0.125, 21); return t; }
const Table &near_one() { static Table t = bs::table(1.0, 1.0625, 22); return t; }
const Table &beyond_overflow() { static Table t = bs::table(709.79, 710.47, 23); return t; }
const Table &twos() { static Table t = bs::table(2.0, 2.0, 24); return t; }
const Table &below_normal_y() { static Table t = bs::table(-1075.0, -1024.1, 25); return t; }

using bs::loop1;
using bs::loop2;
using bs::set_path;
using bs::Variant;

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
// numfpu_stack's __@DEXP: t rounded to nearest, 2^f - 1 + 1 scaled; the plain sequence.
[[gnu::always_inline]] inline double exp_round_sequence(double x) {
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
__attribute__((noinline)) double bare_exp_round(double x) { return exp_round_sequence(x); }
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
    benchmark::RegisterBenchmark((std::string("libc/") + o.name).c_str(),
                                 [o](benchmark::State &s) { loop1(s, o.args(), o.glibc); });
  }
  benchmark::RegisterBenchmark("libc/pow", [](benchmark::State &s) {
    loop2(s, pow_x(), pow_y(), [](double x, double y) { return std::pow(x, y); });
  });
  benchmark::RegisterBenchmark("x87/exp floor-split", [](benchmark::State &s) { loop1(s, exp_args(), bare_exp_floor); });
  benchmark::RegisterBenchmark("x87/exp round-split", [](benchmark::State &s) { loop1(s, exp_args(), bare_exp_round); });
  benchmark::RegisterBenchmark("x87/exp inline", [](benchmark::State &s) {
    loop1(s, exp_args(), [](double x) { return exp_round_sequence(x); });
  });
  benchmark::RegisterBenchmark("x87/log", [](benchmark::State &s) { loop1(s, log_args(), bare_log); });

  for (const Variant &v : bs::kStackAndFpu) {
    std::string tag = std::string("/") + v.library + "/" + v.path;
    for (const One &o : ones) {
      D1 *f = bs::fn<D1>(v.library, o.name);
      benchmark::RegisterBenchmark((o.name + tag).c_str(), [=](benchmark::State &s) {
        set_path(v);
        loop1(s, o.args(), f);
      });
    }
    D2 *pow_ = bs::fn<D2>(v.library, "pow");
    benchmark::RegisterBenchmark(("pow" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop2(s, pow_x(), pow_y(), pow_);
    });
    const struct Region {
      const char *name, *function;
      const Table &(*args)();
    } regions[] = {{"sinh near zero", "sinh", near_zero_half},      {"tanh near zero", "tanh", near_zero_half},
                   {"asinh near zero", "asinh", near_zero_quarter}, {"atanh near zero", "atanh", near_zero_eighth},
                   {"acosh near 1", "acosh", near_one},             {"sinh beyond e^x's overflow", "sinh", beyond_overflow},
                   {"cosh beyond e^x's overflow", "cosh", beyond_overflow}};
    for (const Region &r : regions) {
      D1 *f = bs::fn<D1>(v.library, r.function);
      benchmark::RegisterBenchmark((r.name + tag).c_str(), [=](benchmark::State &s) {
        set_path(v);
        loop1(s, r.args(), f);
      });
    }
    benchmark::RegisterBenchmark(("pow below the normal range" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop2(s, twos(), below_normal_y(), pow_);
    });
  }
}

} // namespace

int main(int argc, char **argv) { return bs::run(argc, argv, register_all); }
