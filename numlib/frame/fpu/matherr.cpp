// The coprocessor flavour's reporter for its register-stack routines: the kind of error and
// the default result from the function index and the argument's sign.
#include "numlib/frame/bits.hpp"
#include "numlib/frame/matherr.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

extern "C" {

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

} // extern "C"
