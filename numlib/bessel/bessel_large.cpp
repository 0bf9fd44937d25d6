// Jn(x) and Yn(x) of a large order n by Olver's uniform expansion in Airy functions (the
// Airy-type expansion that holds for every x/n, Debye's forms on either side included):
//   Jn(n z) = phi [Ai(X) n^(-1/3) (1 + A1/n^2) + Ai'(X) n^(-5/3) (B0 + B1/n^2)],
//   Yn(n z) = -phi [Bi(X) ... the same with Bi],   X = n^(2/3) zeta,
// where (2/3) zeta^(3/2) = atanh(s) - s, s = sqrt(1 - z^2), below the order and
// (2/3) (-zeta)^(3/2) = s' - atan(s'), s' = sqrt(z^2 - 1), above it. From n = 20,000 on the terms
// left out are below 2^-60 of the value. A1, B0 and B1 come from Debye's polynomials U1..U3 in
// 1/s (1/s' above the order) and the Airy coefficients; the Airy functions from their own
// asymptotic series in 1/Theta, Theta = (2/3) |X|^(3/2) = n |atanh(s) - s| (n (s' - atan s')),
// which reach 2^-66 from Theta = 22 on. Writing the Airy forms out, phi and X drop away:
//   below: Jn = e^-Theta (a P- - b V-) / sqrt(2 pi S),  Yn = -e^Theta (a P+ + b V+) sqrt(2 / (pi S)),
//   above: Jn = sqrt(2 / (pi S)) (C F + S G),  Yn = sqrt(2 / (pi S)) (S F - C G),
// S = sqrt(|n^2 - x^2|), C and S the cosine and sine of the phase Theta - pi/4. Theta sets both
// the size (e^-Theta) and the phase, whose value reaches 2^100 while its error must stay under
// 2^-60: it is computed in double-length arithmetic (pairs of the flavour's reals) and the phase
// reduced by pi/2 in four parts, x and the rest separately. Near the turning point x = n (about
// 8.6 n^(1/3) either side), where Theta < 22 and |X| < 10.3, the Airy functions are taken
// themselves, by their Taylor series from the nearest integer, and A1, B0, B1 by their Taylor
// series in zeta (the closed forms cancel there). No loop depends on n or x.
#include "numlib/bessel/bessel_large.hpp"
#include "numlib/bessel/bessel_tables.hpp"

namespace numlib::bessel {
namespace {

using namespace numlib::bessel_tables::large;

using numlib::square_root; // beside the double-length one below

// ---- Double-length arithmetic: hi + lo, |lo| at most half a unit of hi. ----

struct DD {
  T hi, lo;
};

// Dekker's splitting constant: 2^27 + 1 for doubles, 2^32 + 1 for the coprocessor's 64 bits.
constexpr double kSplit = numlib::build::coprocessor ? 0x1.00000001p32 : 0x1.0000002p27;

DD dd(T a) { return {a, T(0.0)}; }
DD two_sum(T a, T b) {
  T s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}
DD quick_sum(T a, T b) { // |a| >= |b|
  T s = a + b;
  return {s, b - (s - a)};
}
void split(T a, T &h, T &l) {
  // Doubles from 2^995 up are split scaled down, where the constant's product would overflow.
  bool scaled = !numlib::build::coprocessor && abs(a) > T(0x1p995);
  if (scaled) a *= T(0x1p-28);
  T c = T(kSplit) * a;
  h = c - (c - a);
  l = a - h;
  if (scaled) {
    h *= T(0x1p28);
    l *= T(0x1p28);
  }
}
DD two_prod(T a, T b) {
  T p = a * b, ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
DD neg(DD a) { return {-a.hi, -a.lo}; }
DD add(DD a, DD b) {
  DD s = two_sum(a.hi, b.hi), t = two_sum(a.lo, b.lo);
  s = quick_sum(s.hi, s.lo + t.hi);
  return quick_sum(s.hi, s.lo + t.lo);
}
DD sub(DD a, DD b) { return add(a, neg(b)); }
DD mul(DD a, DD b) {
  DD p = two_prod(a.hi, b.hi);
  return quick_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
DD mul(DD a, T b) {
  DD p = two_prod(a.hi, b);
  return quick_sum(p.hi, p.lo + a.lo * b);
}
DD quotient(DD a, DD b) {
  T q1 = divide(a.hi, b.hi);
  DD r = sub(a, mul(b, q1));
  T q2 = divide(r.hi, b.hi);
  r = sub(r, mul(b, q2));
  return add(quick_sum(q1, q2), dd(divide(r.hi, b.hi)));
}
DD square_root(DD a) {
  if (!(a.hi > T(0.0))) return dd(T(0.0));
  T s = square_root(a.hi);
  DD e = sub(a, two_prod(s, s));
  return quick_sum(s, divide(e.hi, T(2.0) * s));
}



constexpr DD kPio2{kPio2Parts[0], kPio2Parts[1]};
constexpr DD kPio4{kPio2Parts[0] / 2, kPio2Parts[1] / 2};

// sum c_k y^k over the table of pairs, k = from..to, by Horner's rule in double length.
DD series(DD y, const double (*c)[2], int from, int to) {
  DD acc{c[to][0], c[to][1]};
  for (int k = to - 1; k >= from; --k) acc = add(mul(acc, y), DD{c[k][0], c[k][1]});
  return acc;
}

// atan(u) for u >= 0: from the nearest sixteenth, atan(u) = atan(c) + atan((u - c)/(1 + u c)),
// the rest |v| <= 1/32 by its series to v^23.
DD atan_dd(DD u) {
  bool inverted = u.hi > T(1.0);
  if (inverted) u = quotient(dd(T(1.0)), u);
  unsigned j = truncated(u.hi * T(16.0) + T(0.5));
  if (j > 16) j = 16; // a NaN's, whatever the conversion gives
  T c = from_unsigned(j) * T(0.0625);
  DD v = quotient(sub(u, dd(c)), add(dd(T(1.0)), mul(u, c)));
  DD r = add(DD{kAtanSixteenths[j][0], kAtanSixteenths[j][1]}, mul(v, series(neg(mul(v, v)), kInvOdd, 0, 11)));
  return inverted ? sub(kPio2, r) : r;
}

// The nearest integer (or one next to it) of v; v itself where it is one already. (A template,
// so that the other flavour's branch is not compiled.)
template <class R> R round_int(R v) {
  if constexpr (numlib::build::coprocessor) {
    return x87::frndint(v);
  } else {
    if (!(abs(v) < R(0x1p51))) return v;
    return (v + R(0x1.8p52)) - R(0x1.8p52);
  }
}

// k mod 4 of an integer-valued k (k/4 and its rounding are exact).
unsigned quadrant(T k) {
  T d = k - T(4.0) * round_int(k * T(0.25)); // -3 .. 3
  if (d == T(1.0) || d == T(-3.0)) return 1;
  if (d == T(2.0) || d == T(-2.0)) return 2;
  if (d == T(3.0) || d == T(-1.0)) return 3;
  return 0;
}

// v - k pi/2 with |result| about pi/4 at most, k mod 4 added to q. Each pass takes out up to
// 2^52 quarter turns; past 2^102 the four parts of pi/2 no longer give the phase.
DD reduce(DD v, unsigned &q) {
  for (int pass = 0; pass < 24 && abs(v.hi) > T(kPio4.hi); ++pass) {
    T k = round_int(v.hi * T(numlib::bessel_tables::two_over_pi));
    for (double part : kPio2Parts) v = sub(v, two_prod(k, T(part)));
    q += quadrant(k);
  }
  return v;
}

// v e^(-Theta) (or e^Theta) as v e^(-r) 2^-k, Theta = k ln 2 + r: the exponential only of
// |r| <= ln 2 / 2, where every path's is good to a unit, and the power of two applied in two
// exact halves (the second may round into the subnormals, once).
constexpr DD kLn2{kLn2Pair[0], kLn2Pair[1]};
T power_of_two(int e) { return T(numlib::bits::make(false, unsigned(1023 + e), uint64_t(0))); }
T times_exp(T v, DD theta, bool grow) {
  T k = round_int(theta.hi * T(kInvLn2));
  T r = sub(theta, mul(kLn2, k)).hi;
  int e = int(truncated(k)), half;
  if (e > 2000) e = 2000; // past the double range either way (the band keeps Theta below 760)
  half = e / 2;
  T scaled = v * IF_DEXP(raw(grow ? r : -r));
  if (!grow) e = -e, half = -half;
  return (scaled * power_of_two(half)) * power_of_two(e - half);
}

// Debye's polynomials U1, U2, U3 of p (below the order), and with all their coefficients
// positive, of q (above the order: U_k(-i q) = (-i)^k of them).
struct Debye {
  T u1, u2, u3;
};
Debye debye(T p, bool above) {
  T p2 = p * p;
  T sg = T(above ? 1.0 : -1.0);
  T u1 = divide(p * (T(3.0) + sg * T(5.0) * p2), T(24.0));
  T u2 = divide(p2 * (T(81.0) + sg * p2 * (T(462.0) + sg * T(385.0) * p2)), T(1152.0));
  T u3 = divide(p2 * p * (T(30375.0) + sg * p2 * (T(369603.0) + sg * p2 * (T(765765.0) + sg * T(425425.0) * p2))),
             T(414720.0));
  return {u1, u2, u3};
}

// The expansion's two factors a = 1 + A1/n^2 and b = (zeta^1/2 or (-zeta)^1/2) (B0 + B1/n^2) / n.
struct Factors {
  T a, b;
};
Factors factors(T nu, T p, T theta, bool above) {
  Debye u = debye(p, above);
  T w = divide(nu, T(1.5) * theta); // zeta^(-3/2) in magnitude
  T inv_nu2 = divide(T(1.0), nu * nu);
  if (!above) {
    T a1 = u.u2 + w * (T(kMu1) * u.u1 + T(kMu2) * w);
    T b1 = u.u3 + w * (T(kLambda1) * u.u2 + w * (T(kLambda2) * u.u1 + T(kLambda3) * w));
    return {T(1.0) + a1 * inv_nu2, divide(-((u.u1 + T(kLambda1) * w) + b1 * inv_nu2), nu)};
  }
  T a1 = w * (T(kMu1) * u.u1 - T(kMu2) * w) - u.u2;
  T b1 = u.u3 - w * (T(kLambda1) * u.u2 - w * (T(kLambda2) * u.u1 - T(kLambda3) * w));
  return {T(1.0) + a1 * inv_nu2, divide((u.u1 - T(kLambda1) * w) - b1 * inv_nu2, nu)};
}

// Below the order: Theta = n (atanh(s) - s) = n s^3 (1/3 + s^2/5 + ...), s^2 = (1 - z)(1 + z).
// Above it: the phase n (s' - atan s') = x - n pi/2 + e, e = n (atan(n/S) - n/(x + S)), S = sqrt(x^2 - n^2).
struct Expansion {
  T j, y;
};
Expansion expansion(unsigned n, T x, bool second) {
  T nu = from_unsigned(n);
  if (!(x > nu)) {
    DD z = quotient(dd(x), dd(nu));
    DD s2 = mul(sub(dd(T(1.0)), z), add(dd(T(1.0)), z));
    DD s = square_root(s2);
    DD theta = mul(mul(mul(s, s2), series(s2, kInvOdd, 1, 35)), nu);
    T big = nu * s.hi; // sqrt(n^2 - x^2)
    Factors f = factors(nu, divide(T(1.0), s.hi), theta.hi, false);
    T t = divide(T(1.0), theta.hi), t2 = t * t;
    T ue = poly(t2, kUEven, 17), uo = t * poly(t2, kUOdd, 17);
    T ve = poly(t2, kVEven, 17), vo = t * poly(t2, kVOdd, 17);
    if (!second) {
      T sum = f.a * (ue - uo) - f.b * (ve - vo);
      return {times_exp(square_root(divide(T(kOneOverTwoPi), big)) * sum, theta, false), T(0.0)};
    }
    T sum = f.a * (ue + uo) + f.b * (ve + vo);
    return {T(0.0), -times_exp(square_root(divide(T(4.0) * T(kOneOverTwoPi), big)) * sum, theta, true)};
  }
  DD w = quotient(dd(nu), dd(x));
  DD root = square_root(mul(sub(dd(T(1.0)), w), add(dd(T(1.0)), w))); // S / x
  DD big = mul(root, x);
  DD e = mul(sub(atan_dd(quotient(w, root)), quotient(w, add(dd(T(1.0)), root))), nu);
  T theta = add(sub(dd(x), mul(kPio2, nu)), e).hi;
  // The phase Theta - pi/4 in quarter turns q and a rest r, |r| <= pi/4.
  unsigned q = 0u - (n & 3u);
  DD rx = reduce(dd(x), q);
  DD re = reduce(sub(e, kPio4), q);
  DD r = reduce(add(rx, re), q);
  SinCos sc = sin_cos(r.hi, true);
  T c = sc.c - sc.s * r.lo, s = sc.s + sc.c * r.lo;
  switch (q & 3u) {
  case 1: {
    T t0 = c;
    c = -s;
    s = t0;
    break;
  }
  case 2:
    c = -c;
    s = -s;
    break;
  case 3: {
    T t0 = c;
    c = s;
    s = -t0;
    break;
  }
  default: break;
  }
  Factors f = factors(nu, divide(w.hi, root.hi), theta, true);
  T t = divide(T(1.0), theta), t2 = -(t * t);
  T p = poly(t2, kUEven, 17), qq = t * poly(t2, kUOdd, 17);
  T pd = poly(t2, kVEven, 17), qd = t * poly(t2, kVOdd, 17);
  T ff = f.a * p - f.b * qd, gg = f.a * qq + f.b * pd;
  T front = square_root(divide(T(4.0) * T(kOneOverTwoPi), big.hi));
  if (!second) return {front * (c * ff + s * gg), T(0.0)};
  return {T(0.0), front * (s * ff - c * gg)};
}

// From Theta = 22 on the Airy series reach 2^-66.
constexpr double kThetaMin = 22.0;

// Theta of order n at x, to a fraction of a percent (the series to s^9), or a large value where
// s^2 or s'^2 passes 1/4 (there Theta > 0.036 n, over 700).
T theta_estimate(unsigned n, T x) {
  T nu = from_unsigned(n);
  bool above = x > nu;
  T d = above ? x - nu : nu - x;
  T s2 = divide(d * (x + nu), nu * nu);
  if (!(s2 < T(0.25))) return T(0x1p30);
  T sg = T(above ? -1.0 : 1.0);
  T h = T(kInvOdd[1][0]) + sg * s2 * (T(kInvOdd[2][0]) + sg * s2 * (T(kInvOdd[3][0]) + sg * s2 * T(kInvOdd[4][0])));
  return nu * square_root(s2) * s2 * h;
}



// An Airy function (Ai, or Bi) and its derivative at c + h, |h| <= 1/2, from its values at the
// integer c by the Taylor series of y'' = X y: a(k+2) = (c a(k) + a(k-1)) / ((k+1)(k+2)), to
// h^28 (below 2^-70 of the value for |c| <= 10). q(k) = a(k) h^(k-1).
struct Airy {
  T y, dy;
};
Airy airy_near(const double *at, T c, T h) {
  T h2 = h * h;
  T q1 = at[2], q2 = T(0.5) * (c * at[0]) * h; // a1, a2 h
  T q3 = divide(h2 * (c * q1 + T(at[0])), T(6.0));
  T sum = (q1 + q2) + q3, dsum = (T(2.0) * q2) + T(3.0) * q3;
  T qa = q2, qb = q3; // q(k-1), q(k)
  T qm = q1;          // q(k-2)
  for (unsigned k = 3; k < 28; ++k) {
    // q(k+1) = h^2 (c q(k-1) + h q(k-2)) / (k (k+1))
    T next = divide(h2 * (c * qa + h * qm), from_unsigned(k * (k + 1)));
    qm = qa;
    qa = qb;
    qb = next;
    sum += next;
    dsum += from_unsigned(k + 1) * next;
  }
  return {T(at[0]) + (T(at[1]) + h * sum), T(at[2]) + (T(at[3]) + dsum)};
}

// Near the turning point (Theta < 22, |X| < 10.3), the uniform expansion with the Airy functions
// themselves: Jn = phi [a Ai(X) / n^(1/3) + b' Ai'(X) / n^(5/3)], Yn = -phi [the same with Bi],
// a = 1 + A1(zeta)/n^2, b' = B0(zeta) + B1(zeta)/n^2, zeta = X / n^(2/3). With Theta = n s^3 H,
// H = (atanh s - s)/s^3 or (s' - atan s')/s'^3: X = ((3/2) Theta)^(2/3), phi = sqrt 2 ((3/2) H)^(1/6).
Expansion turning(unsigned n, T x, bool second) {
  T nu = from_unsigned(n);
  bool above = x > nu;
  DD z = quotient(dd(x), dd(nu));
  DD s2 = above ? mul(sub(z, dd(T(1.0))), add(z, dd(T(1.0)))) : mul(sub(dd(T(1.0)), z), add(dd(T(1.0)), z));
  DD h = series(above ? neg(s2) : s2, kInvOdd, 1, 35);
  DD c3 = mul(h, T(1.5));
  DD t = mul(mul(mul(square_root(s2), s2), c3), nu); // (3/2) Theta
  // X^3 = t^2, from exp and log and one Newton step in double length.
  DD xa = dd(T(0.0));
  if (t.hi > T(0.0)) {
    T x0 = IF_DEXP(raw(divide(T(2.0) * IF_DLOG(raw(t.hi)), T(3.0))));
    DD r = sub(mul(mul(dd(x0), x0), x0), mul(t, t));
    xa = sub(dd(x0), dd(divide(r.hi, T(3.0) * x0 * x0)));
    xa = quick_sum(xa.hi, xa.lo);
  }
  if (above) xa = neg(xa);
  T cube_root = IF_DEXP(raw(divide(IF_DLOG(raw(nu)), T(3.0)))); // n^(1/3)
  T zeta = divide(xa.hi, cube_root * cube_root);
  T phi = T(kSqrt2) * IF_DEXP(raw(divide(IF_DLOG(raw(c3.hi)), T(6.0))));
  T inv_nu2 = divide(T(1.0), nu * nu);
  T a = T(1.0) + poly(zeta, kA1, 9) * inv_nu2;
  T b = divide(poly(zeta, kB0, 9) + poly(zeta, kB1, 9) * inv_nu2, nu * cube_root); // b' / n^(4/3)
  T c = round_int(xa.hi);
  T hh = (xa.hi - c) + xa.lo;
  unsigned row = truncated(c + T(10.0));
  if (row > 20) row = 20; // |X| < 10.3 but for a NaN or a caller's 24-bit precision
  Airy f = airy_near(kAiry[row] + (second ? 4 : 0), c, hh);
  T value = divide(phi * (a * f.y + b * f.dy), cube_root);
  if (!second) return {value, T(0.0)};
  return {T(0.0), -value};
}

} // namespace

T jn_large(unsigned n, T x) {
  return (theta_estimate(n, x) < T(kThetaMin) ? turning(n, x, false) : expansion(n, x, false)).j;
}

T yn_large(unsigned n, T x) {
  return (theta_estimate(n, x) < T(kThetaMin) ? turning(n, x, true) : expansion(n, x, true)).y;
}

} // namespace numlib::bessel
