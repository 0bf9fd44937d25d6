// The software extended arithmetic and conversions of the calls builds against this machine's
// x87 at 64-bit precision (round to nearest for add, subtract, multiply and narrowing; toward
// zero for division and the integer conversions), on seeded random operands of every class:
// normals of every exponent range, exponents close together, near overflow and underflow,
// denormals, zeros of both signs, infinities, quiet and signalling NaNs, and significands with
// few bits set (ties and exact results). 100,000 operand pairs or values per operation. The
// deliberate differences from the x87, where the library's rule is checked instead, are listed
// beside the reference in tests/extended_reference.hpp.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/extended_reference.hpp"
#include "tests/extended_support.hpp"

namespace {

using xref::Op;
using xref::Operands;

constexpr int kPairs = 100000;
constexpr uint16_t kNearest = 0x037F, kChop = 0x0F7F; // 64-bit precision, all exceptions masked

TEST(ExtendedOracle, ArithmeticAgreesWithTheX87) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  using AddrFn = void(const LongDouble *, const LongDouble *, LongDouble *);
  AddrFn *fns[] = {th::fn<AddrFn>("__FLDA"), th::fn<AddrFn>("__FLDS"), th::fn<AddrFn>("__FLDM"),
                   th::fn<AddrFn>("__FLDD")};
  const char *names[] = {"__FLDA", "__FLDS", "__FLDM", "__FLDD"};
  for (Op op : {xref::kAdd, xref::kSub, xref::kMul, xref::kDiv}) {
    th::X87ControlWord cw(op == xref::kDiv ? kChop : kNearest);
    Operands gen(0x5EED0000u + op);
    xt::Hooks hooks;
    unsigned divzero = 0, invalid = 0, failures = 0;
    for (int i = 0; i < kPairs && failures < 10; ++i) {
      const LongDouble a = gen.any(), b = gen.partner(a);
      const LongDouble want = xref::arithmetic(op, a, b, divzero, invalid);
      LongDouble got{};
      fns[op](&a, &b, &got);
      if (!(got == want)) {
        ++failures;
        ADD_FAILURE() << names[op] << " of " << testing::PrintToString(a) << " and " << testing::PrintToString(b)
                      << ": " << testing::PrintToString(got) << ", expected " << testing::PrintToString(want);
      }
    }
    EXPECT_EQ(hooks[xt::kDivZero], divzero) << names[op];
    EXPECT_EQ(hooks[xt::kInvalid], invalid) << names[op];
    EXPECT_EQ(hooks[xt::kOverflow], 0u) << names[op];
  }
}

TEST(ExtendedOracle, CompareAgreesWithTheX87) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  auto cmp = th::fn<int(const LongDouble *, const LongDouble *)>("__FLDC");
  Operands gen(0x5EED0010u);
  int failures = 0;
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    const LongDouble a = gen.any(), b = gen.partner(a);
    const int want = xref::compare(a, b), got = cmp(&a, &b);
    if (got != want) {
      ++failures;
      ADD_FAILURE() << "__FLDC of " << testing::PrintToString(a) << " and " << testing::PrintToString(b) << ": "
                    << got << ", expected " << want;
    }
  }
}

TEST(ExtendedOracle, NarrowingAgreesWithTheX87) {
  if (!th::calls_build()) GTEST_SKIP() << "software conversions are in the calls builds";
  auto ldfd = th::fn<void(const LongDouble *, double *)>("__iLDFD");
  auto ldfs = th::fn<void(const LongDouble *, float *)>("__iLDFS");
  th::X87ControlWord cw(kNearest);
  Operands gen(0x5EED0020u);
  xt::Hooks hooks;
  unsigned overflows = 0, failures = 0;
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    LongDouble x = gen.any();
    // Half the values in and around the double and float ranges, where rounding happens.
    if (gen.below(2) && x.exponent() != 0 && !xref::special(x))
      x.se = uint16_t((x.se & 0x8000) | (gen.below(2) ? 15360 - 60 + gen.below(2200) : 16256 - 30 + gen.below(320)));
    const xref::Narrowed want = xref::narrowing(x);
    overflows += want.overflow;
    double d;
    float f;
    ldfd(&x, &d);
    ldfs(&x, &f);
    if (xt::bits_of(d) != want.d || xt::bits_of(f) != want.f) {
      ++failures;
      ADD_FAILURE() << "narrowing " << testing::PrintToString(x) << ": " << std::hex << xt::bits_of(d) << " / "
                    << xt::bits_of(f) << ", expected " << want.d << " / " << want.f;
    }
  }
  EXPECT_EQ(hooks[xt::kOverflow], overflows);
  EXPECT_EQ(hooks[xt::kInvalid] + hooks[xt::kDivZero], 0u);
}

TEST(ExtendedOracle, WideningAgreesWithTheX87) {
  if (!th::calls_build()) GTEST_SKIP() << "software conversions are in the calls builds";
  auto fdld = th::fn<void(const double *, LongDouble *)>("__iFDLD");
  auto fsld = th::fn<void(const float *, LongDouble *)>("__iFSLD");
  Operands gen(0x5EED0030u);
  xt::Hooks hooks;
  unsigned nans = 0, failures = 0;
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    // Every class of double and float: random patterns, the exponent field often 0 or all ones.
    uint64_t db = gen.bits();
    uint32_t fb = uint32_t(gen.bits());
    switch (gen.below(5)) {
    case 0: db &= 0x800FFFFFFFFFFFFFull; fb &= 0x807FFFFFu; break;               // zeros and denormals
    case 1: db |= 0x7FF0000000000000ull; fb |= 0x7F800000u; break;               // NaNs
    case 2: db &= 0xFFF0000000000000ull; db |= 0x7FF0000000000000ull; fb &= 0xFF800000u; fb |= 0x7F800000u; break;
    case 3: if (gen.below(4) == 0) { db &= 0x8000000000000000ull; fb &= 0x80000000u; } break;
    default: break;
    }
    nans += ((db >> 52) & 0x7FF) == 0x7FF && (db & 0x000FFFFFFFFFFFFFull) != 0;
    const double d = xt::dbl(db);
    const float f = xt::flt(fb);
    const LongDouble want_d = xref::widening(db), want_f = xref::widening(fb);
    LongDouble got_d, got_f;
    fdld(&d, &got_d);
    fsld(&f, &got_f);
    if (!(got_d == want_d) || !(got_f == want_f)) {
      ++failures;
      ADD_FAILURE() << "widening " << std::hex << db << " / " << fb << ": " << testing::PrintToString(got_d) << " / "
                    << testing::PrintToString(got_f) << ", expected " << testing::PrintToString(want_d) << " / "
                    << testing::PrintToString(want_f);
    }
  }
  EXPECT_EQ(hooks[xt::kInvalid], nans) << "one report for every double NaN, none for floats";
}

TEST(ExtendedOracle, IntegerConversionsAgreeWithTheX87) {
  if (!th::calls_build()) GTEST_SKIP() << "software conversions are in the calls builds";
  auto i4ld = th::fn<void(int, LongDouble *)>("__I4LD");
  auto u4ld = th::fn<void(unsigned, LongDouble *)>("__U4LD");
  auto ldi4 = th::fn<int(const LongDouble *)>("__LDI4");
  auto ldu4 = th::fn<unsigned(const LongDouble *)>("__LDU4");
  auto rldu4 = th::fn<unsigned(const LongDouble *)>("__RLDU4");
  th::X87ControlWord cw(kNearest);
  Operands gen(0x5EED0040u);
  unsigned failures = 0;
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    // Integers to extended: the x87's exact load.
    const uint32_t u = uint32_t(gen.bits() >> gen.below(32));
    const int32_t s = int32_t(u);
    LongDouble gi, gu;
    i4ld(s, &gi);
    u4ld(u, &gu);
    // Extended to integers, over the 32-bit ranges and around them.
    LongDouble x = gen.any();
    if (gen.below(4) != 0 && x.exponent() != 0 && !xref::special(x))
      x.se = uint16_t((x.se & 0x8000) | (16380 + gen.below(38)));
    const xref::Integers want = xref::integers(x);
    const unsigned got_i = unsigned(ldi4(&x)), got_u = ldu4(&x), got_r = rldu4(&x);
    if (!(gi == xref::ld_of(static_cast<long double>(s))) || !(gu == xref::ld_of(static_cast<long double>(u))) ||
        got_i != want.i4 || got_u != want.u4 || got_r != want.ru4) {
      ++failures;
      ADD_FAILURE() << s << " / " << u << " widened to " << testing::PrintToString(gi) << " / "
                    << testing::PrintToString(gu) << "; " << testing::PrintToString(x) << ": " << std::hex << got_i
                    << " " << got_u << " " << got_r << ", expected " << want.i4 << " " << want.u4 << " " << want.ru4;
    }
  }
}

} // namespace
