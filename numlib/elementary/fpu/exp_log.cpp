// Exponential and logarithms, coprocessor flavour: computed on the x87 at extended precision
// and rounded once, at the caller's store.
#include "numlib/elementary/exp_log.hpp"

#include "numlib/config/build.hpp"
#include "numlib/elementary/fpu/exp_kernel.hpp"
#include "numlib/elementary/exp_log_tables.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/matherr.hpp"
#include "numlib/frame/x87.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace {

namespace x87 = numlib::x87;
using namespace numlib::exp_log;
using ld = long double;

// The logarithm routine all three coprocessor logarithms share: c * log2(x) with the
// coprocessor's constant for the base. Zero and negative values are reported; a NaN gives a
// NaN without a report.
ld log_routine(ld x, unsigned func) {
  if (x != x) return x + x;
  if (x > 0.0L) {
    ld c = func == FUNC_LOG10 ? x87::fldlg2() : func == FUNC_LOG2 ? 1.0L : x87::fldln2();
    return x87::fyl2x(x, c);
  }
  return __log87_err(x87::store_double(x), func);
}

} // namespace

extern "C" {

// e^x without an overflow test (the kernel: +0 at and below -709.78... and for a NaN).
long double __at_DEXP1(long double x) { return exp_extended(x); }

// The kernel with the overflow test above 709.78...: the report is made under the caller's
// function index, except for pow, which reports for itself and gets its argument back.
int __at_DEXP(long double *value, unsigned func) {
  ld x = *value;
  if (exp_overflows(x)) {
    if ((func & FUNC_MASK) != FUNC_POW) *value = __math87_err(x87::store_double(x), static_cast<unsigned char>(func));
    return 1;
  }
  *value = exp_extended(x);
  return 0;
}

// A NaN gives a NaN without a report (the kernel's bound test would give +0); +infinity gives
// itself, exact, without one.
long double IF_DEXP(long double x) {
  if (x != x) return x + x;
  if (exp_overflows(x)) {
    if (x == __builtin_infl()) return x;
    return __math87_err(x87::store_double(x), FUNC_EXP);
  }
  return exp_extended(x);
}

// exp has its own C entry: on i686 the assembly entry of i686/exp_log.S, which gives an ordinary
// argument the kernel without the tests and hands every other to this body, the one elsewhere.
double NUMLIB_PORTABLE(exp)(double x) {
  return static_cast<double>(IF_DEXP(x));
}

long double IF_DLOG(long double x) { return log_routine(x, FUNC_LOG); }
long double IF_DLOG10(long double x) { return log_routine(x, FUNC_LOG10); }
long double IF_DLOG2(long double x) { return log_routine(x, FUNC_LOG2); }

} // extern "C"

#if defined(__i386__)
// exp for an |x| whose high word is below both bounds' (0x40862E42): the NaN and range tests
// have nothing to decide there.
extern "C" double numlib_exp_in_range(double x) { return static_cast<double>(exp_in_range(x)); }

// The bounds whose high word the assembly entry (i686/exp_log.S) tests.
static_assert((numlib::bits::of(kDexpHigh) >> 32) == 0x40862E42 && (numlib::bits::of(-kDexpLow) >> 32) == 0x40862E42);
#endif

// The entries the export table generates for these routines (c, single, inplace forms).
#include "numlib/elementary/exp_log_entries.inc"
