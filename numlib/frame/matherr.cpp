// The reporters: one place where error kinds, messages, default results, the user's handler
// and errno meet. They allocate nothing and keep no state but matherr_hook.
#include "numlib/frame/matherr.hpp"

#include "numlib/config/build.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/companion.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

extern "C" {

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

// The one function-index table: each index of the ABI with the name its reports carry.
struct FuncName {
  MathErrCode index;
  const char *name;
};
constexpr FuncName kFuncNames[] = {
    {FUNC_ACOS, "acos"},   {FUNC_ASIN, "asin"},   {FUNC_SQRT, "sqrt"},   {FUNC_EXP, "exp"},     {FUNC_COSH, "cosh"},
    {FUNC_SINH, "sinh"},   {FUNC_POW, "pow"},     {FUNC_ACOSH, "acosh"}, {FUNC_LOG2, "log2"},   {FUNC_LOG, "log"},
    {FUNC_LOG10, "log10"}, {FUNC_ATANH, "atanh"}, {FUNC_ATAN2, "atan2"}, {FUNC_IPOW, "ipow"},   {FUNC_DPOWI, "dpowi"},
    {FUNC_COS, "cos"},     {FUNC_SIN, "sin"},     {FUNC_TAN, "tan"},     {FUNC_Y0, "y0"},       {FUNC_Y1, "y1"},
    {FUNC_YN, "yn"},       {FUNC_MOD, "mod"},     {FUNC_COTAN, "cotan"}};
static_assert(FUNC_COUNT - 1 <= FUNC_MASK, "every function index fits the code word's index field");

// The names by index; index 0 and anything past the table read as "".
struct NamesByIndex {
  const char *at[FUNC_COUNT];
  bool twice;
};
constexpr NamesByIndex names_by_index() {
  NamesByIndex t{};
  for (const FuncName &f : kFuncNames) { // an index past the end fails the compilation here
    t.twice = t.twice || t.at[f.index];
    t.at[f.index] = f.name;
  }
  t.twice = t.twice || t.at[0];
  t.at[0] = "";
  return t;
}
constexpr NamesByIndex kNames = names_by_index();
constexpr bool every_index_named_once() {
  for (const char *n : kNames.at)
    if (!n) return false;
  return !kNames.twice;
}
static_assert(every_index_named_once(), "every index from 1 to FUNC_COUNT - 1 has exactly one name");

const char *name_of(MathErrCode code) {
  unsigned index = code & FUNC_MASK;
  return index < FUNC_COUNT ? kNames.at[index] : "";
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
    e.retval = numlib::bits::negated(_HugeValue);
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

// The line is composed first and written with one call, so that lines reported by threads at
// the same time never interleave. A name too long for the line buffer (only a handler that
// replaced it could pass one) goes out in further pieces of the same text.
void print_math_error(int kind, const char *name) {
  char line[128];
  unsigned at = 0;
  auto put = [&](const char *s) {
    while (*s && at + 2 < sizeof line) line[at++] = *s++;
    return s;
  };
  put(kind >= 1 && kind <= 6 ? math_err_messages[kind] : "");
  put(" in ");
  const char *rest = put(name);
  rt_FILE *err = __get_std_stream(2);
  while (*rest) {
    line[at] = 0;
    fputs(line, err);
    at = 0;
    rest = put(rest);
  }
  line[at++] = '\n';
  line[at] = 0;
  fputs(line, err);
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

int __sgn(double x) {
  if (numlib::bits::is_zero(x)) return 0;
  if (numlib::bits::is_nan(x)) {
    if constexpr (numlib::build::coprocessor) return 1;
    return numlib::bits::sign(x) ? -1 : 1;
  }
  return numlib::bits::sign(x) ? -1 : 1;
}

} // extern "C"
