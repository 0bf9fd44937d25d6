// Sine, cosine, tangent and the inverse trigonometric functions of each build and path beside
// the C library's function on the same arguments in the same run, and the coprocessor routines
// beside bare x87 sequences: the one instruction (fsin, fcos, fptan, fpatan) and the routine's
// own instructions without the call, the flag tests and the flaw rule; the arc tangents also
// beside bare fpatan inline in the loop on wide arguments, as an outside harness times them.
// Each iteration evaluates one argument of a seeded table of 1024.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"

namespace {

using bs::table;

const std::vector<double> &angles() { // the software path reduces these without a loss report
  static std::vector<double> v = table(-10.0, 10.0, 11);
  return v;
}
const std::vector<double> &unit() {
  static std::vector<double> v = table(-1.0, 1.0, 12);
  return v;
}
const std::vector<double> &upper_unit() {
  static std::vector<double> v = table(0.5, 1.0, 14);
  return v;
}
const std::vector<double> &others() {
  static std::vector<double> v = table(-10.0, 10.0, 13);
  return v;
}

// atan's wide arguments, and atan2's pairs of random signs and magnitudes (2^-30..2^30).
const std::vector<double> &wide() {
  static std::vector<double> v = table(-1e10, 1e10, 15);
  return v;
}
std::vector<double> spread(unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> e(-30.0, 30.0);
  std::vector<double> v(bs::kTable);
  for (double &x : v) x = (rng() & 1 ? -1.0 : 1.0) * std::exp2(e(rng));
  return v;
}
const std::vector<double> &spread_y() {
  static std::vector<double> v = spread(16);
  return v;
}
const std::vector<double> &spread_x() {
  static std::vector<double> v = spread(17);
  return v;
}

using bs::loop1;
using bs::loop2;
using bs::set_path;
using bs::Variant;

// The bare sequences (the bench's own asm: the frame's wrappers declare the companion's names,
// which clash with <cstdio>). Load, the instruction(s), store as double.
__attribute__((noinline)) double bare_fsin(double x) {
  long double v = x;
  __asm__("fsin" : "+t"(v));
  return static_cast<double>(v);
}
__attribute__((noinline)) double bare_fcos(double x) {
  long double v = x;
  __asm__("fcos" : "+t"(v));
  return static_cast<double>(v);
}
__attribute__((noinline)) double bare_fptan(double x) {
  long double v = x;
  __asm__("fptan\n\tfstp %%st(0)" : "+t"(v));
  return static_cast<double>(v);
}
// The partial arc tangent of (y, x): atan(y / x) in the quadrant of the pair.
[[gnu::always_inline]] inline double fpatan_sequence(double y, double x) {
  long double vy = y, vx = x, r;
  __asm__("fpatan" : "=t"(r) : "0"(vx), "u"(vy) : "st(1)");
  return static_cast<double>(r);
}
__attribute__((noinline)) double bare_fpatan(double x) { return fpatan_sequence(x, 1.0); }
// The sequence __sin87 is made of: fprem by pi/4 until complete, the octant fold, fptan, the
// length of the pair and one division.
__attribute__((noinline)) double bare_sin87_sequence(double x) {
  const long double pio4 = 0.78539816339744830961566084581987572L;
  long double a = x < 0 ? -x : x, y, one;
  unsigned short sw;
  do __asm__("fprem\n\tfnstsw %1" : "+t"(a), "=m"(sw) : "u"(pio4));
  while (sw & 0x400);
  if (sw & 0x200) a = pio4 - a;
  __asm__("fptan" : "=t"(one), "=u"(y) : "0"(a));
  long double h = one * one + y * y;
  __asm__("fsqrt" : "+t"(h));
  return static_cast<double>(((sw & 0x4000) ? one : y) / h);
}
// The sequence __tan87 is made of: fprem by pi until complete, two folds, fptan, one division.
__attribute__((noinline)) double bare_tan87_sequence(double x) {
  long double pi, a = x < 0 ? -x : x, y, one;
  __asm__("fldpi" : "=t"(pi));
  unsigned short sw;
  do __asm__("fprem\n\tfnstsw %1" : "+t"(a), "=m"(sw) : "u"(pi));
  while (sw & 0x400);
  const long double pio2 = pi / 2, pio4 = pi / 4;
  bool cot = false;
  if (a > pio2) {
    a -= pio2;
    cot = true;
  }
  if (a > pio4) {
    a = pio2 - a;
    cot = !cot;
  }
  __asm__("fptan" : "=t"(one), "=u"(y) : "0"(a));
  return static_cast<double>(cot ? one / y : y / one);
}

// The sequence __atan87 is made of: |x|, the partial arc tangent of a quotient never above 1
// (of (1, |x|) from 1 on, and the machine's pi over 2 less it), the sign put back. The
// instruction takes longer on (1, |x|) than on (x, 1) (about 47 against 40 ns on the host for
// these arguments), so bare fpatan is not this routine's sequence.
__attribute__((noinline)) double bare_atan87_sequence(double x) {
  long double a = x, r, one = 1.0L;
  __asm__("fabs" : "+t"(a));
  if (a < one) {
    __asm__("fpatan" : "=t"(r) : "0"(one), "u"(a) : "st(1)");
  } else {
    long double pi;
    __asm__("fldpi" : "=t"(pi));
    __asm__("fpatan" : "=t"(r) : "0"(a), "u"(one) : "st(1)");
    r = pi / 2 - r;
  }
  if (std::signbit(x)) r = -r;
  return static_cast<double>(r);
}

using D1 = double(double);
using D2 = double(double, double);

void register_all() {
  struct Glibc {
    const char *name;
    double (*f)(double);
    const std::vector<double> &(*args)();
  } glibc[] = {{"sin", [](double x) { return std::sin(x); }, angles},
               {"cos", [](double x) { return std::cos(x); }, angles},
               {"tan", [](double x) { return std::tan(x); }, angles},
               {"atan", [](double x) { return std::atan(x); }, angles},
               {"asin", [](double x) { return std::asin(x); }, unit},
               {"acos", [](double x) { return std::acos(x); }, unit}};
  for (const Glibc &g : glibc) {
    double (*volatile hidden)(double) = g.f;
    double (*f)(double) = hidden;
    benchmark::RegisterBenchmark((std::string("libc/") + g.name).c_str(),
                                 [=](benchmark::State &s) { loop1(s, g.args(), f); });
  }
  benchmark::RegisterBenchmark("libc/atan2", [](benchmark::State &s) {
    loop2(s, angles(), others(), [](double y, double x) { return std::atan2(y, x); });
  });
  // Through a pointer the compiler cannot see through, as the library's entries are called.
  struct Bare {
    const char *name;
    D1 *f;
  } bare[] = {{"x87/fsin", bare_fsin},           {"x87/fcos", bare_fcos},
              {"x87/fptan", bare_fptan},         {"x87/fpatan", bare_fpatan},
              {"x87/sin87-sequence", bare_sin87_sequence}, {"x87/tan87-sequence", bare_tan87_sequence},
              {"x87/atan87-sequence", bare_atan87_sequence}};
  for (const Bare &b : bare) {
    D1 *volatile hidden = b.f;
    D1 *f = hidden;
    benchmark::RegisterBenchmark(b.name, [=](benchmark::State &s) { loop1(s, angles(), f); });
  }
  benchmark::RegisterBenchmark("x87/fpatan inline on (x, 1)", [](benchmark::State &s) {
    loop1(s, wide(), [](double x) { return fpatan_sequence(x, 1.0); });
  });
  // The form __atan87's steps give the instruction from |x| = 1 on (the same wide arguments).
  benchmark::RegisterBenchmark("x87/fpatan inline on (1, |x|)", [](benchmark::State &s) {
    loop1(s, wide(), [](double x) { return fpatan_sequence(1.0, std::fabs(x)); });
  });
  benchmark::RegisterBenchmark("x87/fpatan inline on (y, x)", [](benchmark::State &s) {
    loop2(s, spread_y(), spread_x(), [](double y, double x) { return fpatan_sequence(y, x); });
  });
  for (const char *name : {"__sin87", "__cos87", "__tan87", "__atan87"}) {
    D1 *f = bs::fn<D1>("numcall_stack", name);
    benchmark::RegisterBenchmark((std::string(name) + "/numcall_stack").c_str(),
                                 [=](benchmark::State &s) { loop1(s, angles(), f); });
  }
  for (const Variant &v : bs::kStackAndFpu) {
    const std::string tag = std::string("/") + v.library + "/" + v.path;
    for (const Glibc &g : glibc) {
      D1 *f = bs::fn<D1>(v.library, g.name);
      benchmark::RegisterBenchmark((g.name + tag).c_str(), [=](benchmark::State &s) {
        set_path(v);
        loop1(s, g.args(), f);
      });
    }
    D2 *atan2_ = bs::fn<D2>(v.library, "atan2");
    benchmark::RegisterBenchmark(("atan2" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop2(s, angles(), others(), atan2_);
    });
    D1 *atan_ = bs::fn<D1>(v.library, "atan");
    benchmark::RegisterBenchmark(("atan wide" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop1(s, wide(), atan_);
    });
    benchmark::RegisterBenchmark(("atan2 spread" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop2(s, spread_y(), spread_x(), atan2_);
    });
    // The mended region of acos, (1 - x)(1 + x) from 1/2 up, beside its whole range above.
    D1 *acos_ = bs::fn<D1>(v.library, "acos");
    benchmark::RegisterBenchmark(("acos from 1/2 to 1" + tag).c_str(), [=](benchmark::State &s) {
      set_path(v);
      loop1(s, upper_unit(), acos_);
    });
  }
}

} // namespace

int main(int argc, char **argv) { return bs::run(argc, argv, register_all); }
