// Extended add, subtract, multiply, divide and compare of the calls builds: the screening
// order, NaN selection, signs of zeros, the reports of division, truncating division, overflow
// and denormal results, and the agreement of the address, by-value and aliased forms.
#include <gtest/gtest.h>

#include "tests/extended_support.hpp"

namespace {

using namespace xt;

// Checks the software arithmetic by calling the exports through looked-up pointers and comparing
// results with values built field by field. Op is the index that ties everything together: it
// selects an entry in the name, address-form and by-value tables, so the order of all of them must
// stay the same. Tables of cases go through Arithmetic::run, which computes one result and
// cross-checks the other call forms against it. Tests that count reports use a Hooks object and
// choose between run and once with care, because run makes several calls for one case.
enum Op { kAdd, kSub, kMul, kDiv };
const char *const kOpName[] = {"+", "-", "*", "/"};

using AddrFn = void(const LongDouble *, const LongDouble *, LongDouble *);
using ValueFn = LongDouble(LongDouble, LongDouble);

struct Arithmetic {
  // Filled in Op order: add, subtract, multiply, divide. The lookups happen whenever an Arithmetic
  // is constructed, and the pointers are null in builds without these exports, so tests must skip
  // before calling through them.
  AddrFn *addr[4] = {th::fn<AddrFn>("__FLDA"), th::fn<AddrFn>("__FLDS"), th::fn<AddrFn>("__FLDM"),
                     th::fn<AddrFn>("__FLDD")};
  // The null entry keeps the later indexes aligned with Op; run tests for it before calling.
  ValueFn *value[4] = {th::fn<ValueFn>("___LDA"), nullptr, th::fn<ValueFn>("___LDM"), th::fn<ValueFn>("___LDD")};
  // A mixed form of addition: the first operand comes by address, the second by value.
  void (*addc)(const LongDouble *, LongDouble, LongDouble *) =
      th::fn<void(const LongDouble *, LongDouble, LongDouble *)>("__FLDAC");
  // Returns -1, 0 or 1 for less, equal or greater, and 2 when the operands are unordered.
  int (*cmp)(const LongDouble *, const LongDouble *) = th::fn<int(const LongDouble *, const LongDouble *)>("__FLDC");

  // One call through the address form.
  LongDouble once(Op op, LongDouble a, LongDouble b) const {
    LongDouble r{};
    addr[op](&a, &b, &r);
    return r;
  }
  // The address form's result, checked against every other form of the operation: by value,
  // __FLDAC for addition, and the result written over either operand.
  LongDouble run(Op op, const LongDouble &a, const LongDouble &b) const {
    // The reference result comes from separate storage for operands and destination, so it can't
    // be disturbed by aliasing. The checks below are non-fatal expectations: a disagreeing form is
    // reported and the remaining forms still run.
    const LongDouble r = once(op, a, b);
    if (value[op]) EXPECT_EQ(value[op](a, b), r) << "by value, " << kOpName[op];
    if (op == kAdd) {
      LongDouble c{};
      addc(&a, b, &c);
      EXPECT_EQ(c, r) << "__FLDAC";
    }
    // Work on copies, since the call overwrites an operand. An implementation that stores part of
    // the result before it has read both operands would fail here.
    LongDouble x = a, y = b;
    addr[op](&x, &y, &x);
    EXPECT_EQ(x, r) << "result over a, " << kOpName[op];
    x = a;
    y = b;
    addr[op](&x, &y, &y);
    EXPECT_EQ(y, r) << "result over b, " << kOpName[op];
    // The guard looks at a, not b, because the call below divides a by itself.
    if (!(op == kDiv && a.is_zero())) { // 0 / 0 would report
      LongDouble z = a;
      addr[op](&z, &z, &z);
      // The expected value is computed afresh from a and a; r belongs to a and b and would not
      // apply here.
      EXPECT_EQ(z, once(op, a, a)) << "both operands and the result in one place, " << kOpName[op];
    }
    return r;
  }
};

// Exact decimal-free values by fields.
const LongDouble kOne = pos(16383), kTwo = pos(16384), kThree = pos(16384, 0xC000000000000000ull),
                 kFive = pos(16385, 0xA000000000000000ull), kHalf = pos(16382);
// Exponent 32766 is the largest finite one, as 32767 marks infinities and NaNs. Exponent 1 is the
// smallest normal one, and exponent 0 holds zeros and denormals at the same scale as 1.
const LongDouble kMax = pos(32766, 0xFFFFFFFFFFFFFFFFull), kMinNormal = pos(1);

// One table row: want is the result expected from every form that run exercises for op.
struct Case {
  const char *what;
  Op op;
  LongDouble a, b, want;
};

TEST(ExtendedArithmetic, PresentExactlyInTheCallsBuilds) {
  Arithmetic x;
  // Runs in every build without a skip: the comparison demands the pointers in the calls builds
  // and their absence elsewhere.
  for (void *p : {(void *)x.addr[0], (void *)x.addr[1], (void *)x.addr[2], (void *)x.addr[3], (void *)x.value[0],
                  (void *)x.value[2], (void *)x.value[3], (void *)x.addc, (void *)x.cmp})
    EXPECT_EQ(p != nullptr, th::calls_build());
  EXPECT_EQ(th::find("__LDS"), nullptr) << "there is no by-value subtraction";
}

TEST(ExtendedArithmetic, ZerosSignsAndUnchangedOperands) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  Arithmetic x;
  const LongDouble den = pos(0, 0x0000000123456789ull), y = numlib::from_x87(1.375L);
  // Zero results from zero operands are +0 here, even for -0 + -0 and -0 / 5, where IEEE
  // arithmetic would give -0. A nonzero finite value over infinity does keep the quotient's sign,
  // so -1 / +inf is -0. Adding or subtracting a zero hands back the other operand's exact bits,
  // denormals included, negated when it is the one subtracted.
  const Case cases[] = {
      {"-0 + -0", kAdd, kMinusZero, kMinusZero, kPlusZero},
      {"+0 - +0", kSub, kPlusZero, kPlusZero, kPlusZero},
      {"-0 - -0", kSub, kMinusZero, kMinusZero, kPlusZero},
      {"-0 - +0", kSub, kMinusZero, kPlusZero, kPlusZero},
      {"3 - 3", kSub, kThree, kThree, kPlusZero},
      {"-3 + 3", kAdd, neg(16384, 0xC000000000000000ull), kThree, kPlusZero},
      {"0 * -5", kMul, kPlusZero, neg(16385, 0xA000000000000000ull), kPlusZero},
      {"-0 * -5", kMul, kMinusZero, neg(16385, 0xA000000000000000ull), kPlusZero},
      {"-0 / 5", kDiv, kMinusZero, kFive, kPlusZero},
      {"0 - y", kSub, kPlusZero, y, negated_copy(y)},
      {"0 - denormal", kSub, kPlusZero, den, neg(0, den.significand())},
      {"-0 + denormal", kAdd, kMinusZero, den, den},
      {"denormal + 0", kAdd, den, kPlusZero, den},
      {"y - -0", kSub, y, kMinusZero, y},
      {"-1 / +inf", kDiv, neg(16383), kPlusInf, kMinusZero},
      {"1 / +inf", kDiv, kOne, kPlusInf, kPlusZero},
      {"-0 / -inf", kDiv, kMinusZero, kMinusInf, kPlusZero},
  };
  for (const Case &c : cases) EXPECT_EQ(x.run(c.op, c.a, c.b), c.want) << c.what;
}

TEST(ExtendedArithmetic, AlignmentGapsAndRounding) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  Arithmetic x;
  // The gap is the difference of the exponent fields. At 1 the last significand bit is worth
  // 2^-63, so adding 2^-64 is exactly half a unit: 1 stays because its last bit is even, while 1 +
  // 2^-63 moves up to kInt | 2. All ones plus half a unit rounds up to 2^64, which must carry into
  // the exponent and gives 2. Two denormals of 0x4000000000000000 sum to the integer bit, so the
  // exponent field becomes 1 with no shift.
  const Case cases[] = {
      // Gaps over 64 return the major operand as it is, also for subtraction.
      {"1 + y, gap 65", kAdd, kOne, pos(16383 - 65, 0xFFFFFFFFFFFFFFFFull), kOne},
      {"1 - y, gap 65", kSub, kOne, pos(16383 - 65, 0xFFFFFFFFFFFFFFFFull), kOne},
      {"y - 1, gap 65", kSub, pos(16383 - 65, 0xFFFFFFFFFFFFFFFFull), kOne, neg(16383)},
      {"1 + y, gap 70000", kAdd, kOne, pos(1), kOne},
      // Gap 64: the whole minor significand is below the round bit or on it.
      {"1 + 2^-64, a tie to even", kAdd, kOne, pow2(-64), kOne},
      {"1 + 1.5 * 2^-64", kAdd, kOne, pos(16383 - 64, 0xC000000000000000ull), pos(16383, kInt | 1)},
      {"1 - 2^-65 (gap 65, at once)", kSub, kOne, pow2(-65), kOne},
      {"1 - 2^-64 (exact after normalization)", kSub, kOne, pow2(-64), pos(16382, 0xFFFFFFFFFFFFFFFFull)},
      {"(1 + 2^-63) + 2^-64, a tie to even upward", kAdd, pos(16383, kInt | 1), pow2(-64), pos(16383, kInt | 2)},
      {"all ones + half a unit carries", kAdd, pos(16383, 0xFFFFFFFFFFFFFFFFull), pow2(-64), kTwo},
      {"1 + 1", kAdd, kOne, kOne, kTwo},
      {"2 - 3", kSub, kTwo, kThree, neg(16383)},
      {"denormal + denormal reaching the integer bit", kAdd, pos(0, 0x4000000000000000ull),
       pos(0, 0x4000000000000000ull), pos(1)},
      {"smallest normal - smallest denormal", kSub, kMinNormal, pos(0, 1), pos(0, 0x7FFFFFFFFFFFFFFFull)},
      {"max + max overflows", kAdd, kMax, kMax, kPlusInf},
      {"-max - max overflows", kSub, negated_copy(kMax), kMax, kMinusInf},
      {"1.5 * 1.5", kMul, pos(16383, 0xC000000000000000ull), pos(16383, 0xC000000000000000ull),
       pos(16384, 0x9000000000000000ull)},
      {"(2^64 - 1)^2 rounds to 2^128 - 2^65", kMul, pos(16383, 0xFFFFFFFFFFFFFFFFull),
       pos(16383, 0xFFFFFFFFFFFFFFFFull), pos(16384, 0xFFFFFFFFFFFFFFFEull)},
  };
  for (const Case &c : cases) EXPECT_EQ(x.run(c.op, c.a, c.b), c.want) << c.what;
}

TEST(ExtendedArithmetic, InfinitiesAndNaNs) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  Arithmetic x;
  Hooks hooks;
  // The NaN with the larger significand is negative, so a choice that took the sign into account
  // would show up as a wrong result.
  const LongDouble small = pos(32767, 0xC000000000000001ull), big = neg(32767, 0xC000000000000002ull);
  // Equal significands with opposite signs: the sign of the result tells which operand was
  // returned.
  const LongDouble p = pos(32767, 0xD000000000000000ull), q = neg(32767, 0xD000000000000000ull);
  // Bit 62 is clear, which makes this NaN signalling. The table expects it back unchanged, not
  // with the quiet bit set.
  const LongDouble signalling = neg(32767, 0x8000000000000001ull);
  // NaN operands are screened before infinities and zeros, so inf * NaN and NaN / 0 return the
  // NaN. Infinity over zero is settled before the zero-divisor report, yet the zero's sign still
  // counts: +inf / -0 is -inf.
  const Case cases[] = {
      {"+inf + -inf", kAdd, kPlusInf, kMinusInf, kIndefinite},
      {"+inf - +inf", kSub, kPlusInf, kPlusInf, kIndefinite},
      {"+inf - -inf", kSub, kPlusInf, kMinusInf, kPlusInf},
      {"-inf + -inf", kAdd, kMinusInf, kMinusInf, kMinusInf},
      {"1 - +inf", kSub, kOne, kPlusInf, kMinusInf},
      {"-inf - 1", kSub, kMinusInf, kOne, kMinusInf},
      {"1 - NaN keeps the NaN's sign", kSub, kOne, big, big},
      {"NaN + 1", kAdd, signalling, kOne, signalling},
      {"inf * 0", kMul, kPlusInf, kPlusZero, kIndefinite},
      {"0 * -inf", kMul, kPlusZero, kMinusInf, kIndefinite},
      {"-inf * 2", kMul, kMinusInf, kTwo, kMinusInf},
      {"-2 * -inf", kMul, neg(16384), kMinusInf, kPlusInf},
      {"-inf * -inf", kMul, kMinusInf, kMinusInf, kPlusInf},
      {"inf * NaN", kMul, kPlusInf, small, small},
      {"NaN * 0", kMul, big, kPlusZero, big},
      {"inf / 0, without report", kDiv, kPlusInf, kMinusZero, kMinusInf},
      {"-inf / 2", kDiv, kMinusInf, kTwo, kMinusInf},
      {"inf / inf", kDiv, kPlusInf, kMinusInf, kIndefinite},
      {"NaN / 0, without report", kDiv, small, kPlusZero, small},
      {"0 / NaN", kDiv, kPlusZero, big, big},
      {"inf / NaN", kDiv, kPlusInf, small, small},
  };
  for (const Case &c : cases) EXPECT_EQ(x.run(c.op, c.a, c.b), c.want) << c.what;
  // Of two NaNs the larger significand wins in either order; on equal significands + and *
  // give a, - and / give b.
  for (Op op : {kAdd, kSub, kMul, kDiv}) {
    EXPECT_EQ(x.run(op, small, big), big) << kOpName[op];
    EXPECT_EQ(x.run(op, big, small), big) << kOpName[op];
    EXPECT_EQ(x.run(op, kPlusInf, big), big) << kOpName[op];
    EXPECT_EQ(x.run(op, p, q), (op == kAdd || op == kMul) ? p : q) << kOpName[op];
  }
  // One Hooks object spans the whole test, so this also covers the by-value and aliased calls made
  // inside run, and the cases that return the indefinite NaN.
  EXPECT_EQ(hooks[kDivZero] + hooks[kInvalid] + hooks[kOverflow], 0u) << "none of these reports";
}

TEST(ExtendedArithmetic, DivisionReportsOnlyForZeroDivisors) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  Arithmetic x;
  // The last two fields are the number of reports expected from a single call.
  struct Row {
    const char *what;
    LongDouble a, b, want;
    unsigned divzero, invalid;
  } rows[] = {
      {"1 / -0", kOne, kMinusZero, kPlusInf, 1, 0},
      {"-1 / +0", neg(16383), kPlusZero, kMinusInf, 1, 0},
      {"denormal / 0", pos(0, 1), kPlusZero, kPlusInf, 1, 0},
      {"0 / 0", kPlusZero, kPlusZero, kIndefinite, 0, 1},
      {"-0 / +0", kMinusZero, kPlusZero, kIndefinite, 0, 1},
      {"+0 / -0", kPlusZero, kMinusZero, kIndefinite, 0, 1},
      {"inf / 0", kMinusInf, kPlusZero, kMinusInf, 0, 0},
      {"0 / 5", kPlusZero, kFive, kPlusZero, 0, 0},
  };
  for (const Row &r : rows) {
    // A fresh Hooks for each row keeps one row's reports out of the next row's counts.
    Hooks hooks;
    // Uses once because run would multiply the counts: 1 / -0 would report four times, for the
    // plain, by-value and two aliased calls.
    EXPECT_EQ(x.once(kDiv, r.a, r.b), r.want) << r.what;
    EXPECT_EQ(hooks[kDivZero], r.divzero) << r.what;
    EXPECT_EQ(hooks[kInvalid], r.invalid) << r.what;
    hooks.reset();
    EXPECT_EQ(th::fn<ValueFn>("___LDD")(r.a, r.b), r.want) << r.what;
    // Compares only the total, so this line does not tell a zero-divide report from an invalid
    // one.
    EXPECT_EQ(hooks[kDivZero] + hooks[kInvalid], r.divzero + r.invalid) << r.what << ", by value";
  }
}

TEST(ExtendedArithmetic, DivisionTruncatesAndLimits) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  Arithmetic x;
  // Quotients are cut off, not rounded: 1 / 3 continues with more A digits, so rounding to nearest
  // would end in B. The limits apply after normalization. For the top binade over 0.75 the
  // exponents give 32766 - 16382 + 16383 = 32767, but the significand ratio is below 1, so the
  // result drops to 32766 and fits. Results too small for a denormal become +0 whatever their
  // sign.
  const Case cases[] = {
      {"1 / 3 ends in ...1010", kDiv, kOne, kThree, pos(16381, 0xAAAAAAAAAAAAAAAAull)},
      {"2 / 3", kDiv, kTwo, kThree, pos(16382, 0xAAAAAAAAAAAAAAAAull)},
      {"-1 / 3", kDiv, neg(16383), kThree, neg(16381, 0xAAAAAAAAAAAAAAAAull)},
      {"1 / (1 + 2^-63) truncates below 1", kDiv, kOne, pos(16383, kInt | 1), pos(16382, 0xFFFFFFFFFFFFFFFEull)},
      {"(2^64 - 1) / (2^64 - 1)", kDiv, pos(16400, ~0ull), pos(16400, ~0ull), kOne},
      {"max / smallest normal", kDiv, kMax, kMinNormal, kPlusInf},
      {"-max / smallest normal", kDiv, negated_copy(kMax), kMinNormal, kMinusInf},
      {"top binade / 0.75 fits", kDiv, pos(32766), pos(16382, 0xC000000000000000ull),
       pos(32766, 0xAAAAAAAAAAAAAAAAull)},
      {"smallest normal / 2 is a denormal", kDiv, kMinNormal, kTwo, pos(0, 0x4000000000000000ull)},
      {"smallest normal / 3, a truncated denormal", kDiv, kMinNormal, kThree, pos(0, 0x2AAAAAAAAAAAAAAAull)},
      {"smallest denormal / 2 is +0", kDiv, pos(0, 1), kTwo, kPlusZero},
      {"-smallest denormal / 2 is +0", kDiv, neg(0, 1), kTwo, kPlusZero},
      {"smallest normal / 2^70 is +0", kDiv, kMinNormal, pow2(70), kPlusZero},
  };
  for (const Case &c : cases) EXPECT_EQ(x.run(c.op, c.a, c.b), c.want) << c.what;
}

TEST(ExtendedArithmetic, MultiplicationOverflowAndDenormals) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  Arithmetic x;
  // The provisional exponent is ea + eb - 16382. For the top binade times 1 it is 32767, but
  // normalizing the product lowers it to 32766, so overflow can be decided only afterwards; max *
  // (1 + 2^-63) needs no such shift and overflows. At provisional exponent 0, the product
  // 0x9000000000000000 shifts right once to 0x4800000000000000. Denormal results are truncated:
  // the last row is half a unit below the smallest normal and rounding would have reached it.
  const Case cases[] = {
      {"max * max", kMul, kMax, kMax, kPlusInf},
      {"-max * max", kMul, negated_copy(kMax), kMax, kMinusInf},
      {"top binade * 1 stays finite", kMul, pos(32766), kOne, pos(32766)},
      {"max * (1 + 2^-63) overflows", kMul, kMax, pos(16383, kInt | 1), kPlusInf},
      // ea + eb - 16382 = -65: +0 at once.
      {"provisional exponent -65", kMul, kMinNormal, pos(16316), kPlusZero},
      {"exponent ending at 0: the product shifted right once", kMul, pos(1, 0xC000000000000000ull),
       pos(16381, 0xC000000000000000ull), pos(0, 0x4800000000000000ull)},
      {"a denormal result keeps its sign", kMul, neg(1, 0xC000000000000000ull), pos(16381, 0xC000000000000000ull),
       neg(0, 0x4800000000000000ull)},
      {"denormal * denormal is +0", kMul, pos(0, 0x4000000000000000ull), neg(0, 0x4000000000000000ull), kPlusZero},
      {"denormal * 2^70 is normalized first", kMul, pos(0, 1), pow2(70), pos(16383 - 16382 - 63 + 70)},
      {"denormal result truncated, not rounded", kMul, kMinNormal, pos(16382, 0xFFFFFFFFFFFFFFFFull),
       pos(0, 0x7FFFFFFFFFFFFFFFull)},
  };
  for (const Case &c : cases) EXPECT_EQ(x.run(c.op, c.a, c.b), c.want) << c.what;
}

TEST(ExtendedArithmetic, UnsupportedEncodingsAreInvalidOperands) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  Arithmetic x;
  Hooks hooks;
  // Encodings with a nonzero exponent field but a clear integer bit, which the x87 format does not
  // support.
  const LongDouble unnormal = pos(16383, 0x4000000000000000ull), pseudo_zero = pos(100, 0),
                   pseudo_inf = neg(32767, 0), pseudo_nan = pos(32767, 0x7FFFFFFFFFFFFFFFull);
  for (const LongDouble &u : {unnormal, pseudo_zero, pseudo_inf, pseudo_nan})
    for (Op op : {kAdd, kSub, kMul, kDiv}) {
      EXPECT_EQ(x.run(op, u, kOne), kIndefinite) << kOpName[op];
      // The encoding check comes ahead of the zero shortcut: 0 + u must not simply return u. The
      // next line asks the same when the other operand is a NaN.
      EXPECT_EQ(x.run(op, kPlusZero, u), kIndefinite) << kOpName[op];
      EXPECT_EQ(x.run(op, kIndefinite, u), kIndefinite) << kOpName[op];
      // Such an operand is unordered even against itself, although both sides have identical bits.
      EXPECT_EQ(x.cmp(&u, &u), 2);
    }
  EXPECT_EQ(hooks[kDivZero] + hooks[kInvalid], 0u) << "a zero-significand divisor is not a zero";
}

TEST(ExtendedArithmetic, CompareOrdersByFieldsAndZerosAreEqual) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  Arithmetic x;
  // One quiet and one signalling NaN; both must compare as unordered, whatever their sign.
  const LongDouble nan = pos(32767, 0xC000000000000000ull), snan = neg(32767, kInt | 1);
  struct Row {
    const char *what;
    LongDouble a, b;
    int want;
  } rows[] = {
      {"+0, -0", kPlusZero, kMinusZero, 0},
      {"-0, +0", kMinusZero, kPlusZero, 0},
      {"-1, -2", neg(16383), neg(16384), 1},
      {"-2, -1", neg(16384), neg(16383), -1},
      {"1, 2", kOne, kTwo, -1},
      {"3, 2", kThree, kTwo, 1},
      {"1, 1 + 2^-63", kOne, pos(16383, kInt | 1), -1},
      {"-(1 + 2^-63), -1", neg(16383, kInt | 1), neg(16383), -1},
      {"denormal, +0", pos(0, 1), kPlusZero, 1},
      {"-denormal, +0", neg(0, 1), kPlusZero, -1},
      {"-0, denormal", kMinusZero, pos(0, 1), -1},
      {"-inf, +inf", kMinusInf, kPlusInf, -1},
      {"+inf, max", kPlusInf, kMax, 1},
      {"+inf, +inf", kPlusInf, kPlusInf, 0},
      {"5, 5", kFive, kFive, 0},
      {"1, NaN", kOne, nan, 2},
      {"NaN, 1", nan, kOne, 2},
      {"NaN, NaN", nan, nan, 2},
      {"signalling NaN, +inf", snan, kPlusInf, 2},
  };
  for (const Row &r : rows) EXPECT_EQ(x.cmp(&r.a, &r.b), r.want) << r.what;
}

TEST(ExtendedArithmetic, OnlyTheValueBytesAreTouched) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  Arithmetic x;
  // The address forms write 10 bytes; the slot's pad bytes belong to the caller.
  LongDouble a = kOne, b = kTwo, r = kPlusZero;
  // A recognizable pattern, so that a store wider than the value would be noticed.
  r.pad = 0xBEEF;
  x.addr[kAdd](&a, &b, &r);
  EXPECT_EQ(r, kThree);
  EXPECT_EQ(r.pad, 0xBEEF);
  // By value, whatever the caller left in an operand's pad bytes, the result's are zero.
  a.pad = 0x1234;
  b.pad = 0xFFFF;
  // The returned object is a whole new slot, so its padding must be set explicitly and not carried
  // over from a or b.
  LongDouble v = x.value[kMul](a, b);
  EXPECT_EQ(v, kTwo);
  EXPECT_EQ(v.pad, 0);
  // The by-value operand still has 0xFFFF in its padding here, which must not leak into the sum.
  x.addc(&kOne, b, &r);
  EXPECT_EQ(r, kThree);
}

} // namespace
