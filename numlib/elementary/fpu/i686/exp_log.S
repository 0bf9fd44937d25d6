// exp on i686 (the C++ body in ../exp_log.cpp): an |x| whose high word is below both bounds'
// (0x40862E42) goes to the kernel, which has no NaN or range test to make there. The test reads
// the high word of x in the caller's slot and the kernel loads x from there: in C++ the entry
// tested x on the coprocessor first (a NaN test and two comparisons, their copies and pops
// ahead of the sequence).
#include "numlib/config/build.hpp"

    .text
    .p2align 4
    .globl NUMLIB_SYM(exp)
NUMLIB_SYM(exp):
    movl 8(%esp), %eax
    andl $0x7FFFFFFF, %eax
    cmpl $0x40862E42, %eax
    jae NUMLIB_SYM(NUMLIB_PORTABLE(exp))
    jmp NUMLIB_SYM(numlib_exp_in_range)
