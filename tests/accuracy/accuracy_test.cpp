// The accuracy test: for each row of the bounds table (function, build, path, range, bound) the
// largest error in units in the last place over a seeded sample of the range, against MPFR at
// 256 bits. A row fails when its maximum exceeds its bound. The measured table is printed as
// Markdown for docs/accuracy.md.
//
// The entries are the C entries the rows name, called with their signature in the export table
// and measured against their function in the one oracle map (tests/support/oracle.hpp). To add a
// function: its rows in kRows; a bound above 4 ulp carries a one-line reason from the algorithm.
// A C entry of real arguments with neither rows nor a place in kMeasuredElsewhere fails the test.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/accuracy/sampling.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/oracle.hpp"
#include "tests/support/reports.hpp"

namespace {

// ---- The functions: how the test calls each C entry and what MPFR says it should give. ----

// A call of the entry at address fn with arguments x (and y).
using Call = double (*)(void *fn, double x, double y);
double call1(void *fn, double x, double) { return reinterpret_cast<double (*)(double)>(fn)(x); }
double call2(void *fn, double x, double y) { return reinterpret_cast<double (*)(double, double)>(fn)(x, y); }

struct Function {
  Call call = nullptr;
  const oracle::Function *exact = nullptr;
};

// A C entry by its base name: its call from its signature in the build's export table, its
// function from the oracle map; empty (and why) when either is missing.
Function function_of(const char *name, std::string *why) {
  std::string sig = th::signature(name);
  Function f;
  f.call = sig == "double(double)" ? call1 : sig == "double(double, double)" ? call2 : nullptr;
  f.exact = oracle::of_export(name);
  if (sig.empty()) *why = std::string(name) + " is not exported by " + th::build_name();
  else if (!f.call) *why = std::string(name) + ": no call for the signature " + sig + " (tests/accuracy/accuracy_test.cpp)";
  else if (!f.exact) *why = std::string(name) + ": no function in tests/support/oracle.hpp";
  return f;
}

// ---- The bounds table. ----

using acc::Interval;
// Fills the y column for one-argument functions. measure still forms a y from it, but call1 and
// oracle1 ignore the value.
constexpr Interval kUnused{0.0, 0.0};

struct Row {
  const char *function; // the C entry's base name
  // A row whose text is neither of the two words matches no build and is passed over without a
  // message, unlike a misspelt function name, which fails the test.
  const char *builds;   // "calls" (numcall_stack and numcall_reg) or "fpu" (numfpu_stack)
  // measure compares this with "coprocessor" and takes any other text as the software path. The
  // text itself is also printed in the table.
  const char *path;     // "coprocessor" or "software" (calls builds); "coprocessor" in numfpu_stack
  // A label for messages and the printed table only; the arguments come from the intervals below.
  const char *range;    // small, moderate, near thresholds, large, ...
  // Both ends are tested as arguments, so they must themselves be points where the bound holds.
  // For pow, "large results" stops at 1e10 and 30, whose power 1e300 still fits a double.
  Interval x, y;        // y for two-argument functions
  // Inclusive: an error equal to the bound passes. As an example of its size, software exp at x =
  // 20 has t = x log2(e) of about 28.85, where doubles lie 2^-48 apart. Rounding t moves it by up
  // to 2^-49 and the result by a relative 0.69 * 2^-49, which is up to about 11 ulp from that one
  // step; the row allows 30 for the whole computation.
  double bound;         // the largest error allowed, in ulp
  // Give "" when there is nothing to explain, not a null pointer: the test takes the length of
  // this string when the bound is above 4.
  const char *reason;   // why, when the bound is above 4 ulp
};

const Row kRows[] = {
    // sqrt: the coprocessor root rounded twice (64 then 53 bits), the software root within one
    // unit of 64 bits and then rounded; both stay within 0.5 ulp plus the second rounding.
    {"sqrt", "calls", "coprocessor", "small", {1e-300, 1e-10}, kUnused, 1.0, ""},
    {"sqrt", "calls", "coprocessor", "moderate", {1e-10, 1e10}, kUnused, 1.0, ""},
    {"sqrt", "calls", "coprocessor", "large", {1e10, 1.7e308}, kUnused, 1.0, ""},
    {"sqrt", "calls", "coprocessor", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 1.0, ""},
    {"sqrt", "calls", "software", "small", {1e-300, 1e-10}, kUnused, 1.0, ""},
    {"sqrt", "calls", "software", "moderate", {1e-10, 1e10}, kUnused, 1.0, ""},
    {"sqrt", "calls", "software", "large", {1e10, 1.7e308}, kUnused, 1.0, ""},
    {"sqrt", "calls", "software", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 1.0, ""},
    {"sqrt", "fpu", "coprocessor", "small", {1e-300, 1e-10}, kUnused, 1.0, ""},
    {"sqrt", "fpu", "coprocessor", "moderate", {1e-10, 1e10}, kUnused, 1.0, ""},
    {"sqrt", "fpu", "coprocessor", "large", {1e10, 1.7e308}, kUnused, 1.0, ""},
    {"sqrt", "fpu", "coprocessor", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 1.0, ""},
    // hypot: two rounded squares and a rounded sum before the root in the calls builds; the
    // coprocessor build rounds only the extended sum and the root.
    {"hypot", "calls", "coprocessor", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, 1.5, ""},
    {"hypot", "calls", "coprocessor", "large", {1e150, 1e308}, {1e150, 1e308}, 1.5, ""},
    {"hypot", "calls", "coprocessor", "small", {1e-320, 1e-150}, {1e-320, 1e-150}, 1.5, ""},
    {"hypot", "calls", "software", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, 1.5, ""},
    {"hypot", "calls", "software", "large", {1e150, 1e308}, {1e150, 1e308}, 1.5, ""},
    {"hypot", "calls", "software", "small", {1e-320, 1e-150}, {1e-320, 1e-150}, 1.5, ""},
    {"hypot", "fpu", "coprocessor", "moderate", {-1e3, 1e3}, {-1e3, 1e3}, 1.0, ""},
    {"hypot", "fpu", "coprocessor", "large", {1e150, 1e308}, {1e150, 1e308}, 1.0, ""},
    {"hypot", "fpu", "coprocessor", "small", {1e-320, 1e-150}, {1e-320, 1e-150}, 1.0, ""},
    // exp, log, log10, log2, pow, sinh, cosh, tanh, asinh, acosh, atanh: the calls builds compute in
    // double (each step rounded), the coprocessor build in the extended format, rounded once.
    {"exp", "calls", "coprocessor", "small", {-1e-5, 1e-5}, kUnused, 1.0, ""},
    {"exp", "calls", "coprocessor", "moderate", {-20.0, 20.0}, kUnused, 1.0, ""},
    {"exp", "calls", "coprocessor", "large", {20.0, 709.0}, kUnused, 1.0, ""},
    {"exp", "calls", "coprocessor", "large negative", {-708.0, -20.0}, kUnused, 1.0, ""},
    {"exp", "calls", "coprocessor", "near thresholds", {709.0, 709.7827}, kUnused, 1.0, ""},
    {"exp", "calls", "coprocessor", "subnormal results", {-709.78, -708.5}, kUnused, 1.0, ""},
    {"exp", "fpu", "coprocessor", "small", {-1e-5, 1e-5}, kUnused, 1.0, ""},
    {"exp", "fpu", "coprocessor", "moderate", {-20.0, 20.0}, kUnused, 1.0, ""},
    {"exp", "fpu", "coprocessor", "large", {20.0, 709.0}, kUnused, 1.0, ""},
    {"exp", "fpu", "coprocessor", "large negative", {-708.0, -20.0}, kUnused, 1.0, ""},
    {"exp", "fpu", "coprocessor", "near thresholds", {709.0, 709.7827}, kUnused, 1.0, ""},
    {"exp", "fpu", "coprocessor", "subnormal results", {-709.78, -708.5}, kUnused, 1.0, ""},
    {"exp", "calls", "software", "small", {-1e-5, 1e-5}, kUnused, 6.0, "up to four rounded products by the 2^(k/16) table follow the rational form"},
    {"exp", "calls", "software", "moderate", {-20.0, 20.0}, kUnused, 30.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"exp", "calls", "software", "large", {20.0, 709.0}, kUnused, 720.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"exp", "calls", "software", "large negative", {-708.0, -20.0}, kUnused, 720.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"exp", "calls", "software", "near thresholds", {709.0, 709.7827}, kUnused, 720.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"log", "calls", "coprocessor", "small", {1e-300, 1e-10}, kUnused, 1.0, ""},
    {"log", "calls", "coprocessor", "near 1", {0.5, 2.0}, kUnused, 1.0, ""},
    {"log", "calls", "coprocessor", "moderate", {1e-10, 1e10}, kUnused, 1.0, ""},
    {"log", "calls", "coprocessor", "large", {1e10, 1.7e308}, kUnused, 1.0, ""},
    {"log", "calls", "coprocessor", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 1.0, ""},
    {"log", "calls", "software", "small", {1e-300, 1e-10}, kUnused, 2.0, ""},
    {"log", "calls", "software", "near 1", {0.5, 2.0}, kUnused, 2.5, ""},
    {"log", "calls", "software", "moderate", {1e-10, 1e10}, kUnused, 2.5, ""},
    {"log", "calls", "software", "large", {1e10, 1.7e308}, kUnused, 2.0, ""},
    {"log", "calls", "software", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 2.0, ""},
    {"log", "fpu", "coprocessor", "small", {1e-300, 1e-10}, kUnused, 1.0, ""},
    {"log", "fpu", "coprocessor", "near 1", {0.5, 2.0}, kUnused, 1.0, ""},
    {"log", "fpu", "coprocessor", "moderate", {1e-10, 1e10}, kUnused, 1.0, ""},
    {"log", "fpu", "coprocessor", "large", {1e10, 1.7e308}, kUnused, 1.0, ""},
    {"log", "fpu", "coprocessor", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 1.0, ""},
    {"log10", "calls", "coprocessor", "small", {1e-300, 1e-10}, kUnused, 2.0, ""},
    {"log10", "calls", "coprocessor", "near 1", {0.5, 2.0}, kUnused, 2.0, ""},
    {"log10", "calls", "coprocessor", "moderate", {1e-10, 1e10}, kUnused, 2.0, ""},
    {"log10", "calls", "coprocessor", "large", {1e10, 1.7e308}, kUnused, 2.0, ""},
    {"log10", "calls", "coprocessor", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 2.0, ""},
    {"log10", "calls", "software", "small", {1e-300, 1e-10}, kUnused, 2.5, ""},
    {"log10", "calls", "software", "near 1", {0.5, 2.0}, kUnused, 3.5, ""},
    {"log10", "calls", "software", "moderate", {1e-10, 1e10}, kUnused, 3.5, ""},
    {"log10", "calls", "software", "large", {1e10, 1.7e308}, kUnused, 2.5, ""},
    {"log10", "calls", "software", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 2.5, ""},
    {"log10", "fpu", "coprocessor", "small", {1e-300, 1e-10}, kUnused, 1.0, ""},
    {"log10", "fpu", "coprocessor", "near 1", {0.5, 2.0}, kUnused, 1.0, ""},
    {"log10", "fpu", "coprocessor", "moderate", {1e-10, 1e10}, kUnused, 1.0, ""},
    {"log10", "fpu", "coprocessor", "large", {1e10, 1.7e308}, kUnused, 1.0, ""},
    {"log10", "fpu", "coprocessor", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 1.0, ""},
    {"log2", "calls", "coprocessor", "small", {1e-300, 1e-10}, kUnused, 2.0, ""},
    {"log2", "calls", "coprocessor", "near 1", {0.5, 2.0}, kUnused, 2.0, ""},
    {"log2", "calls", "coprocessor", "moderate", {1e-10, 1e10}, kUnused, 2.0, ""},
    {"log2", "calls", "coprocessor", "large", {1e10, 1.7e308}, kUnused, 2.0, ""},
    {"log2", "calls", "coprocessor", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 2.0, ""},
    {"log2", "calls", "software", "small", {1e-300, 1e-10}, kUnused, 2.5, ""},
    {"log2", "calls", "software", "near 1", {0.5, 2.0}, kUnused, 3.5, ""},
    {"log2", "calls", "software", "moderate", {1e-10, 1e10}, kUnused, 3.5, ""},
    {"log2", "calls", "software", "large", {1e10, 1.7e308}, kUnused, 2.5, ""},
    {"log2", "calls", "software", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 2.5, ""},
    {"log2", "fpu", "coprocessor", "small", {1e-300, 1e-10}, kUnused, 1.0, ""},
    {"log2", "fpu", "coprocessor", "near 1", {0.5, 2.0}, kUnused, 1.0, ""},
    {"log2", "fpu", "coprocessor", "moderate", {1e-10, 1e10}, kUnused, 1.0, ""},
    {"log2", "fpu", "coprocessor", "large", {1e10, 1.7e308}, kUnused, 1.0, ""},
    {"log2", "fpu", "coprocessor", "subnormal", {4.9e-324, 2.2e-308}, kUnused, 1.0, ""},
    {"sinh", "calls", "coprocessor", "small (series)", {1e-8, 1e-3}, kUnused, 4.0, ""},
    {"sinh", "calls", "coprocessor", "near zero (series)", {1e-3, 0.5}, kUnused, 4.0, ""},
    {"sinh", "calls", "coprocessor", "moderate", {0.5, 20.0}, kUnused, 2.0, ""},
    {"sinh", "calls", "coprocessor", "moderate negative", {-20.0, -0.5}, kUnused, 2.0, ""},
    {"sinh", "calls", "coprocessor", "beyond e^x's overflow", {709.78271289338408, 710.47586007394386}, kUnused, 4.0, ""},
    {"sinh", "calls", "coprocessor", "large", {20.0, 709.78}, kUnused, 1.0, ""},
    {"sinh", "calls", "coprocessor", "large negative", {-709.78, -20.0}, kUnused, 1.0, ""},
    {"cosh", "calls", "coprocessor", "small", {-1e-3, 1e-3}, kUnused, 1.0, ""},
    {"cosh", "calls", "coprocessor", "moderate", {-20.0, 20.0}, kUnused, 2.0, ""},
    {"cosh", "calls", "coprocessor", "beyond e^x's overflow", {709.78271289338408, 710.47586007394386}, kUnused, 4.0, ""},
    {"cosh", "calls", "coprocessor", "large", {20.0, 709.78}, kUnused, 1.0, ""},
    {"cosh", "calls", "coprocessor", "large negative", {-709.78, -20.0}, kUnused, 1.0, ""},
    {"tanh", "calls", "coprocessor", "small (series)", {1e-8, 1e-3}, kUnused, 4.0, ""},
    {"tanh", "calls", "coprocessor", "near zero (series)", {1e-3, 0.5}, kUnused, 4.0, ""},
    {"tanh", "calls", "coprocessor", "moderate", {0.5, 20.0}, kUnused, 4.0, ""},
    {"tanh", "calls", "coprocessor", "moderate negative", {-20.0, -0.5}, kUnused, 4.0, ""},
    {"tanh", "calls", "coprocessor", "near saturation", {20.0, 64.0}, kUnused, 1.0, ""},
    {"asinh", "calls", "coprocessor", "tiny (series)", {4.9e-324, 1e-8}, kUnused, 4.0, ""},
    {"asinh", "calls", "coprocessor", "small (series)", {1e-8, 0.25}, kUnused, 4.0, ""},
    {"asinh", "calls", "coprocessor", "below 1", {0.25, 1.0}, kUnused, 10.0, "x + sqrt(x^2 + 1) is rounded before the logarithm, whose result is smaller beside it"},
    {"asinh", "calls", "coprocessor", "moderate", {1.0, 1e5}, kUnused, 2.5, ""},
    {"asinh", "calls", "coprocessor", "moderate negative", {-1e5, -1.0}, kUnused, 2.5, ""},
    {"asinh", "calls", "coprocessor", "large", {1e5, 1.7e308}, kUnused, 1.5, ""},
    {"asinh", "calls", "coprocessor", "large negative", {-1.7e308, -1e5}, kUnused, 1.5, ""},
    {"acosh", "calls", "coprocessor", "near 1 (series)", {1.0000000000000002, 1.0625}, kUnused, 4.0, ""},
    {"acosh", "calls", "coprocessor", "toward 1.5", {1.0625, 1.5}, kUnused, 4.5, "x^2 rounded before x^2 - 1 cancels, the sum before the logarithm: up to 4.22 ulp just above 1.0625"},
    {"acosh", "calls", "coprocessor", "moderate", {1.5, 1e5}, kUnused, 2.0, ""},
    {"acosh", "calls", "coprocessor", "large", {1e5, 1.7e308}, kUnused, 1.5, ""},
    {"atanh", "calls", "coprocessor", "tiny (series)", {4.9e-324, 1e-8}, kUnused, 4.0, ""},
    {"atanh", "calls", "coprocessor", "small (series)", {1e-8, 0.125}, kUnused, 4.0, ""},
    {"atanh", "calls", "coprocessor", "moderate", {0.1, 0.99}, kUnused, 12.0, "(1 + x) / (1 - x) is rounded before the logarithm, whose result is small beside it"},
    {"atanh", "calls", "coprocessor", "moderate negative", {-0.99, -0.1}, kUnused, 12.0, "(1 + x) / (1 - x) is rounded before the logarithm, whose result is small beside it"},
    {"atanh", "calls", "coprocessor", "near 1", {0.99, 0.999999}, kUnused, 1.0, ""},
    {"pow", "calls", "coprocessor", "moderate", {0.1, 10.0}, {-50.0, 50.0}, 500.0, "t = y ln x is rounded to double before the exponential: a few |t| ulps"},
    {"pow", "calls", "coprocessor", "near 1", {0.9, 1.1}, {-1000.0, 1000.0}, 500.0, "t = y ln x is rounded to double before the exponential: a few |t| ulps"},
    {"pow", "calls", "coprocessor", "large results", {1e-10, 1e10}, {-30.0, 30.0}, 3000.0, "t = y ln x is rounded to double before the exponential: a few |t| ulps"},
    {"sinh", "calls", "software", "small (series)", {1e-8, 1e-3}, kUnused, 4.0, ""},
    {"sinh", "calls", "software", "near zero (series)", {1e-3, 0.5}, kUnused, 4.0, ""},
    {"sinh", "calls", "software", "moderate", {0.5, 20.0}, kUnused, 30.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"sinh", "calls", "software", "moderate negative", {-20.0, -0.5}, kUnused, 30.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"sinh", "calls", "software", "beyond e^x's overflow", {709.78271289338408, 710.47586007394386}, kUnused, 1500.0, "e^(x/2) squared: the software exponential's rounding of t at x/2, doubled"},
    {"sinh", "calls", "software", "large", {20.0, 709.78}, kUnused, 720.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"sinh", "calls", "software", "large negative", {-709.78, -20.0}, kUnused, 720.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"cosh", "calls", "software", "small", {-1e-3, 1e-3}, kUnused, 6.0, "up to four rounded products by the 2^(k/16) table follow the rational form"},
    {"cosh", "calls", "software", "moderate", {-20.0, 20.0}, kUnused, 30.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"cosh", "calls", "software", "beyond e^x's overflow", {709.78271289338408, 710.47586007394386}, kUnused, 1500.0, "e^(x/2) squared: the software exponential's rounding of t at x/2, doubled"},
    {"cosh", "calls", "software", "large", {20.0, 709.78}, kUnused, 720.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"cosh", "calls", "software", "large negative", {-709.78, -20.0}, kUnused, 720.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"tanh", "calls", "software", "small (series)", {1e-8, 1e-3}, kUnused, 4.0, ""},
    {"tanh", "calls", "software", "near zero (series)", {1e-3, 0.5}, kUnused, 4.0, ""},
    {"tanh", "calls", "software", "moderate", {0.5, 20.0}, kUnused, 60.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"tanh", "calls", "software", "moderate negative", {-20.0, -0.5}, kUnused, 60.0, "t = x log2(e) is rounded to double before the split: up to about |x| ulps"},
    {"tanh", "calls", "software", "near saturation", {20.0, 64.0}, kUnused, 1.0, ""},
    {"asinh", "calls", "software", "tiny (series)", {4.9e-324, 1e-8}, kUnused, 4.0, ""},
    {"asinh", "calls", "software", "small (series)", {1e-8, 0.25}, kUnused, 4.0, ""},
    {"asinh", "calls", "software", "below 1", {0.25, 1.0}, kUnused, 10.0, "x + sqrt(x^2 + 1) is rounded before the logarithm, whose result is smaller beside it"},
    {"asinh", "calls", "software", "moderate", {1.0, 1e5}, kUnused, 3.5, ""},
    {"asinh", "calls", "software", "moderate negative", {-1e5, -1.0}, kUnused, 3.5, ""},
    {"asinh", "calls", "software", "large", {1e5, 1.7e308}, kUnused, 1.5, ""},
    {"asinh", "calls", "software", "large negative", {-1.7e308, -1e5}, kUnused, 1.5, ""},
    {"acosh", "calls", "software", "near 1 (series)", {1.0000000000000002, 1.0625}, kUnused, 4.0, ""},
    {"acosh", "calls", "software", "toward 1.5", {1.0625, 1.5}, kUnused, 6.0, "the coprocessor path's roundings (up to 4.22 ulp just above 1.0625) and the software logarithm's own error"},
    {"acosh", "calls", "software", "moderate", {1.5, 1e5}, kUnused, 3.5, ""},
    {"acosh", "calls", "software", "large", {1e5, 1.7e308}, kUnused, 1.5, ""},
    {"atanh", "calls", "software", "tiny (series)", {4.9e-324, 1e-8}, kUnused, 4.0, ""},
    {"atanh", "calls", "software", "small (series)", {1e-8, 0.125}, kUnused, 4.0, ""},
    {"atanh", "calls", "software", "moderate", {0.1, 0.99}, kUnused, 12.0, "(1 + x) / (1 - x) is rounded before the logarithm, whose result is small beside it"},
    {"atanh", "calls", "software", "moderate negative", {-0.99, -0.1}, kUnused, 12.0, "(1 + x) / (1 - x) is rounded before the logarithm, whose result is small beside it"},
    {"atanh", "calls", "software", "near 1", {0.99, 0.999999}, kUnused, 1.0, ""},
    {"pow", "calls", "software", "moderate", {0.1, 10.0}, {-50.0, 50.0}, 500.0, "t = y ln x is rounded to double before the exponential: a few |t| ulps"},
    {"pow", "calls", "software", "near 1", {0.9, 1.1}, {-1000.0, 1000.0}, 500.0, "t = y ln x is rounded to double before the exponential: a few |t| ulps"},
    {"pow", "calls", "software", "large results", {1e-10, 1e10}, {-30.0, 30.0}, 3000.0, "t = y ln x is rounded to double before the exponential: a few |t| ulps"},
    {"sinh", "fpu", "coprocessor", "small (f2xm1)", {1e-8, 1e-3}, kUnused, 1.0, ""},
    {"sinh", "fpu", "coprocessor", "near zero", {1e-3, 0.5}, kUnused, 2.0, ""},
    {"sinh", "fpu", "coprocessor", "moderate", {0.5, 20.0}, kUnused, 2.0, ""},
    {"sinh", "fpu", "coprocessor", "moderate negative", {-20.0, -0.5}, kUnused, 2.0, ""},
    {"sinh", "fpu", "coprocessor", "beyond e^x's overflow", {709.78271289338408, 710.47586007394386}, kUnused, 1.0, ""},
    {"sinh", "fpu", "coprocessor", "large", {20.0, 709.78}, kUnused, 1.0, ""},
    {"sinh", "fpu", "coprocessor", "large negative", {-709.78, -20.0}, kUnused, 1.0, ""},
    {"cosh", "fpu", "coprocessor", "small", {-1e-3, 1e-3}, kUnused, 1.0, ""},
    {"cosh", "fpu", "coprocessor", "moderate", {-20.0, 20.0}, kUnused, 2.0, ""},
    {"cosh", "fpu", "coprocessor", "beyond e^x's overflow", {709.78271289338408, 710.47586007394386}, kUnused, 1.0, ""},
    {"cosh", "fpu", "coprocessor", "large", {20.0, 709.78}, kUnused, 1.0, ""},
    {"cosh", "fpu", "coprocessor", "large negative", {-709.78, -20.0}, kUnused, 1.0, ""},
    {"tanh", "fpu", "coprocessor", "small (f2xm1)", {1e-8, 1e-3}, kUnused, 1.0, ""},
    {"tanh", "fpu", "coprocessor", "near zero", {1e-3, 0.5}, kUnused, 2.0, ""},
    {"tanh", "fpu", "coprocessor", "moderate", {0.5, 20.0}, kUnused, 4.0, ""},
    {"tanh", "fpu", "coprocessor", "moderate negative", {-20.0, -0.5}, kUnused, 4.0, ""},
    {"tanh", "fpu", "coprocessor", "near saturation", {20.0, 64.0}, kUnused, 1.0, ""},
    {"asinh", "fpu", "coprocessor", "tiny (fyl2xp1)", {4.9e-324, 1e-8}, kUnused, 1.0, ""},
    {"asinh", "fpu", "coprocessor", "small (fyl2xp1)", {1e-8, 0.25}, kUnused, 1.0, ""},
    {"asinh", "fpu", "coprocessor", "moderate", {1.0, 1e5}, kUnused, 1.0, ""},
    {"asinh", "fpu", "coprocessor", "moderate negative", {-1e5, -1.0}, kUnused, 1.0, ""},
    {"asinh", "fpu", "coprocessor", "large", {1e5, 1.7e308}, kUnused, 1.0, ""},
    {"asinh", "fpu", "coprocessor", "large negative", {-1.7e308, -1e5}, kUnused, 1.0, ""},
    {"acosh", "fpu", "coprocessor", "near 1 (fyl2xp1)", {1.0000000000000002, 1.03125}, kUnused, 1.0, ""},
    {"acosh", "fpu", "coprocessor", "toward 1.5", {1.03125, 1.5}, kUnused, 4.0, ""},
    {"acosh", "fpu", "coprocessor", "moderate", {1.5, 1e5}, kUnused, 1.0, ""},
    {"acosh", "fpu", "coprocessor", "large", {1e5, 1.7e308}, kUnused, 1.0, ""},
    {"atanh", "fpu", "coprocessor", "tiny (fyl2xp1)", {4.9e-324, 1e-8}, kUnused, 1.0, ""},
    {"atanh", "fpu", "coprocessor", "small (fyl2xp1)", {1e-8, 0.125}, kUnused, 1.0, ""},
    {"atanh", "fpu", "coprocessor", "moderate", {0.1, 0.99}, kUnused, 1.0, ""},
    {"atanh", "fpu", "coprocessor", "moderate negative", {-0.99, -0.1}, kUnused, 1.0, ""},
    {"atanh", "fpu", "coprocessor", "near 1", {0.99, 0.999999}, kUnused, 1.0, ""},
    {"pow", "fpu", "coprocessor", "moderate", {0.1, 10.0}, {-50.0, 50.0}, 1.0, ""},
    {"pow", "fpu", "coprocessor", "near 1", {0.9, 1.1}, {-1000.0, 1000.0}, 1.0, ""},
    {"pow", "fpu", "coprocessor", "large results", {1e-10, 1e10}, {-30.0, 30.0}, 1.5, ""},
    // sin, cos, tan: in ulp only on the primary range and small arguments; beyond pi/4 the
    // reduction by a pi of 53 (software) or 64 bits leaves an absolute error that grows with |x|,
    // unbounded in ulp near the zeros, measured by the reduction test beside this one.
    {"sin", "calls", "software", "primary, to pi/4", {-0.7853981633974483, 0.7853981633974483}, kUnused, 1.5, ""},
    {"sin", "calls", "software", "small", {1e-300, 1e-3}, kUnused, 1.0, ""},
    {"sin", "calls", "coprocessor", "primary, to pi/4", {-0.7853981633974483, 0.7853981633974483}, kUnused, 1.0, ""},
    {"sin", "calls", "coprocessor", "small", {1e-300, 1e-3}, kUnused, 1.0, ""},
    {"sin", "fpu", "coprocessor", "primary, to pi/4", {-0.7853981633974483, 0.7853981633974483}, kUnused, 1.0, ""},
    {"sin", "fpu", "coprocessor", "small", {1e-300, 1e-3}, kUnused, 1.0, ""},
    {"cos", "calls", "software", "primary, to pi/4", {-0.7853981633974483, 0.7853981633974483}, kUnused, 1.5, ""},
    {"cos", "calls", "software", "small", {1e-300, 1e-3}, kUnused, 1.0, ""},
    {"cos", "calls", "coprocessor", "primary, to pi/4", {-0.7853981633974483, 0.7853981633974483}, kUnused, 1.0, ""},
    {"cos", "calls", "coprocessor", "small", {1e-300, 1e-3}, kUnused, 1.0, ""},
    {"cos", "fpu", "coprocessor", "primary, to pi/4", {-0.7853981633974483, 0.7853981633974483}, kUnused, 1.0, ""},
    {"cos", "fpu", "coprocessor", "small", {1e-300, 1e-3}, kUnused, 1.0, ""},
    {"tan", "calls", "software", "primary, to pi/4", {-0.7853981633974483, 0.7853981633974483}, kUnused, 3.5, ""},
    {"tan", "calls", "software", "small", {1e-300, 1e-3}, kUnused, 2.0, ""},
    {"tan", "calls", "coprocessor", "primary, to pi/4", {-0.7853981633974483, 0.7853981633974483}, kUnused, 1.0, ""},
    {"tan", "calls", "coprocessor", "small", {1e-300, 1e-3}, kUnused, 1.0, ""},
    {"tan", "fpu", "coprocessor", "primary, to pi/4", {-0.7853981633974483, 0.7853981633974483}, kUnused, 1.0, ""},
    {"tan", "fpu", "coprocessor", "small", {1e-300, 1e-3}, kUnused, 1.0, ""},
    // atan, asin, acos, atan2: asin and acos are the arc tangent of x / sqrt(1 - x*x), with
    // 1 - x*x formed as written; the calls builds round it to double, numfpu_stack to 64 bits.
    // acos from 1/2 up is the arc tangent of sqrt((1 - x)(1 + x)) / x instead.
    {"atan", "calls", "software", "small", {1e-300, 1e-3}, kUnused, 1.0, ""},
    {"atan", "calls", "software", "moderate", {-4.0, 4.0}, kUnused, 3.5, ""},
    {"atan", "calls", "software", "large", {4.0, 1e300}, kUnused, 1.5, ""},
    {"atan", "calls", "coprocessor", "small", {1e-300, 1e-3}, kUnused, 1.0, ""},
    {"atan", "calls", "coprocessor", "moderate", {-4.0, 4.0}, kUnused, 1.0, ""},
    {"atan", "calls", "coprocessor", "large", {4.0, 1e300}, kUnused, 1.0, ""},
    {"atan", "fpu", "coprocessor", "small", {1e-300, 1e-3}, kUnused, 1.0, ""},
    {"atan", "fpu", "coprocessor", "moderate", {-4.0, 4.0}, kUnused, 1.0, ""},
    {"atan", "fpu", "coprocessor", "large", {4.0, 1e300}, kUnused, 1.0, ""},
    {"asin", "calls", "software", "moderate", {-0.5, 0.5}, kUnused, 4.0, ""},
    {"asin", "calls", "software", "toward 1", {0.5, 0.999999}, kUnused, 64.0, "1 - x*x rounded to double: relative error up to 1/(4k) in t at x = 1 - k 2^-53"},
    {"asin", "calls", "software", "near 1", {0.999999, 0.99999999999999989}, kUnused, 1100.0, "1 - x*x rounded to double: relative error up to 1/(4k) in t at x = 1 - k 2^-53"},
    {"asin", "calls", "software", "near -1", {-0.99999999999999989, -0.999999}, kUnused, 1100.0, "1 - x*x rounded to double: relative error up to 1/(4k) in t at x = 1 - k 2^-53"},
    {"asin", "calls", "coprocessor", "moderate", {-0.5, 0.5}, kUnused, 2.5, ""},
    {"asin", "calls", "coprocessor", "toward 1", {0.5, 0.999999}, kUnused, 64.0, "1 - x*x rounded to double: relative error up to 1/(4k) in t at x = 1 - k 2^-53"},
    {"asin", "calls", "coprocessor", "near 1", {0.999999, 0.99999999999999989}, kUnused, 1100.0, "1 - x*x rounded to double: relative error up to 1/(4k) in t at x = 1 - k 2^-53"},
    {"asin", "calls", "coprocessor", "near -1", {-0.99999999999999989, -0.999999}, kUnused, 1100.0, "1 - x*x rounded to double: relative error up to 1/(4k) in t at x = 1 - k 2^-53"},
    {"asin", "fpu", "coprocessor", "moderate", {-0.5, 0.5}, kUnused, 1.0, ""},
    {"asin", "fpu", "coprocessor", "toward 1", {0.5, 0.999999}, kUnused, 1.0, ""},
    {"asin", "fpu", "coprocessor", "near 1", {0.999999, 0.99999999999999989}, kUnused, 4.5, "1 - x*x rounded to 64 bits, carried into pi/2 - sqrt(2(1 - x))"},
    {"asin", "fpu", "coprocessor", "near -1", {-0.99999999999999989, -0.999999}, kUnused, 4.5, "1 - x*x rounded to 64 bits, carried into pi/2 - sqrt(2(1 - x))"},
    {"acos", "calls", "software", "moderate", {-0.5, 0.5}, kUnused, 2.5, ""},
    {"acos", "calls", "software", "toward 1 ((1 - x)(1 + x))", {0.5, 0.999999}, kUnused, 4.0, ""},
    {"acos", "calls", "software", "near 1 ((1 - x)(1 + x))", {0.999999, 0.99999999999999989}, kUnused, 4.0, ""},
    {"acos", "calls", "software", "near -1", {-0.99999999999999989, -0.999999}, kUnused, 600.0, "1 - x*x rounded to double: relative error up to 1/(4k) in t at x = 1 - k 2^-53"},
    {"acos", "calls", "coprocessor", "moderate", {-0.5, 0.5}, kUnused, 2.5, ""},
    {"acos", "calls", "coprocessor", "toward 1 ((1 - x)(1 + x))", {0.5, 0.999999}, kUnused, 4.0, ""},
    {"acos", "calls", "coprocessor", "near 1 ((1 - x)(1 + x))", {0.999999, 0.99999999999999989}, kUnused, 4.0, ""},
    {"acos", "calls", "coprocessor", "near -1", {-0.99999999999999989, -0.999999}, kUnused, 600.0, "1 - x*x rounded to double: relative error up to 1/(4k) in t at x = 1 - k 2^-53"},
    {"acos", "fpu", "coprocessor", "moderate", {-0.5, 0.5}, kUnused, 1.0, ""},
    {"acos", "fpu", "coprocessor", "toward 1 ((1 - x)(1 + x))", {0.5, 0.999999}, kUnused, 1.0, ""},
    {"acos", "fpu", "coprocessor", "near 1 ((1 - x)(1 + x))", {0.999999, 0.99999999999999989}, kUnused, 1.0, ""},
    {"acos", "fpu", "coprocessor", "near -1", {-0.99999999999999989, -0.999999}, kUnused, 2.5, ""},
    {"atan2", "calls", "software", "moderate", {-10.0, 10.0}, {-10.0, 10.0}, 3.5, ""},
    {"atan2", "calls", "software", "wide", {1e-300, 1e300}, {-1e300, -1e-300}, 3.0, ""},
    {"atan2", "calls", "coprocessor", "moderate", {-10.0, 10.0}, {-10.0, 10.0}, 2.0, ""},
    {"atan2", "calls", "coprocessor", "wide", {1e-300, 1e300}, {-1e300, -1e-300}, 2.0, ""},
    {"atan2", "fpu", "coprocessor", "moderate", {-10.0, 10.0}, {-10.0, 10.0}, 1.0, ""},
    {"atan2", "fpu", "coprocessor", "wide", {1e-300, 1e300}, {-1e300, -1e-300}, 1.0, ""},
};

// ---- Measuring. ----

using acc::draw;
using acc::samples;

// |got - exact| in units of the last place of the exact value's binade (2^-1074 at least).
double ulp_error(double got, mpfr_t exact) {
  // NaN, infinity and zero are sorted out before the exponent is read below, because mpfr_get_exp
  // has a meaning only for ordinary nonzero numbers. Where the reference is NaN, a NaN of any sign
  // or payload counts as exact.
  if (mpfr_nan_p(exact)) return std::isnan(got) ? 0.0 : INFINITY;
  // An infinite reference accepts only the infinity of the same sign; a finite result, a NaN or
  // the opposite infinity is infinitely wrong.
  if (mpfr_inf_p(exact))
    return std::isinf(got) && (got > 0) == (mpfr_sgn(exact) > 0) ? 0.0 : INFINITY;
  // MPFR's exponent range goes far beyond a double's, so a true value above the largest double is
  // still finite here, and an infinity returned for it counts as a failure. Ranges therefore have
  // to stop before the result overflows: hypot's largest pair, 1e308 twice, gives about 1.41e308,
  // below the limit near 1.8e308.
  if (!std::isfinite(got)) return INFINITY;
  mpfr_t d;
  // Wider than the 256-bit reference, so that when got is close to exact the subtraction loses
  // nothing. When the two are far apart, the difference is rounded at a relative 2^-400, which is
  // of no account in an ulp count.
  mpfr_init2(d, 400);
  // Done in MPFR and not in double: turning exact into a double first would round away the
  // fraction of an ulp that is being measured.
  mpfr_sub_d(d, exact, got, MPFR_RNDN);
  // MPFR's mantissa starts at one half, so 1.0 is 0.5 * 2^1 and e is 1. Zero has no exponent to
  // read; -1021 is chosen so that the next line gives -1074, the spacing of the smallest doubles.
  long e = mpfr_zero_p(exact) ? -1021 : long(mpfr_get_exp(exact)); // exact = m 2^e, 0.5 <= m < 1
  // The exponent of the spacing, for a 53-bit mantissa. For exact = 1, e - 53 = -52, the step from
  // 1 to the next double. For exact = 2^-1060, e is -1059 and e - 53 is -1112, but subnormals keep
  // the fixed step 2^-1074, so the exponent is held there; without the limit, a correctly rounded
  // subnormal would show a huge error.
  long ulp = e - 53 < -1074 ? -1074 : e - 53;
  // Divides by the spacing 2^ulp, which only shifts the exponent and so is exact. It comes before
  // the conversion to double because the raw difference can be too small for one: an error of 0.3
  // * 2^-1074 would become 0, while scaled it is 0.3. With exact = 1 and got = 1 + 2^-52, d goes
  // from -2^-52 to -1, and the answer is 1.
  mpfr_mul_2si(d, d, -ulp, MPFR_RNDN);
  double r = std::fabs(mpfr_get_d(d, MPFR_RNDN));
  // MPFR variables own memory that has to be given back by hand. The early returns above come
  // before d is initialised, so they have nothing to release.
  mpfr_clear(d);
  return r;
}

// Tells whether a row belongs to the build under test. Both kinds of row share one table, and a
// run measures only its own kind.
bool row_applies(const Row &r) {
  // One side is made a std::string so that == compares the characters; between two plain character
  // pointers it would compare addresses.
  return std::string(r.builds) == (th::fpu_build() ? "fpu" : "calls");
}

// The outcome of one row, kept so that the Markdown table can be printed after all rows have run.
// It points at its row instead of copying it, which works because kRows lives as long as the
// program.
struct Measured {
  const Row *row;
  // worst_x and worst_y are the arguments that gave max_ulp. If no sample showed an error above
  // zero, they keep their initial 0 and name no tested point.
  double max_ulp, worst_x, worst_y;
  // How many reports the recording handler counted over the whole row; the test expects none.
  int reports;
};

Measured measure(const Row &row, const Function &f, void *entry, uint64_t seed) {
  std::mt19937_64 rng(seed);
  mpfr_t exact;
  mpfr_init2(exact, 256);
  Measured m{&row, 0.0, 0.0, 0.0, 0};
  th::Paths paths(std::string(row.path) == "coprocessor");
  // Reports inside an accuracy range are counted and kept off the standard error stream.
  th::RecordingHandler reports;
  reports.replace(0.0);
  int n = samples();
  for (int i = 0; i < n; ++i) {
    // The ends of each interval first, then the seeded sample.
    double x = i == 0 ? row.x.lo : i == 1 ? row.x.hi : draw(rng, row.x);
    double y = i == 0 ? row.y.lo : i == 1 ? row.y.hi : draw(rng, row.y);
    double got = f.call(entry, x, y);
    oracle::value(*f.exact, exact, x, y);
    double e = ulp_error(got, exact);
    if (!(e <= m.max_ulp)) { // NaN-safe: an unmeasurable result is the worst
      m.max_ulp = std::isnan(e) ? INFINITY : e;
      m.worst_x = x;
      m.worst_y = y;
    }
  }
  m.reports = reports.calls();
  mpfr_clear(exact);
  return m;
}

TEST(Accuracy, EveryFunctionStaysWithinItsRecordedBound) {
  std::vector<Measured> table;
  uint64_t seed = 20240611;
  for (const Row &row : kRows) {
    ++seed; // every row its own seeded sample, the same in every run
    if (!row_applies(row)) continue;
    std::string why;
    Function f = function_of(row.function, &why);
    if (!why.empty()) {
      ADD_FAILURE() << why;
      continue;
    }
    EXPECT_TRUE(row.bound <= 4.0 || std::strlen(row.reason) > 0)
        << row.function << " " << row.range << ": a bound above 4 ulp needs its reason";
    void *entry = th::find(row.function);
    ASSERT_NE(entry, nullptr) << row.function;
    Measured m = measure(row, f, entry, seed);
    table.push_back(m);
    EXPECT_LE(m.max_ulp, row.bound) << row.function << " " << row.path << " " << row.range << ": worst at x = "
                                    << m.worst_x << ", y = " << m.worst_y;
    EXPECT_EQ(m.reports, 0) << row.function << " " << row.range << " reported inside its range";
  }
  std::printf("\n| function | build | path | range | max ulp | bound | MPFR |\n|---|---|---|---|---|---|---|\n");
  for (const Measured &m : table)
    std::printf("| %s | %s | %s | %s | %.3f | %.1f | %s |\n", m.row->function, th::build_name().c_str(), m.row->path,
                m.row->range, m.max_ulp, m.row->bound, mpfr_get_version());
  std::printf("(%d samples a row)\n", samples());
}

// The C entries of real arguments measured by another test rather than by rows here.
const char *const kMeasuredElsewhere[][2] = {
    {"j0", "tests/accuracy/bessel_complex_accuracy.cpp"}, {"j1", "tests/accuracy/bessel_complex_accuracy.cpp"},
    {"y0", "tests/accuracy/bessel_complex_accuracy.cpp"}, {"y1", "tests/accuracy/bessel_complex_accuracy.cpp"},
    {"ceil", "exact: tests/rounding_test.cpp"},           {"floor", "exact: tests/rounding_test.cpp"},
    {"fabs", "exact: tests/rounding_test.cpp"},           {"fmod", "exact: tests/rounding_test.cpp"},
};

// Every C entry of the build's table that takes and returns doubles is measured: by rows here or
// by the test kMeasuredElsewhere names.
TEST(Accuracy, EveryCEntryOfRealArgumentsIsMeasured) {
  for (const th::ExportRow &e : th::export_rows()) {
    std::string sig = e.signature;
    if (!(e.base[0] >= 'a' && e.base[0] <= 'z') || (sig != "double(double)" && sig != "double(double, double)"))
      continue;
    bool measured = false;
    for (const Row &r : kRows) measured |= row_applies(r) && std::strcmp(r.function, e.base) == 0;
    for (const auto &m : kMeasuredElsewhere) measured |= std::strcmp(m[0], e.base) == 0;
    EXPECT_TRUE(measured) << e.base << " has no rows in kRows of tests/accuracy/accuracy_test.cpp";
  }
}

// The probe values of the faults mended near the zeros and near 1, each within the mended
// regions' bound: 4 ulp on the calls paths, 1 ulp in numfpu_stack, on every path.
TEST(Accuracy, MendedProbesMeetTheirBounds) {
  struct Probe {
    const char *function;
    double x;
  } probes[] = {{"acos", 1 - 0x1p-52}, {"acos", 0.99999},      {"asinh", 1e-8},       {"asinh", 1e-5},
                {"atanh", 1e-8},       {"acosh", 1 + 0x1p-52}, {"acosh", 1 + 1e-8},   {"sinh", 1e-5},
                {"tanh", 1e-5},        {"sinh", 1e-3},         {"asinh", 1e-300},     {"atanh", 1e-300},
                {"asinh", -4.9e-324},  {"atanh", -1e-17},      {"sinh", -0.3},        {"tanh", 0.4}};
  mpfr_t exact;
  mpfr_init2(exact, 256);
  double bound = th::fpu_build() ? 1.0 : 4.0;
  for (bool coprocessor : th::fpu_build() ? std::vector<bool>{true} : std::vector<bool>{true, false}) {
    th::Paths paths(coprocessor);
    for (const Probe &p : probes) {
      std::string why;
      Function f = function_of(p.function, &why);
      ASSERT_TRUE(why.empty()) << why;
      void *entry = th::find(p.function);
      ASSERT_NE(entry, nullptr);
      double got = f.call(entry, p.x, 0.0);
      oracle::value(*f.exact, exact, p.x, 0.0);
      EXPECT_LE(ulp_error(got, exact), bound) << p.function << "(" << p.x << ") = " << got << " on the "
                                               << (coprocessor ? "coprocessor" : "software") << " path";
    }
  }
  mpfr_clear(exact);
}

} // namespace
