// IF_DEXP, IF_DLOG, IF_DLOG10 and log2 on i686 (the C++ bodies in ../exp_log.cpp). The tests
// read the high word of x in the caller's slot, and the coprocessor loads x from there: in C++
// GCC loads x, stores a copy to read its bits and loads the copy again, which put the copy's
// store and reload before the instruction sequence. A high word of |x| strictly between
// kExpTiny's and kExpLimit's is an ordinary exponent; a positive normal x is an ordinary
// logarithm. Each goes to the routine of its path (coprocessor or software) with the caller's
// arguments; every other argument to the C++ body, which makes the tests of the edges once.
#include "numlib/config/build.hpp"

    .text
    .p2align 4
    .globl NUMLIB_SYM(IF_DEXP)
NUMLIB_SYM(IF_DEXP):
    movl 8(%esp), %eax
    andl $0x7FFFFFFF, %eax
    subl $0x3CC003CA, %eax
    cmpl $(0x40862E42 - 0x3CC003CA), %eax
    jae NUMLIB_SYM(NUMLIB_PORTABLE(IF_DEXP))
    movl NUMLIB_IMPORT(__real87), %eax
    cmpb $0, (%eax)
    je NUMLIB_SYM(numlib_exp_software)
    jmp NUMLIB_SYM(numlib_exp87_in_range)

    .macro NUMLIB_LOG_ENTRY name, portable, target, software
    .p2align 4
    .globl \name
\name:
    movl 8(%esp), %eax
    subl $0x00100000, %eax
    cmpl $(0x7FF00000 - 0x00100000), %eax
    jae \portable
    movl NUMLIB_IMPORT(__real87), %eax
    cmpb $0, (%eax)
    je \software
    jmp \target
    .endm
    NUMLIB_LOG_ENTRY NUMLIB_SYM(IF_DLOG), NUMLIB_SYM(NUMLIB_PORTABLE(IF_DLOG)), NUMLIB_SYM(__log87), NUMLIB_SYM(numlib_log_software)
    NUMLIB_LOG_ENTRY NUMLIB_SYM(IF_DLOG10), NUMLIB_SYM(NUMLIB_PORTABLE(IF_DLOG10)), NUMLIB_SYM(numlib_log10_87), NUMLIB_SYM(numlib_log10_software)
    NUMLIB_LOG_ENTRY NUMLIB_SYM(log2), NUMLIB_SYM(NUMLIB_PORTABLE(log2)), NUMLIB_SYM(numlib_log2_87), NUMLIB_SYM(numlib_log2_software)
