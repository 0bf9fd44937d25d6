// The control word for the internal tests, kept apart from the C library's headers: the frame's
// x87 wrappers declare the companion's names, which clash with <cstdio>'s.
#include "numlib/frame/x87.hpp"

unsigned short internal_control_word() { return numlib::x87::control_word(); }
void internal_set_control_word(unsigned short cw) { numlib::x87::set_control_word(cw); }
