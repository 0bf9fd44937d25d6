// The large-order Bessel expansion's constants against MPFR: pairs carry their value to about
// 106 bits, single constants are the nearest double, the Airy values at the integers come from
// the functions' Maclaurin series, and the Taylor polynomials of A1, B0, B1 agree with the
// closed forms in Debye's polynomials.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <functional>

#include "numlib/bessel/bessel_tables.hpp"

namespace {

namespace lt = numlib::bessel_tables::large;

constexpr mpfr_prec_t kPrec = 1024;

struct Big {
  mpfr_t v;
  Big() { mpfr_init2(v, kPrec); }
  explicit Big(double d) : Big() { mpfr_set_d(v, d, MPFR_RNDN); }
  ~Big() { mpfr_clear(v); }
  Big(const Big &) = delete;
  operator mpfr_ptr() { return v; }
};

// |hi + lo - exact| / |exact|.
double pair_error(const double *pair, mpfr_ptr exact) {
  Big d(pair[0]);
  mpfr_add_d(d, d, pair[1], MPFR_RNDN);
  mpfr_sub(d, d, exact, MPFR_RNDN);
  mpfr_div(d, d, exact, MPFR_RNDN);
  return std::fabs(mpfr_get_d(d, MPFR_RNDN));
}

double nearest(mpfr_ptr exact) { return mpfr_get_d(exact, MPFR_RNDN); }

constexpr double kPairBound = 0x1p-104;

TEST(BesselLargeTables, SeriesPairsAreTheirValues) {
  for (int k = 0; k < 36; ++k) {
    Big e(1.0);
    mpfr_div_ui(e, e, 2 * k + 1, MPFR_RNDN);
    EXPECT_LE(pair_error(lt::kInvOdd[k], e), kPairBound) << "1/" << 2 * k + 1;
    EXPECT_EQ(lt::kInvOdd[k][0], nearest(e)) << "1/" << 2 * k + 1;
  }
  for (int j = 1; j <= 16; ++j) {
    Big e(j / 16.0);
    mpfr_atan(e, e, MPFR_RNDN);
    EXPECT_LE(pair_error(lt::kAtanSixteenths[j], e), kPairBound) << "atan(" << j << "/16)";
  }
  EXPECT_EQ(lt::kAtanSixteenths[0][0], 0.0);
  EXPECT_EQ(lt::kAtanSixteenths[0][1], 0.0);
  Big ln2;
  mpfr_const_log2(ln2, MPFR_RNDN);
  EXPECT_LE(pair_error(lt::kLn2Pair, ln2), kPairBound);
}

TEST(BesselLargeTables, PiLogAndRootConstants) {
  Big pi, e;
  mpfr_const_pi(pi, MPFR_RNDN);
  // pi/2 in four parts: the sum to the last part's own accuracy.
  Big sum(lt::kPio2Parts[0]);
  for (int i = 1; i < 4; ++i) mpfr_add_d(sum, sum, lt::kPio2Parts[i], MPFR_RNDN);
  mpfr_div_ui(e, pi, 2, MPFR_RNDN);
  mpfr_sub(sum, sum, e, MPFR_RNDN);
  EXPECT_LE(std::fabs(mpfr_get_d(sum, MPFR_RNDN)), 0x1p-166);
  mpfr_ui_div(e, 1, pi, MPFR_RNDN);
  mpfr_div_ui(e, e, 2, MPFR_RNDN);
  EXPECT_EQ(lt::kOneOverTwoPi, nearest(e));
  mpfr_const_log2(e, MPFR_RNDN);
  mpfr_ui_div(e, 1, e, MPFR_RNDN);
  EXPECT_EQ(lt::kInvLn2, nearest(e));
  mpfr_sqrt_ui(e, 2, MPFR_RNDN);
  EXPECT_EQ(lt::kSqrt2, nearest(e));
}

// u_k, v_k of the Airy functions' asymptotic series: u_0 = 1,
// u_k = u_(k-1) (6k-5)(6k-3)(6k-1) / ((2k-1) 216 k), v_k = -(6k+1)/(6k-1) u_k.
TEST(BesselLargeTables, AiryAsymptoticCoefficients) {
  Big u[36], v[36];
  mpfr_set_ui(u[0], 1, MPFR_RNDN);
  mpfr_set_ui(v[0], 1, MPFR_RNDN);
  for (unsigned k = 1; k < 36; ++k) {
    mpfr_mul_ui(u[k], u[k - 1], (6 * k - 5) * (6 * k - 3) * (6 * k - 1), MPFR_RNDN);
    mpfr_div_ui(u[k], u[k], (2 * k - 1) * 216 * k, MPFR_RNDN);
    mpfr_mul_ui(v[k], u[k], 6 * k + 1, MPFR_RNDN);
    mpfr_div_ui(v[k], v[k], 6 * k - 1, MPFR_RNDN);
    mpfr_neg(v[k], v[k], MPFR_RNDN);
  }
  // Highest power first: entry i of the even tables is k = 34 - 2i, of the odd ones 35 - 2i.
  for (int i = 0; i < 18; ++i) {
    int even = 34 - 2 * i, odd = 35 - 2 * i;
    EXPECT_EQ(lt::kUEven[i], nearest(u[even])) << "u_" << even;
    EXPECT_EQ(lt::kVEven[i], nearest(v[even])) << "v_" << even;
    EXPECT_EQ(lt::kUOdd[i], nearest(u[odd])) << "u_" << odd;
    EXPECT_EQ(lt::kVOdd[i], nearest(v[odd])) << "v_" << odd;
  }
  const double lambda[] = {lt::kLambda1, lt::kLambda2, lt::kLambda3}, mu[] = {lt::kMu1, lt::kMu2};
  Big scale(1.0), e;
  for (int k = 1; k <= 3; ++k) {
    mpfr_mul_d(scale, scale, 1.5, MPFR_RNDN);
    mpfr_mul(e, u[k], scale, MPFR_RNDN);
    EXPECT_EQ(lambda[k - 1], nearest(e)) << "lambda_" << k;
    if (k <= 2) {
      mpfr_mul(e, v[k], scale, MPFR_RNDN);
      EXPECT_EQ(mu[k - 1], nearest(e)) << "mu_" << k;
    }
  }
}

// y and y' at x of the solution of y'' = x y with y(0) = c0, y'(0) = c1, by its Maclaurin
// series c(k+3) = c(k) / ((k+2)(k+3)); at |x| <= 10 the terms peak near 2^31 and fall below
// 2^-1100 before k = 600.
void airy_series(mpfr_ptr c0, mpfr_ptr c1, long x, mpfr_ptr y, mpfr_ptr dy) {
  Big c[3], term, power, xk;
  mpfr_set(c[0], c0, MPFR_RNDN);
  mpfr_set(c[1], c1, MPFR_RNDN);
  mpfr_set_ui(c[2], 0, MPFR_RNDN);
  mpfr_set_ui(y, 0, MPFR_RNDN);
  mpfr_set_ui(dy, 0, MPFR_RNDN);
  mpfr_set_ui(power, 1, MPFR_RNDN); // x^k
  for (unsigned k = 0; k < 600; ++k) {
    mpfr_ptr ck = c[k % 3];
    mpfr_mul(term, ck, power, MPFR_RNDN);
    mpfr_add(y, y, term, MPFR_RNDN);
    if (k > 0 && x != 0) { // k c_k x^(k-1)
      mpfr_mul_ui(term, term, k, MPFR_RNDN);
      mpfr_div_si(term, term, x, MPFR_RNDN);
      mpfr_add(dy, dy, term, MPFR_RNDN);
    }
    if (x == 0 && k == 1) mpfr_set(dy, ck, MPFR_RNDN);
    mpfr_div_ui(ck, ck, (k + 2) * (k + 3), MPFR_RNDN); // now c(k+3)
    mpfr_mul_si(power, power, x, MPFR_RNDN);
  }
}

TEST(BesselLargeTables, AiryValuesAtTheIntegers) {
  // Ai(0) = 1/(3^(2/3) G(2/3)), Ai'(0) = -1/(3^(1/3) G(1/3)), Bi(0) = 3^(1/2) Ai(0),
  // Bi'(0) = -3^(1/2) Ai'(0).
  Big g1, g2, t, ai0, dai0, bi0, dbi0, root3;
  mpfr_set_ui(t, 1, MPFR_RNDN);
  mpfr_div_ui(t, t, 3, MPFR_RNDN);
  mpfr_gamma(g1, t, MPFR_RNDN);
  mpfr_mul_ui(t, t, 2, MPFR_RNDN);
  mpfr_gamma(g2, t, MPFR_RNDN);
  mpfr_set_ui(ai0, 3, MPFR_RNDN);
  mpfr_rootn_ui(ai0, ai0, 3, MPFR_RNDN); // 3^(1/3)
  mpfr_mul(dai0, ai0, g1, MPFR_RNDN);
  mpfr_ui_div(dai0, 1, dai0, MPFR_RNDN);
  mpfr_neg(dai0, dai0, MPFR_RNDN);
  mpfr_sqr(ai0, ai0, MPFR_RNDN); // 3^(2/3)
  mpfr_mul(ai0, ai0, g2, MPFR_RNDN);
  mpfr_ui_div(ai0, 1, ai0, MPFR_RNDN);
  mpfr_sqrt_ui(root3, 3, MPFR_RNDN);
  mpfr_mul(bi0, ai0, root3, MPFR_RNDN);
  mpfr_mul(dbi0, dai0, root3, MPFR_RNDN);
  mpfr_neg(dbi0, dbi0, MPFR_RNDN);
  for (int row = 0; row < 21; ++row) {
    long x = row - 10;
    Big ai, dai, bi, dbi, check{double(x)};
    airy_series(ai0, dai0, x, ai, dai);
    airy_series(bi0, dbi0, x, bi, dbi);
    // The series itself, against MPFR's Ai.
    mpfr_ai(check, check, MPFR_RNDN);
    mpfr_sub(check, check, ai, MPFR_RNDN);
    mpfr_div(check, check, ai, MPFR_RNDN);
    ASSERT_LE(std::fabs(mpfr_get_d(check, MPFR_RNDN)), 0x1p-200) << "series of Ai at " << x;
    const double *entry = lt::kAiry[row];
    EXPECT_LE(pair_error(entry + 0, ai), kPairBound) << "Ai(" << x << ")";
    EXPECT_LE(pair_error(entry + 2, dai), kPairBound) << "Ai'(" << x << ")";
    EXPECT_LE(pair_error(entry + 4, bi), kPairBound) << "Bi(" << x << ")";
    EXPECT_LE(pair_error(entry + 6, dbi), kPairBound) << "Bi'(" << x << ")";
  }
}

// Horner over a table with the highest power first, in MPFR.
void horner(const double *c, int n, mpfr_ptr z, mpfr_ptr out) {
  mpfr_set_d(out, c[0], MPFR_RNDN);
  for (int i = 1; i < n; ++i) {
    mpfr_mul(out, out, z, MPFR_RNDN);
    mpfr_add_d(out, out, c[i], MPFR_RNDN);
  }
}

// Below the order, with s = sqrt(1 - z^2) and p = 1/s: (2/3) zeta^(3/2) = atanh(s) - s and
//   A1 = U2 + (3/2) v1 w U1 + (3/2)^2 v2 w^2,
//   B0 = -zeta^(-1/2) (U1 + (3/2) u1 w),
//   B1 = -zeta^(-1/2) (U3 + (3/2) u1 w U2 + (3/2)^2 u2 w^2 U1 + (3/2)^3 u3 w^3),  w = zeta^(-3/2),
// with Debye's U1..U3 of p; the closed forms cancel toward zeta = 0, hence the wide precision.
TEST(BesselLargeTables, CoefficientPolynomialsMatchTheirClosedForms) {
  // Every coefficient exact: the closed forms cancel by up to 2^70 at the smallest zeta here.
  auto rational = [](Big &out, long num, long den) {
    mpfr_set_si(out, num, MPFR_RNDN);
    mpfr_div_si(out, out, den, MPFR_RNDN);
  };
  Big u1, u2, u3, v1, v2;
  rational(u1, 5 * 3, 72 * 2); // (3/2)^j folded in
  rational(u2, 385 * 9, 10368 * 4);
  rational(u3, 85085 * 27, 2239488L * 8);
  rational(v1, -7 * 3, 72 * 2);
  rational(v2, -455 * 9, 10368 * 4);
  double worst[3] = {0, 0, 0}, size[3] = {0, 0, 0};
  for (int step = 1; step <= 20; ++step) {
    Big s(0.0077 * step), p, p2, zeta, w, t, root;
    mpfr_ui_div(p, 1, s, MPFR_RNDN);
    mpfr_sqr(p2, p, MPFR_RNDN);
    mpfr_atanh(zeta, s, MPFR_RNDN);
    mpfr_sub(zeta, zeta, s, MPFR_RNDN);
    mpfr_mul_d(zeta, zeta, 1.5, MPFR_RNDN);
    mpfr_rootn_ui(zeta, zeta, 3, MPFR_RNDN);
    mpfr_sqr(zeta, zeta, MPFR_RNDN); // zeta = ((3/2)(atanh s - s))^(2/3)
    mpfr_rec_sqrt(root, zeta, MPFR_RNDN);
    mpfr_pow_ui(w, root, 3, MPFR_RNDN);
    // p^lead (c0 + c1 p^2 + ...) / den
    auto debye = [&](std::initializer_list<long> c, unsigned lead, long den, Big &out) {
      mpfr_set_ui(out, 0, MPFR_RNDN);
      for (auto it = std::rbegin(c); it != std::rend(c); ++it) {
        mpfr_mul(out, out, p2, MPFR_RNDN);
        mpfr_add_si(out, out, *it, MPFR_RNDN);
      }
      mpfr_pow_ui(t, p, lead, MPFR_RNDN);
      mpfr_mul(out, out, t, MPFR_RNDN);
      mpfr_div_si(out, out, den, MPFR_RNDN);
    };
    Big U1, U2, U3;
    debye({3, -5}, 1, 24, U1);
    debye({81, -462, 385}, 2, 1152, U2);
    debye({30375, -369603, 765765, -425425}, 3, 414720, U3);
    // Each closed form as the sum of c_j w^j X_j (X_j = 1 where null).
    auto series = [&](std::initializer_list<std::pair<mpfr_ptr, mpfr_ptr>> terms, Big &out) {
      mpfr_set_ui(out, 0, MPFR_RNDN);
      Big wj(1.0), term;
      for (const auto &[c, x] : terms) {
        if (c) mpfr_mul(term, wj, c, MPFR_RNDN);
        else mpfr_set(term, wj, MPFR_RNDN);
        if (x) mpfr_mul(term, term, x, MPFR_RNDN);
        mpfr_add(out, out, term, MPFR_RNDN);
        mpfr_mul(wj, wj, w, MPFR_RNDN);
      }
    };
    Big exact[3], got[3];
    series({{nullptr, U2}, {v1, U1}, {v2, nullptr}}, exact[0]);
    series({{nullptr, U1}, {u1, nullptr}}, exact[1]);
    series({{nullptr, U3}, {u1, U2}, {u2, U1}, {u3, nullptr}}, exact[2]);
    for (int i = 1; i < 3; ++i) {
      mpfr_mul(exact[i], exact[i], root, MPFR_RNDN);
      mpfr_neg(exact[i], exact[i], MPFR_RNDN);
    }
    horner(lt::kA1, 10, zeta, got[0]);
    horner(lt::kB0, 10, zeta, got[1]);
    horner(lt::kB1, 10, zeta, got[2]);
    for (int i = 0; i < 3; ++i) {
      mpfr_sub(got[i], got[i], exact[i], MPFR_RNDN);
      worst[i] = std::fmax(worst[i], std::fabs(mpfr_get_d(got[i], MPFR_RNDN)));
      size[i] = std::fmax(size[i], std::fabs(mpfr_get_d(exact[i], MPFR_RNDN)));
    }
    ASSERT_LE(mpfr_get_d(zeta, MPFR_RNDN), 0.0151) << "the polynomials' range";
  }
  const char *names[] = {"A1", "B0", "B1"};
  for (int i = 0; i < 3; ++i) EXPECT_LE(worst[i], 0x1p-51 * size[i]) << names[i] << " " << worst[i] / size[i];
}

} // namespace
