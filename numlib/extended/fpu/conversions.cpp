// numfpu_stack's truncating conversions: the coprocessor's own integer stores and round-to-integer
// under the chop word (high byte 0x1F: 64-bit precision, round toward zero, infinity control;
// the caller's exception masks), the caller's control word restored.
#include "numlib/extended/extended.hpp"

#include "numlib/frame/x87.hpp"

extern "C" {

int32_t __87LDI2(long double x) { return numlib::x87::fist16_chop(x); }
int32_t __87LDI4(long double x) { return numlib::x87::fist32_chop(x); }
long double __CHP(long double x) { return numlib::x87::frndint_chop(x); }

} // extern "C"

