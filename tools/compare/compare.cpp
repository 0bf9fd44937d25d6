// numlib_compare: loads two host builds of the libraries side by side, each build with its own
// companion stand-in in a link-map namespace of its own, and compares every export's results
// (return value, out-parameters, errno, the report line, what a math-error handler saw, the
// x87 control word and exception flags, the SSE exception flags) over seeded inputs.
//
// The signatures come from exports.tbl (through the generated export_rows.txt); every export
// of every build is driven or listed as skipped with a reason. See tools/compare/README.md.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1
#endif
#include <dlfcn.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef NUMLIB_COMPARE_DEFAULT_ROWS
// A relative name, looked up in the working directory; the build can define the macro with another
// path, and the --rows option overrides both at run time.
#define NUMLIB_COMPARE_DEFAULT_ROWS "export_rows.txt"
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// The records that cross the libraries' interface, mirrored here so that the tool depends on no
// header of either tree.
struct LD12 {
  // The 80-bit extended number in 12 bytes: the 64-bit significand in two halves, low half first,
  // then sign and exponent in one 16-bit word, then two bytes of padding. The value 1.0 is lo 0,
  // hi 0x80000000, se 0x3FFF.
  uint32_t lo, hi;
  uint16_t se, pad;
};
// The host's long double may take 16 bytes, so passing it in place of this record would shift
// every argument after it. The size is therefore fixed here at compile time.
static_assert(sizeof(LD12) == 12);
struct C8 {
  float re, im;
};
struct C16 {
  double re, im;
};
// Eleven 32-bit fields without gaps, which lets the driver record the structure whole and so
// compare every field the routine left in it.
struct Cvt {
  int32_t precision, scale, flags, expLetter, expWidth, sign, point, headLen, headZeros, tailLen, tailZeros;
};
// The reserved members are named after their byte offsets, 0, 12 and 24, and hold the others in
// place: flagsByte lands at 20, flagsWord at 30, prefixLen at 32. Removing or resizing one would
// move everything behind it.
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
// The library hands its handler a pointer to this record, and retval is read back after the
// handler returns, so record_handler can write a replacement there.
struct Exc {
  int32_t type;
  const char *name;
  double arg1, arg2, retval;
};
using Handler = int (*)(Exc *);

// ---------------------------------------------------------------------------------------------
// Random numbers: splitmix64, seeded per export, build and variant.
struct Rng {
  // The whole state of the generator. Two generators with equal s give equal sequences, so the
  // number and order of draws in the gen functions is part of what a seed means: one draw added or
  // removed changes all later inputs.
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t u32() { return uint32_t(next() >> 32); }
  // Scales the top 32 bits into 0 to n - 1 by a multiplication instead of a remainder. With n =
  // 100 and a top half of 0x80000000 the product shifted down is 50. Both factors are below 2^32,
  // so the product fits in 64 bits.
  unsigned below(unsigned n) { return unsigned((next() >> 32) * n >> 32); }
  // The top 53 bits times 2^-53: every result is an exact double in [0, 1), and 1 itself cannot
  // occur.
  double unit() { return double(next() >> 11) * 0x1p-53; }
  bool coin() { return next() >> 63; }
};

// Depends on the characters alone, not on the row's position or on the process, so an export keeps
// its input stream when rows are added, --only is used or the work is split differently.
uint64_t hash_name(const std::string &s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

double from_bits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}
uint64_t bits_of(double d) {
  uint64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}
float f_from_bits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}
// Assembles an extended value from its fields. The integer bit is explicit in this format, so the
// caller supplies it as the top bit of sig: exponent 16383 with 0x8000000000000000 is 1.0, and the
// same exponent without that bit is an unsupported encoding.
long double x_make(bool neg, unsigned exp, uint64_t sig) {
  long double r = 0;
  unsigned char b[16] = {};
  std::memcpy(b, &sig, 8);
  uint16_t se = uint16_t((neg ? 0x8000 : 0) | (exp & 0x7FFF));
  std::memcpy(b + 8, &se, 2);
  std::memcpy(&r, b, 10);
  return r;
}
LD12 ld_of(long double x) {
  LD12 r{};
  // Ten bytes are the value; the rest of a long double is padding of undefined content. Starting
  // from a zeroed record keeps pad at 0 and the arguments of both sides the same.
  std::memcpy(&r, &x, 10);
  return r;
}

// NaNs are spelled as bits because an ordinary literal gives neither a signalling NaN nor a chosen
// payload. Around thresholds the table holds both neighbours: 709.782712893384 lies just below the
// logarithm of the largest double, and the nextafter entry after it is the first value beyond.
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

// The centres that gen_double scatters values around: zeros of trigonometric functions and their
// fractions, overflow and underflow bounds, and powers of two where the spacing of doubles or an
// integer range ends.
const double kNearPoints[] = {1.0,      -1.0,      0.5,        2.0,   3.141592653589793, 1.5707963267948966,
                              0.7853981633974483,  709.782712893384, 710.4758600739439, -745.1332191019411,
                              -708.3964185322641,  DBL_MAX,    DBL_MIN, 0x1p-1022, 1e308, 0.0,
                              88.72283935546875,   1e-8,       1e15,  0x1p63, 0x1p52, 0x1p31, 10.0, 1e-308};

// Mixes seven kinds of value, chosen by a percentage: 12 special, 18 uniform in a span, 25 of
// moderate exponent, 20 of any finite exponent, 10 near a critical point, 10 whole or half numbers
// and 5 raw bit patterns. The sign is drawn before the choice is acted on, even where a branch
// does not use it.
double gen_double(Rng &r) {
  unsigned k = r.below(100);
  bool neg = r.coin();
  if (k < 12) return kSpecialD[r.below(kSpecialDCount)];
  if (k < 30) {
    static const double spans[] = {1, 2, 4, 8, 16, 32, 100, 710, 1000, 1e5, 1e10, 1e20};
    double a = spans[r.below(12)];
    return (2 * r.unit() - 1) * a;
  }
  if (k < 55) {
    // A significand in [1, 2) times 2^-60 to 2^60, which spreads the magnitudes evenly over the
    // binades where most functions have ordinary results.
    double m = 1 + r.unit();
    double v = std::ldexp(m, int(r.below(121)) - 60);
    return neg ? -v : v;
  }
  if (k < 75) {
    // The exponent field runs from 0 to 2046, so infinities and NaNs (field 2047) are left to
    // other branches, while field 0 yields zeros and denormals.
    uint64_t e = r.below(2047);
    uint64_t m = r.next() & 0xFFFFFFFFFFFFFull;
    return from_bits((uint64_t(neg) << 63) | (e << 52) | m);
  }
  if (k < 85) {
    double p = kNearPoints[r.below(sizeof kNearPoints / sizeof kNearPoints[0])];
    if (neg && r.coin()) p = -p;
    if (r.coin()) {
      // Moves up to eight representable values to either side. From 1.0, three steps up give 1 + 3
      // * 2^-52; from the largest double a step up reaches infinity, where further steps stay.
      int steps = int(r.below(17)) - 8;
      double target = steps < 0 ? -INFINITY : INFINITY;
      for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) p = std::nextafter(p, target);
      return p;
    }
    // Otherwise the point is disturbed by a relative amount below 2^-k with k from 0 to 49, so
    // some values fall far away and others within a few units in the last place. A centre of 0.0
    // stays zero.
    return p * (1 + (2 * r.unit() - 1) * std::ldexp(1.0, -int(r.below(50))));
  }
  if (k < 95) {
    // Whole numbers below 2^61. The added half survives below 2^52 only; above that doubles have
    // no room for it and the sum rounds back to a whole number.
    int w = int(r.below(62));
    double v = std::floor(r.unit() * std::ldexp(1.0, w));
    if (r.coin()) v += 0.5;
    return neg ? -v : v;
  }
  return from_bits(r.next());
}

// A second argument of a power: integers and half-integers are common.
double gen_exponent(Rng &r) {
  unsigned k = r.below(100);
  // Random doubles are rarely whole, and a negative base has a real power only for a whole
  // exponent. A quarter of the draws are therefore integers from -40 to 40, and a tenth the same
  // range moved up by one half.
  if (k < 25) return double(int(r.below(81)) - 40);
  if (k < 35) return (double(int(r.below(81)) - 40)) + 0.5;
  // An odd 32-bit integer times 2^0 to 2^39. It is exact in a double, and it exercises the test
  // for an odd or even exponent well beyond the int range.
  if (k < 40) return std::ldexp(double(r.u32() | 1u), int(r.below(40)));
  return gen_double(r);
}

float gen_float(Rng &r) {
  static const float sf[] = {0.0f, -0.0f, INFINITY, -INFINITY, f_from_bits(0x7FC00000), f_from_bits(0xFFC00000),
                             f_from_bits(0x7F800001), FLT_MIN, FLT_TRUE_MIN, f_from_bits(0x007FFFFF), FLT_MAX,
                             -FLT_MAX, 1.0f, -1.0f, 88.72283935546875f, 89.41598510742188f, -103.97f, 0.5f,
                             3.14159274f, 1.57079637f, 16777216.0f, 1e-30f};
  unsigned k = r.below(100);
  if (k < 10) return sf[r.below(sizeof sf / sizeof sf[0])];
  if (k < 20) return f_from_bits(r.u32());
  double d = gen_double(r);
  // Narrowing sends large doubles to infinity and small ones to float denormals or zero, so the
  // float's own range ends are met often without a separate branch for them.
  return float(d);
}

long double gen_x(Rng &r) {
  unsigned k = r.below(100);
  if (k < 60) return (long double)gen_double(r);
  bool neg = r.coin();
  // Binary exponents from -70 to 69 with all 64 significand bits random; setting the top bit makes
  // the number normal. Most of these values have no exact double.
  if (k < 80) return x_make(neg, 16383 - 70 + r.below(140), r.next() | 0x8000000000000000ull);
  if (k < 88) return x_make(neg, r.below(0x8000), r.next() | 0x8000000000000000ull);
  if (k < 92) {
    // extended-only extremes: denormals, the largest finite, near the double thresholds
    static const int exps[] = {0, 1, 0x7FFE, 0x7FFF, 16383 - 1022, 16383 - 1075, 16383 + 1023, 16383 + 1024};
    // Half of the significands are random with the integer bit set, a quarter are the bare integer
    // bit and a quarter are left as drawn. With exponent field 0x7FFF the bare bit makes an
    // infinity and the other normal patterns make NaNs.
    uint64_t s = r.coin() ? (r.next() | 0x8000000000000000ull) : (r.coin() ? 0x8000000000000000ull : r.next());
    return x_make(neg, exps[r.below(8)], s);
  }
  if (k < 95) return x_make(neg, r.below(0x8000), r.next() & 0x7FFFFFFFFFFFFFFFull); // unsupported encodings
  long double v = (long double)gen_double(r);
  // a value with bits below double precision
  LD12 b = ld_of(v);
  // A double fills 53 of the 64 significand bits, so the low 11 are free, and 0x7FF flips just
  // those. Zero, infinity and NaN are passed over: a bit flipped in an infinity would turn it into
  // a NaN, and one in a zero would make a denormal.
  if ((b.se & 0x7FFF) != 0 && (b.se & 0x7FFF) != 0x7FFF) b.lo ^= r.u32() & 0x7FF;
  long double out = 0;
  std::memcpy(&out, &b, 10);
  return out;
}

// Half of the integers are small powers from -40 to 40. The table adds the ends of the int range
// and exponents at the edges of double and extended, where scaling a number overflows, underflows
// or becomes denormal.
int gen_int(Rng &r) {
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
void gen_text(Rng &r, char *out, size_t cap) {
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
    // The buffer cuts long output at 63 characters. A value of 1e300 under %.0f thus becomes a run
    // of 63 digits, which tests a parser with far more digits than a number can hold.
    std::snprintf(buf, sizeof buf, fm[r.below(9)], d);
    s = buf;
  } else if (k < 55) {
    char buf[80];
    long double x = gen_x(r);
    std::snprintf(buf, sizeof buf, r.coin() ? "%.21Lg" : "%.25Le", x);
    s = buf;
  } else {
    // Every part is optional: up to three blanks, a sign in two cases of four, extra zeros,
    // digits, a point with more digits, an exponent and a stray last character. The digit counts
    // can be 0, so forms such as a lone point or an exponent without digits arise by themselves.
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
      // Exponents have up to three digits, and in one case of ten up to seven, to pass the largest
      // decimal exponent of every format and test how the parser limits it.
      digits(int(r.below(r.below(10) == 0 ? 8 : 4)));
    }
    if (r.below(6) == 0) s += "x,;e.+-"[r.below(7)];
  }
  // A cut may fall inside the exponent or the digits; the result is still a valid input, since
  // malformed texts are wanted too. The copy takes the terminator along.
  if (s.size() >= cap) s.resize(cap - 1);
  std::memcpy(out, s.c_str(), s.size() + 1);
}

// ---------------------------------------------------------------------------------------------
// What one call gave.
struct Rec {
  // Arguments and result are kept as bit patterns, so equal NaNs count as equal and a zero of the
  // other sign counts as a difference, which a comparison of doubles would get the wrong way
  // round.
  int32_t type;
  char name[16];
  uint64_t a1, a2, rv;
};
// The driver appends the return value and every out-parameter to buf as one byte string, so a
// single comparison serves every signature. The remaining members hold side effects, which
// run_call fills in after the call.
struct Outcome {
  unsigned char buf[1024];
  unsigned len = 0;
  int32_t err = 0;
  uint16_t cw = 0, sw = 0;
  uint32_t mx = 0;
  uint32_t hooks[4] = {}; // the companion's hook counters (F8DivZero, F8InvalidOp, F8OverFlow, signal init)
  int nrec = 0;    // handler records kept (the first two)
  int reports = 0; // handler calls
  Rec rec[2];
  std::string text;

  void put(const void *p, size_t n) {
    // Bytes beyond the 1024 are dropped and len stops at the end, so no driver can write past the
    // buffer.
    if (len + n > sizeof buf) n = sizeof buf - len;
    std::memcpy(buf + len, p, n);
    len += unsigned(n);
  }
  // Stores the object's raw bytes, padding included. Types passed here need either no padding or
  // padding with a fixed content; an extended value goes through x() for that reason.
  template <class T> void val(const T &v) { put(&v, sizeof v); }
  void x(long double v) { put(&v, 10); }
  void str(const char *s, size_t cap) {
    // A null pointer is stored as a length of 0xFFFFFFFF, which keeps it apart from an empty text
    // of length 0. The length before the characters also keeps what is appended next from blending
    // with them.
    if (!s) {
      val(uint32_t(0xFFFFFFFF));
      return;
    }
    size_t n = strnlen(s, cap);
    val(uint32_t(n));
    put(s, n);
  }
  void wstr(const wchar_t *s, size_t cap) {
    if (!s) {
      val(uint32_t(0xFFFFFFFF));
      return;
    }
    size_t n = 0;
    while (n < cap && s[n]) ++n;
    val(uint32_t(n));
    put(s, n * sizeof(wchar_t));
  }
  // Equality is bitwise throughout. Lengths and record counts are compared before the bytes, and
  // only the parts in use are read, because an Outcome serves many calls and still holds older
  // data behind len and nrec.
  bool same(const Outcome &o) const {
    return len == o.len && err == o.err && std::memcmp(hooks, o.hooks, sizeof hooks) == 0 && cw == o.cw &&
           sw == o.sw && mx == o.mx && nrec == o.nrec && reports == o.reports &&
           std::memcmp(buf, o.buf, len) == 0 && std::memcmp(rec, o.rec, sizeof(Rec) * unsigned(nrec)) == 0 &&
           text == o.text;
  }
  // Prints at most 96 result bytes, and hook counters, handler records and error text only where
  // there are any, to keep a sample on one line.
  std::string show() const {
    std::string s;
    char b[64];
    s += "result bytes ";
    for (unsigned i = 0; i < len && i < 96; ++i) {
      std::snprintf(b, sizeof b, "%02x", buf[i]);
      s += b;
    }
    if (len > 96) s += "...";
    std::snprintf(b, sizeof b, " errno %d cw %04x sw %02x mxcsr %02x", err, cw, sw, mx);
    s += b;
    if (hooks[0] | hooks[1] | hooks[2] | hooks[3]) {
      std::snprintf(b, sizeof b, " hooks %u,%u,%u,%u", hooks[0], hooks[1], hooks[2], hooks[3]);
      s += b;
    }
    for (int i = 0; i < nrec; ++i) {
      char h[160];
      std::snprintf(h, sizeof h, " handler{%d %s %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "}", rec[i].type,
                    rec[i].name, rec[i].a1, rec[i].a2, rec[i].rv);
      s += h;
    }
    if (reports > nrec) s += " (" + std::to_string(reports) + " handler calls)";
    if (!text.empty()) {
      s += " stderr \"";
      for (char c : text) s += c == '\n' ? std::string("\\n") : std::string(1, c);
      s += "\"";
    }
    return s;
  }
};

// The handler and the captured standard error stream are shared by both sides; calls are sequential.
Outcome *g_cur = nullptr;
// Set by run_build before each input. Mode 0 is used by run_call to decide whether a handler is
// installed; mode 2 is tested in the handler itself.
int g_handler_mode = 0; // 0 none installed, 1 recording, 2 recording and replacing the result
uint64_t g_replace_bits = 0;
std::string g_text;

// Runs inside the library call, so it writes to whichever Outcome run_call has put in g_cur. All
// calls are counted in reports, but the details of the first two alone are kept.
int record_handler(Exc *e) {
  if (g_cur) ++g_cur->reports;
  if (g_cur && g_cur->nrec < 2) {
    Rec &r = g_cur->rec[g_cur->nrec++];
    // Clears the rest of the name and any alignment gap, since same() compares whole records with
    // memcmp and leftovers there would look like differences.
    std::memset(&r, 0, sizeof r);
    r.type = e->type;
    if (e->name) std::strncpy(r.name, e->name, sizeof r.name - 1);
    else std::strcpy(r.name, "(null)");
    r.a1 = bits_of(e->arg1);
    r.a2 = bits_of(e->arg2);
    r.rv = bits_of(e->retval);
  }
  // In this mode the result is replaced and 1 returned; otherwise 0 is returned and the record
  // left alone. Both answers are thus tried on the library.
  if (g_handler_mode == 2) {
    e->retval = from_bits(g_replace_bits);
    return 1;
  }
  return 0;
}

ssize_t capture_write(void *, const char *buf, size_t n) {
  g_text.append(buf, n);
  // Reporting all n bytes as written is what a stream expects for success; a smaller count would
  // be taken as a write error.
  return ssize_t(n);
}

// ---------------------------------------------------------------------------------------------
// The floating-point environment around a call.
inline void set_cw(uint16_t cw) { __asm__ volatile("fldcw %0" ::"m"(cw)); }
// This and the status read use the forms that do not wait, so a pending exception is not raised by
// the act of looking.
inline uint16_t get_cw() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
inline uint16_t get_sw() {
  uint16_t sw;
  __asm__ volatile("fnstsw %0" : "=m"(sw));
  return sw;
}
inline void set_mx(uint32_t m) { __asm__ volatile("ldmxcsr %0" ::"m"(m)); }
inline uint32_t get_mx() {
  uint32_t m;
  __asm__ volatile("stmxcsr %0" : "=m"(m));
  return m;
}
inline void clear_x87_flags() { __asm__ volatile("fnclex"); }
// The x87 has no instruction that sets status flags directly. The environment is stored, its six
// flag bits are replaced and it is loaded again. Storing masks all exceptions as a side effect,
// and loading the saved copy brings the caller's control word back.
void raise_x87_flags(uint16_t flags) {
  struct {
    uint32_t cw, sw, tag, ip, cs, dp, ds;
  } env;
  __asm__ volatile("fnstenv %0" : "=m"(env));
  env.sw = (env.sw & ~0x3Fu) | (flags & 0x3F);
  __asm__ volatile("fldenv %0" ::"m"(env));
}

// ---------------------------------------------------------------------------------------------
// The build list of this tree (numlib/CMakeLists.txt generates it): both trees have these builds.
struct Build {
  // library is both the name used in the rows and options and the stem of the .so file; companion
  // is the stem of the file that must be loaded before it.
  const char *library, *flavour, *companion;
};
const Build kBuilds[] = {
#include "builds.inc"
};
// Gives null for an unknown name. Lib::open turns that into a message, and fpu_build treats it as
// not being of the coprocessor flavour.
const Build *build_of(const std::string &library) {
  for (const Build &b : kBuilds)
    if (library == b.library) return &b;
  return nullptr;
}
// The coprocessor flavour has one path; the calls builds choose theirs at each call.
bool fpu_build(const std::string &library) {
  const Build *b = build_of(library);
  return b && std::strcmp(b->flavour, "fpu") == 0;
}

// ---------------------------------------------------------------------------------------------
// One library build of one tree, in its own namespace.
struct Lib {
  // Handles and addresses for one side of the comparison. The handles are not closed, so the raw
  // addresses taken from them hold for the life of the process, which is a short-lived child.
  std::string path;
  void *rt = nullptr, *lib = nullptr;
  std::map<std::string, void *> exports;
  unsigned char *real87 = nullptr;
  int *(*errno_loc)() = nullptr;
  void (*set_matherr)(Handler) = nullptr;
  void **fpe_slot = nullptr;
  void *sigfpe_handler = nullptr;
  unsigned (*hook_count)(int) = nullptr;
  void (*reset_hooks)() = nullptr;

  // set_matherr_name: the build's export name of _set_matherr (empty if it has none).
  bool open(const std::string &dir, const std::string &build, const std::string &set_matherr_name,
            std::string &why) {
    const Build *b = build_of(build);
    if (!b) {
      why = build + " is not a build of this tree";
      return false;
    }
    std::string rtpath = dir + "/" + b->companion + ".so";
    path = dir + "/" + build + ".so";
    // A new namespace brings its own copy of the C library and of all globals. Without it, loading
    // B would reuse or clash with the symbols of A, as both sides export the same names.
    rt = dlmopen(LM_ID_NEWLM, rtpath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!rt) {
      why = std::string("cannot load ") + rtpath + ": " + dlerror();
      return false;
    }
    Lmid_t id;
    // The library has to go into the namespace the companion just opened, and its number is known
    // only by asking for it. A second new namespace would give the library another set of globals
    // than the ones read below.
    if (dlinfo(rt, RTLD_DI_LMID, &id) != 0) {
      why = "no namespace id";
      return false;
    }
    lib = dlmopen(id, path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      why = std::string("cannot load ") + path + ": " + dlerror();
      return false;
    }
    struct Row {
      const char *name;
      void *address;
    };
    auto *table = static_cast<const Row *>(dlsym(lib, "numlib_exports"));
    if (!table) {
      why = path + " has no numlib_exports table";
      return false;
    }
    // The table ends at the entry with a null name. Exports are found through it and not by dlsym,
    // so they are known under their table names, and run_build can list entries that have no row.
    for (; table->name; ++table) exports[table->name] = table->address;
    real87 = static_cast<unsigned char *>(dlsym(rt, "__real87"));
    // Looked up from the library, so it gives the errno of this namespace. The tool's own errno is
    // a separate variable and is not touched by the calls under test.
    errno_loc = reinterpret_cast<int *(*)()>(dlsym(lib, "__errno_location"));
    fpe_slot = static_cast<void **>(dlsym(rt, "__FPE_handler"));
    sigfpe_handler = dlsym(rt, "__sigfpe_handler");
    hook_count = reinterpret_cast<unsigned (*)(int)>(dlsym(rt, "rtcore_hook_count"));
    reset_hooks = reinterpret_cast<void (*)()>(dlsym(rt, "rtcore_reset_hook_counts"));
    // A build without this export leaves the pointer null, and run_call then leaves out the
    // handler.
    auto sm = exports.find(set_matherr_name);
    if (sm != exports.end()) set_matherr = reinterpret_cast<void (*)(Handler)>(sm->second);
    // The namespace's own C library: its standard error stream becomes a capture.
    auto *stderr_slot = static_cast<FILE **>(dlsym(rt, "stderr"));
    // A stream has to be made by the same C library that writes to it, so the function is taken
    // from the namespace instead of calling the tool's own.
    auto *fopencookie_ns = reinterpret_cast<FILE *(*)(void *, const char *, cookie_io_functions_t)>(
        dlsym(rt, "fopencookie"));
    auto *setvbuf_ns = reinterpret_cast<int (*)(FILE *, char *, int, size_t)>(dlsym(rt, "setvbuf"));
    // These five are needed by every call or by the capture. The slot, the handler address and the
    // hook counters may be null, and the code that uses them tests for it or compares them as they
    // are.
    if (!real87 || !errno_loc || !stderr_slot || !fopencookie_ns || !setvbuf_ns) {
      why = "the companion or its C library lacks a symbol the tool needs";
      return false;
    }
    cookie_io_functions_t io{};
    // Writing is the one operation supplied; the stream is opened for writing and needs no other.
    io.write = capture_write;
    FILE *f = fopencookie_ns(nullptr, "w", io);
    if (!f) {
      why = "cannot open the capture stream";
      return false;
    }
    // Without a buffer each piece of output reaches g_text during the call. Buffered text would
    // arrive later and be counted for another input or be lost.
    setvbuf_ns(f, nullptr, _IONBF, 0);
    *stderr_slot = f;
    return true;
  }
  void *find(const std::string &name) const {
    auto it = exports.find(name);
    return it == exports.end() ? nullptr : it->second;
  }
};

// The state a call starts from.
struct Env {
  // Round to nearest, 64-bit precision and all exceptions masked, the state the x87 has after
  // initialisation. run_build replaces it for each variant.
  uint16_t cw = 0x037F;
  int real87 = 1;
  uint16_t pre_sw = 0; // x87 exception flags raised before the call
  uint32_t pre_mx = 0; // SSE exception flags raised before the call
};

// Performs one call under a controlled state and collects its side effects. Library calls for the
// set-up come first, the floating-point state is set last, and it is read first after the call, so
// that as little as possible of the tool's own work shows in the flags.
template <class F> void run_call(Lib &L, const Env &env, Outcome &o, F &&f) {
  o.len = 0;
  o.nrec = 0;
  o.reports = 0;
  o.text.clear();
  g_cur = &o;
  g_text.clear();
  // Installed anew for each call because the mode changes from input to input; mode 0 passes null,
  // which takes the handler away.
  if (L.set_matherr) L.set_matherr(g_handler_mode ? record_handler : nullptr);
  *L.real87 = uint8_t(env.real87);
  *L.errno_loc() = 0;
  if (L.reset_hooks) L.reset_hooks();
  set_cw(env.cw);
  // Old flags go first, then the requested ones are raised, so the status word starts with exactly
  // env.pre_sw.
  clear_x87_flags();
  if (env.pre_sw) raise_x87_flags(env.pre_sw);
  // 0x1F80 masks all SSE exceptions and rounds to nearest; the low six bits are the exception
  // flags, which pre_mx sets.
  set_mx(0x1F80 | env.pre_mx);
  f(o);
  // Flags are sticky, so any arithmetic placed between the call and these reads would add its own.
  // The masks keep the six exception flags and drop, for instance, the stack position in the x87
  // status word.
  o.mx = get_mx() & 0x3F;
  o.sw = get_sw() & 0x3F;
  // The control word is kept whole: a routine that changes rounding or precision and does not
  // restore it the same way as the other side shows up as a difference.
  o.cw = get_cw();
  // Back to the default state before the tool goes on, as variants with 24-bit precision or
  // another rounding would otherwise alter the generation of the next input.
  set_mx(0x1F80);
  set_cw(0x037F);
  clear_x87_flags();
  o.err = *L.errno_loc();
  for (int k = 0; k < 4; ++k) o.hooks[k] = L.hook_count ? L.hook_count(k) : 0;
  // Copied out because g_text is emptied by the next call, the one to the other library.
  o.text = g_text;
  g_cur = nullptr;
  if (L.set_matherr) L.set_matherr(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Inputs and drivers.
struct In {
  // Room for the arguments of any signature. A driver fills and reads the members it needs and
  // leaves the others as an earlier input left them. Both sides get the same object, so a call
  // that writes through a pointer must be given a copy.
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

std::string hex_d(double d) {
  char b[32];
  std::snprintf(b, sizeof b, "%016" PRIx64, bits_of(d));
  return b;
}
std::string hex_f(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  char b[16];
  std::snprintf(b, sizeof b, "%08x", u);
  return b;
}
std::string hex_x(long double x) {
  LD12 l = ld_of(x);
  char b[32];
  // Sign and exponent, a colon, then the significand from high to low: 1.0 prints as
  // 3fff:8000000000000000.
  std::snprintf(b, sizeof b, "%04x:%08x%08x", l.se, l.hi, l.lo);
  return b;
}
std::string hex_L(const LD12 &l) {
  char b[32];
  std::snprintf(b, sizeof b, "%04x:%08x%08x", l.se, l.hi, l.lo);
  return b;
}
std::string quote(const char *s) {
  std::string r = "\"";
  for (; *s; ++s) {
    if (*s == '\n') r += "\\n";
    else if (*s == '\t') r += "\\t";
    else r += *s;
  }
  return r + "\"";
}

// Decides how many inputs an export gets, through group_count; it has no effect on how the export
// is called.
enum class Group { Real, Decimal, Extended, Complex, Bessel, Report, Frame };

// What run_build needs for one export: gen draws an input, call casts the address to the right
// type and stores the results, show prints the input for a report. The closures hold no reference
// to make_driver's locals, since they outlive it.
struct Driver {
  Group group = Group::Real;
  std::function<void(Rng &, In &)> gen;
  std::function<void(void *, In &, Outcome &)> call;
  std::function<std::string(const In &)> show;
  // An export whose routine is fetched through it (the hooks' getters).
  std::string via;
};

using D_D = double (*)(double);
using D_DD = double (*)(double, double);
using F_F = float (*)(float);
using F_FF = float (*)(float, float);
using X_X = long double (*)(long double);
using X_XX = long double (*)(long double, long double);

void gen_ld_pair(Rng &r, In &in) {
  in.x[0] = gen_x(r);
  // Independent values are almost never equal or opposite, so an eighth of the pairs are made
  // equal and a tenth opposite. These reach the equal case of comparisons and full cancellation in
  // sums.
  in.x[1] = r.below(8) == 0 ? in.x[0] : gen_x(r);
  if (r.below(10) == 0) in.x[1] = -in.x[0];
  // Taken after the adjustments, so the 12-byte copies and the long doubles hold the same values
  // whichever a driver uses.
  in.L[0] = ld_of(in.x[0]);
  in.L[1] = ld_of(in.x[1]);
}

void gen_c16(Rng &r, C16 &c) {
  c.re = gen_double(r);
  // A zero part is made common on purpose: purely real and purely imaginary numbers meet special
  // cases of division, powers and logarithms, and the sign of the zero can choose the side of a
  // branch cut.
  c.im = r.below(10) == 0 ? 0.0 : gen_double(r);
  if (r.below(8) == 0) c.re = r.coin() ? 0.0 : -0.0;
}
void gen_c8(Rng &r, C8 &c) {
  c.re = gen_float(r);
  c.im = r.below(10) == 0 ? 0.0f : gen_float(r);
}

// Includes an empty name and one of 26 characters. The latter is longer than the 15 that a handler
// record keeps, so it also tests how a routine copies or prints a long name.
const char *const kNames[] = {"acos", "asin", "sqrt", "exp", "cosh", "sinh", "pow", "acosh", "log2", "log",
                              "log10", "atanh", "atan2", "ipow", "dpowi", "cos", "sin", "tan", "y0", "y1", "yn",
                              "mod", "cotan", "", "a_name_longer_than_sixteen"};

unsigned gen_code(Rng &r) {
  static const unsigned kinds[] = {0x40, 0x80, 0x100, 0x200, 0x400, 0x800};
  static const unsigned defaults[] = {0, 0x1000, 0x2000, 0x4000, 0x8000};
  // Joins a number from 0 to 23, one bit from kinds and at most one from defaults: 7, 0x40 and
  // 0x2000 make 0x2047.
  unsigned code = r.below(24) | kinds[r.below(6)] | defaults[r.below(5)];
  if (r.below(20) == 0) code = r.below(24) | (r.u32() & 0xFFC0); // odd combinations too
  return code;
}

// Builds the driver of one export from its signature; a name-specific driver first.
bool make_driver(const std::string &name, const std::string &sig, Driver &dv, std::string &skip) {
  auto strip = [](std::string s) {
    std::string r;
    for (char c : s)
      if (c != ' ') r += c;
    return r;
  };
  std::string s = strip(sig);
  std::string base = name;

  if (base == "_set_matherr") {
    skip = "the harness installs its handler through it around every call of every export";
    return false;
  }
  if (base == "__grab_fpe") {
    dv.group = Group::Frame;
    dv.gen = [](Rng &, In &) {};
    // The routine returns nothing, so nothing is stored here; run_build appends whether the slot
    // was set.
    dv.call = [](void *fn, In &, Outcome &) { reinterpret_cast<void (*)()>(fn)(); };
    dv.show = [](const In &) { return std::string("()"); };
    return true; // the slot is checked by the caller of the driver (see run_export)
  }
  if (s == "unsigned()") { // _status87, _clear87: flags raised before the call
    dv.group = Group::Frame;
    dv.gen = [](Rng &r, In &in) {
      // Any combination of the six flags, chosen separately for the two units, so that a routine
      // that merges or clears them is seen to treat each one.
      in.env.pre_sw = uint16_t(r.below(64));
      in.env.pre_mx = r.below(64);
    };
    dv.call = [](void *fn, In &, Outcome &o) { o.val(reinterpret_cast<unsigned (*)()>(fn)()); };
    dv.show = [](const In &in) {
      char b[64];
      std::snprintf(b, sizeof b, "x87 flags %02x sse flags %02x", in.env.pre_sw, in.env.pre_mx);
      return std::string(b);
    };
    return true;
  }
  if (s == "double(double)" || s == "int(double)") {
    // Two signatures share this branch, but the Bessel functions are picked out by name to get the
    // smaller number of calls.
    dv.group = (base == "j0" || base == "j1" || base == "y0" || base == "y1") ? Group::Bessel : Group::Real;
    dv.gen = [](Rng &r, In &in) { in.d[0] = gen_double(r); };
    if (s == "int(double)") dv.call = [](void *fn, In &in, Outcome &o) { o.val(reinterpret_cast<int (*)(double)>(fn)(in.d[0])); };
    else dv.call = [](void *fn, In &in, Outcome &o) { o.val(reinterpret_cast<D_D>(fn)(in.d[0])); };
    dv.show = [](const In &in) { return hex_d(in.d[0]); };
    return true;
  }
  if (s == "double(double,double)") {
    // Powers are recognised by name, as the signature says nothing of it; they take gen_exponent
    // for the second argument, and the others get equal arguments one time in ten.
    bool power = base.find("POW") != std::string::npos || base.find("pow") != std::string::npos ||
                 base.find("PowRR") != std::string::npos;
    dv.gen = [power](Rng &r, In &in) {
      in.d[0] = gen_double(r);
      in.d[1] = power ? gen_exponent(r) : (r.below(10) == 0 ? in.d[0] : gen_double(r));
    };
    dv.call = [](void *fn, In &in, Outcome &o) { o.val(reinterpret_cast<D_DD>(fn)(in.d[0], in.d[1])); };
    dv.show = [](const In &in) { return hex_d(in.d[0]) + " " + hex_d(in.d[1]); };
    return true;
  }
  if (s == "float(float)") {
    dv.gen = [](Rng &r, In &in) { in.f[0] = gen_float(r); };
    dv.call = [](void *fn, In &in, Outcome &o) { o.val(reinterpret_cast<F_F>(fn)(in.f[0])); };
    dv.show = [](const In &in) { return hex_f(in.f[0]); };
    return true;
  }
  if (s == "float(float,float)") {
    bool power = base.find("POW") != std::string::npos;
    dv.gen = [power](Rng &r, In &in) {
      in.f[0] = gen_float(r);
      in.f[1] = power ? float(gen_exponent(r)) : gen_float(r);
    };
    dv.call = [](void *fn, In &in, Outcome &o) { o.val(reinterpret_cast<F_FF>(fn)(in.f[0], in.f[1])); };
    dv.show = [](const In &in) { return hex_f(in.f[0]) + " " + hex_f(in.f[1]); };
    return true;
  }
  if (s == "longdouble(longdouble)" || s == "int(longdouble)") {
    dv.gen = [](Rng &r, In &in) { in.x[0] = gen_x(r); };
    if (s == "int(longdouble)")
      dv.call = [](void *fn, In &in, Outcome &o) { o.val(reinterpret_cast<int (*)(long double)>(fn)(in.x[0])); };
    else dv.call = [](void *fn, In &in, Outcome &o) { o.x(reinterpret_cast<X_X>(fn)(in.x[0])); };
    dv.show = [](const In &in) { return hex_x(in.x[0]); };
    return true;
  }
  if (s == "longdouble(longdouble,longdouble)") {
    bool power = base.find("POW") != std::string::npos || base.find("PowRR") != std::string::npos;
    dv.gen = [power](Rng &r, In &in) {
      in.x[0] = gen_x(r);
      in.x[1] = power && r.coin() ? (long double)gen_exponent(r) : gen_x(r);
    };
    dv.call = [](void *fn, In &in, Outcome &o) { o.x(reinterpret_cast<X_XX>(fn)(in.x[0], in.x[1])); };
    dv.show = [](const In &in) { return hex_x(in.x[0]) + " " + hex_x(in.x[1]); };
    return true;
  }
  if (s == "double(double,int)" || s == "float(float,int)" || s == "longdouble(longdouble,int)") {
    int kind = s[0] == 'd' ? 0 : s[0] == 'f' ? 1 : 2;
    dv.gen = [](Rng &r, In &in) {
      // All three forms of the first argument are drawn whatever the signature, so the three kinds
      // consume the generator alike and one gen serves them.
      in.d[0] = gen_double(r);
      in.f[0] = gen_float(r);
      in.x[0] = gen_x(r);
      in.n[0] = gen_int(r);
    };
    dv.call = [kind](void *fn, In &in, Outcome &o) {
      if (kind == 0) o.val(reinterpret_cast<double (*)(double, int)>(fn)(in.d[0], in.n[0]));
      else if (kind == 1) o.val(reinterpret_cast<float (*)(float, int)>(fn)(in.f[0], in.n[0]));
      else o.x(reinterpret_cast<long double (*)(long double, int)>(fn)(in.x[0], in.n[0]));
    };
    dv.show = [kind](const In &in) {
      std::string a = kind == 0 ? hex_d(in.d[0]) : kind == 1 ? hex_f(in.f[0]) : hex_x(in.x[0]);
      return a + " " + std::to_string(in.n[0]);
    };
    return true;
  }
  if (s == "double(int,double)") { // jn, yn
    dv.group = Group::Bessel;
    dv.gen = [](Rng &r, In &in) {
      unsigned k = r.below(10);
      // Six draws in ten take an order from -10 to 10, the others from -300 to 300, which reaches
      // long recurrences and the order far above the argument.
      in.n[0] = k < 6 ? int(r.below(21)) - 10 : int(r.below(601)) - 300;
      in.d[0] = gen_double(r);
    };
    dv.call = [](void *fn, In &in, Outcome &o) {
      o.val(reinterpret_cast<double (*)(int, double)>(fn)(in.n[0], in.d[0]));
    };
    dv.show = [](const In &in) { return std::to_string(in.n[0]) + " " + hex_d(in.d[0]); };
    return true;
  }
  if (s == "int(int,int)") {
    dv.gen = [](Rng &r, In &in) {
      // A quarter of the bases lie between -3 and 3, where powers do not overflow at once; half of
      // the exponents lie between -5 and 64, which passes the bit width of an int.
      in.n[0] = r.below(4) == 0 ? int(r.below(7)) - 3 : gen_int(r);
      in.n[1] = r.below(2) ? int(r.below(70)) - 5 : gen_int(r);
    };
    dv.call = [](void *fn, In &in, Outcome &o) { o.val(reinterpret_cast<int (*)(int, int)>(fn)(in.n[0], in.n[1])); };
    dv.show = [](const In &in) { return std::to_string(in.n[0]) + " " + std::to_string(in.n[1]); };
    return true;
  }
  if (s == "double(double,int*)") {
    dv.gen = [](Rng &r, In &in) { in.d[0] = gen_double(r); };
    dv.call = [](void *fn, In &in, Outcome &o) {
      // A recognisable pattern stands in the out-parameter. If one library writes it and the other
      // leaves it alone, the results differ; the same trick is used in the other drivers with
      // out-parameters.
      int e = 0x5A5A5A5A;
      o.val(reinterpret_cast<double (*)(double, int *)>(fn)(in.d[0], &e));
      o.val(e);
    };
    dv.show = [](const In &in) { return hex_d(in.d[0]); };
    return true;
  }
  if (s == "double(double,double*)") {
    dv.gen = [](Rng &r, In &in) { in.d[0] = gen_double(r); };
    dv.call = [](void *fn, In &in, Outcome &o) {
      double ip = from_bits(0x5A5A5A5A5A5A5A5Aull);
      o.val(reinterpret_cast<double (*)(double, double *)>(fn)(in.d[0], &ip));
      o.val(ip);
    };
    dv.show = [](const In &in) { return hex_d(in.d[0]); };
    return true;
  }
  if (s == "double(double,constdouble*,int)") { // _EvalPoly, _OddPoly
    dv.gen = [](Rng &r, In &in) {
      in.d[0] = r.coin() ? gen_double(r) : 4 * r.unit() - 2;
      // Degrees run up to 12, inside the 16 coefficients, and one input in fifty has a count of 0,
      // -1 or -2.
      in.n[0] = int(r.below(13));
      if (r.below(50) == 0) in.n[0] = -int(r.below(3));
      // Three quarters of the coefficients have magnitudes falling as far as 2^-29, like those of
      // a convergent series; the rest can be anything, infinities and NaNs included.
      for (int i = 0; i < 16; ++i) in.coef[i] = r.below(4) ? (2 * r.unit() - 1) * std::ldexp(1.0, -int(r.below(30))) : gen_double(r);
    };
    dv.call = [](void *fn, In &in, Outcome &o) {
      o.val(reinterpret_cast<double (*)(double, const double *, int)>(fn)(in.d[0], in.coef, in.n[0]));
    };
    dv.show = [](const In &in) {
      std::string t = hex_d(in.d[0]) + " n=" + std::to_string(in.n[0]) + " c=";
      for (int i = 0; i <= in.n[0] && i < 16; ++i) t += hex_d(in.coef[i]) + ",";
      return t;
    };
    return true;
  }
  if (s == "void(float*)") { // the in-place single entries
    dv.gen = [](Rng &r, In &in) { in.f[0] = gen_float(r); };
    dv.call = [](void *fn, In &in, Outcome &o) {
      // The routine overwrites its argument, so each side works on a copy. Passing in.f directly
      // would hand B the result of A.
      float v = in.f[0];
      reinterpret_cast<void (*)(float *)>(fn)(&v);
      o.val(v);
    };
    dv.show = [](const In &in) { return hex_f(in.f[0]); };
    return true;
  }
  if (s == "double(Complex16)" || s == "longdouble(Complex16)") {
    bool ext = s[0] == 'l';
    dv.group = Group::Complex;
    dv.gen = [](Rng &r, In &in) { gen_c16(r, in.c16[0]); };
    dv.call = [ext](void *fn, In &in, Outcome &o) {
      if (ext) o.x(reinterpret_cast<long double (*)(C16)>(fn)(in.c16[0]));
      else o.val(reinterpret_cast<double (*)(C16)>(fn)(in.c16[0]));
    };
    dv.show = [](const In &in) { return hex_d(in.c16[0].re) + "," + hex_d(in.c16[0].im); };
    return true;
  }
  if (s == "double(unsigned,unsigned)") { // difftime
    dv.gen = [](Rng &r, In &in) {
      in.u[0] = r.u32();
      // Half of the second times lie within about 500 of the first, on either side. The unsigned
      // sum wraps at the ends, so a pair such as 3 and 4294967290 can occur.
      in.u[1] = r.coin() ? r.u32() : in.u[0] + r.below(1000) - 500;
    };
    dv.call = [](void *fn, In &in, Outcome &o) {
      o.val(reinterpret_cast<double (*)(unsigned, unsigned)>(fn)(in.u[0], in.u[1]));
    };
    dv.show = [](const In &in) { return std::to_string(in.u[0]) + " " + std::to_string(in.u[1]); };
    return true;
  }
  if (s == "double(LongDouble)") {
    dv.gen = [](Rng &r, In &in) { in.L[0] = ld_of(gen_x(r)); };
    dv.call = [](void *fn, In &in, Outcome &o) { o.val(reinterpret_cast<double (*)(LD12)>(fn)(in.L[0])); };
    dv.show = [](const In &in) { return hex_L(in.L[0]); };
    return true;
  }
  if (s == "double(LongDouble,LongDouble)") {
    dv.gen = gen_ld_pair;
    dv.call = [](void *fn, In &in, Outcome &o) {
      o.val(reinterpret_cast<double (*)(LD12, LD12)>(fn)(in.L[0], in.L[1]));
    };
    dv.show = [](const In &in) { return hex_L(in.L[0]) + " " + hex_L(in.L[1]); };
    return true;
  }
  if (s == "int(longdouble*,unsigned,longdouble)" || s == "int(longdouble*,unsigned)") { // __@DSQRT, __@DEXP
    bool three = s.find(",longdouble)") != std::string::npos;
    dv.gen = [](Rng &r, In &in) {
      in.x[0] = gen_x(r);
      in.x[1] = gen_x(r);
      in.u[0] = r.below(4) ? 1 + r.below(4) : r.below(32);
    };
    dv.call = [three](void *fn, In &in, Outcome &o) {
      long double v = in.x[0];
      // The third argument is passed to the three-argument form alone; the rest of the call and
      // the two results, flag and value, are the same.
      int flag = three ? reinterpret_cast<int (*)(long double *, unsigned, long double)>(fn)(&v, in.u[0], in.x[1])
                       : reinterpret_cast<int (*)(long double *, unsigned)>(fn)(&v, in.u[0]);
      o.val(flag);
      o.x(v);
    };
    dv.show = [three](const In &in) {
      return hex_x(in.x[0]) + " " + std::to_string(in.u[0]) + (three ? " " + hex_x(in.x[1]) : std::string());
    };
    return true;
  }

  // Error reporting.
  if (s == "double(double,unsigned)" || s == "double(double,unsignedchar)") { // __log87_err, __math87_err
    bool byte = s.find("char") != std::string::npos;
    dv.group = Group::Report;
    dv.gen = [](Rng &r, In &in) {
      in.d[0] = gen_double(r);
      if (r.below(4) == 0) in.d[0] = r.coin() ? 0.0 : -0.0;
      in.u[0] = r.below(8) ? r.below(24) : r.u32();
    };
    dv.call = [byte](void *fn, In &in, Outcome &o) {
      // The byte form gets the code reduced below 24, and show applies the same reduction, so the
      // report prints what was passed.
      if (byte) o.val(reinterpret_cast<double (*)(double, unsigned char)>(fn)(in.d[0], (unsigned char)(in.u[0] % 24)));
      else o.val(reinterpret_cast<double (*)(double, unsigned)>(fn)(in.d[0], in.u[0]));
    };
    dv.show = [byte](const In &in) { return hex_d(in.d[0]) + " " + std::to_string(byte ? in.u[0] % 24 : in.u[0]); };
    return true;
  }
  if (s == "double(MathErrCode,constdouble*)" || s == "double(MathErrCode,constdouble*,constdouble*)") {
    // The comma behind the first pointer tells the forms apart; with one pointer a closing bracket
    // follows it instead.
    bool two = s.find(",constdouble*,") != std::string::npos;
    dv.group = Group::Report;
    dv.gen = [](Rng &r, In &in) {
      in.u[0] = gen_code(r);
      in.d[0] = gen_double(r);
      in.d[1] = gen_double(r);
    };
    dv.call = [two](void *fn, In &in, Outcome &o) {
      if (two) o.val(reinterpret_cast<double (*)(unsigned, const double *, const double *)>(fn)(in.u[0], &in.d[0], &in.d[1]));
      else o.val(reinterpret_cast<double (*)(unsigned, const double *)>(fn)(in.u[0], &in.d[0]));
    };
    dv.show = [two](const In &in) {
      char b[32];
      std::snprintf(b, sizeof b, "%04x ", in.u[0]);
      return b + hex_d(in.d[0]) + (two ? " " + hex_d(in.d[1]) : std::string());
    };
    return true;
  }
  if (s.rfind("Complex16(MathErrCode", 0) == 0 || s.rfind("Complex8(MathErrCode", 0) == 0) {
    // The eighth character is the 1 of Complex16 or the 8 of Complex8.
    bool wide = s[7] == '1';
    bool two = std::count(s.begin(), s.end(), '*') == 2;
    dv.group = Group::Report;
    dv.gen = [](Rng &r, In &in) {
      // Half of the inputs use one fixed code, whose number part is 7, so that one case gets many
      // operands; the other half varies the code.
      in.u[0] = r.coin() ? 0x2047 : gen_code(r);
      gen_c16(r, in.c16[0]);
      gen_c16(r, in.c16[1]);
      gen_c8(r, in.c8[0]);
      gen_c8(r, in.c8[1]);
    };
    dv.call = [wide, two](void *fn, In &in, Outcome &o) {
      if (wide) {
        C16 v = two ? reinterpret_cast<C16 (*)(unsigned, const C16 *, const C16 *)>(fn)(in.u[0], &in.c16[0], &in.c16[1])
                    : reinterpret_cast<C16 (*)(unsigned, const C16 *)>(fn)(in.u[0], &in.c16[0]);
        o.val(v);
      } else {
        C8 v = two ? reinterpret_cast<C8 (*)(unsigned, const C8 *, const C8 *)>(fn)(in.u[0], &in.c8[0], &in.c8[1])
                   : reinterpret_cast<C8 (*)(unsigned, const C8 *)>(fn)(in.u[0], &in.c8[0]);
        o.val(v);
      }
    };
    dv.show = [](const In &in) {
      char b[32];
      std::snprintf(b, sizeof b, "%04x", in.u[0]);
      return std::string(b);
    };
    return true;
  }
  if (s == "int(exception*)" || s == "double(exception*)") {
    bool dbl = s[0] == 'd';
    dv.group = Group::Report;
    dv.gen = [](Rng &r, In &in) {
      in.e.type = int32_t(r.below(9)) - 1;
      in.e.name = kNames[r.below(sizeof kNames / sizeof kNames[0])];
      in.e.arg1 = gen_double(r);
      in.e.arg2 = gen_double(r);
      in.e.retval = gen_double(r);
    };
    dv.call = [dbl](void *fn, In &in, Outcome &o) {
      // The routine or the handler may change the record, so each side starts from a copy, and all
      // fields are recorded afterwards.
      Exc e = in.e;
      if (dbl) o.val(reinterpret_cast<double (*)(Exc *)>(fn)(&e));
      else o.val(reinterpret_cast<int (*)(Exc *)>(fn)(&e));
      o.val(e.type);
      // Stores whether the pointer was left as it was, not its address, which would say nothing to
      // a reader of the report.
      o.val(e.name == in.e.name);
      o.val(e.arg1);
      o.val(e.arg2);
      o.val(e.retval);
    };
    dv.show = [](const In &in) {
      return std::to_string(in.e.type) + " " + in.e.name + " " + hex_d(in.e.arg1) + " " + hex_d(in.e.arg2) + " " +
             hex_d(in.e.retval);
    };
    return true;
  }

  // Decimal conversion.
  auto text_show = [](const In &in) { return quote(in.s); };
  auto gen_texts = [](Rng &r, In &in) {
    gen_text(r, in.s, sizeof in.s);
    size_t i = 0;
    // The cast to unsigned char keeps bytes above 127 from becoming negative wide characters.
    for (; in.s[i]; ++i) in.w[i] = (unsigned char)in.s[i];
    in.w[i] = 0;
    if (r.below(50) == 0 && i > 0) in.w[r.below(unsigned(i))] = wchar_t(0x660 + r.below(10)); // a wide digit elsewhere
  };
  if (s == "int(constchar*,LongDouble*,char**)" || s == "int(constwchar_t*,LongDouble*,wchar_t**)") {
    bool wide = s.find("wchar") != std::string::npos;
    dv.group = Group::Decimal;
    dv.gen = gen_texts;
    dv.call = [wide](void *fn, In &in, Outcome &o) {
      LD12 v{0xA5A5A5A5, 0xA5A5A5A5, 0xA5A5, 0xA5A5};
      long end = -1;
      int rc;
      if (wide) {
        wchar_t *e = nullptr;
        rc = reinterpret_cast<int (*)(const wchar_t *, LD12 *, wchar_t **)>(fn)(in.w, &v, &e);
        // The end position is stored as an offset from the start of the text, -1 meaning that no
        // end was given. For "12x" an end at the x is stored as 2.
        if (e) end = e - in.w;
      } else {
        char *e = nullptr;
        rc = reinterpret_cast<int (*)(const char *, LD12 *, char **)>(fn)(in.s, &v, &e);
        if (e) end = e - in.s;
      }
      o.val(rc);
      // Ten of the twelve bytes: the padding behind the value is not part of the result.
      o.put(&v, 10);
      o.val(end);
    };
    dv.show = text_show;
    return true;
  }
  if (s == "double(constchar*,char**)" || s == "double(constwchar_t*,wchar_t**)" || s == "double(constchar*)" ||
      s == "double(constwchar_t*)") {
    bool wide = s.find("wchar") != std::string::npos;
    bool end_arg = s.find("**") != std::string::npos;
    dv.group = Group::Decimal;
    dv.gen = gen_texts;
    dv.call = [wide, end_arg](void *fn, In &in, Outcome &o) {
      long end = -1;
      if (wide) {
        wchar_t *e = nullptr;
        double v = end_arg ? reinterpret_cast<double (*)(const wchar_t *, wchar_t **)>(fn)(in.w, &e)
                           : reinterpret_cast<double (*)(const wchar_t *)>(fn)(in.w);
        if (e) end = e - in.w;
        o.val(v);
      } else {
        char *e = nullptr;
        double v = end_arg ? reinterpret_cast<double (*)(const char *, char **)>(fn)(in.s, &e)
                           : reinterpret_cast<double (*)(const char *)>(fn)(in.s);
        if (e) end = e - in.s;
        o.val(v);
      }
      o.val(end);
    };
    dv.show = text_show;
    return true;
  }
  if (s == "void(constchar*,double*)") { // __cnvs2d
    dv.group = Group::Decimal;
    dv.gen = gen_texts;
    dv.call = [](void *fn, In &in, Outcome &o) {
      double v = from_bits(0x5A5A5A5A5A5A5A5Aull);
      reinterpret_cast<void (*)(const char *, double *)>(fn)(in.s, &v);
      o.val(v);
    };
    dv.show = text_show;
    return true;
  }
  if (s == "int(constdouble*,float*)") { // __cnvd2f
    dv.group = Group::Decimal;
    dv.gen = [](Rng &r, In &in) {
      // Half of the inputs lie within 5e-10, relative, of a float, far less than the float spacing
      // of about 1e-7. They test whether a value just beside a float returns to it, also at the
      // largest float, where the value can exceed the range slightly.
      in.d[0] = r.coin() ? gen_double(r) : double(gen_float(r)) * (1 + (r.unit() - 0.5) * 1e-9);
    };
    dv.call = [](void *fn, In &in, Outcome &o) {
      float v = f_from_bits(0x5A5A5A5A);
      o.val(reinterpret_cast<int (*)(const double *, float *)>(fn)(&in.d[0], &v));
      o.val(v);
    };
    dv.show = [](const In &in) { return hex_d(in.d[0]); };
    return true;
  }
  if (s == "void(constLongDouble*,CvtRequest*,char*)") { // __LDcvt
    dv.group = Group::Decimal;
    dv.gen = [](Rng &r, In &in) {
      in.L[0] = ld_of(r.coin() ? (long double)gen_double(r) : gen_x(r));
      std::memset(&in.cvt, 0, sizeof in.cvt);
      static const int forms[] = {1, 2, 4};
      // One of the three form bits together with any mix of the next three bits; one draw in
      // twenty replaces this with an arbitrary byte to meet combinations of forms.
      in.cvt.flags = forms[r.below(3)] | int(r.below(8) << 3);
      if (r.below(20) == 0) in.cvt.flags = int(r.below(256));
      in.cvt.precision = int(r.below(24)) - 2;
      in.cvt.scale = int(r.below(9)) - 3;
      // Now and then a precision or (fixed form) scale far beyond any text: counts near the ends
      // of their range, and around 2^24.
      static const int64_t far[] = {(1 << 24) - 1, 1 << 24, (1 << 24) + 1, -(1 << 24), -(1 << 24) - 1,
                                    -(1 << 24) + 1, (1 << 24) - 50, -(1 << 24) + 50, 1 << 30, -(1 << 30),
                                    2147483647, -2147483647 - 1, 2147483600, -2147483600, 100000, -100000};
      const int nfar = int(sizeof far / sizeof far[0]);
      // Summed in 64 bits and then cut to int, so a step past the end of the range wraps instead
      // of overflowing: 2147483647 + 4 becomes -2147483645.
      if (r.below(4) == 0) in.cvt.precision = int(far[r.below(nfar)] + (r.coin() ? int(r.below(9)) - 4 : 0));
      if ((in.cvt.flags & 2) && r.below(4) == 0) in.cvt.scale = int(far[r.below(nfar)] + (r.coin() ? int(r.below(9)) - 4 : 0));
      static const int letters[] = {'E', 'e', 'D', 'd', 'Q', 0};
      in.cvt.expLetter = letters[r.below(6)];
      in.cvt.expWidth = int(r.below(6));
      // These two are outputs of the call; the pattern shows when one is not written.
      in.cvt.sign = in.cvt.point = 0x55;
    };
    dv.call = [](void *fn, In &in, Outcome &o) {
      Cvt c = in.cvt;
      char out[256];
      // The fill is a printable tilde. If a routine forgets its terminator, the stored text runs
      // on through the fill and differs, and the zero in the last byte stops it inside the array.
      std::memset(out, 0x7E, sizeof out);
      out[sizeof out - 1] = 0;
      reinterpret_cast<void (*)(const LD12 *, Cvt *, char *)>(fn)(&in.L[0], &c, out);
      o.val(c);
      o.str(out, sizeof out);
    };
    dv.show = [](const In &in) {
      char b[128];
      std::snprintf(b, sizeof b, " prec %d scale %d flags %02x letter %d width %d", in.cvt.precision, in.cvt.scale,
                    in.cvt.flags, in.cvt.expLetter, in.cvt.expWidth);
      return hex_L(in.L[0]) + b;
    };
    return true;
  }
  if (s == "char*(double,int,int*,int*)" || s == "wchar_t*(double,int,int*,int*)") { // ecvt, fcvt
    bool wide = s[0] == 'w';
    bool fixed = base.find("fcvt") != std::string::npos;
    dv.group = Group::Decimal;
    dv.gen = [fixed](Rng &r, In &in) {
      in.d[0] = gen_double(r);
      // The count reaches a little below zero in both forms, and up to 18 or 19, past the 17
      // digits that identify a double.
      in.n[0] = fixed ? int(r.below(22)) - 3 : int(r.below(22)) - 2;
    };
    dv.call = [wide](void *fn, In &in, Outcome &o) {
      int dp = 0x5A5A, sg = 0x5A5A;
      if (wide) {
        wchar_t *t = reinterpret_cast<wchar_t *(*)(double, int, int *, int *)>(fn)(in.d[0], in.n[0], &dp, &sg);
        // The text belongs to the library and is copied before the next call can overwrite it; at
        // most 64 characters are read.
        o.wstr(t, 64);
      } else {
        char *t = reinterpret_cast<char *(*)(double, int, int *, int *)>(fn)(in.d[0], in.n[0], &dp, &sg);
        o.str(t, 64);
      }
      o.val(dp);
      o.val(sg);
    };
    dv.show = [](const In &in) { return hex_d(in.d[0]) + " " + std::to_string(in.n[0]); };
    return true;
  }
  if (s == "char*(double,int,char*)" || s == "wchar_t*(double,int,wchar_t*)") { // gcvt
    bool wide = s[0] == 'w';
    dv.group = Group::Decimal;
    dv.gen = [](Rng &r, In &in) {
      in.d[0] = gen_double(r);
      in.n[0] = int(r.below(20)) - 1;
    };
    dv.call = [wide](void *fn, In &in, Outcome &o) {
      if (wide) {
        wchar_t buf[64];
        wmemset(buf, 0x7E, 64);
        wchar_t *t = reinterpret_cast<wchar_t *(*)(double, int, wchar_t *)>(fn)(in.d[0], in.n[0], buf);
        // Checks that the pointer returned is the caller's buffer; the text is then read from the
        // buffer itself.
        o.val(t == buf);
        o.wstr(buf, 64);
      } else {
        char buf[64];
        std::memset(buf, 0x7E, 64);
        char *t = reinterpret_cast<char *(*)(double, int, char *)>(fn)(in.d[0], in.n[0], buf);
        o.val(t == buf);
        o.str(buf, 64);
      }
    };
    dv.show = [](const In &in) { return hex_d(in.d[0]) + " " + std::to_string(in.n[0]); };
    return true;
  }
  if (s == "void(constfloat*,int,int*,int*,char*)") { // _GR_ecvt, _GR_fcvt
    bool fixed = base.find("fcvt") != std::string::npos;
    dv.group = Group::Decimal;
    dv.gen = [fixed](Rng &r, In &in) {
      in.f[0] = gen_float(r);
      in.n[0] = fixed ? int(r.below(14)) - 3 : int(r.below(14)) - 2;
    };
    dv.call = [](void *fn, In &in, Outcome &o) {
      int dp = 0x5A5A, sg = 0x5A5A;
      char buf[128];
      std::memset(buf, 0x7E, sizeof buf);
      buf[sizeof buf - 1] = 0;
      reinterpret_cast<void (*)(const float *, int, int *, int *, char *)>(fn)(&in.f[0], in.n[0], &dp, &sg, buf);
      o.str(buf, sizeof buf);
      o.val(dp);
      o.val(sg);
    };
    dv.show = [](const In &in) { return hex_f(in.f[0]) + " " + std::to_string(in.n[0]); };
    return true;
  }
  if (s == "char*(char*,char**,FormatSpec*)" || s == "EFGFormatFn*()") { // _EFG_Format and its getter
    dv.group = Group::Decimal;
    // The driver describes the routine, not the getter. The mark makes run_build call the getter
    // first and use the address it returns, so both signatures can share what follows.
    if (s == "EFGFormatFn*()") dv.via = "getter";
    dv.gen = [](Rng &r, In &in) {
      in.d[0] = gen_double(r);
      std::memset(&in.spec, 0, sizeof in.spec);
      in.spec.width = int(r.below(45)) - 2;
      in.spec.precision = r.below(8) == 0 ? -1 : int(r.below(20));
      if (r.below(8) == 0) { // far beyond any text: the counts near the ends of their range, and around 2^24
        static const int far[] = {(1 << 24) - 1, 1 << 24, -(1 << 24), -(1 << 24) - 1, 2147483647, -2147483647 - 1};
        in.spec.precision = far[r.below(6)];
      }
      in.spec.conversion = "eEfgG"[r.below(5)];
      in.spec.fill = r.coin() ? '0' : ' ';
      if (r.below(16) == 0) { // widths far from the text: negative ones, or zero fill to the asterisks
        static const int far[] = {-(1 << 30), -(1 << 30) - 1, -2147483647 - 1, -2147483647 + 20, 1 << 30, 2147483647};
        in.spec.width = far[r.below(6)];
        if (in.spec.width > 0) in.spec.fill = '0';
      }
      in.spec.protocol = uint8_t(r.coin() ? 0 : 1 + r.below(3));
      unsigned flags = r.below(16);
      in.spec.flagsByte = uint8_t(flags);
      // The low four bits agree in the byte and the word, so a routine reads the same flags from
      // either; the word has further random bits in one input of eight.
      in.spec.flagsWord = uint16_t(flags | (r.below(8) == 0 ? r.u32() & 0xFFF0 : 0));
      if (in.spec.width >= (1 << 30)) { // no padding with blanks on the left or right
        // The buffer of the call holds 512 characters, so a request for 2^30 columns of blanks
        // must not be generated; the same bit is cleared in both copies.
        in.spec.flagsByte &= uint8_t(~8u);
        in.spec.flagsWord &= uint16_t(~8u);
      }
      in.spec.prefixLen = 0;
      in.spec.leadZeros = 0;
    };
    dv.call = [](void *fn, In &in, Outcome &o) {
      char buf[512];
      std::memset(buf, 0x7E, sizeof buf);
      buf[sizeof buf - 1] = 0;
      Spec sp = in.spec;
      double arg[2] = {in.d[0], 0.0};
      // The routine takes its number through a cursor into an argument area, as with a variable
      // argument list. The distance it moved is recorded, since a wrong step would make a caller
      // read the next argument from the wrong place.
      char *cursor = reinterpret_cast<char *>(arg);
      char *t = reinterpret_cast<char *(*)(char *, char **, Spec *)>(fn)(buf, &cursor, &sp);
      o.val(t == buf);
      o.val(cursor - reinterpret_cast<char *>(arg));
      o.val(sp);
      o.str(buf, sizeof buf);
    };
    dv.show = [](const In &in) {
      char b[128];
      std::snprintf(b, sizeof b, " %%%c width %d prec %d fill '%c' protocol %d flags %02x/%04x", in.spec.conversion,
                    in.spec.width, in.spec.precision, in.spec.fill, in.spec.protocol, in.spec.flagsByte,
                    in.spec.flagsWord);
      return hex_d(in.d[0]) + b;
    };
    return true;
  }
  if (s == "Cnvs2dFn*()") {
    dv.group = Group::Decimal;
    dv.via = "getter";
    dv.gen = gen_texts;
    dv.call = [](void *fn, In &in, Outcome &o) {
      double v = from_bits(0x5A5A5A5A5A5A5A5Aull);
      reinterpret_cast<void (*)(const char *, double *)>(fn)(in.s, &v);
      o.val(v);
    };
    dv.show = text_show;
    return true;
  }

  // Extended arithmetic and conversions.
  if (s == "void(constLongDouble*,constLongDouble*,LongDouble*)" || s == "void(constLongDouble*,LongDouble,LongDouble*)" ||
      s == "int(constLongDouble*,constLongDouble*)" || s == "LongDouble(LongDouble,LongDouble)") {
    dv.group = Group::Extended;
    // Four calling forms share these inputs: 0 takes two pointers, 1 takes the second operand by
    // value, 2 compares and returns an int, 3 takes and returns values.
    int kind = s[0] == 'i' ? 2 : s[0] == 'L' ? 3 : s.find(",LongDouble,") != std::string::npos ? 1 : 0;
    dv.gen = gen_ld_pair;
    dv.call = [kind](void *fn, In &in, Outcome &o) {
      LD12 out{0xA5A5A5A5, 0xA5A5A5A5, 0xA5A5, 0xA5A5};
      if (kind == 0) reinterpret_cast<void (*)(const LD12 *, const LD12 *, LD12 *)>(fn)(&in.L[0], &in.L[1], &out);
      else if (kind == 1) reinterpret_cast<void (*)(const LD12 *, LD12, LD12 *)>(fn)(&in.L[0], in.L[1], &out);
      else if (kind == 2) {
        o.val(reinterpret_cast<int (*)(const LD12 *, const LD12 *)>(fn)(&in.L[0], &in.L[1]));
        return;
      } else out = reinterpret_cast<LD12 (*)(LD12, LD12)>(fn)(in.L[0], in.L[1]);
      // A record returned by value has unspecified padding, so two bytes are left out there.
      // Through a pointer the padding starts from a set pattern, and all twelve bytes can be
      // compared.
      o.put(&out, kind == 3 ? 10 : 12);
    };
    dv.show = [](const In &in) { return hex_L(in.L[0]) + " " + hex_L(in.L[1]); };
    return true;
  }
  if (s == "void(int,LongDouble*)" || s == "void(unsigned,LongDouble*)") {
    dv.group = Group::Extended;
    dv.gen = [](Rng &r, In &in) { in.n[0] = gen_int(r); };
    dv.call = [](void *fn, In &in, Outcome &o) {
      LD12 out{0xA5A5A5A5, 0xA5A5A5A5, 0xA5A5, 0xA5A5};
      // The unsigned form is called with the same cast, as both take one 32-bit word; -1 then
      // stands for 4294967295.
      reinterpret_cast<void (*)(int, LD12 *)>(fn)(in.n[0], &out);
      o.val(out);
    };
    dv.show = [](const In &in) { return std::to_string(in.n[0]); };
    return true;
  }
  if (s == "int(constLongDouble*)" || s == "unsigned(constLongDouble*)") {
    dv.group = Group::Extended;
    dv.gen = [](Rng &r, In &in) {
      long double v = gen_x(r);
      // Half of the values come from an int with or without a fraction, which tests truncation;
      // doubling one in eight takes some beyond the int range but still near it.
      if (r.coin()) v = (long double)(double(gen_int(r)) + (r.coin() ? r.unit() : 0.0)) * (r.below(8) == 0 ? 2 : 1);
      in.L[0] = ld_of(v);
    };
    dv.call = [](void *fn, In &in, Outcome &o) {
      o.val(reinterpret_cast<unsigned (*)(const LD12 *)>(fn)(&in.L[0]));
    };
    dv.show = [](const In &in) { return hex_L(in.L[0]); };
    return true;
  }
  if (s == "void(LongDouble*)") { // __sqrt
    dv.group = Group::Extended;
    dv.gen = [](Rng &r, In &in) { in.L[0] = ld_of(gen_x(r)); };
    dv.call = [](void *fn, In &in, Outcome &o) {
      LD12 v = in.L[0];
      reinterpret_cast<void (*)(LD12 *)>(fn)(&v);
      o.val(v);
    };
    dv.show = [](const In &in) { return hex_L(in.L[0]); };
    return true;
  }
  if (s == "void(constdouble*,LongDouble*)" || s == "void(constfloat*,LongDouble*)") {
    bool flt = s.find("float") != std::string::npos;
    dv.group = Group::Extended;
    dv.gen = [](Rng &r, In &in) {
      in.d[0] = gen_double(r);
      in.f[0] = gen_float(r);
    };
    dv.call = [flt](void *fn, In &in, Outcome &o) {
      LD12 out{0xA5A5A5A5, 0xA5A5A5A5, 0xA5A5, 0xA5A5};
      if (flt) reinterpret_cast<void (*)(const float *, LD12 *)>(fn)(&in.f[0], &out);
      else reinterpret_cast<void (*)(const double *, LD12 *)>(fn)(&in.d[0], &out);
      o.val(out);
    };
    dv.show = [flt](const In &in) { return flt ? hex_f(in.f[0]) : hex_d(in.d[0]); };
    return true;
  }
  if (s == "void(constLongDouble*,double*)" || s == "void(constLongDouble*,float*)") {
    bool flt = s.find("float") != std::string::npos;
    dv.group = Group::Extended;
    dv.gen = [](Rng &r, In &in) { in.L[0] = ld_of(gen_x(r)); };
    dv.call = [flt](void *fn, In &in, Outcome &o) {
      if (flt) {
        float v = f_from_bits(0x5A5A5A5A);
        reinterpret_cast<void (*)(const LD12 *, float *)>(fn)(&in.L[0], &v);
        o.val(v);
      } else {
        double v = from_bits(0x5A5A5A5A5A5A5A5Aull);
        reinterpret_cast<void (*)(const LD12 *, double *)>(fn)(&in.L[0], &v);
        o.val(v);
      }
    };
    dv.show = [](const In &in) { return hex_L(in.L[0]); };
    return true;
  }

  // Complex.
  if (s == "Complex8*(Complex8*,Complex8,Complex8)" || s == "Complex8*(Complex8*,Complex8,int)") {
    bool powi = s.find(",int)") != std::string::npos;
    dv.group = Group::Complex;
    dv.gen = [](Rng &r, In &in) {
      gen_c8(r, in.c8[0]);
      gen_c8(r, in.c8[1]);
      in.n[0] = gen_int(r);
    };
    dv.call = [powi](void *fn, In &in, Outcome &o) {
      C8 out{f_from_bits(0x5A5A5A5A), f_from_bits(0x5A5A5A5A)};
      C8 *p = powi ? reinterpret_cast<C8 *(*)(C8 *, C8, int)>(fn)(&out, in.c8[0], in.n[0])
                   : reinterpret_cast<C8 *(*)(C8 *, C8, C8)>(fn)(&out, in.c8[0], in.c8[1]);
      o.val(p == &out);
      o.val(out);
    };
    dv.show = [powi](const In &in) {
      return hex_f(in.c8[0].re) + "," + hex_f(in.c8[0].im) + " " +
             (powi ? std::to_string(in.n[0]) : hex_f(in.c8[1].re) + "," + hex_f(in.c8[1].im));
    };
    return true;
  }
  if (s == "Complex16*(Complex16*,Complex16,Complex16)" || s == "Complex32*(Complex32*,Complex32,Complex32)" ||
      s == "Complex16*(Complex16*,Complex16,int)" || s == "Complex32*(Complex32*,Complex32,int)" ||
      s == "Complex16*(Complex16*,Complex16)") {
    // An int parameter gives 1; a single comma means a result and one operand, 2; everything else
    // has two operands, 0. The order of the tests matters, because the int form has two commas as
    // well.
    int kind = s.find(",int)") != std::string::npos ? 1 : std::count(s.begin(), s.end(), ',') == 1 ? 2 : 0;
    dv.group = Group::Complex;
    dv.gen = [](Rng &r, In &in) {
      gen_c16(r, in.c16[0]);
      gen_c16(r, in.c16[1]);
      // One second operand in eight is a whole real number from -4 to 4, the case in which a
      // complex power may be formed by multiplication.
      if (r.below(8) == 0) in.c16[1] = C16{double(int(r.below(9)) - 4), 0.0};
      in.n[0] = gen_int(r);
    };
    dv.call = [kind](void *fn, In &in, Outcome &o) {
      C16 out{from_bits(0x5A5A5A5A5A5A5A5Aull), from_bits(0x5A5A5A5A5A5A5A5Aull)};
      C16 *p = kind == 1   ? reinterpret_cast<C16 *(*)(C16 *, C16, int)>(fn)(&out, in.c16[0], in.n[0])
               : kind == 2 ? reinterpret_cast<C16 *(*)(C16 *, C16)>(fn)(&out, in.c16[0])
                           : reinterpret_cast<C16 *(*)(C16 *, C16, C16)>(fn)(&out, in.c16[0], in.c16[1]);
      o.val(p == &out);
      o.val(out);
    };
    dv.show = [kind](const In &in) {
      std::string t = hex_d(in.c16[0].re) + "," + hex_d(in.c16[0].im);
      if (kind == 1) t += " " + std::to_string(in.n[0]);
      if (kind == 0) t += " " + hex_d(in.c16[1].re) + "," + hex_d(in.c16[1].im);
      return t;
    };
    return true;
  }
  // run_build looks for the first two words of this reason and counts such an export as a failure,
  // whereas other reasons are plain skips. A change to the wording must be made there too.
  skip = "no driver for the signature '" + sig + "'";
  return false;
}

// ---------------------------------------------------------------------------------------------
// The exports of every build, as the build generates them from exports.tbl (export_rows.txt):
// build, export name, base name (the table's first column), symbol, signature.
struct Row {
  std::string build, export_name, name, symbol, sig;
};

std::vector<Row> read_rows(const std::string &path) {
  std::ifstream f(path);
  if (!f) {
    // Exit status 2 means that the tool could not run, as with wrong usage; 1 is kept for
    // differences.
    std::fprintf(stderr, "numlib_compare: cannot read %s\n", path.c_str());
    std::exit(2);
  }
  std::vector<Row> rows;
  std::string line;
  while (std::getline(f, line)) {
    std::vector<std::string> cols;
    // Columns are split at tabs and not at blanks, because signatures contain blanks. The text
    // behind the last tab becomes the fifth column, and a line with any other number of columns is
    // passed over.
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      cols.push_back(line.substr(start, tab - start));
    cols.push_back(line.substr(start));
    if (cols.size() != 5) continue;
    rows.push_back({cols[0], cols[1], cols[2], cols[3], cols[4]});
  }
  return rows;
}

// The export name of a table row in a build, or "".
std::string export_name(const Row &r, const std::string &build) { return r.build == build ? r.export_name : ""; }

// ---------------------------------------------------------------------------------------------
struct Options {
  std::string a, b, rows = NUMLIB_COMPARE_DEFAULT_ROWS;
  // Starts with every build known to this tree; --builds replaces the list and does not add to it.
  std::vector<std::string> builds = [] {
    std::vector<std::string> v;
    for (const Build &b : kBuilds) v.push_back(b.library);
    return v;
  }();
  std::set<std::string> only;
  uint64_t seed = 20261224;
  long count = 1000000;
  int jobs = 2;
  int show = 3;
  bool quick = false;
};

// Inputs per export and variant, not per export: with two variants a count of 1000 means 2000
// calls on each side. The lower bound of 1 keeps a small count from dividing down to no test at
// all.
long group_count(const Options &op, Group g) {
  switch (g) {
  case Group::Real: return op.count;
  case Group::Bessel: return std::max(1L, op.count / 4);
  case Group::Extended: return op.count;
  case Group::Complex: return std::max(1L, op.count / 4);
  case Group::Decimal: return std::max(1L, op.count / 5);
  case Group::Report: return std::max(1L, op.count / 20);
  case Group::Frame: return std::max(1L, op.count / 100);
  }
  return op.count;
}

// Calls and differences are summed over the shards of a build. Exports, skips and failures of the
// table are the same for every shard, so shard 0 alone counts them and the sums stay right.
struct Totals {
  long exports = 0, calls = 0, diffs = 0, skipped = 0, failed = 0;
};

// The variants of a build: both paths of the calls builds, several control words for the
// coprocessor build (precision field 24/53/64 bits, each rounding mode).
std::vector<std::pair<std::string, Env>> variants(const std::string &build) {
  std::vector<std::pair<std::string, Env>> v;
  if (fpu_build(build)) {
    // The second hex digit holds the precision and rounding fields: 3, 2 and 0 round to nearest at
    // 64, 53 and 24 bits; 7, B and F keep 64 bits and round down, up and toward zero. The low byte
    // masks all exceptions in each, so a flag raised does not become a trap.
    static const uint16_t cws[] = {0x037F, 0x027F, 0x007F, 0x077F, 0x0B7F, 0x0F7F};
    for (uint16_t cw : cws) {
      Env e;
      e.cw = cw;
      char b[16];
      std::snprintf(b, sizeof b, "cw=%04x", cw);
      v.push_back({b, e});
    }
  } else {
    Env e;
    e.real87 = 1;
    v.push_back({"__real87=1", e});
    e.real87 = 0;
    v.push_back({"__real87=0", e});
  }
  return v;
}

// One shard of one build: the variants whose index is shard modulo shards. Its report is a list
// of lines for the parent to merge: "#L text" (listed once, by shard 0), "#R name" (running),
// "#E name calls differences", "#S name line" (a differing input), "#TOTAL ...".
int run_build(const Options &op, const std::vector<Row> &rows, const std::string &build, size_t shard,
              size_t shards, FILE *out) {
  // A and B are opened once and serve every export, so a state that one export leaves in a library
  // can reach later ones; run_call resets the parts it knows.
  Lib A, B;
  std::string why;
  bool lead = shard == 0;
  std::string set_matherr_name;
  for (const Row &row : rows)
    if (row.build == build && row.name == "_set_matherr") set_matherr_name = row.export_name;
  if (!A.open(op.a, build, set_matherr_name, why) || !B.open(op.b, build, set_matherr_name, why)) {
    // Every shard that cannot open its libraries writes a complete report with one failure, so the
    // parent sees an orderly end and not a crash.
    std::fprintf(out, "#L %s\n#TOTAL %s 0 0 0 0 1\n", why.c_str(), build.c_str());
    return 1;
  }
  Totals t;
  std::set<std::string> listed;
  auto list = [&](const std::string &text) {
    if (lead) std::fprintf(out, "#L %s\n", text.c_str());
  };
  char line[512];
  for (const Row &row : rows) {
    std::string name = export_name(row, build);
    if (name.empty()) continue;
    // Noted before the --only filter and before any skip, as the check at the end asks whether the
    // table knows an export and not whether it was driven.
    listed.insert(name);
    // A name given to --only may be either the build's export name or the base name, so one base
    // name selects the export in every build.
    if (!op.only.empty() && !op.only.count(name) && !op.only.count(row.name)) continue;
    if (lead) ++t.exports;
    void *fa = A.find(name), *fb = B.find(name);
    if (!fa || !fb) {
      std::snprintf(line, sizeof line, "  %-18s MISSING in %s", name.c_str(), !fa ? "A" : "B");
      list(line);
      if (lead) ++t.failed;
      continue;
    }
    Driver dv;
    std::string skip;
    if (!make_driver(row.name, row.sig, dv, skip)) {
      list("  " + name + std::string(name.size() < 18 ? 18 - name.size() : 0, ' ') + " skipped: " + skip);
      if (lead) ++t.skipped;
      if (lead && skip.rfind("no driver", 0) == 0) ++t.failed;
      continue;
    }
    bool grab = row.name == "__grab_fpe";
    if (!dv.via.empty()) {
      // A getter: the address it returns must be its library's own routine; that routine is then driven.
      void *ga = reinterpret_cast<void *(*)()>(fa)(), *gb = reinterpret_cast<void *(*)()>(fb)();
      std::string target = row.name == "__get_EFG_Format" ? "_EFG_Format" : "__cnvs2d";
      std::string tn;
      for (const Row &r2 : rows)
        if (r2.name == target && !export_name(r2, build).empty()) tn = export_name(r2, build);
      // Each side is judged against its own library, since the addresses of A and B differ by
      // nature. The drive below then uses the routine that each getter returned.
      bool oka = ga && ga == A.find(tn), okb = gb && gb == B.find(tn);
      if (oka != okb) {
        std::snprintf(line, sizeof line, "  %-18s DIFFERENT: returns its own %s in %s only", name.c_str(),
                      tn.c_str(), oka ? "A" : "B");
        list(line);
        if (lead) ++t.diffs;
        continue;
      }
      fa = ga;
      fb = gb;
    }
    // Flushed before the first call: if the child dies in this export, the line is already in the
    // file and the parent can name the culprit.
    std::fprintf(out, "#R %s\n", name.c_str());
    std::fflush(out);
    long n = op.quick ? std::min<long>(group_count(op, dv.group), 2000) : group_count(op, dv.group);
    if (grab) n = 1;
    long calls = 0, diffs = 0;
    std::vector<std::string> firsts;
    In in;
    Outcome oa, ob;
    auto vs = variants(build);
    // Deals the variants out in turn. main starts as many shards as there are variants, so each
    // child takes one: shard 2 of 6 runs variant 2 and then leaves the loop.
    for (size_t v = shard; v < vs.size(); v += shards) {
      const std::string &vname = vs[v].first;
      const Env &env = vs[v].second;
      // The seed combines the user's number with export, build and variant, so each of these
      // streams is its own and can be repeated with --only. The shift keeps the build's hash from
      // trading places with another name's.
      Rng r{op.seed ^ hash_name(name) ^ (hash_name(build) << 1) ^ hash_name(vname)};
      for (long i = 0; i < n; ++i) {
        in.env = Env{};
        dv.gen(r, in);
        // Control word and path come from the variant; the flags raised beforehand come from the
        // input. The input's other settings are ignored.
        Env e = env;
        e.pre_sw = in.env.pre_sw;
        e.pre_mx = in.env.pre_mx;
        g_handler_mode = int(i % 3);
        // Drawn in every mode, needed or not, so that the input stream does not depend on the
        // mode.
        g_replace_bits = r.next();
        // Both slots are emptied before either call, so that a match afterwards proves that the
        // call itself filled the slot.
        if (grab && A.fpe_slot && B.fpe_slot) *A.fpe_slot = *B.fpe_slot = nullptr;
        // A runs to its end before B starts; both use the global handler state and text buffer.
        // The driver, the input and the start state are the same, so what differs in the outcomes
        // comes from the libraries.
        run_call(A, e, oa, [&](Outcome &o) { dv.call(fa, in, o); });
        if (grab) oa.val(A.fpe_slot && *A.fpe_slot == A.sigfpe_handler);
        run_call(B, e, ob, [&](Outcome &o) { dv.call(fb, in, o); });
        if (grab) ob.val(B.fpe_slot && *B.fpe_slot == B.sigfpe_handler);
        ++calls;
        if (!oa.same(ob)) {
          ++diffs;
          // All differences are counted, but the first few alone are formatted, as building the
          // text for each could take longer than the calls.
          if (int(firsts.size()) < op.show) {
            static const char *const modes[] = {"no handler", "recording handler", "replacing handler"};
            firsts.push_back("    " + vname + ", " + modes[i % 3] + ": " + dv.show(in) + "\n      A " + oa.show() +
                             "\n      B " + ob.show());
          }
        }
      }
    }
    t.calls += calls;
    t.diffs += diffs;
    std::fprintf(out, "#E %s %ld %ld\n", name.c_str(), calls, diffs);
    for (auto &f : firsts) {
      // Each line of a sample is sent with the export's name in front, because the parent reads
      // line by line and assigns samples by that name.
      std::istringstream is(f);
      std::string l;
      while (std::getline(is, l)) std::fprintf(out, "#S %s %s\n", name.c_str(), l.c_str());
    }
    std::fflush(out);
  }
  // Every export of either library must be in the table.
  if (op.only.empty())
    for (const Lib *L : {&A, &B})
      for (auto &[name, addr] : L->exports)
        if (!listed.count(name)) {
          std::snprintf(line, sizeof line, "  %-18s exported by %s but not in the table", name.c_str(),
                        L->path.c_str());
          list(line);
          if (lead) ++t.failed;
        }
  // Written last on purpose: the parent takes a report without this line as that of a child that
  // did not finish.
  std::fprintf(out, "#TOTAL %s %ld %ld %ld %ld %ld\n", build.c_str(), t.exports, t.calls, t.diffs, t.skipped,
               t.failed);
  return t.diffs || t.failed ? 1 : 0;
}

void usage() {
  std::fprintf(stderr,
               "usage: numlib_compare A_DIR B_DIR [--builds=b1,b2] [--seed=N] [--count=N] [--only=name1,name2]\n"
               "                      [--quick] [--jobs=N] [--show=N] [--rows=export_rows.txt]\n"
               "A_DIR, B_DIR: folders holding numcall_stack.so ... rtcore_reg.so (a host build's bin/).\n");
  std::exit(2);
}

// Empty items are dropped, so "a,,b," gives a and b, and an empty value gives an empty list.
std::vector<std::string> split(const std::string &s) {
  std::vector<std::string> v;
  std::string cur;
  for (char c : s) {
    if (c == ',') {
      if (!cur.empty()) v.push_back(cur);
      cur.clear();
    } else cur += c;
  }
  if (!cur.empty()) v.push_back(cur);
  return v;
}

} // namespace

int main(int argc, char **argv) {
  Options op;
  std::vector<std::string> pos;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Returns the text behind the key or null when the argument does not start with it. The
    // pointer leads into a and is valid for this round of the loop; what is kept is copied or
    // converted at once.
    auto val = [&](const char *key) -> const char * {
      size_t n = std::strlen(key);
      return a.compare(0, n, key) == 0 ? a.c_str() + n : nullptr;
    };
    if (const char *v = val("--builds=")) op.builds = split(v);
    else if (const char *v = val("--seed=")) op.seed = std::strtoull(v, nullptr, 0);
    else if (const char *v = val("--count=")) op.count = std::atol(v);
    else if (const char *v = val("--only=")) {
      for (auto &n : split(v)) op.only.insert(n);
    } else if (const char *v = val("--rows=")) op.rows = v;
    else if (const char *v = val("--jobs=")) op.jobs = std::max(1, std::atoi(v));
    else if (const char *v = val("--show=")) op.show = std::atoi(v);
    else if (a == "--quick") op.quick = true;
    else if (a == "-h" || a == "--help") usage();
    else if (a.rfind("--", 0) == 0) usage();
    else pos.push_back(a);
  }
  if (pos.size() != 2) usage();
  op.a = pos[0];
  op.b = pos[1];
  // A count of zero or a text that is not a number would leave nothing to compare, and an empty
  // run would be reported as identical.
  if (op.count < 1) op.count = 1;
  // Read before the first fork, so a missing file ends the tool once, and the children inherit the
  // rows.
  std::vector<Row> rows = read_rows(op.rows);

  // Each variant of each build runs in a child of its own (a crash stays within it; at most jobs
  // at a time, the coprocessor build's first as they take longest); the parent merges a build's
  // reports in table order.
  struct Child {
    // pid is -1 before the start, the process number while the child runs and 0 once it has been
    // collected; status is meaningful only after that.
    std::string build;
    size_t shard = 0, shards = 1;
    pid_t pid = -1;
    FILE *out = nullptr;
    int status = 0;
  };
  std::vector<Child> kids;
  for (int pass = 0; pass < 2; ++pass)
    for (auto &b : op.builds) {
      if (fpu_build(b) != (pass == 0)) continue;
      // One shard for each variant, six for a coprocessor build and two for another, so a crash
      // costs one variant and not the whole build.
      size_t shards = variants(b).size();
      for (size_t sh = 0; sh < shards; ++sh) kids.push_back({b, sh, shards});
    }
  size_t next = 0, done = 0;
  int running = 0;
  // A fork copies unwritten output too; with the buffer empty no child can hold a second copy of
  // it.
  std::fflush(stdout);
  while (done < kids.size()) {
    while (running < op.jobs && next < kids.size()) {
      Child &k = kids[next++];
      // Opened before the fork so that both processes share the file: the child writes its report
      // there, and the parent reads it after the child has ended, without a pipe that could fill
      // up.
      k.out = std::tmpfile();
      k.pid = fork();
      if (k.pid == 0) {
        int rc = run_build(op, rows, k.build, k.shard, k.shards, k.out);
        // Needed because _exit does not flush streams. _exit in turn keeps the child from running
        // the exit handlers and flushing the streams it inherited from the parent.
        std::fflush(k.out);
        _exit(rc);
      }
      ++running;
    }
    int st;
    pid_t p = wait(&st);
    // A failed wait means that there is no child left to wait for; going on would loop without
    // end.
    if (p < 0) break;
    for (auto &k : kids)
      if (k.pid == p) {
        k.status = st;
        // The system may give the number of a finished child to a new one. Clearing it here keeps
        // that child's status from being written to this entry as well.
        k.pid = 0;
      }
    --running;
    ++done;
  }
  Totals all;
  bool bad = false;
  std::string summary;
  for (auto &b : op.builds) {
    struct Counts {
      long calls = 0, diffs = 0;
      std::vector<std::string> samples;
    };
    std::map<std::string, Counts> counts;
    std::vector<std::pair<bool, std::string>> order; // (is an export, text or name) from shard 0
    // The sums of one build over its shards; they are added to the overall totals after the report
    // has been printed.
    Totals bt;
    bool complete = true;
    for (auto &k : kids) {
      if (k.build != b) continue;
      // Parent and child share one file position, which the child left at the end of its report.
      std::rewind(k.out);
      char line[4096];
      bool total = false;
      std::string running_name;
      while (std::fgets(line, sizeof line, k.out)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        if (l.rfind("#TOTAL ", 0) == 0) {
          char nb[64];
          long e, c, d, s, f;
          // A line cut short by a crash does not yield all six fields and so does not count as a
          // proper end.
          if (std::sscanf(l.c_str() + 7, "%63s %ld %ld %ld %ld %ld", nb, &e, &c, &d, &s, &f) == 6) {
            bt.exports += e, bt.calls += c, bt.diffs += d, bt.skipped += s, bt.failed += f;
            total = true;
          }
        } else if (l.rfind("#L ", 0) == 0) {
          order.push_back({false, l.substr(3)});
        } else if (l.rfind("#R ", 0) == 0) {
          // Remembered until the matching #E line clears it. What remains at the end of a broken
          // report is the export during which the child died.
          running_name = l.substr(3);
        } else if (l.rfind("#E ", 0) == 0) {
          std::istringstream is(l.substr(3));
          std::string name;
          long c = 0, d = 0;
          is >> name >> c >> d;
          // Every shard reports the same exports in the same order, so shard 0 settles the printed
          // order while the counts are added from all of them.
          if (k.shard == 0) order.push_back({true, name});
          counts[name].calls += c;
          counts[name].diffs += d;
          running_name.clear();
        } else if (l.rfind("#S ", 0) == 0) {
          // Splits at the first blank behind the name; the blanks after it are the sample's own
          // indentation and are kept.
          size_t sp = l.find(' ', 3);
          std::string name = l.substr(3, sp - 3);
          counts[name].samples.push_back(sp == std::string::npos ? "" : l.substr(sp + 1));
        }
      }
      // A child that found differences also exits with a nonzero status, but it has written its
      // total. A signal or a missing total therefore marks a crash, and the counts of this build
      // are then labelled incomplete.
      if (!WIFEXITED(k.status) || !total) {
        char t[512];
        std::snprintf(t, sizeof t, "  %s (variant %zu) ended abnormally (%s %d) while comparing %s", b.c_str(),
                      k.shard, WIFSIGNALED(k.status) ? "signal" : "status",
                      WIFSIGNALED(k.status) ? WTERMSIG(k.status) : WEXITSTATUS(k.status),
                      running_name.empty() ? "(none)" : running_name.c_str());
        order.push_back({false, t});
        complete = false;
        bad = true;
      } else if (WEXITSTATUS(k.status) != 0) bad = true;
    }
    std::printf("== %s (A %s, B %s)\n", b.c_str(), op.a.c_str(), op.b.c_str());
    for (auto &[is_export, text] : order) {
      if (!is_export) {
        std::printf("%s\n", text.c_str());
        continue;
      }
      Counts &c = counts[text];
      // The counts are already merged, so this one line covers all variants of the export, and the
      // mark makes rows with differences easy to find in a long report.
      std::printf("  %-18s %10ld calls %8ld differences%s\n", text.c_str(), c.calls, c.diffs, c.diffs ? "  <<<" : "");
      // Each sample is three lines: the input, then A's and B's outcomes.
      for (size_t i = 0; i < c.samples.size() && i < size_t(op.show) * 3; ++i) std::printf("%s\n", c.samples[i].c_str());
    }
    // The counts of a build that broke off are included as far as its children reported them.
    all.exports += bt.exports, all.calls += bt.calls, all.diffs += bt.diffs, all.skipped += bt.skipped,
        all.failed += bt.failed;
    char t[256];
    std::snprintf(t, sizeof t, "  %-14s %4ld exports %12ld calls %8ld differences %3ld skipped%s\n", b.c_str(),
                  bt.exports, bt.calls, bt.diffs, bt.skipped, complete ? "" : "  INCOMPLETE");
    summary += t;
  }
  std::printf("== summary (seed %" PRIu64 ", count %ld%s)\n%s", op.seed, op.count, op.quick ? ", quick" : "",
              summary.c_str());
  std::printf("  total          %4ld exports %12ld calls %8ld differences %3ld skipped %ld failures\n", all.exports,
              all.calls, all.diffs, all.skipped, all.failed);
  // The verdict rests on the exit status of the children and not on the sums, so a failure to load
  // or a crash gives DIFFERENT even where no difference was counted.
  std::printf("%s\n", bad ? "DIFFERENT" : "IDENTICAL");
  return bad ? 1 : 0;
}
