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
  F1 *sqrt, *exp, *log, *log10, *log2, *sin, *cos, *tan, *asin, *acos, *atan, *sinh, *cosh,
      *tanh, *asinh, *acosh, *atanh, *fabs, *floor, *ceil, *j0, *j1, *y0, *y1;
  F2 *atan2, *pow, *fmod, *hypot;
  FI *jn, *yn;
  double (*ldexp)(double, int);
  double (*frexp)(double, int *);
  double (*modf)(double, double *);
};

Lib bind(const char *lib, const char *rtcore) {
  auto f = [&](const char *base) { return fz::find(lib, fz::export_name(lib, base).c_str()); };
  fz::fn<void(MathErrHandler)>(lib, fz::export_name(lib, "_set_matherr").c_str())(quiet_handler);
  Lib l{};
  l.name = lib;
  l.real87 = rtcore ? static_cast<unsigned char *>(fz::find(rtcore, "__real87")) : nullptr;
#define BIND(field, base) l.field = reinterpret_cast<decltype(l.field)>(f(base))
  BIND(sqrt, "sqrt"); BIND(exp, "exp"); BIND(log, "log"); BIND(log10, "log10"); BIND(log2, "log2");
  BIND(sin, "sin"); BIND(cos, "cos"); BIND(tan, "tan"); BIND(asin, "asin"); BIND(acos, "acos");
  BIND(atan, "atan"); BIND(sinh, "sinh"); BIND(cosh, "cosh"); BIND(tanh, "tanh"); BIND(asinh, "asinh");
  BIND(acosh, "acosh"); BIND(atanh, "atanh"); BIND(fabs, "fabs"); BIND(floor, "floor"); BIND(ceil, "ceil");
  BIND(j0, "j0"); BIND(j1, "j1"); BIND(y0, "y0"); BIND(y1, "y1"); BIND(atan2, "atan2"); BIND(pow, "pow");
  BIND(fmod, "fmod"); BIND(hypot, "hypot"); BIND(jn, "jn"); BIND(yn, "yn"); BIND(ldexp, "ldexp");
  BIND(frexp, "frexp"); BIND(modf, "modf");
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
  CHECK(within(l.sin(x), 1.0));
  CHECK(within(l.cos(x), 1.0));
  CHECK(within(l.tanh(x), 1.0));
  CHECK(within(l.atan(x), 0x1.921fb54442d1ap+0)); // pi/2 rounded up two ulps, as the huge arguments give
  CHECK(within(l.atan2(x, y), 0x1.921fb54442d1ap+1));
  CHECK(within(l.j0(x), 1.0000001));
  CHECK(within(l.j1(x), 1.0));
  double e = l.exp(x);
  CHECK(std::isnan(e) || e >= 0.0);
  double s = l.sqrt(x);
  CHECK(std::isnan(s) || s >= 0.0 || (s == 0.0 && x == 0.0));
  double a = l.fabs(x);
  CHECK(std::isnan(a) || !std::signbit(a));
  for (F1 *f : {l.log, l.log10, l.log2, l.tan, l.asin, l.acos, l.sinh, l.cosh, l.asinh, l.acosh,
                l.atanh, l.y0, l.y1})
    f(x);
  l.pow(x, y);
  l.hypot(x, y);
  // Orders are kept moderate: the recurrences run n steps.
  l.jn(n % 300, x);
  l.yn(n % 300, x);
  l.ldexp(x, n);
  if (std::isfinite(x)) {
    double lo = l.floor(x), hi = l.ceil(x);
    CHECK(lo <= x && x <= hi);
    CHECK(hi - lo <= 1.0);
    double whole = 0, frac = l.modf(x, &whole);
    CHECK(whole + frac == x);
    CHECK(std::fabs(frac) < 1.0);
    int ex = 0;
    double m = l.frexp(x, &ex);
    if (x != 0.0) CHECK(std::fabs(m) >= 0.5 && std::fabs(m) < 1.0 && std::ldexp(m, ex) == x);
    if (std::isfinite(y) && y != 0.0) {
      double r = l.fmod(x, y);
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
