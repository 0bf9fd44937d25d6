// cabs on i686 (../hypot.cpp): its argument slot is hypot's two doubles, so the entry jumps to the
// parts' form. In C++ GCC would copy z in 4-byte halves to an aligned home and then load each
// part whole, a store-forwarding stall.
#include "numlib/config/build.hpp"

    .text
    .globl NUMLIB_SYM(cabs)
NUMLIB_SYM(cabs):
    jmp NUMLIB_SYM(numlib_cabs_parts)
