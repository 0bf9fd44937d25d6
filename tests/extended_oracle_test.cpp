// The software extended arithmetic and conversions of the calls builds against this machine's
// x87 at 64-bit precision (round to nearest for add, subtract, multiply and narrowing; toward
// zero for division and the integer conversions), on seeded random operands of every class:
// normals of every exponent range, exponents close together, near overflow and underflow,
// denormals, zeros of both signs, infinities, quiet and signalling NaNs, and significands with
// few bits set (ties and exact results). 100,000 operand pairs or values per operation.
//
// Where the library deliberately differs from the x87, the test checks the library's rule
// instead of the x87's result:
// - NaN operands: the operand NaN with the larger significand is returned unchanged (a
//   signalling NaN stays signalling; on equal significands + and * give a, - and / give b);
//   the x87 quiets it. Narrowing a NaN truncates its payload without setting the quiet bit
//   (only a NaN whose kept bits are all zero gets it).
// - Zero results are +0 (the x87 keeps signs: -0 + -0, -0 * 5, underflow to zero), except a
//   finite value divided by an infinity.
// - Division by zero gives an infinity of the dividend's sign (the x87: of the quotient sign).
// - Add and subtract return the major operand unchanged when the exponents differ by more than
//   64; the x87 rounds (they differ for subtraction from a power of two at a gap of 65).
// - Multiplication rounds the product to 64 bits first and then truncates it to a denormal;
//   the x87 rounds once at the denormal position. (Truncating division agrees with the x87's
//   chop at the denormal position, so only its zero signs differ.)
// - Division overflow gives an infinity; under round toward zero the x87 gives the largest finite value.
// - Narrowing to double rounds to 53 bits first and then rounds half up at the denormal position;
//   the x87 rounds once, ties to even. Narrowing to float gives +0 below the smallest normal float.
// - Widening gives +0 for -0.
// - The hooks (F8DivZero, F8InvalidOp, F8OverFlow) are the library's: counted here against the
//   cases the rules name.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "tests/extended_support.hpp"

namespace {

using namespace xt;

constexpr int kPairs = 100000;
constexpr uint16_t kNearest = 0x037F, kChop = 0x0F7F; // 64-bit precision, all exceptions masked

long double x87(const LongDouble &x) { return numlib::to_x87(x); }
LongDouble ld_of(long double v) { return numlib::from_x87(v); }
bool special(const LongDouble &x) { return x.exponent() == 32767; }

// Random operands of every class.
class Operands {
public:
  explicit Operands(uint64_t seed) : rng_(seed) {}
  uint64_t bits() { return rng_(); }
  int below(int n) { return int(rng_() % uint64_t(n)); }

  LongDouble any() {
    const bool s = bits() & 1;
    const uint64_t sig = bits() | kInt;
    switch (below(20)) {
    case 0: case 1: case 2: case 3: case 4: return ld(s, 1 + below(32766), sig);
    case 5: case 6: return ld(s, 16383 - 80 + below(160), sig);
    case 7: return ld(s, 32766 - below(80), sig);
    case 8: return ld(s, 1 + below(80), sig);
    case 9: case 10: return ld(s, 0, (bits() >> (1 + below(63))) | 1); // denormal
    case 11: return ld(s, 0, 0);
    case 12: return ld(s, 32767, kInt);
    case 13: { // NaN, quiet or signalling
      uint64_t payload = bits() >> below(64);
      return ld(s, 32767, kInt | (payload == 0 ? 1 : payload));
    }
    case 14: { // patterns: the integer bit alone, all ones, one bit below the integer bit
      const uint64_t p[] = {kInt, ~0ull, kInt | 1, kInt | (kInt >> 1), 0xFFFFFFFF00000000ull, kInt | 0x400};
      return ld(s, 1 + below(32766), p[below(6)]);
    }
    default: { // few significant bits: exact results, ties
      const int keep = 1 + below(40);
      return ld(s, 16383 - 200 + below(400), (sig >> (64 - keep)) << (64 - keep));
    }
    }
  }
  // b related to a a quarter of the time: close exponents (cancellation, gaps around 64), a itself, -a.
  LongDouble partner(const LongDouble &a) {
    if (a.exponent() == 0 || special(a) || below(4) != 0) return any();
    switch (below(4)) {
    case 0: return a;
    case 1: return negated_copy(a);
    default: {
      int e = a.exponent() + below(141) - 70;
      e = e < 1 ? 1 : e > 32766 ? 32766 : e;
      return ld(bits() & 1, e, bits() | kInt);
    }
    }
  }

private:
  std::mt19937_64 rng_;
};

enum Op { kAdd, kSub, kMul, kDiv };

// Of two operands at least one NaN: the screening's choice.
LongDouble nan_rule(Op op, const LongDouble &a, const LongDouble &b) {
  if (special(a) && special(b)) {
    if (a.significand() != b.significand()) return a.significand() > b.significand() ? a : b;
    return op == kSub || op == kDiv ? b : a;
  }
  return special(a) ? a : b;
}

// Working exponent and significand with the integer bit set (denormals shifted up).
void normalize(const LongDouble &x, int &e, uint64_t &s) {
  e = x.exponent() == 0 ? 1 : x.exponent();
  s = x.significand();
  while (!(s & kInt)) {
    s <<= 1;
    --e;
  }
}

// A product at or below the smallest normal: the x87's 64-bit rounding of the significands'
// product (both scaled into [1, 2), so nothing underflows), then the Part's truncation.
LongDouble tiny_product(const LongDouble &a, const LongDouble &b) {
  int ea, eb;
  uint64_t sa, sb;
  normalize(a, ea, sa);
  normalize(b, eb, sb);
  const LongDouble p = ld_of(x87(ld(false, 16383, sa)) * x87(ld(false, 16383, sb)));
  const int P = ea + eb - 16383 + (p.exponent() - 16383);
  const bool negative = a.negative() != b.negative();
  if (P >= 1) return ld(negative, P, p.significand());
  const int shift = 1 - P;
  if (shift >= 64 || (p.significand() >> shift) == 0) return kPlusZero;
  return ld(negative, 0, p.significand() >> shift);
}

LongDouble expected(Op op, const LongDouble &a, const LongDouble &b, unsigned &divzero, unsigned &invalid) {
  if (a.is_nan() || b.is_nan()) return nan_rule(op, a, b);
  if (op == kDiv && b.is_zero() && !special(a)) {
    if (a.is_zero()) {
      ++invalid;
      return kIndefinite;
    }
    ++divzero;
    return ld(a.negative(), 32767, kInt);
  }
  if ((op == kAdd || op == kSub) && !a.is_zero() && !b.is_zero() && !special(a) && !special(b)) {
    const int wa = a.exponent() ? a.exponent() : 1, wb = b.exponent() ? b.exponent() : 1;
    if (wa - wb > 64) return a;
    if (wb - wa > 64) return op == kSub ? negated_copy(b) : b;
  }
  long double r;
  {
    th::X87ControlWord cw(op == kDiv ? kChop : kNearest);
    const long double x = x87(a), y = x87(b);
    r = op == kAdd ? x + y : op == kSub ? x - y : op == kMul ? x * y : x / y;
  }
  LongDouble want = ld_of(r);
  if (op == kMul && !special(a) && !special(b) && !a.is_zero() && !b.is_zero() && want.exponent() <= 1)
    return tiny_product(a, b);
  if (op == kDiv && !special(a) && !special(b) && want.exponent() == 32766 && want.significand() == ~0ull) {
    // Largest finite under chop: an overflow when the quotient reaches 2^16384.
    th::X87ControlWord cw(kChop);
    const long double half = x87(a) / 2.0L / x87(b);
    if (ld_of(half).exponent() >= 32766) return ld(want.negative(), 32767, kInt);
  }
  if (want.is_zero() && !(op == kDiv && b.is_inf())) return kPlusZero;
  return want;
}

TEST(ExtendedOracle, ArithmeticAgreesWithTheX87) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  using AddrFn = void(const LongDouble *, const LongDouble *, LongDouble *);
  AddrFn *fns[] = {th::fn<AddrFn>("__FLDA"), th::fn<AddrFn>("__FLDS"), th::fn<AddrFn>("__FLDM"),
                   th::fn<AddrFn>("__FLDD")};
  const char *names[] = {"__FLDA", "__FLDS", "__FLDM", "__FLDD"};
  for (Op op : {kAdd, kSub, kMul, kDiv}) {
    Operands gen(0x5EED0000u + op);
    Hooks hooks;
    unsigned divzero = 0, invalid = 0, failures = 0;
    for (int i = 0; i < kPairs && failures < 10; ++i) {
      const LongDouble a = gen.any(), b = gen.partner(a);
      const LongDouble want = expected(op, a, b, divzero, invalid);
      LongDouble got{};
      fns[op](&a, &b, &got);
      if (!(got == want)) {
        ++failures;
        ADD_FAILURE() << names[op] << " of " << testing::PrintToString(a) << " and " << testing::PrintToString(b)
                      << ": " << testing::PrintToString(got) << ", expected " << testing::PrintToString(want);
      }
    }
    EXPECT_EQ(hooks[kDivZero], divzero) << names[op];
    EXPECT_EQ(hooks[kInvalid], invalid) << names[op];
    EXPECT_EQ(hooks[kOverflow], 0u) << names[op];
  }
}

TEST(ExtendedOracle, CompareAgreesWithTheX87) {
  if (!th::calls_build()) GTEST_SKIP() << "software arithmetic is in the calls builds";
  auto cmp = th::fn<int(const LongDouble *, const LongDouble *)>("__FLDC");
  Operands gen(0x5EED0010u);
  int failures = 0;
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    const LongDouble a = gen.any(), b = gen.partner(a);
    const long double x = x87(a), y = x87(b);
    const int want = (x != x || y != y) ? 2 : x < y ? -1 : x > y ? 1 : 0;
    const int got = cmp(&a, &b);
    if (got != want) {
      ++failures;
      ADD_FAILURE() << "__FLDC of " << testing::PrintToString(a) << " and " << testing::PrintToString(b) << ": "
                    << got << ", expected " << want;
    }
  }
}

// The Part's double narrowing of a value whose 53-bit rounding has E = field - 15360 <= 0:
// a second rounding, half up, at the denormal position.
uint64_t tiny_double(const LongDouble &x) {
  const double r = double(x87(ld(false, 16383, x.significand()))); // the x87's 53-bit rounding in [1, 2]
  int e = x.exponent();
  uint64_t s;
  if (r == 2.0) {
    s = kInt;
    ++e;
  } else {
    s = kInt | (bits_of(r) & 0x000FFFFFFFFFFFFFull) << 11;
  }
  const int E = e - 15360;
  const uint64_t sign = uint64_t(x.negative()) << 63;
  if (E >= 1) return sign | uint64_t(E) << 52 | ((s >> 11) & 0x000FFFFFFFFFFFFFull);
  if (E < -52) return sign;
  const int shift = 12 - E;
  return sign | ((shift == 64 ? 0 : s >> shift) + ((s >> (shift - 1)) & 1));
}

TEST(ExtendedOracle, NarrowingAgreesWithTheX87) {
  if (!th::calls_build()) GTEST_SKIP() << "software conversions are in the calls builds";
  auto ldfd = th::fn<void(const LongDouble *, double *)>("__iLDFD");
  auto ldfs = th::fn<void(const LongDouble *, float *)>("__iLDFS");
  Operands gen(0x5EED0020u);
  Hooks hooks;
  unsigned overflows = 0, failures = 0;
  th::X87ControlWord cw(kNearest);
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    LongDouble x = gen.any();
    // Half the values in and around the double and float ranges, where rounding happens.
    if (gen.below(2) && x.exponent() != 0 && !special(x))
      x.se = uint16_t((x.se & 0x8000) | (gen.below(2) ? 15360 - 60 + gen.below(2200) : 16256 - 30 + gen.below(320)));
    uint64_t want_d;
    uint32_t want_f;
    if (x.is_nan()) {
      want_d = (uint64_t(x.negative()) << 63) | 0x7FF0000000000000ull | ((x.significand() >> 11) & 0x000FFFFFFFFFFFFFull);
      if ((want_d & 0x000FFFFFFFFFFFFFull) == 0) want_d |= 0x0008000000000000ull;
      want_f = (uint32_t(x.negative()) << 31) | 0x7F800000u | uint32_t((x.significand() >> 40) & 0x7FFFFF);
      if ((want_f & 0x7FFFFF) == 0) want_f |= 0x400000u;
    } else {
      want_d = bits_of(double(x87(x)));
      want_f = bits_of(float(x87(x)));
      if (!special(x) && ((want_d >> 52) & 0x7FF) == 0x7FF) ++overflows;
      if (!special(x) && ((want_d >> 52) & 0x7FF) <= 1) want_d = tiny_double(x);
      // Float: below the smallest normal after the 24-bit rounding, +0.
      const float r = float(x87(ld(false, 16383, x.significand())));
      const int E = x.exponent() + (r == 2.0f ? 1 : 0) - 16256;
      if (!special(x) && E < 1) want_f = 0;
    }
    double d;
    float f;
    ldfd(&x, &d);
    ldfs(&x, &f);
    if (bits_of(d) != want_d || bits_of(f) != want_f) {
      ++failures;
      ADD_FAILURE() << "narrowing " << testing::PrintToString(x) << ": " << std::hex << bits_of(d) << " / "
                    << bits_of(f) << ", expected " << want_d << " / " << want_f;
    }
  }
  EXPECT_EQ(hooks[kOverflow], overflows);
  EXPECT_EQ(hooks[kInvalid] + hooks[kDivZero], 0u);
}

TEST(ExtendedOracle, WideningAgreesWithTheX87) {
  if (!th::calls_build()) GTEST_SKIP() << "software conversions are in the calls builds";
  auto fdld = th::fn<void(const double *, LongDouble *)>("__iFDLD");
  auto fsld = th::fn<void(const float *, LongDouble *)>("__iFSLD");
  Operands gen(0x5EED0030u);
  Hooks hooks;
  unsigned nans = 0, failures = 0;
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    // Every class of double and float: random patterns, with the exponent field often 0 or all ones.
    uint64_t db = gen.bits();
    uint32_t fb = uint32_t(gen.bits());
    switch (gen.below(5)) {
    case 0: db &= 0x800FFFFFFFFFFFFFull; fb &= 0x807FFFFFu; break; // zeros and denormals
    case 1: db |= 0x7FF0000000000000ull; fb |= 0x7F800000u; break; // NaNs
    case 2: db = (db & 0x8000000000000000ull) | 0x7FF0000000000000ull; fb = (fb & 0x80000000u) | 0x7F800000u; break;
    case 3: if (gen.below(4) == 0) { db &= 0x8000000000000000ull; fb &= 0x80000000u; } break;
    default: break;
    }
    const double d = dbl(db);
    const float f = flt(fb);
    const bool dnan = ((db >> 52) & 0x7FF) == 0x7FF && (db & 0x000FFFFFFFFFFFFFull) != 0;
    nans += dnan;
    // The x87's load is exact; it quiets a signalling NaN just as the widening forces bit 62.
    LongDouble want_d, want_f;
    {
      volatile uint64_t vb = db;
      uint64_t b = vb;
      long double v;
      double dd;
      std::memcpy(&dd, &b, 8);
      v = dd;
      want_d = ld_of(v);
      uint32_t c = fb;
      float ff;
      std::memcpy(&ff, &c, 4);
      want_f = ld_of(static_cast<long double>(ff));
    }
    if (want_d.is_zero()) want_d = kPlusZero;
    if (want_f.is_zero()) want_f = kPlusZero;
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
  EXPECT_EQ(hooks[kInvalid], nans) << "one report for every double NaN, none for floats";
}

TEST(ExtendedOracle, IntegerConversionsAgreeWithTheX87) {
  if (!th::calls_build()) GTEST_SKIP() << "software conversions are in the calls builds";
  auto i4ld = th::fn<void(int, LongDouble *)>("__I4LD");
  auto u4ld = th::fn<void(unsigned, LongDouble *)>("__U4LD");
  auto ldi4 = th::fn<int(const LongDouble *)>("__LDI4");
  auto ldu4 = th::fn<unsigned(const LongDouble *)>("__LDU4");
  auto rldu4 = th::fn<unsigned(const LongDouble *)>("__RLDU4");
  Operands gen(0x5EED0040u);
  th::X87ControlWord cw(kNearest);
  unsigned failures = 0;
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    // Integers to extended: the x87's exact load.
    const uint32_t u = uint32_t(gen.bits() >> gen.below(32));
    const int32_t s = int32_t(u);
    LongDouble gi, gu;
    i4ld(s, &gi);
    u4ld(u, &gu);
    EXPECT_EQ(gi, ld_of(static_cast<long double>(s))) << s;
    EXPECT_EQ(gu, ld_of(static_cast<long double>(u))) << u;
    // Extended to integers, over the 32-bit ranges and around them.
    LongDouble x = gen.any();
    if (gen.below(4) != 0 && x.exponent() != 0 && !special(x)) x.se = uint16_t((x.se & 0x8000) | (16380 + gen.below(38)));
    const long double v = x87(x);
    // The compiler's truncating conversion on the x87 (exact for |v| < 2^63).
    const bool finite = v == v && v > -9.2e18L && v < 9.2e18L;
    const int64_t t = finite ? static_cast<int64_t>(v) : INT64_MIN;
    const bool fits32 = finite && t >= -2147483648LL && t <= 2147483647LL;
    const unsigned want_i = fits32 ? unsigned(int32_t(t)) : 0x80000000u;
    const bool fitsu = finite && t > -4294967296LL && t < 4294967296LL;
    const unsigned want_u = fitsu ? unsigned(uint64_t(t)) : 0x80000000u;
    // Half away from zero: the fraction v - t is exact.
    int64_t r = t;
    if (finite) {
      const long double frac = v - static_cast<long double>(t);
      if (frac >= 0.5L) ++r;
      if (frac <= -0.5L) --r;
    }
    const unsigned want_r = finite && r > -4294967296LL && r < 4294967296LL ? unsigned(uint64_t(r)) : 0x80000000u;
    const unsigned got_i = unsigned(ldi4(&x)), got_u = ldu4(&x), got_r = rldu4(&x);
    if (got_i != want_i || got_u != want_u || got_r != want_r) {
      ++failures;
      ADD_FAILURE() << testing::PrintToString(x) << ": " << std::hex << got_i << " " << got_u << " " << got_r
                    << ", expected " << want_i << " " << want_u << " " << want_r;
    }
  }
}

} // namespace
