// The reporters: one place where error kinds, messages, default results, the user's handler
// and errno meet. They allocate nothing and keep no state but matherr_hook.
#include "numlib/frame/matherr.hpp"

#include "numlib/builds/build.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/companion.hpp"

extern "C" {

const char *const math_func_names[24] = {
    "",      "acos",  "asin", "sqrt",  "exp",  "cosh", "sinh", "pow", "acosh", "log2", "log",  "log10",
    "atanh", "atan2", "ipow", "dpowi", "cos",  "sin",  "tan",  "y0",  "y1",    "yn",   "mod",  "cotan"};

const char *const math_err_messages[7] = {"",
                                          "Domain error",
                                          "Argument singularity",
                                          "Overflow range error",
                                          "Underflow range error",
                                          "Total loss of significance",
                                          "Partial loss of significance"};

MathErrHandler matherr_hook = __matherr;

} // extern "C"

namespace {

// The first kind bit in this order wins; a word without one (never passed) reads as DOMAIN.
int kind_of(MathErrCode code) {
  if (code & M_DOMAIN) return DOMAIN;
  if (code & M_SING) return SING;
  if (code & M_OVERFLOW) return OVERFLOW;
  if (code & M_UNDERFLOW) return UNDERFLOW;
  if (code & M_PLOSS) return PLOSS;
  if (code & M_TLOSS) return TLOSS;
  return DOMAIN;
}

const char *name_of(MathErrCode code) {
  unsigned index = code & FUNC_MASK;
  return index < 24 ? math_func_names[index] : "";
}

} // namespace

extern "C" {

double __math2err(MathErrCode code, const double *arg1, const double *arg2) {
  exception e;
  e.arg1 = *arg1;
  e.arg2 = *arg2;
  e.type = kind_of(code);
  e.name = name_of(code);
  // The result bits are tested in this order; _HugeValue is read afresh at every report.
  if (code & V_NEG_HUGEVAL)
    e.retval = numlib::bits::dbl(numlib::bits::of(_HugeValue) ^ 0x8000000000000000ull);
  else if (code & V_ZERO)
    e.retval = 0.0;
  else if (code & V_ONE)
    e.retval = 1.0;
  else if (code & V_HUGEVAL)
    e.retval = _HugeValue;
  else
    e.retval = e.arg2;
  return _matherr(&e);
}

double __math1err(MathErrCode code, const double *arg) { return __math2err(code, arg, arg); }

double _matherr(exception *e) {
  if (matherr_hook(e) != 0) return e->retval;
  print_math_error(e->type, e->name);
  if (e->type == DOMAIN)
    __set_EDOM();
  else
    __set_ERANGE();
  return e->retval;
}

void print_math_error(int kind, const char *name) {
  rt_FILE *err = __get_std_stream(2);
  fputs(kind >= 1 && kind <= 6 ? math_err_messages[kind] : "", err);
  fputs(" in ", err);
  fputs(name, err);
  fputc('\n', err);
}

// A null handler would make the next report call through null: it reinstalls the default.
void _set_matherr(MathErrHandler handler) { matherr_hook = handler ? handler : __matherr; }

int matherr(exception *) { return 0; }

int __matherr(exception *e) { return matherr(e); }

double __log87_err(double x, unsigned func) {
  func &= FUNC_MASK;
  MathErrCode code = (func == FUNC_ACOSH || !numlib::bits::is_zero(x)) ? func | M_DOMAIN | V_NEG_HUGEVAL
                                                                       : func | M_SING | V_NEG_HUGEVAL;
  return __math1err(code, &x);
}

// The complex reporters neither read their arguments nor call the handler, and leave errno
// alone. Every caller passes M_DOMAIN | V_ZERO; any word gives the complex zero.
Complex16 __qmath2err(MathErrCode code, const Complex16 *, const Complex16 *) {
  print_math_error(kind_of(code), name_of(code));
  return Complex16{0.0, 0.0};
}

Complex16 __qmath1err(MathErrCode code, const Complex16 *arg) { return __qmath2err(code, arg, arg); }

Complex8 __zmath2err(MathErrCode code, const Complex8 *, const Complex8 *) {
  print_math_error(kind_of(code), name_of(code));
  return Complex8{0.0f, 0.0f};
}

Complex8 __zmath1err(MathErrCode code, const Complex8 *arg) { return __zmath2err(code, arg, arg); }

#if defined(NUMLIB_COPROCESSOR_BUILD)
double __math87_err(double x, unsigned char func) {
  MathErrCode f = func & FUNC_MASK;
  bool below_zero = numlib::bits::sign(x) && !numlib::bits::is_zero(x) && !numlib::bits::is_nan(x);
  MathErrCode code;
  if (f == FUNC_ACOS || f == FUNC_ASIN || f == FUNC_SQRT)
    code = f | M_DOMAIN | V_ZERO;
  else if (f == FUNC_EXP && below_zero)
    return 0.0; // underflow of exp is silent
  else if (f == FUNC_SINH && below_zero)
    code = f | M_OVERFLOW | V_NEG_HUGEVAL;
  else
    code = f | M_OVERFLOW | V_HUGEVAL;
  return __math1err(code, &x);
}
#endif

int __sgn(double x) {
  if (numlib::bits::is_zero(x)) return 0;
  if (numlib::bits::is_nan(x)) {
    if constexpr (numlib::build::coprocessor) return 1;
    return numlib::bits::sign(x) ? -1 : 1;
  }
  return numlib::bits::sign(x) ? -1 : 1;
}

} // extern "C"
