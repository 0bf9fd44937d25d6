// __FLDA, __FLDS, __FLDM and __FLDD on i686: the path of two normal operands whose result is normal,
// without branches on the data (the operands' signs, the carry of a sum, the top bit of a
// product vary from call to call). Any other operand or result jumps with the caller's
// arguments to the portable body (../arithmetic.cpp), which gives the result; nothing is written
// before that decision, so the result may still share storage with an operand. Each step is the
// portable one on 32-bit words: the same 128-bit value, rounded once to nearest with ties to even
// (the quotient truncated). No x87 instruction: the control word plays no part, as in the C++.
#include "numlib/config/build.hpp"

// Every entry's way out: the frame of `frame` bytes dropped and the registers the entry saved
// restored; then the result (significand words lo and hi, %ax the sign and exponent) written
// through the caller's pointer, or a jump to the portable body with the caller's arguments as
// they came.
    .macro NUMLIB_RESTORE frame
    .if \frame
    addl $\frame, %esp
    .endif
    popl %ebx
    popl %esi
    popl %edi
    popl %ebp
    .endm

    .macro NUMLIB_RETURN frame, lo, hi
    movl (\frame + 28)(%esp), %ecx
    movl \lo, (%ecx)
    movl \hi, 4(%ecx)
    movw %ax, 8(%ecx)
    NUMLIB_RESTORE \frame
    ret
    .endm

    .macro NUMLIB_TO_PORTABLE frame, fallback
    NUMLIB_RESTORE \frame
    jmp \fallback
    .endm

// Add and subtract (the subtrahend's sign flipped), one body. After the pushes: a at 20(%esp),
// b at 24, result at 28. The operands' sign and exponent words are the low halves of %eax and
// %edx, whose bit 31 carries the sign difference (no memory for it, and it follows the swap).
// - Both exponents within 2 to 32765, so that the result's (one up or down) stays normal.
// - The operand of the larger exponent becomes the major one, as in the portable code; at gap 0
//   the sum is the same whichever it is, and a negative difference is negated.
// - The minor significand shifted right by the gap into four words; on different signs negated,
//   so one carry chain adds or subtracts. The carry bit c of a sum stands above bit 127.
// - The leading one is at bit 128 (a carry), 127, or 126 (a subtraction that lost one bit);
//   anything lower (cancellation at gaps 0 and 1) is exact and is shifted up to bit 127 without
//   rounding, as is the negated difference where the minor was the larger at gap 0. Otherwise
//   the value is shifted left by s = 0, 1 or 2 to put it at bit 128; the significand is then
//   bits 128-65, bit 64 rounds, and below it the sticky bits.
// - Rounding adds 2^64 - 1 plus the significand's last bit and keeps the carry: the last bit goes
//   up exactly when the bits below it exceed half of it, or equal half and the last bit is odd.
//   The two words below the round bit count only as non-zero: each is shifted within itself
//   (the lowest not at all), not across the other.
    .macro NUMLIB_ADDSUB flip, fallback
    pushl %ebp
    pushl %edi
    pushl %esi
    pushl %ebx
    movl 20(%esp), %esi
    movl 24(%esp), %edi
    movzwl 8(%esi), %eax
    movzwl 8(%edi), %edx
    xorl $\flip, %edx
    movl %eax, %ecx
    andl $0x7FFF, %ecx
    subl $2, %ecx
    movl %edx, %ebx
    andl $0x7FFF, %ebx
    subl $2, %ebx
    cmpl $0x7FFB, %ecx
    ja 9f
    cmpl $0x7FFB, %ebx
    ja 9f
    movl 4(%esi), %ebp
    testl 4(%edi), %ebp
    jns 9f
    movl %eax, %ebp
    xorl %edx, %ebp
    shll $16, %ebp
    andl $0x80000000, %ebp
    orl %ebp, %eax
    orl %ebp, %edx
    // the larger exponent makes the major operand (a on equal exponents); the gap
    movl %esi, %ebp
    subl %ebx, %ecx
    cmovcl %edi, %esi
    cmovcl %ebp, %edi
    cmovcl %edx, %eax
    movl %ecx, %ebx
    negl %ebx
    cmovnsl %ebx, %ecx
    // esi: the major operand, eax its sign and exponent; edi the minor, ecx the gap
    cmpl $63, %ecx
    ja 7f
    movl 4(%edi), %ebx
    movl (%edi), %edx
    xorl %edi, %edi
    xorl %ebp, %ebp
    testb $32, %cl
    cmovnzl %edx, %edi
    cmovnzl %ebx, %edx
    cmovnzl %ebp, %ebx
    shrdl %cl, %edi, %ebp
    shrdl %cl, %edx, %edi
    shrdl %cl, %ebx, %edx
    shrl %cl, %ebx
    // ebx:edx:edi:ebp, the aligned minor; on different signs its two's complement joins the major
    movl %eax, %ecx
    sarl $31, %ecx
    xorl %ecx, %ebp
    xorl %ecx, %edi
    xorl %ecx, %edx
    xorl %ecx, %ebx
    btl $31, %ecx
    adcl $0, %ebp
    adcl $0, %edi
    adcl (%esi), %edx
    adcl 4(%esi), %ebx
    adcl $0, %ecx
    js 5f
    // ecx: the carry above bit 127 (a subtraction's carry cancels against the mask; none left
    // means the minor was the larger at gap 0)
    movl %ebx, %esi
    shrl $1, %esi
    shll $31, %ecx
    orl %ecx, %esi
    bsrl %esi, %esi
    jz 4f
    movl $31, %ecx
    subl %esi, %ecx
    cmpl $2, %ecx
    ja 4f
    incl %eax
    subl %ecx, %eax
    shldl %cl, %edx, %ebx
    shldl %cl, %edi, %edx
    shll %cl, %edi
    // 1:ebx:edx shifted right once (the carry set, two rotations) is the significand; edx's bit
    // 0 rounds
    btl $1, %edx
    adcl $-1, %ebp
    adcl $-1, %edi
    adcl $0, %edx
    adcl $0, %ebx
    jc 8f
    stc
    rcrl $1, %ebx
    rcrl $1, %edx
6:
    NUMLIB_RETURN 0, %edx, %ebx
7:  // a gap over 63: over 64 the major operand itself, at 64 the portable code
    cmpl $64, %ecx
    je 9f
    movl (%esi), %edx
    movl 4(%esi), %ebx
    jmp 6b
8:  // the rounding carried out of the significand: the integer bit alone, one binade up
    movl $0x80000000, %ebx
    xorl %edx, %edx
    incl %eax
    movl %eax, %esi
    andl $0x7FFF, %esi
    cmpl $0x7FFF, %esi
    jne 6b
    jmp 9f
5:  // gap 0 and the minor the larger: the magnitude is the negated difference, the sign the minor's
    negl %edx
    adcl $0, %ebx
    negl %ebx
    xorl $0x8000, %eax
4:  // a subtraction that lost two bits or more: the exponents were at most 1 apart, so the
    // difference is exact in ebx:edx and edi's top bit; shifted left by s = 31 - the leading bit
    // of ebx, nothing to round. 32 or more bits lost, zero, or an exponent that would leave the
    // normal range go to the portable code.
    bsrl %ebx, %ecx
    jz 9f
    xorl $31, %ecx
    movl %eax, %esi
    andl $0x7FFF, %esi
    cmpl %ecx, %esi
    jbe 9f
    subl %ecx, %eax
    shldl %cl, %edx, %ebx
    shldl %cl, %edi, %edx
    jmp 6b
9:
    NUMLIB_TO_PORTABLE 0, \fallback
    .endm

    .text
    .p2align 4
    .globl NUMLIB_SYM(__FLDA)
NUMLIB_SYM(__FLDA):
    NUMLIB_ADDSUB 0, NUMLIB_SYM(NUMLIB_PORTABLE(__FLDA))

    .p2align 4
    .globl NUMLIB_SYM(__FLDS)
NUMLIB_SYM(__FLDS):
    NUMLIB_ADDSUB 0x8000, NUMLIB_SYM(NUMLIB_PORTABLE(__FLDS))

// The entry that multiply and divide share: the registers saved, a frame of `frame` bytes, a in
// %esi and b in %edi; exponent fields less one in %ecx and %ebx, both operands normal with normal
// exponents or a jump to 9 ahead; the result's sign at 4(%esp).
    .macro NUMLIB_MULDIV_ENTRY frame
    pushl %ebp
    pushl %edi
    pushl %esi
    pushl %ebx
    subl $\frame, %esp
    movl (\frame + 20)(%esp), %esi
    movl (\frame + 24)(%esp), %edi
    movzwl 8(%esi), %eax
    movzwl 8(%edi), %edx
    movl %eax, %ecx
    andl $0x7FFF, %ecx
    decl %ecx
    movl %edx, %ebx
    andl $0x7FFF, %ebx
    decl %ebx
    cmpl $0x7FFD, %ecx
    ja 9f
    cmpl $0x7FFD, %ebx
    ja 9f
    movl 4(%esi), %ebp
    testl 4(%edi), %ebp
    jns 9f
    xorl %edx, %eax
    andl $0x8000, %eax
    movl %eax, 4(%esp)
    .endm


// Multiply: the four 32 x 32-bit products make the 128-bit product W3:W2:W1:W0; it is shifted
// left by s = 1 when its top bit is clear (the exponent one less), then bits 127-64 are the
// significand, bit 63 rounds and the bits below are sticky (rounded as the sum is: the word
// below the round bit's shifted within itself, the lowest not at all). Exponent P = ea + eb - 16382.
// After the pushes and the slots at 0(%esp) (P - s - 1) and 4(%esp) (the sign): a at 28(%esp),
// b at 32, result at 36.
    .text
    .p2align 4
    .globl NUMLIB_SYM(__FLDM)
NUMLIB_SYM(__FLDM):
    NUMLIB_MULDIV_ENTRY 8
    leal -16381(%ecx,%ebx), %ecx
    movl %ecx, (%esp)
    movl (%esi), %eax
    mull (%edi)
    movl %eax, %ebx
    movl %edx, %ecx
    movl (%esi), %eax
    mull 4(%edi)
    xorl %ebp, %ebp
    addl %eax, %ecx
    adcl %edx, %ebp
    movl 4(%esi), %eax
    mull (%edi)
    addl %eax, %ecx
    adcl %edx, %ebp
    movl 4(%esi), %eax
    sbbl %esi, %esi
    mull 4(%edi)
    addl %eax, %ebp
    adcl $0, %edx
    subl %esi, %edx
    // edx:ebp:ecx:ebx, the product; s = 1 - its top bit
    movl %ecx, %edi
    movl %edx, %ecx
    notl %ecx
    shrl $31, %ecx
    movl (%esp), %eax
    subl %ecx, %eax
    cmpl $0x7FFD, %eax
    ja 9f
    movl %eax, (%esp)
    shldl %cl, %ebp, %edx
    shldl %cl, %edi, %ebp
    shll %cl, %edi
    // edx:ebp the significand, edi's top bit rounds: 2^63 - 1 plus the last bit added below it
    btl $0, %ebp
    adcl $-1, %ebx
    adcl $0x7FFFFFFF, %edi
    adcl $0, %ebp
    adcl $0, %edx
    jc 8f
    movl (%esp), %eax
    incl %eax
6:
    orl 4(%esp), %eax
    NUMLIB_RETURN 8, %ebp, %edx
8:  // the rounding carried out of the significand: the integer bit alone, one binade up
    movl $0x80000000, %edx
    movl (%esp), %eax
    addl $2, %eax
    cmpl $0x7FFF, %eax
    jne 6b
9:
    NUMLIB_TO_PORTABLE 8, NUMLIB_SYM(NUMLIB_PORTABLE(__FLDM))

// Divide: the truncated quotient floor(N 2^64 / D) of the portable code, digit by digit, each
// digit the exact floor of the partial remainder R 2^32 over D (so the same digits however they
// are found). The estimate divides R by D's high word d1 (one divl, which also gives the
// remainder r); R 2^32 - estimate D is then r 2^32 - estimate d0, at most 2D below zero, and each
// D added back takes one from the estimate: the first without a branch, a second (rare) with one.
// R's high word equal to d1 (the estimate would not fit) falls back. After the pushes and the
// slots at 0(%esp) (P - 2, P = ea - eb + 16383), 4 (the sign), 8 (the first digit), 12 (the
// mask of N >= D): a at 36(%esp), b at 40, result at 44.
    .macro NUMLIB_DIGIT
    movl 4(%edi), %ecx
    cmpl %ecx, %edx
    jae 9f
    divl %ecx
    movl %eax, %esi
    movl %edx, %ebx
    mull (%edi)
    negl %eax
    sbbl %edx, %ebx
    sbbl %ecx, %ecx
    addl %ecx, %esi
    movl (%edi), %edx
    andl %ecx, %edx
    movl 4(%edi), %ebp
    andl %ecx, %ebp
    addl %edx, %eax
    adcl %ebp, %ebx
    adcl $0, %ecx
    jz 1f
    addl (%edi), %eax
    adcl 4(%edi), %ebx
    decl %esi
1:
    .endm

    .text
    .p2align 4
    .globl NUMLIB_SYM(__FLDD)
NUMLIB_SYM(__FLDD):
    NUMLIB_MULDIV_ENTRY 16
    subl %ebx, %ecx
    addl $16381, %ecx
    movl %ecx, (%esp)
    // R = N - D when N >= D (the leading quotient bit), else N
    movl (%esi), %eax
    movl 4(%esi), %edx
    movl %eax, %ecx
    subl (%edi), %ecx
    movl %edx, %ecx
    sbbl 4(%edi), %ecx
    cmc
    sbbl %ebx, %ebx
    movl %ebx, 12(%esp)
    movl (%edi), %ecx
    andl %ebx, %ecx
    movl 4(%edi), %ebp
    andl %ebx, %ebp
    subl %ecx, %eax
    sbbl %ebp, %edx
    NUMLIB_DIGIT
    movl %esi, 8(%esp)
    movl %ebx, %edx
    NUMLIB_DIGIT
    // q = first:second digit; with the leading bit, 1:q shifted right once
    movl 8(%esp), %edx
    movl 12(%esp), %ecx
    andl $1, %ecx
    shrdl %cl, %edx, %esi
    shrl %cl, %edx
    movl 12(%esp), %eax
    andl $0x80000000, %eax
    orl %eax, %edx
    movl (%esp), %eax
    addl %ecx, %eax
    cmpl $0x7FFD, %eax
    ja 9f
    incl %eax
    orl 4(%esp), %eax
    NUMLIB_RETURN 16, %esi, %edx
9:
    NUMLIB_TO_PORTABLE 16, NUMLIB_SYM(NUMLIB_PORTABLE(__FLDD))

