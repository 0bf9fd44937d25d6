// Complex multiply and divide of the Fortran interface, in the three kinds: exact products,
// Smith's division on both paths, the result object's address, and no reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numlib/complex/complex_types.hpp"
#include "tests/support/math_checks.hpp"

namespace {

using th::bits_of;
using th::error_ulps;

using Op8 = Complex8 *(Complex8 *, Complex8, Complex8);
using Op16 = Complex16 *(Complex16 *, Complex16, Complex16);

// The pointers are looked up by name when the struct is built, so a test asserts all() before it
// calls through one of them.
struct Ops {
  Op8 *mul8 = th::fn<Op8>("IF@C8Mul");
  Op8 *div8 = th::fn<Op8>("IF@C8Div");
  Op16 *mul16 = th::fn<Op16>("IF@C16Mul");
  Op16 *div16 = th::fn<Op16>("IF@C16Div");
  // The C32 entries take and return Complex16 here, so one loop can run the double and extended
  // kinds through the same signature.
  Op16 *mul32 = th::fn<Op16>("IF@C32Mul");
  Op16 *div32 = th::fn<Op16>("IF@C32Div");
  bool all() const { return mul8 && div8 && mul16 && div16 && mul32 && div32; }
};

TEST(ComplexArith, ProductsAreExactAndComeBackThroughTheResultObject) {
  Ops op;
  ASSERT_TRUE(op.all());
  // The result starts at 7 + 7i so that an entry which never writes it fails the checks: (1 +
  // 2i)(3 + 4i) is (3 - 8) + (4 + 6)i = -5 + 10i.
  Complex8 r8{7, 7};
  EXPECT_EQ(op.mul8(&r8, {1, 2}, {3, 4}), &r8);
  EXPECT_EQ(r8.re, -5.0f);
  EXPECT_EQ(r8.im, 10.0f);
  for (Op16 *mul : {op.mul16, op.mul32}) {
    Complex16 r{7, 7};
    EXPECT_EQ(mul(&r, {1, 2}, {3, 4}), &r);
    EXPECT_EQ(r.re, -5.0);
    EXPECT_EQ(r.im, 10.0);
  }
  // (1e200 i)(1e200 i): b*v overflows, the real part is the arithmetic's infinity.
  Complex16 r;
  op.mul16(&r, {0, 1e200}, {0, 1e200});
  EXPECT_EQ(r.re, -INFINITY);
  // Both cross products are 0 * 1e200, so the overflow in the real part must not leak a NaN into
  // this one.
  EXPECT_EQ(r.im, 0.0);
}

TEST(ComplexArith, QuotientsOnBothPathsOfSmithsMethod) {
  Ops op;
  ASSERT_TRUE(op.all());
  // Smith's method divides by the larger part of the divisor. For (1 + 2i) / (3 + 4i), r = 3/4 and
  // the denominator is 4 + 3 * 0.75 = 6.25, so the quotient is 2.75 / 6.25 = 0.44 and 0.5 / 6.25 =
  // 0.08.
  struct Row {
    Complex16 x, y;
    double re, im; // true quotient
    // True asks for the quotient bit for bit; false allows a few units of rounding.
    bool exact;
  } rows[] = {
      {{1, 2}, {3, 4}, 0.44, 0.08, false},
      // The coprocessor keeps b'*r - a' at extended precision: a residue of 2^-55 survives.
      {{3, 4}, {3, 4}, 1, 0, !th::fpu_build()},
      {{2, 0}, {4, 1}, 8.0 / 17, -2.0 / 17, false},  // |u| > |v|: exchanged path
      {{-7, 5}, {-0.5, 2}, 54.0 / 17, 46.0 / 17, false},
      {{1e300, 1e300}, {1e300, 1e300}, 1, 0, true},  // u*u + v*v would overflow
      {{1e-300, 3e-300}, {2e-300, -1e-300}, -0.2, 1.4, false},
  };
  for (const Row &w : rows) {
    for (Op16 *div : {op.div16, op.div32}) {
      Complex16 r{7, 7};
      EXPECT_EQ(div(&r, w.x, w.y), &r);
      if (w.exact) {
        EXPECT_EQ(bits_of(r.re), bits_of(w.re)) << w.x.re << "," << w.x.im;
        EXPECT_EQ(bits_of(r.im), bits_of(w.im)) << w.x.re << "," << w.x.im;
      } else {
        EXPECT_LE(error_ulps(r.re, w.re), 4) << r.re << " for " << w.x.re << "," << w.x.im;
        // A distance in ulps from zero means nothing for a rounding residue, so a zero part gets
        // an absolute bound instead.
        if (w.im == 0)
          EXPECT_LE(std::fabs(r.im), 0x1p-54) << r.im << " for " << w.x.re << "," << w.x.im;
        else
          EXPECT_LE(error_ulps(r.im, w.im), 8) << r.im << " for " << w.x.re << "," << w.x.im;
      }
    }
    // A float would turn 1e300 into infinity and 1e-300 into zero. Testing x.re is enough because
    // each row's divisor has the same scale as its dividend; the operands that remain convert to
    // float exactly.
    if (std::fabs(w.x.re) > 1e30 || (w.x.re != 0 && std::fabs(w.x.re) < 1e-30)) continue; // not in single range
    Complex8 r8{7, 7};
    EXPECT_EQ(op.div8(&r8, {float(w.x.re), float(w.x.im)}, {float(w.y.re), float(w.y.im)}), &r8);
    EXPECT_LE(error_ulps(r8.re, w.re), 4) << r8.re << " for " << w.x.re << "," << w.x.im;
    if (w.im == 0)
      EXPECT_LE(std::fabs(r8.im), 0x1p-25) << r8.im << " for " << w.x.re << "," << w.x.im;
    else
      EXPECT_LE(error_ulps(r8.im, w.im), 8) << r8.im << " for " << w.x.re << "," << w.x.im;
  }
}

TEST(ComplexArith, ExtendedKindIsBitIdenticalToDoubleKind) {
  Ops op;
  ASSERT_TRUE(op.all());
  // Every ordered pair is tried, so subnormals, values near overflow, signed zeros, an infinity
  // and a NaN each serve as either operand.
  const Complex16 values[] = {{1, 2},      {3, 4},    {0.1, -0.7},         {-1e-310, 5e-320}, {1e308, -1e308},
                              {0.0, -0.0}, {-3, 1e-5}, {INFINITY, 1}, {2.5, NAN}};
  for (Complex16 x : values)
    for (Complex16 y : values) {
      Complex16 d, e, m, n;
      op.div16(&d, x, y);
      op.div32(&e, x, y);
      op.mul16(&m, x, y);
      op.mul32(&n, x, y);
      // Comparing bytes also tells -0 from +0 and lets equal NaNs match, neither of which == would
      // do.
      EXPECT_EQ(std::memcmp(&d, &e, 16), 0) << x.re << "," << x.im << " / " << y.re << "," << y.im;
      EXPECT_EQ(std::memcmp(&m, &n, 16), 0) << x.re << "," << x.im << " * " << y.re << "," << y.im;
    }
}

TEST(ComplexArith, ZeroDivisorIsLeftToTheArithmeticAndNotReported) {
  Ops op;
  ASSERT_TRUE(op.all());
  th::StderrCapture err;
  Complex16 r;
  op.div16(&r, {1, 1}, {0, 0});
  Complex8 r8;
  op.div8(&r8, {1, 1}, {0, 0});
  EXPECT_EQ(err.take(), "");
  // With both divisor parts zero the ratio is 0/0, a NaN that spreads into both parts of the
  // quotient.
  EXPECT_TRUE(std::isnan(r.re) && std::isnan(r.im));
  EXPECT_TRUE(std::isnan(r8.re) && std::isnan(r8.im));
}

TEST(ComplexArith, FlawedDividerGivesTheSameQuotients) {
  Ops op;
  ASSERT_TRUE(op.all());
  Complex16 plain, safe;
  Complex8 plain8, safe8;
  // These quotients are taken before the path settings change, as the reference for the second
  // run.
  op.div16(&plain, {1, 2}, {3, 4});
  op.div8(&plain8, {1, 2}, {3, 4});
  {
    // The settings hold for this block only. Since 0.44 and 0.08 are not exact in binary, equal
    // bits afterwards mean that both paths round alike.
    th::Paths p(true, true);
    op.div16(&safe, {1, 2}, {3, 4});
    op.div8(&safe8, {1, 2}, {3, 4});
  }
  EXPECT_EQ(std::memcmp(&plain, &safe, 16), 0);
  EXPECT_EQ(bits_of(plain8.re), bits_of(safe8.re));
  EXPECT_EQ(bits_of(plain8.im), bits_of(safe8.im));
}

} // namespace
