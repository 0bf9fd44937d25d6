// The harness's x87 helpers, kept apart from the C library's headers: the frame's wrappers
// declare the companion's names, which clash with <cstdio>'s.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wbuiltin-declaration-mismatch"
#endif
#include "numlib/frame/x87.hpp"

namespace th::x87_detail {
unsigned short control_word() { return numlib::x87::control_word(); }
void set_control_word(unsigned short cw) { numlib::x87::set_control_word(cw); }
long double fsqrt(long double x) { return numlib::x87::fsqrt(x); }
} // namespace th::x87_detail
