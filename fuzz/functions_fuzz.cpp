// The real functions on arbitrary doubles and integers, in every build and on both paths of the
// calls builds: every export of the table whose signature takes reals (and integers) is called,
// so that a new entry is fuzzed with no line here, with no crash and no undefined behaviour (the
// sanitizers watch); and the properties that hold whatever the argument: ranges of sin, cos,
// tanh, atan, atan2, j0 and j1, the signs of exp, sqrt and fabs, the exact decompositions of
// frexp and modf, floor <= x <= ceil, a remainder below its divisor.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support.hpp"
#include "numlib/frame/matherr.hpp"

namespace {

using F1 = double(double);
using F2 = double(double, double);
using FI = double(int, double);

int quiet_handler(exception *) { return 1; } // accepts every default result: no line, no errno

// The signatures of real arguments (and integers) and how each is called at (x, y, n); the
// exports of other signatures have harnesses of their own (strtod, ldcvt, efg_format, extended).
using L = long double;
using Invoke = void (*)(void *fn, double x, double y, int n);
struct Form {
  const char *signature;
  Invoke invoke;
};
const Form kForms[] = {
    {"double(double)", [](void *f, double x, double, int) { reinterpret_cast<F1 *>(f)(x); }},
    {"double(double, double)", [](void *f, double x, double y, int) { reinterpret_cast<F2 *>(f)(x, y); }},
    {"double(double, int)", [](void *f, double x, double, int n) { reinterpret_cast<double (*)(double, int)>(f)(x, n); }},
    // Orders are kept moderate: the recurrences run n steps.
    {"double(int, double)", [](void *f, double x, double, int n) { reinterpret_cast<FI *>(f)(n % 300, x); }},
    {"float(float)", [](void *f, double x, double, int) { reinterpret_cast<float (*)(float)>(f)(float(x)); }},
    {"float(float, float)",
     [](void *f, double x, double y, int) { reinterpret_cast<float (*)(float, float)>(f)(float(x), float(y)); }},
    {"float(float, int)", [](void *f, double x, double, int n) { reinterpret_cast<float (*)(float, int)>(f)(float(x), n); }},
    {"void(float *)",
     [](void *f, double x, double, int) {
       float v = float(x);
       reinterpret_cast<void (*)(float *)>(f)(&v);
     }},
    {"long double(long double)", [](void *f, double x, double, int) { reinterpret_cast<L (*)(L)>(f)(x); }},
    {"long double(long double, long double)",
     [](void *f, double x, double y, int) { reinterpret_cast<L (*)(L, L)>(f)(x, y); }},
    {"long double(long double, int)", [](void *f, double x, double, int n) { reinterpret_cast<L (*)(L, int)>(f)(x, n); }},
};

struct Callable {
  const char *name;
  Invoke invoke;
  void *fn;
};

struct Lib {
  const char *name;
  unsigned char *real87; // null for the coprocessor flavour: one path only
  std::vector<Callable> all; // every export of the forms above
  F1 *sqrt, *exp, *sin, *cos, *atan, *tanh, *fabs, *floor, *ceil, *j0, *j1;
  F2 *atan2, *fmod;
  double (*frexp)(double, int *);
  double (*modf)(double, double *);
};

Lib bind(const char *lib, const char *rtcore) {
  auto f = [&](const char *base) { return fz::find(lib, fz::export_name(lib, base).c_str()); };
  fz::fn<void(MathErrHandler)>(lib, fz::export_name(lib, "_set_matherr").c_str())(quiet_handler);
  Lib l{};
  l.name = lib;
  l.real87 = rtcore ? static_cast<unsigned char *>(fz::find(rtcore, "__real87")) : nullptr;
  for (const bs::ExportName &e : bs::kExportNames)
    if (std::strcmp(e.build, lib) == 0)
      for (const Form &form : kForms)
        if (std::strcmp(form.signature, e.signature) == 0) l.all.push_back({e.export_name, form.invoke, fz::find(lib, e.export_name)});
#define BIND(field, base) l.field = reinterpret_cast<decltype(l.field)>(f(base))
  BIND(sqrt, "sqrt"); BIND(exp, "exp"); BIND(sin, "sin"); BIND(cos, "cos"); BIND(atan, "atan");
  BIND(tanh, "tanh"); BIND(fabs, "fabs"); BIND(floor, "floor"); BIND(ceil, "ceil"); BIND(j0, "j0");
  BIND(j1, "j1"); BIND(atan2, "atan2"); BIND(fmod, "fmod"); BIND(frexp, "frexp"); BIND(modf, "modf");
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
  for (const Callable &c : l.all) c.invoke(c.fn, x, y, n);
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
