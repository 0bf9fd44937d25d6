// The real functions the exports compute, each stated once: which function an export computes
// (by its base name in numlib/builds/exports.tbl: sqrt for sqrt, IF@DSQRT, IF@SQRT, __sqrt87 and
// _GR_sqrt), that function's exact value (MPFR) and the host C library's double value. The
// accuracy test, the sweep, the single-precision run, numprobe and the function fuzzer take their
// entries from the export table and their functions from here; a new real function is a row of
// kFunctions, and the oracle test fails for an export of real arguments that no row serves.
#pragma once

#include <mpfr.h>

#include <cmath>
#include <cstring>
#include <string>

namespace oracle {

// What the function takes: a real; two reals (in the export's order: atan2(y, x) is x = y);
// an order and a real (jn, yn); a real and an integer (the integer powers, ldexp).
enum class Args { x, x_y, n_x, x_n };

struct Function {
  const char *name;
  Args args;
  // r = f at the reals x (and y) and the integer n, rounded to r's precision; MPFR's ternary value.
  int (*exact)(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, long n);
  // The host's double function: y the second real or the integer.
  double (*host)(double x, double y);
};

namespace detail {

template <int (*F)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)> int one(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, long) {
  return F(r, x, MPFR_RNDN);
}
template <int (*F)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)>
int two(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, long) {
  return F(r, x, y, MPFR_RNDN);
}
template <int (*F)(mpfr_ptr, mpfr_srcptr)> int exact_rounding(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, long) {
  return F(r, x);
}
inline int powi(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, long n) { return mpfr_pow_si(r, x, n, MPFR_RNDN); }
inline int scale(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, long n) { return mpfr_mul_2si(r, x, n, MPFR_RNDN); }

// MPFR's jn and yn of orders above one take seconds (and assert) for large arguments: there the
// value comes from the upward recurrence from orders 0 and 1 at 320 bits, which is stable for
// |x| beyond the order. Negative orders by the reflection (-1)^n.
inline int bessel_order(long n, bool second, mpfr_ptr r, mpfr_srcptr x) {
  long m = n < 0 ? -n : n;
  bool flip = n < 0 && (m & 1);
  int t;
  if (m <= 1 || !mpfr_number_p(x) || mpfr_cmpabs_ui(x, 4 * m + 20) < 0) {
    t = second ? mpfr_yn(r, m, x, MPFR_RNDN) : mpfr_jn(r, m, x, MPFR_RNDN);
  } else {
    mpfr_t a, b, c;
    mpfr_inits2(320, a, b, c, static_cast<mpfr_ptr>(nullptr));
    second ? mpfr_y0(a, x, MPFR_RNDN) : mpfr_j0(a, x, MPFR_RNDN);
    second ? mpfr_y1(b, x, MPFR_RNDN) : mpfr_j1(b, x, MPFR_RNDN);
    for (long k = 1; k < m; ++k) { // c = (2k / x) b - a
      mpfr_mul_ui(c, b, 2 * k, MPFR_RNDN);
      mpfr_div(c, c, x, MPFR_RNDN);
      mpfr_sub(c, c, a, MPFR_RNDN);
      mpfr_swap(a, b);
      mpfr_swap(b, c);
    }
    t = mpfr_set(r, b, MPFR_RNDN);
    mpfr_clears(a, b, c, static_cast<mpfr_ptr>(nullptr));
  }
  if (flip) {
    mpfr_neg(r, r, MPFR_RNDN);
    t = -t;
  }
  return t;
}
inline int jn(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, long n) { return bessel_order(n, false, r, x); }
inline int yn(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, long n) { return bessel_order(n, true, r, x); }

template <double (*F)(double)> double host1(double x, double) { return F(x); }
template <double (*F)(double, double)> double host2(double x, double y) { return F(x, y); }
inline double host_cotan(double x, double) { return 1.0 / std::tan(x); }
inline double host_powi(double x, double n) { return std::pow(x, n); }
inline double host_ldexp(double x, double n) { return std::ldexp(x, int(n)); }
inline double host_jn(double x, double n) { return ::jn(int(n), x); }
inline double host_yn(double x, double n) { return ::yn(int(n), x); }

} // namespace detail

inline constexpr Function kFunctions[] = {
    {"sqrt", Args::x, detail::one<mpfr_sqrt>, detail::host1<std::sqrt>},
    {"exp", Args::x, detail::one<mpfr_exp>, detail::host1<std::exp>},
    {"log", Args::x, detail::one<mpfr_log>, detail::host1<std::log>},
    {"log10", Args::x, detail::one<mpfr_log10>, detail::host1<std::log10>},
    {"log2", Args::x, detail::one<mpfr_log2>, detail::host1<std::log2>},
    {"pow", Args::x_y, detail::two<mpfr_pow>, detail::host2<std::pow>},
    {"powi", Args::x_n, detail::powi, detail::host_powi},
    {"sin", Args::x, detail::one<mpfr_sin>, detail::host1<std::sin>},
    {"cos", Args::x, detail::one<mpfr_cos>, detail::host1<std::cos>},
    {"tan", Args::x, detail::one<mpfr_tan>, detail::host1<std::tan>},
    {"cotan", Args::x, detail::one<mpfr_cot>, detail::host_cotan},
    {"asin", Args::x, detail::one<mpfr_asin>, detail::host1<std::asin>},
    {"acos", Args::x, detail::one<mpfr_acos>, detail::host1<std::acos>},
    {"atan", Args::x, detail::one<mpfr_atan>, detail::host1<std::atan>},
    {"atan2", Args::x_y, detail::two<mpfr_atan2>, detail::host2<std::atan2>},
    {"sinh", Args::x, detail::one<mpfr_sinh>, detail::host1<std::sinh>},
    {"cosh", Args::x, detail::one<mpfr_cosh>, detail::host1<std::cosh>},
    {"tanh", Args::x, detail::one<mpfr_tanh>, detail::host1<std::tanh>},
    {"asinh", Args::x, detail::one<mpfr_asinh>, detail::host1<std::asinh>},
    {"acosh", Args::x, detail::one<mpfr_acosh>, detail::host1<std::acosh>},
    {"atanh", Args::x, detail::one<mpfr_atanh>, detail::host1<std::atanh>},
    {"hypot", Args::x_y, detail::two<mpfr_hypot>, detail::host2<std::hypot>},
    {"fmod", Args::x_y, detail::two<mpfr_fmod>, detail::host2<std::fmod>},
    {"fabs", Args::x, detail::one<mpfr_abs>, detail::host1<std::fabs>},
    {"ceil", Args::x, detail::exact_rounding<mpfr_ceil>, detail::host1<std::ceil>},
    {"floor", Args::x, detail::exact_rounding<mpfr_floor>, detail::host1<std::floor>},
    {"trunc", Args::x, detail::exact_rounding<mpfr_trunc>, detail::host1<std::trunc>},
    {"ldexp", Args::x_n, detail::scale, detail::host_ldexp},
    {"j0", Args::x, detail::one<mpfr_j0>, detail::host1<::j0>},
    {"j1", Args::x, detail::one<mpfr_j1>, detail::host1<::j1>},
    {"y0", Args::x, detail::one<mpfr_y0>, detail::host1<::y0>},
    {"y1", Args::x, detail::one<mpfr_y1>, detail::host1<::y1>},
    {"jn", Args::n_x, detail::jn, detail::host_jn},
    {"yn", Args::n_x, detail::yn, detail::host_yn},
};

inline const Function *find(const std::string &name) {
  for (const Function &f : kFunctions)
    if (name == f.name) return &f;
  return nullptr;
}

// The function an export computes, from its base name, or null: the C name itself; IF@D and IF@
// with the upper-case name (IF@DSQRT, IF@SQRT, IF@DPOWI); _GR_ and the name; the calls builds'
// coprocessor wrappers __<name>87; the extended-argument entries <name>l_ and _<name>l; and the
// names that say another thing.
inline const Function *of_export(const std::string &base) {
  static const char *const kOtherNames[][2] = {
      {"IF@ABS", "fabs"},  {"IF@DABS", "fabs"},   {"IF@PowRI", "powi"}, {"IF@PowXI", "powi"},
      {"IF@PowRR", "pow"}, {"__@DEXP1", "exp"},   {"__CHP", "trunc"},   {"__sqrtd", "sqrt"},
  };
  for (const auto &o : kOtherNames)
    if (base == o[0]) return find(o[1]);
  auto lower = [](std::string s) {
    for (char &c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
  };
  auto ends = [&](const char *tail) {
    size_t n = std::strlen(tail);
    return base.size() > n && base.compare(base.size() - n, n, tail) == 0;
  };
  if (base.rfind("IF@D", 0) == 0)
    if (const Function *f = find(lower(base.substr(4)))) return f;
  if (base.rfind("IF@", 0) == 0) return find(lower(base.substr(3)));
  if (base.rfind("_GR_", 0) == 0) return find(base.substr(4));
  if (base.rfind("__", 0) == 0 && ends("87")) return find(base.substr(2, base.size() - 4));
  if (ends("l_")) return find(base.substr(0, base.size() - 2));
  if (base.size() > 2 && base[0] == '_' && base.back() == 'l') return find(base.substr(1, base.size() - 2));
  return find(base);
}

// The exports of real arguments that no function here serves, and where they are checked instead.
inline constexpr const char *kWithoutFunction[][2] = {
    {"___LDA", "the extended arithmetic: the x87 is its oracle (tests/extended_arithmetic_test.cpp)"},
    {"___LDD", "the extended arithmetic: the x87 is its oracle (tests/extended_arithmetic_test.cpp)"},
    {"___LDM", "the extended arithmetic: the x87 is its oracle (tests/extended_arithmetic_test.cpp)"},
};

// f at the export's arguments a and b as the export takes them (jn(n, x): a the order; powi(x, n):
// b the integer), exactly representable doubles, into r.
inline int value(const Function &f, mpfr_ptr r, double a, double b = 0) {
  mpfr_t x, y;
  mpfr_inits2(64, x, y, static_cast<mpfr_ptr>(nullptr));
  long n = 0;
  switch (f.args) {
  case Args::x: mpfr_set_d(x, a, MPFR_RNDN); break;
  case Args::x_y:
    mpfr_set_d(x, a, MPFR_RNDN);
    mpfr_set_d(y, b, MPFR_RNDN);
    break;
  case Args::n_x:
    n = long(a);
    mpfr_set_d(x, b, MPFR_RNDN);
    break;
  case Args::x_n:
    mpfr_set_d(x, a, MPFR_RNDN);
    n = long(b);
    break;
  }
  int t = f.exact(r, x, y, n);
  mpfr_clears(x, y, static_cast<mpfr_ptr>(nullptr));
  return t;
}

} // namespace oracle
