// The stand-in's formatted output and input: the little a C run-time has around numlib's
// floating-point hooks. %e, %E, %f, %g and %G go to _EFG_Format (full protocol: the zero runs
// come back counted and are expanded here, so there is no length limit); scanned numbers go to
// __cnvs2d, and to __cnvd2f for a float target. The hooks are fetched through the getters the
// program hands over with rtcore_bind_float_hooks; until then a floating conversion prints "?".
#define RTCORE_BUILDING 1
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include "numlib/companion.h"

namespace {

// These hooks are shared by all calls and may be null at any time, so format_float and scan test
// them before use: without cnvs2d a floating scan ends before it stores anything, while without
// cnvd2f only a float target fails.
numlib_efg_format_fn *efg_format = nullptr;
numlib_cnvs2d_fn *cnvs2d = nullptr;
int (*cnvd2f)(const double *, float *) = nullptr;

// Where the characters go: a caller's buffer (always terminated, cut at its size) or a stream.
// The count is of every character the output has, in 64 bits: a field or a precision may ask for
// more than an int holds (the caller then gets -1 and EOVERFLOW). Characters past a buffer's end
// are only counted.
struct Sink {
  char *buf = nullptr;
  size_t size = 0;
  FILE *stream = nullptr;
  uint64_t count = 0;
  bool overflow = false; // a width or precision beyond INT_MAX
  void put(char c) {
    if (stream) std::fputc(c, stream);
    else if (count + 1 < size) buf[count] = c;
    ++count;
  }
  void put(const char *s, size_t n) {
    for (size_t i = 0; i < n; ++i) put(s[i]);
  }
  void repeat(char c, int64_t n) {
    if (n <= 0) return;
    if (!stream) {
      const uint64_t room = count + 1 < size ? size - 1 - count : 0;
      const uint64_t written = uint64_t(n) < room ? uint64_t(n) : room;
      std::memset(buf + count, c, size_t(written));
      count += uint64_t(n);
      return;
    }
    for (int64_t i = 0; i < n; ++i) put(c);
  }
  void finish() {
    if (!stream && size) buf[count < size ? count : size - 1] = 0;
  }
  // The C result: the length of the whole output, or -1 with EOVERFLOW where it is no int.
  int result() const {
    if (overflow || count > uint64_t(INT_MAX)) {
      errno = EOVERFLOW;
      return -1;
    }
    return int(count);
  }
};

struct Spec {
  unsigned flags = 0; // SPEC_* bits
  bool zero = false;
  int64_t width = 0;
  // -1 means no precision was given, which differs from 0: "%.0d" prints nothing for the value 0,
  // "%d" prints "0".
  int precision = -1;
};

// The field around a body of n characters whose sign (if any) is its first character.
void pad_and_put(Sink &out, const Spec &s, const char *body, size_t n, bool numeric) {
  int64_t pad = s.width > int64_t(n) ? s.width - int64_t(n) : 0;
  if (s.flags & NUMLIB_SPEC_LEFT) {
    out.put(body, n);
    out.repeat(' ', pad);
  } else if (s.zero && numeric) {
    size_t sign = n && (body[0] == '-' || body[0] == '+' || body[0] == ' ') ? 1 : 0;
    out.put(body, sign);
    out.repeat('0', pad);
    out.put(body + sign, n - sign);
  } else {
    out.repeat(' ', pad);
    out.put(body, n);
  }
}

void format_float(Sink &out, const Spec &s, char conv, double value) {
  if (!efg_format) {
    pad_and_put(out, s, "?", 1, false);
    return;
  }
  FormatSpec fs;
  std::memset(&fs, 0, sizeof fs);
  fs.precision = s.precision;
  fs.conversion = conv;
  fs.fill = s.zero ? '0' : ' ';
  fs.protocol = 1;
  fs.flagsWord = uint16_t(s.flags);
  unsigned char slot[8];
  std::memcpy(slot, &value, sizeof value);
  char *cursor = reinterpret_cast<char *>(slot);
  char buffer[64];
  efg_format(buffer, &cursor, &fs);
  const int64_t total =
      int64_t(fs.prefixLen) + fs.leadZeros + fs.headLen + fs.headZeros + fs.tailLen + fs.tailZeros;
  const int64_t pad = s.width > total ? s.width - total : 0;
  // Zero fill goes after the sign; an infinity or a NaN is padded with spaces.
  bool special = buffer[1] == 'i' || buffer[1] == 'n';
  bool zeros = s.zero && !special && !(s.flags & NUMLIB_SPEC_LEFT);
  if (!(s.flags & NUMLIB_SPEC_LEFT) && !zeros) out.repeat(' ', pad);
  out.put(buffer, size_t(fs.prefixLen));
  out.repeat('0', int64_t(fs.leadZeros) + (zeros ? pad : 0));
  out.put(buffer + 1, size_t(fs.headLen));
  out.repeat('0', fs.headZeros);
  out.put(buffer + 1 + fs.headLen, size_t(fs.tailLen));
  out.repeat('0', fs.tailZeros);
  if (s.flags & NUMLIB_SPEC_LEFT) out.repeat(' ', pad);
}

// The spec is taken by value because a given precision changes its zero flag below.
void format_integer(Sink &out, Spec s, char conv, unsigned long long magnitude, bool negative) {
  char digits[32];
  int n = 0;
  unsigned base = (conv == 'x' || conv == 'X') ? 16 : 10;
  const char *set = conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  // The digits come out last first and are copied back in reverse. Testing at the end lets a
  // magnitude of 0 still yield one digit.
  do {
    digits[n++] = set[magnitude % base];
    magnitude /= base;
  } while (magnitude);
  if (s.precision == 0 && n == 1 && digits[0] == '0') n = 0;
  char body[48];
  size_t len = 0;
  if (negative) body[len++] = '-';
  else if (s.flags & NUMLIB_SPEC_PLUS && base == 10) body[len++] = '+';
  else if (s.flags & NUMLIB_SPEC_BLANK && base == 10) body[len++] = ' ';
  for (int i = n; i < s.precision && len < 40; ++i) body[len++] = '0';
  while (n) body[len++] = digits[--n];
  // A precision switches zero fill off: "%08.3d" prints 5 as five spaces and "005".
  if (s.precision >= 0) s.zero = false;
  pad_and_put(out, s, body, len, true);
}

void format(Sink &out, const char *fmt, va_list ap) {
  for (const char *p = fmt; *p; ++p) {
    if (*p != '%') {
      out.put(*p);
      continue;
    }
    Spec s;
    for (++p;; ++p) {
      if (*p == '-') s.flags |= NUMLIB_SPEC_LEFT;
      else if (*p == '+') s.flags |= NUMLIB_SPEC_PLUS;
      else if (*p == ' ') s.flags |= NUMLIB_SPEC_BLANK;
      else if (*p == '#') s.flags |= NUMLIB_SPEC_ALT;
      else if (*p == '0') s.zero = true;
      else break;
    }
    // A width or precision beyond INT_MAX is no int: it is taken as INT_MAX and the call fails
    // with EOVERFLOW.
    auto number = [&p, &out] {
      int64_t v = 0;
      for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > INT_MAX) {
          out.overflow = true;
          v = INT_MAX;
        }
      }
      return int(v);
    };
    if (*p == '*') {
      int64_t w = va_arg(ap, int);
      if (w < 0) {
        s.flags |= NUMLIB_SPEC_LEFT;
        w = -w;
      }
      s.width = w;
      ++p;
    } else {
      s.width = number();
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        s.precision = va_arg(ap, int);
        if (s.precision < 0) s.precision = -1;
        ++p;
      } else {
        s.precision = number();
      }
    }
    bool is_long = false;
    while (*p == 'l' || *p == 'h') is_long = *p++ == 'l';
    char conv = *p;
    switch (conv) {
    case 'e': case 'E': case 'f': case 'g': case 'G':
      format_float(out, s, conv, va_arg(ap, double));
      break;
    case 'd': case 'i': {
      long long v = is_long ? va_arg(ap, long) : va_arg(ap, int);
      format_integer(out, s, conv, v < 0 ? 0ull - (unsigned long long)v : (unsigned long long)v, v < 0);
      break;
    }
    case 'u': case 'x': case 'X': {
      unsigned long long v = is_long ? va_arg(ap, unsigned long) : va_arg(ap, unsigned);
      format_integer(out, s, conv, v, false);
      break;
    }
    case 'c': {
      char c = char(va_arg(ap, int));
      pad_and_put(out, s, &c, 1, false);
      break;
    }
    case 's': {
      const char *t = va_arg(ap, const char *);
      if (!t) t = "(null)";
      size_t n = std::strlen(t);
      if (s.precision >= 0 && size_t(s.precision) < n) n = size_t(s.precision);
      pad_and_put(out, s, t, n, false);
      break;
    }
    case '%': out.put('%'); break;
    case 0: --p; break; // a lone % at the end
    default: out.put('%'); out.put(conv); break;
    }
  }
}

bool is_space(char c) { return c == ' ' || (c >= 9 && c <= 13); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The characters of one decimal number (sign, digits with a point, an exponent that has digits)
// within a field width, copied out for the scanning hook. Returns the count taken, 0 if no digit.
size_t take_number(const char *p, size_t width, char *out, size_t room) {
  size_t n = 0, digits = 0;
  // Keeps one place of out free for the terminator.
  auto fits = [&] { return n < width && n + 1 < room; };
  if (fits() && (p[n] == '+' || p[n] == '-')) ++n;
  while (fits() && is_digit(p[n])) ++n, ++digits;
  if (fits() && p[n] == '.') {
    ++n;
    while (fits() && is_digit(p[n])) ++n, ++digits;
  }
  if (!digits) return 0;
  if (fits() && (p[n] == 'e' || p[n] == 'E')) {
    // m looks ahead and n follows only once an exponent digit is found: "1.5e-3" is taken whole,
    // but "12e+" gives "12" and leaves "e+" in the text.
    size_t m = n + 1;
    if (m < width && (p[m] == '+' || p[m] == '-')) ++m;
    if (m < width && m + 1 < room && is_digit(p[m])) {
      n = m;
      while (fits() && is_digit(p[n])) ++n;
    }
  }
  std::memcpy(out, p, n);
  out[n] = 0;
  return n;
}

// Returns the number of targets stored, or -1 when the text runs out at a conversion before the
// first of them. A mismatch ends the scan with the count so far.
int scan(const char *text, const char *fmt, va_list ap) {
  const char *t = text;
  int assigned = 0;
  for (const char *f = fmt; *f; ++f) {
    if (is_space(*f)) {
      while (is_space(*t)) ++t;
      continue;
    }
    if (*f != '%') {
      if (*t != *f) return assigned;
      ++t;
      continue;
    }
    ++f;
    size_t width = 0;
    while (is_digit(*f)) width = width * 10 + size_t(*f++ - '0');
    // No width given becomes the largest size_t, so the n < width tests need no special case.
    if (!width) width = size_t(-1);
    bool is_long = false;
    while (*f == 'l') is_long = true, ++f;
    char conv = *f;
    if (!conv) break;
    if (conv != 'c') {
      while (is_space(*t)) ++t;
      if (!*t) return assigned ? assigned : -1;
    }
    // Holds at most 127 characters of a number; what exceeds that stays in the text for the next
    // directive.
    char field[128];
    switch (conv) {
    case 'e': case 'E': case 'f': case 'g': case 'G': {
      size_t n = take_number(t, width, field, sizeof field);
      if (!n || !cnvs2d) return assigned;
      t += n;
      double d;
      cnvs2d(field, &d);
      // Pointers are not promoted as printf's arguments are, so the l alone tells a double target
      // from a float one.
      if (is_long) {
        *va_arg(ap, double *) = d;
      } else {
        // A value outside float's range is a matching failure; the target keeps its value.
        float *target = va_arg(ap, float *);
        if (!cnvd2f || cnvd2f(&d, target) != 0) return assigned;
      }
      ++assigned;
      break;
    }
    case 'd': {
      size_t n = 0;
      if (n < width && (t[n] == '+' || t[n] == '-')) ++n;
      size_t start = n;
      while (n < width && is_digit(t[n])) ++n;
      // A sign without a digit is no number.
      if (n == start) return assigned;
      long v = 0;
      for (size_t i = start; i < n; ++i) v = v * 10 + (t[i] - '0');
      // t has not moved yet, so t[0] is still the sign.
      if (t[0] == '-') v = -v;
      *va_arg(ap, int *) = int(v);
      t += n;
      ++assigned;
      break;
    }
    case 's': {
      // Nothing here knows the size of the target; only the width bounds it, so "%7s" needs 8
      // bytes with the terminator.
      char *dst = va_arg(ap, char *);
      size_t n = 0;
      while (n < width && t[n] && !is_space(t[n])) dst[n] = t[n], ++n;
      dst[n] = 0;
      t += n;
      ++assigned;
      break;
    }
    default:
      return assigned;
    }
  }
  return assigned;
}

} // namespace

extern "C" {

// The getters are called once, here, and their results kept. A null getter or hook unbinds that
// function. No lock guards the pointers, so bind before other threads format or scan.
void rtcore_bind_float_hooks(numlib_efg_format_fn *(*get_efg_format)(void), numlib_cnvs2d_fn *(*get_cnvs2d)(void),
                             int (*cnvd2f_hook)(const double *, float *)) {
  efg_format = get_efg_format ? get_efg_format() : nullptr;
  cnvs2d = get_cnvs2d ? get_cnvs2d() : nullptr;
  cnvd2f = cnvd2f_hook;
}

int rtcore_vsnprintf(char *buffer, size_t size, const char *fmt, va_list ap) {
  Sink out;
  out.buf = buffer;
  out.size = size;
  format(out, fmt, ap);
  out.finish();
  return out.result();
}

int rtcore_snprintf(char *buffer, size_t size, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = rtcore_vsnprintf(buffer, size, fmt, ap);
  va_end(ap);
  return n;
}

int rtcore_printf(const char *fmt, ...) {
  Sink out;
  out.stream = stdout;
  va_list ap;
  va_start(ap, fmt);
  format(out, fmt, ap);
  va_end(ap);
  std::fflush(stdout);
  return out.result();
}

int rtcore_sscanf(const char *text, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = scan(text, fmt, ap);
  va_end(ap);
  return n;
}

} // extern "C"
