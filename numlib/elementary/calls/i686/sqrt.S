// IF_DSQRT on i686 (the C++ body in ../sqrt.cpp): an x whose sign bit is clear goes to __sqrt87
// while __real87 is set, which loads it from the caller's slot, and to the software path
// otherwise; a set sign bit (a report, or -0 itself) to the C++ body, with the caller's
// arguments. In C++ GCC loaded x, stored a copy to read its sign and loaded the copy again ahead
// of fsqrt.
#include "numlib/config/build.hpp"

    .text
    .p2align 4
    .globl NUMLIB_SYM(IF_DSQRT)
NUMLIB_SYM(IF_DSQRT):
    cmpl $0, 8(%esp)
    js NUMLIB_SYM(NUMLIB_PORTABLE(IF_DSQRT))
    movl NUMLIB_IMPORT(__real87), %eax
    cmpb $0, (%eax)
    je NUMLIB_SYM(numlib_sqrt_software)
    jmp NUMLIB_SYM(__sqrt87)
