// Extended conversions: integers, doubles and floats to and from LongDouble in the calls builds,
// and numfpu_stack's truncating coprocessor helpers.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/extended_support.hpp"

namespace {

using namespace xt;

// Runs the library's integer, double and float conversions, looked up by symbol name, against
// tables of expected bit patterns. Constructing Conversions does the lookups, and outside the
// calls builds the pointers are null, so each test that calls through them first skips itself
// unless calls_build() is true. Results that are doubles or floats can be fetched as raw bits
// through two wrappers, and Hooks objects count the error reports made during the calls. The last
// test stands apart: it looks up the coprocessor helpers itself and runs them under a control word
// chosen to disturb them.
struct Conversions {
  void (*i4ld)(int, LongDouble *) = th::fn<void(int, LongDouble *)>("__I4LD");
  void (*u4ld)(unsigned, LongDouble *) = th::fn<void(unsigned, LongDouble *)>("__U4LD");
  int (*ldi4)(const LongDouble *) = th::fn<int(const LongDouble *)>("__LDI4");
  unsigned (*ldu4)(const LongDouble *) = th::fn<unsigned(const LongDouble *)>("__LDU4");
  unsigned (*rldu4)(const LongDouble *) = th::fn<unsigned(const LongDouble *)>("__RLDU4");
  void (*fdld)(const double *, LongDouble *) = th::fn<void(const double *, LongDouble *)>("__iFDLD");
  void (*fsld)(const float *, LongDouble *) = th::fn<void(const float *, LongDouble *)>("__iFSLD");
  void (*ldfd)(const LongDouble *, double *) = th::fn<void(const LongDouble *, double *)>("__iLDFD");
  void (*ldfs)(const LongDouble *, float *) = th::fn<void(const LongDouble *, float *)>("__iLDFS");

  // Returns the bits rather than the double, because == would treat -0 and +0 as equal and a NaN
  // as unequal to itself. The tables check zero signs and NaN payloads exactly.
  uint64_t to_double(const LongDouble &x) const {
    double d;
    ldfd(&x, &d);
    return bits_of(d);
  }
  uint32_t to_float(const LongDouble &x) const {
    float f;
    ldfs(&x, &f);
    return bits_of(f);
  }
};

// Runs in every build, since it inspects the pointers without calling them. A routine found
// outside the calls builds fails just as a missing one inside them does.
TEST(ExtendedConversions, PresentExactlyInTheCallsBuilds) {
  Conversions c;
  for (void *p : {(void *)c.i4ld, (void *)c.u4ld, (void *)c.ldi4, (void *)c.ldu4, (void *)c.rldu4, (void *)c.fdld,
                  (void *)c.fsld, (void *)c.ldfd, (void *)c.ldfs})
    EXPECT_EQ(p != nullptr, th::calls_build());
  // numcall_reg keeps these names without the trailing underscore.
  if (th::reg_build()) EXPECT_NE(th::find_exact("__I4LD"), nullptr);
}

TEST(ExtendedConversions, IntegersWidenExactly) {
  if (!th::calls_build()) GTEST_SKIP() << "software conversions are in the calls builds";
  Conversions c;
  // The exponent field is the power of two plus 16383. For example, 5 is 1.25 * 2^2, so the field
  // is 16385 and the significand starts with binary 101, which is 0xA000000000000000. The lowest
  // int is written as a subtraction because 2147483648 does not fit an int; for the same reason
  // its magnitude cannot come from a plain signed negation.
  struct Row {
    int v;
    LongDouble want;
  } rows[] = {
      {0, kPlusZero},
      {1, pos(16383)},
      {-1, neg(16383)},
      {5, pos(16385, 0xA000000000000000ull)},
      {-2147483647 - 1, neg(16414)}, // magnitude 2^31
      {2147483647, pos(16413, 0xFFFFFFFE00000000ull)},
  };
  for (const Row &r : rows) {
    LongDouble out;
    c.i4ld(r.v, &out);
    EXPECT_EQ(out, r.want) << r.v;
  }
  // The pattern 0x80000000 must give +2^31 here, although the same bits passed to i4ld give -2^31.
  struct URow {
    unsigned v;
    LongDouble want;
  } urows[] = {{0u, kPlusZero}, {1u, pos(16383)}, {0x80000000u, pos(16414)},
               {0xFFFFFFFFu, pos(16414, 0xFFFFFFFF00000000ull)}};
  for (const URow &r : urows) {
    LongDouble out;
    c.u4ld(r.v, &out);
    EXPECT_EQ(out, r.want) << r.v;
  }
}

TEST(ExtendedConversions, ToIntegerTruncatesOrRoundsHalfAway) {
  if (!th::calls_build()) GTEST_SKIP() << "software conversions are in the calls builds";
  Conversions c;
  // The out-of-range result is also a genuine answer: -2^31 for i4 and 2^31 for u4 produce the
  // same bits, so a caller cannot recognise failure from the value alone.
  const unsigned kOut = 0x80000000u;
  // The unsigned conversions accept negative values down to magnitudes below 2^32 and wrap them:
  // -1.5 truncates to -1, 0xFFFFFFFF, and rounds away from zero to -2, 0xFFFFFFFE. The range check
  // follows the rounding, so 4294967295.5 is 0xFFFFFFFF when truncated but out of range when
  // rounded. The 0.4999 row is really the largest value below one half; adding 0.5 at 64-bit
  // precision and truncating would wrongly give 1.
  struct Row {
    const char *what;
    LongDouble x;
    unsigned i4, u4, ru4;
  } rows[] = {
      {"2147483647.9", numlib::from_x87(2147483647.9L), 2147483647u, 2147483647u, 2147483648u},
      {"2^31", pow2(31), kOut, 0x80000000u, 0x80000000u},
      {"-2^31", neg(16414), kOut, 0x80000000u, 0x80000000u},
      {"-2^31 - 1", numlib::from_x87(-2147483649.0L), kOut, 0x7FFFFFFFu, 0x7FFFFFFFu},
      {"4294967295.4", numlib::from_x87(4294967295.4L), kOut, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"4294967295.5 (rounds past 2^32)", numlib::from_x87(4294967295.5L), kOut, 0xFFFFFFFFu, kOut},
      {"4294967295.7", numlib::from_x87(4294967295.7L), kOut, 0xFFFFFFFFu, kOut},
      {"2^32", pow2(32), kOut, kOut, kOut},
      {"0.5", pow2(-1), 0, 0, 1},
      {"0.4999", pos(16381, 0xFFFFFFFFFFFFFFFFull), 0, 0, 0},
      {"2.5", numlib::from_x87(2.5L), 2, 2, 3},
      {"-0.5", neg(16382), 0, 0, 0xFFFFFFFFu},
      {"-1.5", numlib::from_x87(-1.5L), 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFEu},
      {"-5.7", numlib::from_x87(-5.7L), 0xFFFFFFFBu, 0xFFFFFFFBu, 0xFFFFFFFAu},
      {"+0", kPlusZero, 0, 0, 0},
      {"-0", kMinusZero, 0, 0, 0},
      {"denormal", pos(0, 0x4000000000000000ull), 0, 0, 0},
      {"-denormal", neg(0, 1), 0, 0, 0},
      {"+inf", kPlusInf, kOut, kOut, kOut},
      {"-inf", kMinusInf, kOut, kOut, kOut},
      {"NaN", kIndefinite, kOut, kOut, kOut},
      {"unnormal 3", pos(16384, 0x6000000000000000ull), kOut, kOut, kOut},
      {"pseudo-zero", pos(16383, 0), kOut, kOut, kOut},
  };
  for (const Row &r : rows) {
    // The signed result is cast so that all three columns compare as bit patterns.
    EXPECT_EQ(unsigned(c.ldi4(&r.x)), r.i4) << r.what;
    EXPECT_EQ(c.ldu4(&r.x), r.u4) << r.what;
    EXPECT_EQ(c.rldu4(&r.x), r.ru4) << r.what;
  }
}

TEST(ExtendedConversions, WideningNeverGivesMinusZeroAndReportsOnlyDoubleNaNs) {
  if (!th::calls_build()) GTEST_SKIP() << "software conversions are in the calls builds";
  Conversions c;
  Hooks hooks;
  LongDouble out;
  double d = dbl(0x8000000000000000ull); // -0.0
  c.fdld(&d, &out);
  EXPECT_EQ(out, kPlusZero);
  float f = flt(0x80000000u);
  c.fsld(&f, &out);
  EXPECT_EQ(out, kPlusZero);
  EXPECT_EQ(hooks[kInvalid], 0u);

  // The 52-bit fraction moves up 11 places, then the integer and quiet bits are set: fraction 1
  // becomes 0x800 under 0xC000000000000000. Quiet and signalling NaNs alike are reported once.
  struct Row {
    uint64_t d;
    LongDouble want;
  } rows[] = {
      {0x7FF0000000000001ull, pos(32767, 0xC000000000000800ull)}, // signalling NaN, fraction 1
      {0xFFF8000000000000ull, neg(32767, 0xC000000000000000ull)}, // quiet NaN keeps its sign
      {0x7FFFFFFFFFFFFFFFull, pos(32767, 0xFFFFFFFFFFFFF800ull)},
  };
  for (const Row &r : rows) {
    // Without this the count would accumulate over the rows and could not be checked as exactly
    // one.
    hooks.reset();
    d = dbl(r.d);
    c.fdld(&d, &out);
    EXPECT_EQ(out, r.want) << std::hex << r.d;
    EXPECT_EQ(hooks[kInvalid], 1u) << std::hex << r.d;
  }
  hooks.reset();
  f = flt(0x7F800001u);
  c.fsld(&f, &out);
  EXPECT_EQ(out, pos(32767, 0xC000010000000000ull));
  f = flt(0xFF800000u);
  c.fsld(&f, &out);
  EXPECT_EQ(out, kMinusInf);
  EXPECT_EQ(hooks[kInvalid], 0u) << "no hook for float NaNs";

  // Denormals are normalized exactly.
  d = dbl(1); // 2^-1074
  c.fdld(&d, &out);
  EXPECT_EQ(out, pos(16383 - 1074));
  // The largest negative double denormal has 52 one bits, led by 2^-1023. Shifting them to the top
  // of the 64-bit significand leaves 12 zero bits below.
  d = dbl(0x800FFFFFFFFFFFFFull);
  c.fdld(&d, &out);
  EXPECT_EQ(out, neg(16383 - 1023, 0xFFFFFFFFFFFFF000ull));
  f = flt(1u); // 2^-149
  c.fsld(&f, &out);
  EXPECT_EQ(out, pos(16383 - 149));
}

TEST(ExtendedConversions, NarrowingToDoubleRoundsAndReportsOverflow) {
  if (!th::calls_build()) GTEST_SKIP() << "software conversions are in the calls builds";
  Conversions c;
  // A double keeps 53 of the 64 significand bits, so 0x400 is exactly half a last place and 0x800
  // is one. Below the normal range a second rounding, half up, follows: 2^-1075 becomes the
  // smallest denormal, where ties to even would give zero. A NaN whose kept fraction is zero gets
  // the quiet bit, since otherwise it would read as an infinity. Only finite values that become
  // infinite count as overflows.
  struct Row {
    const char *what;
    LongDouble x;
    uint64_t want;
    unsigned overflows;
  } rows[] = {
      {"1 + 2^-53 (a tie, to even)", pos(16383, kInt | 0x400), 0x3FF0000000000000ull, 0},
      {"1 + 3 * 2^-53 (a tie, to even)", pos(16383, kInt | 0xC00), 0x3FF0000000000002ull, 0},
      {"1 + 2^-53 + 2^-63", pos(16383, kInt | 0x401), 0x3FF0000000000001ull, 0},
      {"rounding carries into the exponent", pos(16383, 0xFFFFFFFFFFFFFC00ull), 0x4000000000000000ull, 0},
      {"largest double", pos(17406, 0xFFFFFFFFFFFFF800ull), 0x7FEFFFFFFFFFFFFFull, 0},
      {"rounds up past the largest double", pos(17406, 0xFFFFFFFFFFFFFC00ull), 0x7FF0000000000000ull, 1},
      {"-10^400", numlib::from_x87(-1e400L), 0xFFF0000000000000ull, 1},
      {"2^-1022", pow2(-1022), 0x0010000000000000ull, 0},
      {"2^-1023", pow2(-1023), 0x0008000000000000ull, 0},
      {"-2^-1024", neg(16383 - 1024), 0x8004000000000000ull, 0},
      {"2^-1074", pow2(-1074), 0x0000000000000001ull, 0},
      {"2^-1075 (half rounds up)", pow2(-1075), 0x0000000000000001ull, 0},
      {"2^-1076", pow2(-1076), 0x0000000000000000ull, 0},
      {"-2^-1076", neg(16383 - 1076), 0x8000000000000000ull, 0},
      {"denormal rounding into the smallest normal", pos(15360, 0xFFFFFFFFFFFFF800ull), 0x0010000000000000ull, 0},
      {"-0", kMinusZero, 0x8000000000000000ull, 0},
      {"extended denormal", pos(0, 1), 0, 0},
      {"+inf", kPlusInf, 0x7FF0000000000000ull, 0},
      {"-inf", kMinusInf, 0xFFF0000000000000ull, 0},
      {"indefinite", kIndefinite, 0xFFF8000000000000ull, 0},
      {"NaN keeps its top fraction bits, truncated", pos(32767, 0xC000000000000FFFull), 0x7FF8000000000001ull, 0},
      {"all-ones NaN stays a NaN", neg(32767, 0xFFFFFFFFFFFFFFFFull), 0xFFFFFFFFFFFFFFFFull, 0},
      {"NaN with only low payload bits stays a NaN", pos(32767, kInt | 1), 0x7FF8000000000000ull, 0},
      {"unsupported: unnormal", pos(16383, 0x4000000000000000ull), 0xFFF8000000000000ull, 0},
      {"unsupported: pseudo-infinity", pos(32767, 0), 0xFFF8000000000000ull, 0},
  };
  for (const Row &r : rows) {
    // A new counter for every row ties each report to the value that caused it.
    Hooks hooks;
    EXPECT_EQ(c.to_double(r.x), r.want) << r.what;
    EXPECT_EQ(hooks[kOverflow], r.overflows) << r.what;
    EXPECT_EQ(hooks[kInvalid], 0u) << r.what;
  }
}

TEST(ExtendedConversions, NarrowingToFloatRoundsSilentlyAndFlushesBelowNormal) {
  if (!th::calls_build()) GTEST_SKIP() << "software conversions are in the calls builds";
  Conversions c;
  Hooks hooks;
  // A float keeps 24 bits, so bit 39 is half a last place. Flushing is decided after rounding: the
  // value just below 2^-126 rounds up to the smallest normal and survives, while 2^-127 becomes
  // zero. Zero results lose their sign here, unlike in the narrowing to double.
  struct Row {
    const char *what;
    LongDouble x;
    uint32_t want;
  } rows[] = {
      {"1 + 2^-24 (a tie, to even)", pos(16383, kInt | (1ull << 39)), 0x3F800000u},
      {"1 + 2^-24 + 2^-64", pos(16383, kInt | (1ull << 39) | 1), 0x3F800001u},
      {"1 + 3 * 2^-24 (a tie, to even)", pos(16383, kInt | (3ull << 39)), 0x3F800002u},
      {"largest float", pos(16383 + 127, 0xFFFFFF0000000000ull), 0x7F7FFFFFu},
      {"rounds past the largest float", pos(16383 + 127, 0xFFFFFF8000000000ull), 0x7F800000u},
      {"-2^200", neg(16383 + 200), 0xFF800000u},
      {"2^-126", pow2(-126), 0x00800000u},
      {"just below 2^-126, rounding up to it", pos(16383 - 127, 0xFFFFFFFFFFFFFFFFull), 0x00800000u},
      {"2^-127", pow2(-127), 0u},
      {"-2^-127", neg(16383 - 127), 0u},
      {"-0", kMinusZero, 0u},
      {"-inf", kMinusInf, 0xFF800000u},
      {"indefinite", kIndefinite, 0xFFC00000u},
      {"all-ones NaN stays a NaN", pos(32767, 0xFFFFFFFFFFFFFFFFull), 0x7FFFFFFFu},
      {"NaN with only low payload bits stays a NaN", neg(32767, kInt | 0xFF), 0xFFC00000u},
      {"unsupported: unnormal", pos(16383, 1), 0xFFC00000u},
  };
  // One counter can span the whole table because the expected total is zero, even for the rows
  // that overflow to infinity.
  for (const Row &r : rows) EXPECT_EQ(c.to_float(r.x), r.want) << r.what;
  EXPECT_EQ(hooks[kOverflow] + hooks[kInvalid] + hooks[kDivZero], 0u) << "narrowing to float reports nothing";
}

// numfpu_stack: each helper works under round toward zero whatever the caller's rounding, and
// gives the caller's control word back.
TEST(ExtendedConversions, CoprocessorHelpersTruncateAndRestoreTheControlWord) {
  auto ldi2 = th::fn<int(long double)>("__87LDI2");
  auto ldi4 = th::fn<int(long double)>("__87LDI4");
  auto chp = th::fn<long double(long double)>("__CHP");
  // Other builds must lack all three helpers, so their absence is checked before the skip.
  if (!th::fpu_build()) {
    EXPECT_TRUE(!ldi2 && !ldi4 && !chp);
    GTEST_SKIP() << "the coprocessor helpers are numfpu_stack's";
  }
  // An assertion, not an expectation, so that the test stops here instead of calling a null
  // pointer.
  ASSERT_TRUE(ldi2 && ldi4 && chp);
  // The spelling with a trailing underscore must resolve to the same function, not to a second
  // copy.
  EXPECT_EQ(th::find_exact("__87LDI2_"), (void *)ldi2);
  EXPECT_EQ(th::find_exact("__87LDI4_"), (void *)ldi4);

  // Round up, 53-bit precision, all exceptions masked: none of it may leak into the results.
  const unsigned short caller = 0x0A7F;
  th::X87ControlWord scope(caller);
  // Rounding up would turn 2.7 into 3, so the positive fractions expose a helper that keeps the
  // caller's mode. Truncation comes before the range check: -32768.9 still fits 16 bits. The
  // 16-bit indefinite, 0x8000, arrives sign-extended as 0xFFFF8000. The last row needs all 64
  // significand bits, from 2^62 down to 2^-1.
  struct Row {
    long double x;
    int i2, i4;
    long double chopped;
  } rows[] = {
      {2.7L, 2, 2, 2.0L},
      {-2.7L, -2, -2, -2.0L},
      {32767.9L, 32767, 32767, 32767.0L},
      {-32768.9L, -32768, -32768, -32768.0L},
      {40000.5L, int(0xFFFF8000u), 40000, 40000.0L},     // out of the 16-bit range: integer indefinite
      {2147483647.9L, int(0xFFFF8000u), 2147483647, 2147483647.0L},
      {2147483648.0L, int(0xFFFF8000u), int(0x80000000u), 2147483648.0L},
      {4611686018427387904.5L, int(0xFFFF8000u), int(0x80000000u), 4611686018427387904.0L}, // 2^62 + 1/2
  };
  for (const Row &r : rows) {
    EXPECT_EQ(ldi2(r.x), r.i2) << double(r.x);
    EXPECT_EQ(ldi4(r.x), r.i4) << double(r.x);
    long double ch = chp(r.x);
    EXPECT_EQ(numlib::from_x87(ch), numlib::from_x87(r.chopped)) << double(r.x);
    // Checked inside the loop, so that out-of-range inputs, too, are shown to leave the control
    // word as it was.
    EXPECT_EQ(th::x87_control_word(), caller);
  }
  // -0.3 chops to -0; an infinity stays; a NaN is an integer indefinite.
  EXPECT_EQ(numlib::from_x87(chp(-0.3L)), kMinusZero);
  // An infinity has no fraction to drop, so it must pass through with its sign.
  EXPECT_EQ(numlib::from_x87(chp(numlib::to_x87(kMinusInf))), kMinusInf);
  EXPECT_EQ(ldi4(numlib::to_x87(kIndefinite)), int(0x80000000u));
  EXPECT_EQ(th::x87_control_word(), caller);
}

} // namespace
