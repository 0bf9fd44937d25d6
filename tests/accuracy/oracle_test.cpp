// The one oracle map (tests/support/oracle.hpp) against the export table: every export of real
// arguments of the build has its function there, and the export computes that function (a
// loose agreement at a point of its domain, which a wrong name, argument order or form shows).
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "numlib/abi.h"
#include "tests/support/harness.hpp"
#include "tests/support/oracle.hpp"

namespace {

// The parameter types of a signature "ret(p1, p2)", the result first.
std::vector<std::string> types_of(const std::string &sig) {
  size_t open = sig.find('(');
  std::vector<std::string> t{sig.substr(0, open)};
  std::string inside = sig.substr(open + 1, sig.size() - open - 2);
  for (size_t start = 0; !inside.empty();) {
    size_t comma = inside.find(", ", start);
    t.push_back(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return t;
}

bool real_type(const std::string &t) { return t == "double" || t == "float" || t == "long double" || t == "LongDouble"; }

// A real function's signature: real result and real or int parameters, one real at least; or
// the in-place single form.
bool real_signature(const std::string &sig) {
  if (sig == "void(float *)") return true;
  std::vector<std::string> t = types_of(sig);
  if (!real_type(t[0])) return false;
  bool any = false;
  for (size_t i = 1; i < t.size(); ++i) {
    if (!real_type(t[i]) && t[i] != "int") return false;
    any |= real_type(t[i]);
  }
  return any;
}

LongDouble to_slot(long double v) {
  LongDouble s{};
  std::memcpy(&s, &v, 10);
  return s;
}

// The export at fn called at (a, b) in its own types, as a long double; false for a signature
// without a call here.
bool call(const std::string &sig, void *fn, double a, double b, long double &out) {
  using L = long double;
  int n = int(b), m = int(a);
  if (sig == "double(double)") out = reinterpret_cast<double (*)(double)>(fn)(a);
  else if (sig == "float(float)") out = reinterpret_cast<float (*)(float)>(fn)(float(a));
  else if (sig == "long double(long double)") out = reinterpret_cast<L (*)(L)>(fn)(a);
  else if (sig == "double(LongDouble)") out = reinterpret_cast<double (*)(LongDouble)>(fn)(to_slot(a));
  else if (sig == "double(double, double)") out = reinterpret_cast<double (*)(double, double)>(fn)(a, b);
  else if (sig == "float(float, float)") out = reinterpret_cast<float (*)(float, float)>(fn)(float(a), float(b));
  else if (sig == "long double(long double, long double)") out = reinterpret_cast<L (*)(L, L)>(fn)(a, b);
  else if (sig == "double(LongDouble, LongDouble)")
    out = reinterpret_cast<double (*)(LongDouble, LongDouble)>(fn)(to_slot(a), to_slot(b));
  else if (sig == "double(double, int)") out = reinterpret_cast<double (*)(double, int)>(fn)(a, n);
  else if (sig == "float(float, int)") out = reinterpret_cast<float (*)(float, int)>(fn)(float(a), n);
  else if (sig == "long double(long double, int)") out = reinterpret_cast<L (*)(L, int)>(fn)(a, n);
  else if (sig == "double(int, double)") out = reinterpret_cast<double (*)(int, double)>(fn)(m, b);
  else if (sig == "void(float *)") {
    float v = float(a);
    reinterpret_cast<void (*)(float *)>(fn)(&v);
    out = v;
  } else
    return false;
  return true;
}

const char *without_function(const char *base) {
  for (const auto &w : oracle::kWithoutFunction)
    if (std::strcmp(w[0], base) == 0) return w[1];
  return nullptr;
}

TEST(Oracles, EveryExportOfRealArgumentsHasItsFunction) {
  int checked = 0;
  for (const th::ExportRow &e : th::export_rows()) {
    if (!real_signature(e.signature) || without_function(e.base)) continue;
    SCOPED_TRACE(std::string(e.export_name) + " " + e.signature);
    const oracle::Function *f = oracle::of_export(e.base);
    if (!f) {
      ADD_FAILURE() << "no function for " << e.base << ": add it to tests/support/oracle.hpp";
      continue;
    }
    void *fn = th::find_exact(e.export_name);
    ASSERT_NE(fn, nullptr);
    // The first point of these where the function is a finite nonzero number (0.75 and 1.5 are
    // in every domain here but acosh's and atanh's); an integer argument is the second.
    bool agreed = false;
    for (auto [a, b] : {std::pair{0.75, 1.5}, std::pair{1.5, 0.75}, std::pair{2.0, 3.0}}) {
      if (f->args == oracle::Args::x_n || f->args == oracle::Args::n_x) {
        if (f->args == oracle::Args::x_n) b = 3;
        else a = 3;
      }
      mpfr_t r;
      mpfr_init2(r, 64);
      oracle::value(*f, r, a, b);
      double exact = mpfr_get_d(r, MPFR_RNDN);
      mpfr_clear(r);
      if (!std::isfinite(exact) || exact == 0) continue;
      long double got = 0;
      ASSERT_TRUE(call(e.signature, fn, a, b, got)) << "no call for the signature in tests/accuracy/oracle_test.cpp";
      EXPECT_NEAR(double(got), exact, 1e-6 * std::fabs(exact)) << e.base << " is not " << f->name << " at (" << a
                                                               << ", " << b << ")";
      agreed = true;
      break;
    }
    EXPECT_TRUE(agreed) << f->name << " has no finite value at the points of the test";
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

} // namespace
