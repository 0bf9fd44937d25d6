// The Bessel functions and the complex intrinsics of numcall_stack and numfpu_stack beside the
// C library's j0, j1, jn, y0, y1, yn and its complex functions (glibc's, through std::complex),
// over the same arguments in the same run. Each iteration evaluates one argument of a table of
// 1024.
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "numlib/complex/complex_types.hpp"

namespace {

using bs::kTable;
using bs::loop1;
using bs::set_path;
using bs::table;
using bs::Variant;

// "numcall_stack coprocessor", "numcall_stack software", "numfpu_stack" (one path).
std::string label(const Variant &v) {
  // A calls build is listed twice, once per path, so its path must be in the name to keep the two
  // rows apart.
  return bs::fpu(v) ? std::string(v.library) : std::string(v.library) + " " + v.path;
}

// ---- Bessel functions. ----

struct Range {
  const char *name;
  // The arguments are drawn from [lo, hi), so hi itself is not part of the range.
  double lo, hi;
};
// These need static lifetime: the closures made in bessel hold a reference to them and run after
// register_all has returned.
const Range kSmall{"small", 0.0, 8.0}, kLarge{"large", 8.0, 100.0};

// The fixed seed 1 gives every build and the C library the same arguments for a range. The table
// is built before loop1 starts the timed loop and lives until it returns.
template <class F> void run_real(benchmark::State &state, F f, const Range &r) {
  loop1(state, table(r.lo, r.hi, 1), f);
}

// Registers one row per variant and one for the C library. Entries are bound here, at
// registration, so a missing export aborts before the first measurement.
void bessel(const char *fname, double (*libc)(double), const Range &r) {
  for (const Variant &v : bs::kStackAndFpu) {
    auto *f = bs::fn<double(double)>(v.library, fname);
    benchmark::RegisterBenchmark((std::string(fname) + "/" + r.name + "/" + label(v)).c_str(),
                                 [f, &r, &v](benchmark::State &s) {
                                   // The path must be set when the row runs, not when it is
                                   // registered: both rows of a calls build share one entry and
                                   // one flag, and the last registration would otherwise decide
                                   // for both.
                                   set_path(v);
                                   run_real(s, f, r);
                                 });
  }
  benchmark::RegisterBenchmark((std::string(fname) + "/" + r.name + "/libc").c_str(),
                               [libc, &r](benchmark::State &s) { run_real(s, libc, r); });
}

// The loop goes one step past the last variant. In that extra step v is null, which selects the C
// library's function, its label and no path setting.
void bessel_n(const char *fname, double (*libc)(int, double), int n, double hi) {
  for (size_t k = 0; k <= bs::kStackAndFpu.size(); ++k) {
    const Variant *v = k < bs::kStackAndFpu.size() ? &bs::kStackAndFpu[k] : nullptr;
    auto *f = v ? bs::fn<double(int, double)>(v->library, fname) : libc;
    // For n = 5 and hi = 10 the C library's row of jn is named "jn(5)/0..10/libc".
    std::string name = std::string(fname) + "(" + std::to_string(n) + ")/0.." + std::to_string(int(hi)) + "/" +
                       (v ? label(*v) : "libc");
    benchmark::RegisterBenchmark(name.c_str(), [f, n, hi, v](benchmark::State &s) {
      if (v) set_path(*v);
      // The table starts at hi / 1000 (0.01 for hi = 10) although the label says 0, which keeps
      // out x = 0, where yn has a pole.
      loop1(s, table(hi / 1000, hi, 2), [f, n](double x) { return f(n, x); });
    });
  }
}

// jn and yn at the extreme orders and arguments whose recurrence they no longer run as written
// (the work bound): one call per iteration, overflow reports answered by a silent handler.
int quiet_handler(void *) { return 1; }
void bessel_n_extremes() {
  struct Case {
    const char *what;
    // True calls yn, false jn.
    bool second;
    // The smallest int is written -2147483647 - 1 because 2147483648 does not fit an int literal.
    int n;
    double x;
  } cases[] = {{"jn(INT_MAX, 1e300)", false, 2147483647, 1e300}, {"jn(INT_MIN, 0.5)", false, -2147483647 - 1, 0.5},
               {"jn(1000000, 10)", false, 1000000, 10.0},       {"jn(1, 1e-24)", false, 1, 1e-24},
               {"jn(10, 1e-13)", false, 10, 1e-13},             {"jn(5, NaN)", false, 5, __builtin_nan("")},
               {"yn(INT_MIN, 1e300)", true, -2147483647 - 1, 1e300}, {"yn(1000000, 10)", true, 1000000, 10.0},
               {"yn(1000, 1)", true, 1000, 1.0},                {"yn(-1000000, 0.5)", true, -1000000, 0.5},
               {"jn(1000000, 980000)", false, 1000000, 980000.0}, {"yn(1000000, 980000)", true, 1000000, 980000.0},
               {"jn(INT_MAX, 2.1e9)", false, 2147483647, 2.1e9}, {"yn(INT_MAX, 2.1e9)", true, 2147483647, 2.1e9},
               // The uniform expansion of large order: near x = n (the Airy functions themselves) and away from it.
               {"jn(INT_MAX, INT_MAX)", false, 2147483647, 2147483647.0}, {"yn(INT_MAX, INT_MAX)", true, 2147483647, 2147483647.0},
               {"jn(1000000, 1000000)", false, 1000000, 1e6},   {"yn(1000000, 1010000)", true, 1000000, 1.01e6},
               {"jn(1000000, 1500000)", false, 1000000, 1.5e6}, {"yn(100000000, 1e12)", true, 100000000, 1e12}};
  for (const Variant &v : bs::kStackAndFpu)
    for (const Case &c : cases) {
      auto *f = bs::entry<double(int, double)>(v, c.second ? "yn" : "jn");
      auto *set = bs::entry<void(int (*)(void *))>(v, "_set_matherr");
      // c is copied because cases is a local array, gone by the time the row runs; v may stay a
      // reference because kStackAndFpu has static lifetime.
      benchmark::RegisterBenchmark((std::string(c.what) + "/" + label(v)).c_str(), [f, set, c, &v](benchmark::State &s) {
        // The path and the handler are set outside the timed loop, and the handler is replaced by
        // null afterwards so that it does not stay installed for later rows.
        set_path(v);
        set(quiet_handler);
        for (auto _ : s) benchmark::DoNotOptimize(f(c.n, c.x));
        set(nullptr);
      });
    }
}

// The C library's Bessel functions: glibc's names, msvcrt's underscored ones (which a strict
// C++ mode does not declare).
#if defined(_WIN32)
} // namespace
// Declared at global scope, hence the closed and reopened namespace: names inside an unnamed
// namespace have internal linkage and would not refer to the C library.
extern "C" double _j0(double), _j1(double), _y0(double), _y1(double), _jn(int, double), _yn(int, double);
namespace {
double glibc_j0(double x) { return _j0(x); }
double glibc_j1(double x) { return _j1(x); }
double glibc_y0(double x) { return _y0(x); }
double glibc_y1(double x) { return _y1(x); }
double glibc_jn(int n, double x) { return _jn(n, x); }
double glibc_yn(int n, double x) { return _yn(n, x); }
#else
double glibc_j0(double x) { return ::j0(x); }
double glibc_j1(double x) { return ::j1(x); }
double glibc_y0(double x) { return ::y0(x); }
double glibc_y1(double x) { return ::y1(x); }
double glibc_jn(int n, double x) { return ::jn(n, x); }
double glibc_yn(int n, double x) { return ::yn(n, x); }
#endif

// ---- Complex entries against std::complex (glibc's csqrt, cexp, clog, csin, ccos, cabs,
// cpow and the compiler's __muldc3 / __divdc3). ----

using C = std::complex<double>;
using CF = std::complex<float>;

// The parts come from different seeds (3 and 103 for seed 3); with one seed the real and imaginary
// parts of each entry would be equal.
std::vector<C> ctable(double lo, double hi, unsigned seed) {
  std::vector<double> a = table(lo, hi, seed), b = table(lo, hi, seed + 100);
  std::vector<C> v(kTable);
  for (int i = 0; i < kTable; ++i) v[i] = C(a[i], b[i]);
  return v;
}

// ours_of turns the raw address into a callable taking a C, so one loop serves entries of
// different signatures. Both sides build their table from seed 3 and the same bounds; libc_name
// only labels the row.
template <class Ours, class Theirs>
void complex1(const char *name, const char *libc_name, Ours ours_of, Theirs theirs, double lo, double hi) {
  for (const Variant &v : bs::kStackAndFpu) {
    auto ours = ours_of(bs::find(v.library, name));
    benchmark::RegisterBenchmark((std::string(name) + "/" + label(v)).c_str(), [ours, lo, hi, &v](benchmark::State &s) {
      set_path(v);
      loop1(s, ctable(lo, hi, 3), ours);
    });
  }
  benchmark::RegisterBenchmark((std::string(name) + "/libc " + libc_name).c_str(),
                               [theirs, lo, hi](benchmark::State &s) { loop1(s, ctable(lo, hi, 3), theirs); });
}

// A complex-valued intrinsic of one operand.
auto unary(void *p) {
  // The entry writes its result through the first argument; the pointer it returns is ignored.
  // Summing the parts yields one value that depends on both.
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
  // The second operand is made from x itself: 4+6i is paired with 6+2i. The C library lambdas in
  // register_all must build the same pair, or the rows compare different work.
  return [f](C x) {
    Complex16 r;
    f(&r, {x.real(), x.imag()}, {x.imag(), 0.5 * x.real()});
    return r.re + r.im;
  };
}
// Single-precision counterpart of binary: the table stays double and each part is narrowed inside
// the timed call, as the C library's lambda for IF@C8Div also does.
auto binary8(void *p) {
  auto *f = reinterpret_cast<Complex8 *(*)(Complex8 *, Complex8, Complex8)>(p);
  return [f](C x) {
    Complex8 r;
    f(&r, {float(x.real()), float(x.imag())}, {float(x.imag()), float(0.5 * x.real())});
    return r.re + r.im;
  };
}

void register_all() {
  // Walking pointers passes bessel the constants themselves; copies local to the loop would leave
  // its closures with dangling references.
  for (const Range *r : {&kSmall, &kLarge}) {
    bessel("j0", glibc_j0, *r);
    bessel("j1", glibc_j1, *r);
    bessel("y0", glibc_y0, *r);
    bessel("y1", glibc_y1, *r);
  }
  // Each range reaches twice the order, so arguments below and above n are both measured.
  bessel_n("jn", glibc_jn, 5, 10);
  bessel_n("jn", glibc_jn, 20, 40);
  bessel_n("yn", glibc_yn, 5, 10);
  bessel_n("yn", glibc_yn, 20, 40);
  bessel_n_extremes();

  // IF@CDABS returns a double in the calls builds and the extended format in numfpu_stack.
  for (const Variant &v : bs::kStackAndFpu) {
    void *p = bs::find(v.library, "IF@CDABS");
    bool fpu = bs::fpu(v);
    benchmark::RegisterBenchmark((std::string("IF@CDABS/") + label(v)).c_str(), [p, fpu, &v](benchmark::State &s) {
      set_path(v);
      std::vector<C> x = ctable(-1e3, 1e3, 3);
      size_t i = 0;
      for (auto _ : s) {
        Complex16 z{x[i].real(), x[i].imag()};
        // The pointer must be called with the type the build really returns, so the cast is chosen
        // by flavour.
        if (fpu)
          benchmark::DoNotOptimize(reinterpret_cast<long double (*)(Complex16)>(p)(z));
        else
          benchmark::DoNotOptimize(reinterpret_cast<double (*)(Complex16)>(p)(z));
        i = (i + 1) & (kTable - 1);
      }
    });
  }
  benchmark::RegisterBenchmark("IF@CDABS/libc cabs", [](benchmark::State &s) {
    loop1(s, ctable(-1e3, 1e3, 3), [](C x) { return std::abs(x); });
  });
  complex1("IF@CDSQRT", "csqrt", unary, [](C x) { C r = std::sqrt(x); return r.real() + r.imag(); }, -1e3, 1e3);
  // The bounds stay small because e^x overflows a double beyond about 709.8; at 10 it is about
  // 22026.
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
  // With parts within 3, the modulus of the result stays below about e^9.1: at most 3 ln 4.25 =
  // 4.34 from the real exponent plus 1.5 pi = 4.71 from the imaginary one.
  complex1("IF@C16Pow", "cpow", binary, [](C x) { C r = std::pow(x, C(x.imag(), 0.5 * x.real())); return r.real() + r.imag(); }, -3, 3);
}

} // namespace

int main(int argc, char **argv) { return bs::run(argc, argv, register_all); }
