// The elementary and Bessel functions on arbitrary doubles and integers, in every build and on
// both paths of the calls builds: no crash and no undefined behaviour (the sanitizers watch),
// and the properties that hold whatever the argument: ranges of sin, cos, tanh, atan, the exact
// decompositions of frexp and modf, floor <= x <= ceil, a remainder below its divisor.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/support.hpp"
#include "numlib/frame/matherr.hpp"

namespace {

using F1 = double(double);
using F2 = double(double, double);
using FI = double(int, double);

int quiet_handler(exception *) { return 1; } // accepts every default result: no line, no errno

struct Lib {
  const char *name;
  unsigned char *real87; // null for the coprocessor flavour: one path only
  F1 *sqrt_, *exp_, *log_, *log10_, *log2_, *sin_, *cos_, *tan_, *asin_, *acos_, *atan_, *sinh_, *cosh_,
      *tanh_, *asinh_, *acosh_, *atanh_, *fabs_, *floor_, *ceil_, *j0_, *j1_, *y0_, *y1_;
  F2 *atan2_, *pow_, *fmod_, *hypot_;
  FI *jn_, *yn_;
  double (*ldexp_)(double, int);
  double (*frexp_)(double, int *);
  double (*modf_)(double, double *);
};

Lib bind(const char *lib, const char *rtcore) {
  auto f = [&](const char *base) { return fz::find(lib, fz::export_name(lib, base).c_str()); };
  fz::fn<void(MathErrHandler)>(lib, fz::export_name(lib, "_set_matherr").c_str())(quiet_handler);
  Lib l{};
  l.name = lib;
  l.real87 = rtcore ? static_cast<unsigned char *>(fz::find(rtcore, "__real87")) : nullptr;
#define BIND(field, base) l.field = reinterpret_cast<decltype(l.field)>(f(base))
  BIND(sqrt_, "sqrt"); BIND(exp_, "exp"); BIND(log_, "log"); BIND(log10_, "log10"); BIND(log2_, "log2");
  BIND(sin_, "sin"); BIND(cos_, "cos"); BIND(tan_, "tan"); BIND(asin_, "asin"); BIND(acos_, "acos");
  BIND(atan_, "atan"); BIND(sinh_, "sinh"); BIND(cosh_, "cosh"); BIND(tanh_, "tanh"); BIND(asinh_, "asinh");
  BIND(acosh_, "acosh"); BIND(atanh_, "atanh"); BIND(fabs_, "fabs"); BIND(floor_, "floor"); BIND(ceil_, "ceil");
  BIND(j0_, "j0"); BIND(j1_, "j1"); BIND(y0_, "y0"); BIND(y1_, "y1"); BIND(atan2_, "atan2"); BIND(pow_, "pow");
  BIND(fmod_, "fmod"); BIND(hypot_, "hypot"); BIND(jn_, "jn"); BIND(yn_, "yn"); BIND(ldexp_, "ldexp");
  BIND(frexp_, "frexp"); BIND(modf_, "modf");
#undef BIND
  return l;
}

// A failed property names itself, the library, the path and the arguments before stopping.
#define CHECK(cond)                                                                                      \
  do {                                                                                                   \
    if (!(cond)) {                                                                                       \
      std::fprintf(stderr, "%s (real87 %d): %s fails for x = %a, y = %a, n = %d\n", l.name,             \
                   l.real87 ? *l.real87 : -1, #cond, x, y, n);                                          \
      std::abort();                                                                                      \
    }                                                                                                    \
  } while (0)

bool within(double r, double bound) { return std::isnan(r) || std::fabs(r) <= bound; }

void exercise(const Lib &l, double x, double y, int n) {
  CHECK(within(l.sin_(x), 1.0));
  CHECK(within(l.cos_(x), 1.0));
  CHECK(within(l.tanh_(x), 1.0));
  CHECK(within(l.atan_(x), 0x1.921fb54442d1ap+0)); // pi/2 rounded up two ulps, as the huge arguments give
  CHECK(within(l.atan2_(x, y), 0x1.921fb54442d1ap+1));
  CHECK(within(l.j0_(x), 1.0000001));
  CHECK(within(l.j1_(x), 1.0));
  double e = l.exp_(x);
  CHECK(std::isnan(e) || e >= 0.0);
  double s = l.sqrt_(x);
  CHECK(std::isnan(s) || s >= 0.0 || (s == 0.0 && x == 0.0));
  double a = l.fabs_(x);
  CHECK(std::isnan(a) || !std::signbit(a));
  for (F1 *f : {l.log_, l.log10_, l.log2_, l.tan_, l.asin_, l.acos_, l.sinh_, l.cosh_, l.asinh_, l.acosh_,
                l.atanh_, l.y0_, l.y1_})
    f(x);
  l.pow_(x, y);
  l.hypot_(x, y);
  // Orders are kept moderate: the recurrences run n steps.
  l.jn_(n % 300, x);
  l.yn_(n % 300, x);
  l.ldexp_(x, n);
  if (std::isfinite(x)) {
    double lo = l.floor_(x), hi = l.ceil_(x);
    CHECK(lo <= x && x <= hi);
    CHECK(hi - lo <= 1.0);
    double whole = 0, frac = l.modf_(x, &whole);
    CHECK(whole + frac == x);
    CHECK(std::fabs(frac) < 1.0);
    int ex = 0;
    double m = l.frexp_(x, &ex);
    if (x != 0.0) CHECK(std::fabs(m) >= 0.5 && std::fabs(m) < 1.0 && std::ldexp(m, ex) == x);
    if (std::isfinite(y) && y != 0.0) {
      double r = l.fmod_(x, y);
      CHECK(std::fabs(r) < std::fabs(y));
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const auto libs =
      fz::every_build([](const fz::Build &b) { return bind(b.library, fz::calls(b) ? b.companion : nullptr); });
  const uint8_t *p = data;
  size_t left = size;
  double x = fz::take<double>(p, left), y = fz::take<double>(p, left);
  int n = fz::take<int>(p, left);
  for (const Lib &l : libs) {
    if (l.real87) {
      for (unsigned char path : {1, 0}) {
        *l.real87 = path;
        exercise(l, x, y, n);
      }
      *l.real87 = 1;
    } else {
      exercise(l, x, y, n);
    }
  }
  return 0;
}
