// Repeated squaring: the three orders the library's powers keep (their results and flags depend
// on which products are taken), against the exponent's bits walked from the lowest up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numlib/frame/powering.hpp"

namespace {

using numlib::Squaring;

// A power as the operations that formed it: 'm' a product into the result, 's' a square of
// the base; the value is tracked modulo 2^64 beside it.
struct Trace {
  unsigned long long value;
  std::string ops;
};

template <Squaring kind> Trace run(unsigned m, unsigned long long base) {
  std::string ops;
  Trace r = numlib::repeated_squaring<kind>(
      Trace{1, ""}, Trace{base, ""}, m,
      [&](Trace r, Trace b) {
        ops += 'm';
        return Trace{r.value * b.value, ""};
      },
      [&](Trace b) {
        ops += 's';
        return Trace{b.value * b.value, ""};
      });
  r.ops = ops;
  return r;
}

// The expected operations: a product at each set bit, a square between bits; past_last_bit
// adds the square after the highest bit, from_low_bit leaves out the product at the lowest.
std::string expected(Squaring kind, unsigned m) {
  std::string ops;
  int top = 31;
  while (!(m >> top & 1)) --top;
  int low = 0;
  while (!(m >> low & 1)) ++low;
  for (int bit = 0; bit <= top; ++bit) {
    if ((m >> bit & 1) && !(kind == Squaring::from_low_bit && bit == low)) ops += 'm';
    if (bit < top || kind == Squaring::past_last_bit) ops += 's';
  }
  return ops;
}

unsigned long long power(unsigned long long b, unsigned m) {
  unsigned long long r = 1;
  for (int bit = 31; bit >= 0; --bit) {
    r *= r;
    if (m >> bit & 1) r *= b;
  }
  return r;
}

TEST(RepeatedSquaring, TakesEachOrdersProductsAndGivesThePower) {
  const unsigned long long base = 0x9E3779B97F4A7C15ull;
  std::vector<unsigned> exponents;
  for (unsigned m = 1; m <= 4096; ++m) exponents.push_back(m);
  for (unsigned m : {0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFFu}) exponents.push_back(m);
  for (unsigned m : exponents) {
    Trace last = run<Squaring::to_last_bit>(m, base);
    Trace past = run<Squaring::past_last_bit>(m, base);
    Trace low = run<Squaring::from_low_bit>(m, base);
    ASSERT_EQ(last.ops, expected(Squaring::to_last_bit, m)) << m;
    ASSERT_EQ(past.ops, expected(Squaring::past_last_bit, m)) << m;
    ASSERT_EQ(low.ops, expected(Squaring::from_low_bit, m)) << m;
    ASSERT_EQ(last.value, power(base, m)) << m;
    ASSERT_EQ(past.value, power(base, m)) << m;
    ASSERT_EQ(low.value, power(base, m)) << m;
  }
}

TEST(RepeatedSquaring, ZeroExponentLeavesTheStartUntouched) {
  EXPECT_EQ(run<Squaring::to_last_bit>(0, 7).ops, "");
  EXPECT_EQ(run<Squaring::to_last_bit>(0, 7).value, 1u);
  EXPECT_EQ(run<Squaring::past_last_bit>(0, 7).ops, "");
}

TEST(Magnitude, OfEveryIntIncludingTheMostNegative) {
  EXPECT_EQ(numlib::magnitude(0), 0u);
  EXPECT_EQ(numlib::magnitude(-5), 5u);
  EXPECT_EQ(numlib::magnitude(2147483647), 2147483647u);
  EXPECT_EQ(numlib::magnitude(-2147483647 - 1), 0x80000000u);
}

} // namespace
