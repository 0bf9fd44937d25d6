// numlib_compare's inputs: the records that cross the libraries' interface (mirrored, so that the
// tool depends on no header of either tree) under the export table's type names, the seeded
// generators of arguments, what one call is given, and how an input is shown.
#pragma once

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace cmp {

// ---------------------------------------------------------------------------------------------
// The records that cross the libraries' interface, mirrored here so that the tool depends on no
// header of either tree.
struct LD12 {
  uint32_t lo, hi;
  uint16_t se, pad;
};
static_assert(sizeof(LD12) == 12);
struct C8 {
  float re, im;
};
struct C16 {
  double re, im;
};
struct Cvt {
  int32_t precision, scale, flags, expLetter, expWidth, sign, point, headLen, headZeros, tailLen, tailZeros;
};
struct Spec {
  int32_t reserved0, width, precision;
  uint8_t reserved12[8];
  uint8_t flagsByte;
  char conversion, fill;
  uint8_t protocol;
  uint8_t reserved24[6];
  uint16_t flagsWord;
  int32_t prefixLen, leadZeros, headLen, headZeros, tailLen, tailZeros;
};
struct Exc {
  int32_t type;
  const char *name;
  double arg1, arg2, retval;
};
using Handler = int (*)(Exc *);

// The export table's type names (numlib/builds/export_types.hpp): the signatures of the
// generated table are C++ types here. A code word is a type of its own, so that its arguments
// are drawn as code words.
enum class MathErrCode : unsigned {};
using LongDouble = LD12;
using Complex8 = C8;
using Complex16 = C16;
using Complex32 = C16; // COMPLEX*16 extended: Complex16's layout
using CvtRequest = Cvt;
using FormatSpec = Spec;
using exception = Exc;
using MathErrHandler = Handler;
using EFGFormatFn = char *(char *, char **, FormatSpec *);
using Cnvs2dFn = void(const char *, double *);

// ---------------------------------------------------------------------------------------------
// Random numbers: splitmix64, seeded per export, build and variant.
struct Rng {
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t u32() { return uint32_t(next() >> 32); }
  unsigned below(unsigned n) { return unsigned((next() >> 32) * n >> 32); }
  double unit() { return double(next() >> 11) * 0x1p-53; }
  bool coin() { return next() >> 63; }
};

inline uint64_t hash_name(const std::string &s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

inline double from_bits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}
inline uint64_t bits_of(double d) {
  uint64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}
inline float f_from_bits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}
inline long double x_make(bool neg, unsigned exp, uint64_t sig) {
  long double r = 0;
  unsigned char b[16] = {};
  std::memcpy(b, &sig, 8);
  uint16_t se = uint16_t((neg ? 0x8000 : 0) | (exp & 0x7FFF));
  std::memcpy(b + 8, &se, 2);
  std::memcpy(&r, b, 10);
  return r;
}
inline LD12 ld_of(long double x) {
  LD12 r{};
  std::memcpy(&r, &x, 10);
  return r;
}

const double kSpecialD[] = {
    0.0, -0.0, INFINITY, -INFINITY, from_bits(0x7FF8000000000000ull), from_bits(0xFFF8000000000000ull),
    from_bits(0x7FF0000000000001ull), from_bits(0x7FF4000000000000ull), from_bits(0xFFFFFFFFFFFFFFFFull),
    from_bits(0x7FF8000000012345ull), DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN,
    from_bits(0x000FFFFFFFFFFFFFull), from_bits(0x800FFFFFFFFFFFFFull), from_bits(0x0008000000000000ull),
    DBL_MAX, -DBL_MAX, 1.0, -1.0, 0.5, -0.5, 2.0, -2.0, std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0),
    std::nextafter(-1.0, -2.0), std::nextafter(-1.0, 0.0), 709.782712893384, 709.7827128933840,
    std::nextafter(709.782712893384, 800.0), -709.782712893384, -708.3964185322641, -745.1332191019411,
    -745.1332191019412, -744.4400719213812, 710.4758600739439, std::nextafter(710.4758600739439, 800.0),
    -710.4758600739439, 88.72283935546875, -87.33654022216797, -103.97, 1e-300, -1e-300, 1e300, -1e300,
    3.141592653589793, -3.141592653589793, 1.5707963267948966, -1.5707963267948966, 0.7853981633974483,
    6.283185307179586, 0x1p63, -0x1p63, 0x1p64, 0x1p31, -0x1p31, 0x1p52, 0x1p53, 0x1p1023, 0x1p-1022,
    0x1p-1074, 0x1p-1023, 1e22, 1e23, 1e-5, 0.1, 10.0, 100.0, 1e15, 1e16, 1e17, 4.5, -4.5, 3.0, -3.0,
    1e6, 1e7, 2147483647.0, -2147483648.0, 2147483648.0, 4294967295.0, 4294967296.0, 65535.0, 32767.0,
    -32768.0, 32768.0};
const unsigned kSpecialDCount = sizeof kSpecialD / sizeof kSpecialD[0];

const double kNearPoints[] = {1.0,      -1.0,      0.5,        2.0,   3.141592653589793, 1.5707963267948966,
                              0.7853981633974483,  709.782712893384, 710.4758600739439, -745.1332191019411,
                              -708.3964185322641,  DBL_MAX,    DBL_MIN, 0x1p-1022, 1e308, 0.0,
                              88.72283935546875,   1e-8,       1e15,  0x1p63, 0x1p52, 0x1p31, 10.0, 1e-308};

inline double gen_double(Rng &r) {
  unsigned k = r.below(100);
  bool neg = r.coin();
  if (k < 12) return kSpecialD[r.below(kSpecialDCount)];
  if (k < 30) {
    static const double spans[] = {1, 2, 4, 8, 16, 32, 100, 710, 1000, 1e5, 1e10, 1e20};
    double a = spans[r.below(12)];
    return (2 * r.unit() - 1) * a;
  }
  if (k < 55) {
    double m = 1 + r.unit();
    double v = std::ldexp(m, int(r.below(121)) - 60);
    return neg ? -v : v;
  }
  if (k < 75) {
    uint64_t e = r.below(2047);
    uint64_t m = r.next() & 0xFFFFFFFFFFFFFull;
    return from_bits((uint64_t(neg) << 63) | (e << 52) | m);
  }
  if (k < 85) {
    double p = kNearPoints[r.below(sizeof kNearPoints / sizeof kNearPoints[0])];
    if (neg && r.coin()) p = -p;
    if (r.coin()) {
      int steps = int(r.below(17)) - 8;
      double target = steps < 0 ? -INFINITY : INFINITY;
      for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) p = std::nextafter(p, target);
      return p;
    }
    return p * (1 + (2 * r.unit() - 1) * std::ldexp(1.0, -int(r.below(50))));
  }
  if (k < 95) {
    int w = int(r.below(62));
    double v = std::floor(r.unit() * std::ldexp(1.0, w));
    if (r.coin()) v += 0.5;
    return neg ? -v : v;
  }
  return from_bits(r.next());
}

// A second argument of a power: integers and half-integers are common.
inline double gen_exponent(Rng &r) {
  unsigned k = r.below(100);
  if (k < 25) return double(int(r.below(81)) - 40);
  if (k < 35) return (double(int(r.below(81)) - 40)) + 0.5;
  if (k < 40) return std::ldexp(double(r.u32() | 1u), int(r.below(40)));
  return gen_double(r);
}

inline float gen_float(Rng &r) {
  static const float sf[] = {0.0f, -0.0f, INFINITY, -INFINITY, f_from_bits(0x7FC00000), f_from_bits(0xFFC00000),
                             f_from_bits(0x7F800001), FLT_MIN, FLT_TRUE_MIN, f_from_bits(0x007FFFFF), FLT_MAX,
                             -FLT_MAX, 1.0f, -1.0f, 88.72283935546875f, 89.41598510742188f, -103.97f, 0.5f,
                             3.14159274f, 1.57079637f, 16777216.0f, 1e-30f};
  unsigned k = r.below(100);
  if (k < 10) return sf[r.below(sizeof sf / sizeof sf[0])];
  if (k < 20) return f_from_bits(r.u32());
  double d = gen_double(r);
  return float(d);
}

inline long double gen_x(Rng &r) {
  unsigned k = r.below(100);
  if (k < 60) return (long double)gen_double(r);
  bool neg = r.coin();
  if (k < 80) return x_make(neg, 16383 - 70 + r.below(140), r.next() | 0x8000000000000000ull);
  if (k < 88) return x_make(neg, r.below(0x8000), r.next() | 0x8000000000000000ull);
  if (k < 92) {
    // extended-only extremes: denormals, the largest finite, near the double thresholds
    static const int exps[] = {0, 1, 0x7FFE, 0x7FFF, 16383 - 1022, 16383 - 1075, 16383 + 1023, 16383 + 1024};
    uint64_t s = r.coin() ? (r.next() | 0x8000000000000000ull) : (r.coin() ? 0x8000000000000000ull : r.next());
    return x_make(neg, exps[r.below(8)], s);
  }
  if (k < 95) return x_make(neg, r.below(0x8000), r.next() & 0x7FFFFFFFFFFFFFFFull); // unsupported encodings
  long double v = (long double)gen_double(r);
  // a value with bits below double precision
  LD12 b = ld_of(v);
  if ((b.se & 0x7FFF) != 0 && (b.se & 0x7FFF) != 0x7FFF) b.lo ^= r.u32() & 0x7FF;
  long double out = 0;
  std::memcpy(&out, &b, 10);
  return out;
}

inline int gen_int(Rng &r) {
  unsigned k = r.below(100);
  if (k < 50) return int(r.below(81)) - 40;
  if (k < 60) {
    static const int s[] = {0, 1, -1, 2, -2, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1, 1023, 1024,
                            -1022, -1074, -1075, 2100, -2100, 16383, -16383, 65536, 32767};
    return s[r.below(sizeof s / sizeof s[0])];
  }
  if (k < 80) return int(r.below(4001)) - 2000;
  return int(r.u32());
}

// Decimal texts: hand-made forms and the printed forms of random values.
inline void gen_text(Rng &r, char *out, size_t cap) {
  std::string s;
  unsigned k = r.below(100);
  auto digits = [&](int n) {
    for (int i = 0; i < n; ++i) s += char('0' + r.below(10));
  };
  if (k < 8) {
    static const char *const fixed[] = {"",          " ",         "+",         "-",       ".",        "e5",
                                        "inf",       "-INF",      "infinity",  "nan",     "NaN(123)", "-nan",
                                        "0x1.8p3",   "0X10",      "1e",        "1e+",     "1.e-",     "  \t\n12",
                                        "1e99999",   "1e-99999",  "-0",        "0.0e0",   "00000.000001",
                                        "1.7976931348623157e308", "1.7976931348623159e308", "2.2250738585072014e-308",
                                        "4.9406564584124654e-324", "2.4703282292062327e-324", "1e-400", "+.5",
                                        "-.5e-3x",   "123abc",    "9999999999999999999999999", "0.1e310",
                                        "1.18973149535723176502e+4932", "3.6451995318824746025e-4951", "1e4933"};
    s = fixed[r.below(sizeof fixed / sizeof fixed[0])];
  } else if (k < 45) {
    char buf[64];
    double d = gen_double(r);
    static const char *const fm[] = {"%.17g", "%.20e", "%.15g", "%.3f", "%g", "%.25e", "%.0f", "%.40g", "%.6e"};
    std::snprintf(buf, sizeof buf, fm[r.below(9)], d);
    s = buf;
  } else if (k < 55) {
    char buf[80];
    long double x = gen_x(r);
    std::snprintf(buf, sizeof buf, r.coin() ? "%.21Lg" : "%.25Le", x);
    s = buf;
  } else {
    unsigned lead = r.below(4);
    for (unsigned i = 0; i < lead; ++i) s += " \t\n"[r.below(3)];
    unsigned sg = r.below(4);
    if (sg == 1) s += '-';
    if (sg == 2) s += '+';
    if (r.below(5) == 0) s += std::string(r.below(6), '0');
    digits(int(r.below(r.coin() ? 8 : 30)));
    if (r.below(3)) {
      s += '.';
      digits(int(r.below(r.coin() ? 6 : 30)));
    }
    if (r.below(3)) {
      s += "eEdD"[r.below(4)];
      unsigned es = r.below(3);
      if (es == 1) s += '-';
      if (es == 2) s += '+';
      digits(int(r.below(r.below(10) == 0 ? 8 : 4)));
    }
    if (r.below(6) == 0) s += "x,;e.+-"[r.below(7)];
  }
  if (s.size() >= cap) s.resize(cap - 1);
  std::memcpy(out, s.c_str(), s.size() + 1);
}

// ---------------------------------------------------------------------------------------------
// The state a call starts from.
struct Env {
  uint16_t cw = 0x037F;
  int real87 = 1;
  uint16_t pre_sw = 0; // x87 exception flags raised before the call
  uint32_t pre_mx = 0; // SSE exception flags raised before the call
};

// What one call is given: each parameter takes the next slot of its kind.
struct In {
  double d[4];
  float f[4];
  long double x[2];
  LD12 L[2];
  int n[4];
  unsigned u[2];
  C8 c8[2];
  C16 c16[2];
  Exc e;
  Cvt cvt;
  Spec spec;
  char s[128];
  wchar_t w[128];
  double coef[16];
  Env env;
};

inline std::string hex_d(double d) {
  char b[32];
  std::snprintf(b, sizeof b, "%016" PRIx64, bits_of(d));
  return b;
}
inline std::string hex_f(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  char b[16];
  std::snprintf(b, sizeof b, "%08x", u);
  return b;
}
inline std::string hex_x(long double x) {
  LD12 l = ld_of(x);
  char b[32];
  std::snprintf(b, sizeof b, "%04x:%08x%08x", l.se, l.hi, l.lo);
  return b;
}
inline std::string hex_L(const LD12 &l) {
  char b[32];
  std::snprintf(b, sizeof b, "%04x:%08x%08x", l.se, l.hi, l.lo);
  return b;
}
inline std::string quote(const char *s) {
  std::string r = "\"";
  for (; *s; ++s) {
    if (*s == '\n') r += "\\n";
    else if (*s == '\t') r += "\\t";
    else r += *s;
  }
  return r + "\"";
}

inline void gen_ld_pair(Rng &r, In &in) {
  in.x[0] = gen_x(r);
  in.x[1] = r.below(8) == 0 ? in.x[0] : gen_x(r);
  if (r.below(10) == 0) in.x[1] = -in.x[0];
  in.L[0] = ld_of(in.x[0]);
  in.L[1] = ld_of(in.x[1]);
}

inline void gen_c16(Rng &r, C16 &c) {
  c.re = gen_double(r);
  c.im = r.below(10) == 0 ? 0.0 : gen_double(r);
  if (r.below(8) == 0) c.re = r.coin() ? 0.0 : -0.0;
}
inline void gen_c8(Rng &r, C8 &c) {
  c.re = gen_float(r);
  c.im = r.below(10) == 0 ? 0.0f : gen_float(r);
}

inline const char *const kNames[] = {"acos", "asin", "sqrt", "exp", "cosh", "sinh", "pow", "acosh", "log2", "log",
                              "log10", "atanh", "atan2", "ipow", "dpowi", "cos", "sin", "tan", "y0", "y1", "yn",
                              "mod", "cotan", "", "a_name_longer_than_sixteen"};

inline unsigned gen_code(Rng &r) {
  static const unsigned kinds[] = {0x40, 0x80, 0x100, 0x200, 0x400, 0x800};
  static const unsigned defaults[] = {0, 0x1000, 0x2000, 0x4000, 0x8000};
  unsigned code = r.below(24) | kinds[r.below(6)] | defaults[r.below(5)];
  if (r.below(20) == 0) code = r.below(24) | (r.u32() & 0xFFC0); // odd combinations too
  return code;
}

} // namespace cmp
