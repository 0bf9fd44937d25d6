// The Bessel functions and the complex intrinsics of numcall_stack and numfpu_stack beside the
// C library's j0, j1, jn, y0, y1, yn and its complex functions (glibc's, through std::complex),
// over the same arguments in the same run. Each iteration evaluates one argument of a table of
// 1024.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fuzz/support.hpp"
#include "numlib/complex/complex_types.hpp"

namespace {

// The builds and the path each is measured on (numcall_reg is numcall_stack under other names).
struct Variant {
  const char *library, *rtcore, *label;
  bool coprocessor;
};
const Variant kVariants[] = {
    {"numcall_stack", "rtcore_stack", "numcall_stack coprocessor", true},
    {"numcall_stack", "rtcore_stack", "numcall_stack software", false},
    {"numfpu_stack", "rtcore_stack", "numfpu_stack", true},
};
void set_path(const Variant &v) { *fz::fn<unsigned char>(v.rtcore, "__real87") = v.coprocessor ? 1 : 0; }

constexpr int kTable = 1024;

std::vector<double> table(double lo, double hi, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(lo, hi);
  std::vector<double> v(kTable);
  for (double &x : v) x = u(rng);
  return v;
}

// ---- Bessel functions. ----

struct Range {
  const char *name;
  double lo, hi;
};
const Range kSmall{"small", 0.0, 8.0}, kLarge{"large", 8.0, 100.0};

template <class F> void run_real(benchmark::State &state, F f, const Range &r) {
  std::vector<double> x = table(r.lo, r.hi, 1);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(x[i]));
    i = (i + 1) & (kTable - 1);
  }
}

void bessel(const char *fname, double (*libc)(double), const Range &r) {
  for (const Variant &v : kVariants) {
    auto *f = fz::fn<double(double)>(v.library, fname);
    benchmark::RegisterBenchmark((std::string(fname) + "/" + r.name + "/" + v.label).c_str(),
                                 [f, &r, &v](benchmark::State &s) {
                                   set_path(v);
                                   run_real(s, f, r);
                                 });
  }
  benchmark::RegisterBenchmark((std::string(fname) + "/" + r.name + "/glibc").c_str(),
                               [libc, &r](benchmark::State &s) { run_real(s, libc, r); });
}

void bessel_n(const char *fname, double (*libc)(int, double), int n, double hi) {
  for (int k = 0; k <= 3; ++k) {
    const Variant *v = k < 3 ? &kVariants[k] : nullptr;
    auto *f = v ? fz::fn<double(int, double)>(v->library, fname) : libc;
    std::string name = std::string(fname) + "(" + std::to_string(n) + ")/0.." + std::to_string(int(hi)) + "/" +
                       (v ? v->label : "glibc");
    benchmark::RegisterBenchmark(name.c_str(), [f, n, hi, v](benchmark::State &s) {
      if (v) set_path(*v);
      std::vector<double> x = table(hi / 1000, hi, 2);
      size_t i = 0;
      for (auto _ : s) {
        benchmark::DoNotOptimize(f(n, x[i]));
        i = (i + 1) & (kTable - 1);
      }
    });
  }
}

double glibc_j0(double x) { return ::j0(x); }
double glibc_j1(double x) { return ::j1(x); }
double glibc_y0(double x) { return ::y0(x); }
double glibc_y1(double x) { return ::y1(x); }
double glibc_jn(int n, double x) { return ::jn(n, x); }
double glibc_yn(int n, double x) { return ::yn(n, x); }

// ---- Complex entries against std::complex (glibc's csqrt, cexp, clog, csin, ccos, cabs,
// cpow and the compiler's __muldc3 / __divdc3). ----

using C = std::complex<double>;
using CF = std::complex<float>;

std::vector<C> ctable(double lo, double hi, unsigned seed) {
  std::vector<double> a = table(lo, hi, seed), b = table(lo, hi, seed + 100);
  std::vector<C> v(kTable);
  for (int i = 0; i < kTable; ++i) v[i] = C(a[i], b[i]);
  return v;
}

template <class Ours, class Theirs>
void complex1(const char *name, const char *libc_name, Ours ours_of, Theirs theirs, double lo, double hi) {
  for (const Variant &v : kVariants) {
    auto ours = ours_of(fz::find(v.library, name));
    benchmark::RegisterBenchmark((std::string(name) + "/" + v.label).c_str(), [ours, lo, hi, &v](benchmark::State &s) {
      set_path(v);
      std::vector<C> x = ctable(lo, hi, 3);
      size_t i = 0;
      for (auto _ : s) {
        benchmark::DoNotOptimize(ours(x[i]));
        i = (i + 1) & (kTable - 1);
      }
    });
  }
  benchmark::RegisterBenchmark((std::string(name) + "/glibc " + libc_name).c_str(), [theirs, lo, hi](benchmark::State &s) {
    std::vector<C> x = ctable(lo, hi, 3);
    size_t i = 0;
    for (auto _ : s) {
      benchmark::DoNotOptimize(theirs(x[i]));
      i = (i + 1) & (kTable - 1);
    }
  });
}

// A complex-valued intrinsic of one operand.
auto unary(void *p) {
  auto *f = reinterpret_cast<Complex16 *(*)(Complex16 *, Complex16)>(p);
  return [f](C x) {
    Complex16 r;
    f(&r, {x.real(), x.imag()});
    return r.re + r.im;
  };
}
// A complex-valued intrinsic of two operands (x and the next table entry).
auto binary(void *p) {
  auto *f = reinterpret_cast<Complex16 *(*)(Complex16 *, Complex16, Complex16)>(p);
  return [f](C x) {
    Complex16 r;
    f(&r, {x.real(), x.imag()}, {x.imag(), 0.5 * x.real()});
    return r.re + r.im;
  };
}
auto binary8(void *p) {
  auto *f = reinterpret_cast<Complex8 *(*)(Complex8 *, Complex8, Complex8)>(p);
  return [f](C x) {
    Complex8 r;
    f(&r, {float(x.real()), float(x.imag())}, {float(x.imag()), float(0.5 * x.real())});
    return r.re + r.im;
  };
}

void register_all() {
  for (const Range *r : {&kSmall, &kLarge}) {
    bessel("j0", glibc_j0, *r);
    bessel("j1", glibc_j1, *r);
    bessel("y0", glibc_y0, *r);
    bessel("y1", glibc_y1, *r);
  }
  bessel_n("jn", glibc_jn, 5, 10);
  bessel_n("jn", glibc_jn, 20, 40);
  bessel_n("yn", glibc_yn, 5, 10);
  bessel_n("yn", glibc_yn, 20, 40);

  // IF@CDABS returns a double in the calls builds and the extended format in numfpu_stack.
  for (const Variant &v : kVariants) {
    void *p = fz::find(v.library, "IF@CDABS");
    bool fpu = std::strcmp(v.library, "numfpu_stack") == 0;
    benchmark::RegisterBenchmark((std::string("IF@CDABS/") + v.label).c_str(), [p, fpu, &v](benchmark::State &s) {
      set_path(v);
      std::vector<C> x = ctable(-1e3, 1e3, 3);
      size_t i = 0;
      for (auto _ : s) {
        Complex16 z{x[i].real(), x[i].imag()};
        if (fpu)
          benchmark::DoNotOptimize(reinterpret_cast<long double (*)(Complex16)>(p)(z));
        else
          benchmark::DoNotOptimize(reinterpret_cast<double (*)(Complex16)>(p)(z));
        i = (i + 1) & (kTable - 1);
      }
    });
  }
  benchmark::RegisterBenchmark("IF@CDABS/glibc cabs", [](benchmark::State &s) {
    std::vector<C> x = ctable(-1e3, 1e3, 3);
    size_t i = 0;
    for (auto _ : s) {
      benchmark::DoNotOptimize(std::abs(x[i]));
      i = (i + 1) & (kTable - 1);
    }
  });
  complex1("IF@CDSQRT", "csqrt", unary, [](C x) { C r = std::sqrt(x); return r.real() + r.imag(); }, -1e3, 1e3);
  complex1("IF@CDEXP", "cexp", unary, [](C x) { C r = std::exp(x); return r.real() + r.imag(); }, -10, 10);
  complex1("IF@CDLOG", "clog", unary, [](C x) { C r = std::log(x); return r.real() + r.imag(); }, -1e3, 1e3);
  complex1("IF@CDSIN", "csin", unary, [](C x) { C r = std::sin(x); return r.real() + r.imag(); }, -10, 10);
  complex1("IF@CDCOS", "ccos", unary, [](C x) { C r = std::cos(x); return r.real() + r.imag(); }, -10, 10);
  complex1("IF@C16Mul", "__muldc3", binary, [](C x) { C r = x * C(x.imag(), 0.5 * x.real()); return r.real() + r.imag(); }, -1e3, 1e3);
  complex1("IF@C16Div", "__divdc3", binary, [](C x) { C r = x / C(x.imag(), 0.5 * x.real()); return r.real() + r.imag(); }, -1e3, 1e3);
  complex1("IF@C8Div", "__divsc3", binary8, [](C x) {
    CF r = CF(float(x.real()), float(x.imag())) / CF(float(x.imag()), float(0.5 * x.real()));
    return r.real() + r.imag();
  }, -1e3, 1e3);
  complex1("IF@C16Pow", "cpow", binary, [](C x) { C r = std::pow(x, C(x.imag(), 0.5 * x.real())); return r.real() + r.imag(); }, -3, 3);
}

} // namespace

int main(int argc, char **argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
