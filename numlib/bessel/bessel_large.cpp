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

namespace numlib::bessel {
namespace {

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

// 1/(2k+1), k = 0..35, as pairs: the series of atan and atanh.
constexpr double kInvOdd[36][2] = {
    {0x1p+0, 0x0p+0},
    {0x1.5555555555555p-2, 0x1.5555555555555p-56},
    {0x1.999999999999ap-3, -0x1.999999999999ap-57},
    {0x1.2492492492492p-3, 0x1.2492492492492p-57},
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},
    {0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59},
    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58},
    {0x1.1111111111111p-4, 0x1.1111111111111p-60},
    {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61},
    {0x1.af286bca1af28p-5, 0x1.af286bca1af28p-59},
    {0x1.8618618618618p-5, 0x1.8618618618618p-59},
    {0x1.642c8590b2164p-5, 0x1.642c8590b2164p-60},
    {0x1.47ae147ae147bp-5, -0x1.eb851eb851eb8p-61},
    {0x1.2f684bda12f68p-5, 0x1.2f684bda12f68p-59},
    {0x1.1a7b9611a7b96p-5, 0x1.1a7b9611a7b96p-61},
    {0x1.0842108421084p-5, 0x1.0842108421084p-60},
    {0x1.f07c1f07c1f08p-6, -0x1.f07c1f07c1f08p-61},
    {0x1.d41d41d41d41dp-6, 0x1.0750750750750p-60},
    {0x1.bacf914c1bad0p-6, -0x1.bacf914c1bad0p-60},
    {0x1.a41a41a41a41ap-6, 0x1.0690690690690p-60},
    {0x1.8f9c18f9c18fap-6, -0x1.f3831f3831f38p-61},
    {0x1.7d05f417d05f4p-6, 0x1.7d05f417d05f4p-62},
    {0x1.6c16c16c16c17p-6, -0x1.f49f49f49f49fp-61},
    {0x1.5c9882b931057p-6, 0x1.310572620ae4cp-61},
    {0x1.4e5e0a72f0539p-6, 0x1.e0a72f0539783p-60},
    {0x1.4141414141414p-6, 0x1.4141414141414p-62},
    {0x1.3521cfb2b78c1p-6, 0x1.a90e7d95bc60ap-61},
    {0x1.29e4129e4129ep-6, 0x1.04a7904a7904ap-60},
    {0x1.1f7047dc11f70p-6, 0x1.1f7047dc11f70p-60},
    {0x1.15b1e5f75270dp-6, 0x1.15b1e5f75270dp-64},
    {0x1.0c9714fbcda3bp-6, -0x1.f79b47582192ep-61},
    {0x1.0410410410410p-6, 0x1.0410410410410p-60},
    {0x1.f81f81f81f820p-7, -0x1.f81f81f81f820p-61},
    {0x1.e9131abf0b767p-7, 0x1.503d226357e17p-62},
    {0x1.dae6076b981dbp-7, -0x1.9f89467e251a0p-63},
    {0x1.cd85689039b0bp-7, -0x1.76fc64f52edf9p-62},
};

// atan(j/16), j = 0..16, as pairs.
constexpr double kAtanSixteenths[17][2] = {
    {0x0p+0, 0x0p+0},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// pi/2 in four parts (212 bits), pi/2 and pi/4 as pairs, 2/pi.
constexpr double kPio2Parts[4] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110,
                                  0x1.5p-164};
constexpr DD kPio2{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr DD kPio4{0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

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
    T k = round_int(v.hi * T(kTwoOverPi));
    for (double part : kPio2Parts) v = sub(v, two_prod(k, T(part)));
    q += quadrant(k);
  }
  return v;
}

// v e^(-Theta) (or e^Theta) as v e^(-r) 2^-k, Theta = k ln 2 + r: the exponential only of
// |r| <= ln 2 / 2, where every path's is good to a unit, and the power of two applied in two
// exact halves (the second may round into the subnormals, once).
constexpr DD kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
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

// Airy coefficients u_k and v_k, k = 0..35, split by parity, highest power first (in 1/Theta^2).
constexpr double kUEven[18] = {
    0x1.0913bed693e95p+86, 0x1.00fa97ab9fd9ep+78, 0x1.1adf08f87c9bdp+70, 0x1.649b3b6b7548fp+62, 0x1.03fd61776c127p+55,
    0x1.bb84b6ce45c81p+47, 0x1.c08aa10cba725p+40, 0x1.1139666678ff1p+34, 0x1.98b8d49ed6782p+27, 0x1.804f0b57ca901p+21,
    0x1.d3e906f21b5dep+15, 0x1.7f4ad7f95e769p+10, 0x1.bcfb76e4d8548p+5,  0x1.8a2b845314b7ap+1,  0x1.2a96ef8df6bc6p-2,
    0x1.d8431d6ed34c4p-5,  0x1.30329161f9addp-5,  0x1p+0};
constexpr double kUOdd[18] = {
    0x1.19ad650b10289p+90, 0x1.01033eb50a7a6p+82, 0x1.093b3bee530f7p+74, 0x1.38157dbd9aecep+66, 0x1.a691245b557edp+58,
    0x1.4cb73f5bb7d0ap+51, 0x1.3474f9e6de7a6p+44, 0x1.55a4a9a146a91p+37, 0x1.cbffbcf4badf7p+30, 0x1.808147df21553p+24,
    0x1.99b13801e8d9cp+18, 0x1.1fb9a71dc1e28p+13, 0x1.16770f88a9cd2p+8,  0x1.8aee2b3273792p+3,  0x1.c15d90a5a6601p-1,
    0x1.db8ab1315f6e9p-4,  0x1.373d384db9886p-5,  0x1.1c71c71c71c72p-4};
constexpr double kVEven[18] = {
    -0x1.0bb0507b5f246p+86, -0x1.03ab7511f1f19p+78, -0x1.1e08243e7b240p+70, -0x1.68e08a4f9e8bcp+62,
    -0x1.07582f862d0dcp+55, -0x1.c1b8b2339e7a5p+47, -0x1.c763b518a5d7cp+40, -0x1.15d0f3f406dcap+34,
    -0x1.a05c959aa10ebp+27, -0x1.8866442bd4377p+21, -0x1.df2f69cfd82bbp+15, -0x1.8a16de0ed0e61p+10,
    -0x1.cc11016ec5a12p+5,  -0x1.9af1742b0ab49p+1,  -0x1.3ba6dffc79dd1p-2,  -0x1.00aa0a6e5171dp-4,
    -0x1.6781948b0fcd7p-5,  0x1p+0};
constexpr double kVOdd[18] = {
    -0x1.1c5f6fcf265c6p+90, -0x1.039f378bfee39p+82, -0x1.0c1947a62d366p+74, -0x1.3bb11d8790e0dp+66,
    -0x1.abd0f51b46a82p+58, -0x1.512e8a1681959p+51, -0x1.38f5bfe2c3d40p+44, -0x1.5b1c08810a59ep+37,
    -0x1.d423fb33f6d15p+30, -0x1.881e746248034p+24, -0x1.a2e619a0279c8p+18, -0x1.2732d6ad7dc72p+13,
    -0x1.1f08823a291e4p+8,  -0x1.99d5584c817dcp+3,  -0x1.d74927501264cp-1,  -0x1.fc5676cad8c5ap-4,
    -0x1.5bdb02b138c59p-5,  -0x1.8e38e38e38e39p-4};
// (3/2)^k u_k and (3/2)^k v_k, k = 1..3.
constexpr double kLambda1 = 0x1.aaaaaaaaaaaabp-4, kLambda2 = 0x1.5638e38e38e39p-4, kLambda3 = 0x1.069ba781948b1p-3;
constexpr double kMu1 = -0x1.2aaaaaaaaaaabp-3, kMu2 = -0x1.9471c71c71c72p-4;
constexpr double kOneOverTwoPi = 0x1.45f306dc9c883p-3; // 1/(2 pi)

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

// Ai, Ai', Bi, Bi' at -10 .. 10, as pairs: the centres of the Taylor series below.
constexpr double kAiry[21][8] = {
    {0x1.49a7fe67fe71ap-5, 0x1.cffab679aca86p-61, 0x1.fe1673ad658b8p-1, 0x1.897abfd0a462dp-57, -0x1.423b6de41fe2bp-2, -0x1.44e432ddc4ddfp-56, 0x1.e91ec5fbbc316p-4, 0x1.8447ad9427b63p-58}, // -10
    {-0x1.6aa38e8bd0844p-6, -0x1.41a9da60938dep-62, -0x1.f38a3ab3ed723p-1, -0x1.7e5e6bcdec851p-55, 0x1.4cbefdbca6ec4p-2, 0x1.81bb74b2b72d3p-57, -0x1.d6399a376dcfbp-5, -0x1.e65a4898337a0p-60}, // -9
    {-0x1.afc28073abb84p-5, -0x1.291d25865c5a0p-60, 0x1.df01d7e1f41fap-1, 0x1.51542fab32a15p-58, -0x1.53339d484c3a1p-2, 0x1.2cae57e4be869p-58, -0x1.468dfb8b805b9p-3, 0x1.ae4f22c93cde6p-57}, // -8
    {0x1.79683b0571a28p-3, -0x1.899b4d6652337p-57, -0x1.8ac195288a6bdp-1, -0x1.76c5a4df35a4ap-57, 0x1.2ccff6edadfcfp-2, 0x1.a16865856a333p-56, 0x1.fe33d46ed5876p-2, -0x1.cbbe9411d379ap-57}, // -7
    {-0x1.510b6eb1815d2p-2, -0x1.60a0eeaeb9601p-57, 0x1.623ce99198c5bp-2, 0x1.1e8f0d2db460fp-56, -0x1.2c7032d16920bp-3, 0x1.237848598ed80p-57, -0x1.a0344501f8029p-1, -0x1.2d7bdaa2b78a0p-55}, // -6
    {0x1.672de4d9e1d32p-2, -0x1.0897d7849497dp-56, 0x1.4f0ba25cb5a72p-2, -0x1.455d5948ec1acp-56, -0x1.1b6146e96ced2p-3, -0x1.3f7020f00518dp-63, 0x1.8e8bfce7baa41p-1, 0x1.031517ad37fb2p-56}, // -5
    {-0x1.1fcec060d9f19p-4, -0x1.aab18cc944a6dp-60, -0x1.94cd44c4fb752p-1, -0x1.bb5aec3fba95ap-55, 0x1.91a5f98578929p-2, -0x1.6b828106f918ep-56, -0x1.dde1f4f8dae06p-4, 0x1.1cb7910fc4aa2p-61}, // -4
    {-0x1.83e7e4ea6959ap-2, -0x1.5b74fd6b2805fp-57, 0x1.42223f628d022p-2, 0x1.c2fc6a8eb3adap-58, -0x1.9618df2354b90p-3, -0x1.c797a42379a6cp-57, -0x1.59e9b6d47ccdfp-1, -0x1.6a16c5e0508e7p-57}, // -3
    {0x1.d1bafc57f31d0p-3, -0x1.112970239d372p-58, 0x1.3c8c724515c8fp-1, 0x1.02aa022b440dcp-57, -0x1.a632a64d50c9ep-2, 0x1.dff580c98a00bp-56, 0x1.1d7c7af0d64e9p-2, 0x1.70153b5258aaap-57}, // -2
    {0x1.1235093d83da5p-1, 0x1.97f341f179f09p-55, -0x1.4cf103bcc6624p-7, 0x1.4862738cf8e58p-62, 0x1.a9f92aac23d81p-4, 0x1.aafa2df2b95acp-58, 0x1.2f4bdbacdde78p-1, -0x1.cbba0d7b5a7a6p-55}, // -1
    {0x1.6b8c7962715b8p-2, 0x1.7a96d7bb04e65p-56, -0x1.0907f42b70f8bp-2, 0x1.d1459035afde2p-56, 0x1.3ad7a9b4a3ea9p-1, 0x1.d5765b40267bdp-55, 0x1.cb0c1a680c8a1p-2, -0x1.d3de8103b7766p-56}, // 0
    {0x1.151430bbaf656p-3, 0x1.dffcfecf529dap-60, -0x1.45ef17fce4faep-3, -0x1.9819033daaa41p-57, 0x1.3519b674bdc80p+0, -0x1.346a88b7545f4p-54, 0x1.dd683e1f130cap-1, -0x1.00a986599ca17p-57}, // 1
    {0x1.1e1935c04b623p-5, 0x1.77e337c777ca1p-61, -0x1.b2ea9b1bfccdcp-5, -0x1.0e11773c85895p-61, 0x1.a627fa1a00f78p+1, -0x1.bd86e27529f2fp-55, 0x1.0671931ff0625p+2, 0x1.27be74a23118fp-53}, // 2
    {0x1.aff4f7fbd1f1bp-8, -0x1.36861baa1ecccp-64, -0x1.865d4aaccf1e1p-7, 0x1.0fa5cc8bbeb11p-62, 0x1.c131cc82cd470p+3, -0x1.0bc2b1834dc62p-54, 0x1.6ec1647b07e40p+4, -0x1.edeac4e28a06fp-51}, // 3
    {0x1.f2e4bcf7c4970p-11, 0x1.1455b0386dc1cp-65, -0x1.00b915a6c6845p-9, 0x1.e1f643915abf9p-64, 0x1.4f6366aff2fd4p+6, 0x1.0a93c4ebe02cbp-50, 0x1.43da7642a41d5p+7, -0x1.a2604d6d26135p-48}, // 4
    {0x1.c66df1a2952d5p-14, -0x1.717141f398254p-68, -0x1.036ea91e217e0p-12, 0x1.27751d4f01515p-68, 0x1.48e561b412157p+9, 0x1.6d2f201663e58p-45, 0x1.66f46bcf6f424p+10, 0x1.47ba17d1bfbedp-44}, // 5
    {0x1.4dca0b3cc0f9dp-17, 0x1.c4d8338215db8p-71, -0x1.9f7db9ccfd7a0p-16, 0x1.bf5ae5c1c3943p-71, 0x1.9887233ecc0f4p+12, -0x1.52ebdc699901dp-42, 0x1.eb6cd22b725a0p+13, 0x1.aef5d38decf91p-44}, // 6
    {0x1.923b08f80599ap-21, 0x1.e5d1474cb8ed7p-75, -0x1.0d878a129feacp-19, -0x1.08747f0751287p-74, 0x1.39c7ca6beee79p+16, -0x1.a40a91d3b2843p-39, 0x1.994855df32c34p+17, 0x1.c1e7bfe8f0561p-37}, // 7
    {0x1.930ebc96d9dddp-25, 0x1.75760ade60898p-81, -0x1.201267c1c127ep-23, -0x1.6b6fd5d8562ebp-77, 0x1.24de2010e4cf5p+20, -0x1.eecc35b3f1addp-34, 0x1.9977328080357p+21, 0x1.e8a778c2504a2p-34}, // 8
    {0x1.53a28272eaba4p-29, -0x1.e4fce9760cf58p-84, -0x1.01086ae331e68p-27, -0x1.771cf40379e17p-82, 0x1.47a664e4351b6p+24, 0x1.b6add2e590c7cp-30, 0x1.e6d000e3f4ccep+25, 0x1.ebb4cb02304e1p-30}, // 9
    {0x1.e5e028a1f8cdap-34, -0x1.e8ccf07ebcbdap-91, -0x1.831907393566ep-32, 0x1.d973d528b3743p-88, 0x1.b2888418c587cp+28, -0x1.923e631004ca7p-26, 0x1.54c1a699ee746p+30, -0x1.266c862b0d319p-25}, // 10
};

// B0, A1 and B1 as Taylor polynomials in zeta, for |zeta| <= 0.015 (within 1e-25 there),
// highest power first; B0(0) = 0.0179988721, A1(0) = -1/225.
constexpr double kB0[10] = {-0x1.9ece48229bf2ep-21, 0x1.4867c1c93182cp-19, 0x1.b4c20bd65a775p-17, 0x1.195a0c12b211cp-16,
                            -0x1.ea429dca96fe4p-15, -0x1.3cbbbbff7445bp-12, -0x1.7dfaf9521d18ap-12, 0x1.aa2a04c9fcaf6p-10,
                            0x1.23456789abcdfp-7,  0x1.26e4bdcd91844p-6};
constexpr double kA1[10] = {0x1.a6a8d349e42c7p-19,  0x1.040fff80afbc7p-18,  -0x1.5df59e8d12863p-17, -0x1.a27a7d9c87c2ap-15,
                            -0x1.e3b663a75ac70p-15, 0x1.42f79b283312ap-13,  0x1.60c97219cf6cap-11,  0x1.725db8a8b2b2bp-11,
                            -0x1.7fb3bebf230b6p-10, -0x1.23456789abcdfp-8};
constexpr double kB1[10] = {0x1.71b0799b45969p-20,  -0x1.cb5fe25217b10p-19, -0x1.042373d8ef2abp-16, -0x1.1e52ec2f1328bp-16,
                            0x1.58673f53ced4ep-15,  0x1.66950f71b8dc2p-13,  0x1.629ca7dd89c16p-13,  -0x1.90a7f4f389992p-12,
                            -0x1.6d71fd584613dp-10, -0x1.8756181379eacp-10};
constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;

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
