// numfpu_stack's truncating helpers: the coprocessor's own integer stores and round-to-integer
// under 64-bit precision and round toward zero, with the caller's exception masks.
#include "numlib/extended/extended.hpp"

#if defined(NUMLIB_COPROCESSOR_BUILD)

#include "numlib/frame/x87.hpp"

namespace {

// High byte 0x1F: infinity control (bit 12), round toward zero (bits 10-11), 64-bit precision
// (bits 8-9); the low byte (exception masks) stays the caller's.
unsigned short chop_word() { return (numlib::x87::control_word() & 0x00FF) | 0x1F00; }

} // namespace

extern "C" {

int32_t __87LDI2(long double x) { return numlib::x87::fist16_under(x, chop_word()); }
int32_t __87LDI4(long double x) { return numlib::x87::fist32_under(x, chop_word()); }
long double __CHP(long double x) { return numlib::x87::frndint_under(x, chop_word()); }

} // extern "C"

#endif
