// numprobe: calls one export of one numlib build by name, with arguments from the command line,
// and prints what came back: the result in decimal and hex, the out-parameters, errno, the report
// lines the default handler wrote and each record a handler installed with _set_matherr saw; on the host
// also the result's error in ulp against MPFR. The export table (numlib/builds/exports.tbl),
// compiled in, gives each export's signature; one driver a signature parses the arguments and
// makes the call. See README.md here.
#define __USE_MINGW_ANSI_STDIO 1 // %Lg on win32

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bench/bind.hpp"
#include "numlib/abi.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif
#if defined(NUMPROBE_MPFR)
#include <mpfr.h>

#include "tests/support/oracle.hpp"
#endif

// The export table's type names.
using exception = numlib_exception;
using MathErrCode = unsigned;
using MathErrHandler = numlib_matherr_handler;
using EFGFormatFn = numlib_efg_format_fn;
using Cnvs2dFn = numlib_cnvs2d_fn;

namespace {

// ---- output -----------------------------------------------------------------------------------

std::string hex_double(double v) {
  uint64_t b;
  std::memcpy(&b, &v, 8);
  char s[32];
  std::snprintf(s, sizeof s, "0x%016llx", static_cast<unsigned long long>(b));
  return s;
}
std::string show(double v) {
  char s[96];
  std::snprintf(s, sizeof s, "%.17g  (%s, %a)", v, hex_double(v).c_str(), v);
  return s;
}
std::string show(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  char s[96];
  std::snprintf(s, sizeof s, "%.9g  (0x%08x, %a)", static_cast<double>(v), static_cast<unsigned>(b),
                static_cast<double>(v));
  return s;
}
std::string show(long double v) {
  unsigned char b[10];
  std::memcpy(b, &v, 10);
  uint64_t sig;
  uint16_t se;
  std::memcpy(&sig, b, 8);
  std::memcpy(&se, b + 8, 2);
  char s[128];
  std::snprintf(s, sizeof s, "%.21Lg  (0x%04x %016llx)", v, static_cast<unsigned>(se),
                static_cast<unsigned long long>(sig));
  return s;
}
long double from_ld(const LongDouble &x) {
  long double v = 0;
  std::memcpy(&v, &x, 10);
  return v;
}
LongDouble to_ld(long double v) {
  LongDouble x;
  std::memset(&x, 0, sizeof x);
  std::memcpy(&x, &v, 10);
  return x;
}
std::string show(const LongDouble &x) { return show(from_ld(x)); }
std::string show(int v) {
  char s[48];
  std::snprintf(s, sizeof s, "%d  (0x%08x)", v, static_cast<unsigned>(v));
  return s;
}
std::string show(unsigned v) {
  char s[48];
  std::snprintf(s, sizeof s, "%u  (0x%08x)", v, v);
  return s;
}
std::string show(const Complex16 &z) { return show(z.re) + "\n           + i " + show(z.im); }
std::string show(const Complex8 &z) { return show(z.re) + "\n           + i " + show(z.im); }
// Texts are shown up to a bound: an entry's result may be a buffer it failed to terminate.
constexpr size_t kShownChars = 1024;
std::string show(const char *p, size_t limit = kShownChars) {
  if (!p) return "(null)";
  std::string s = "\"";
  for (size_t i = 0; i < limit && p[i]; ++i) s += p[i];
  return s + "\"";
}
std::string show(const wchar_t *p, size_t limit = kShownChars) {
  if (!p) return "(null)";
  std::string s = "L\"";
  for (size_t i = 0; i < limit && p[i]; ++i) s += p[i] > 0 && p[i] < 128 ? static_cast<char>(p[i]) : '?';
  return s + "\"";
}

// ---- arguments --------------------------------------------------------------------------------

struct Args {
  std::string entry; // the export's base name, for the sizes of its buffers
  // Command-line words after NAME. They are used up from the left through next(), and at is the
  // index of the first one not yet taken.
  std::vector<std::string> v;
  size_t at = 0;
  // Filled by the numeric slots in parameter order, while text arguments add nothing: for pow 2 3
  // it holds {2, 3}.
  std::vector<long double> numbers; // what the reference computation is given
  bool left() const { return at < v.size(); }
  const char *next() {
    // Errors in this program are thrown as std::string, the one type main() catches. A thrown
    // string literal would get past that handler and end the process.
    if (!left()) throw std::string("too few arguments");
    return v[at++].c_str();
  }
};

// An argument as an error line repeats it: cut where a hostile command line makes it long.
std::string quoted(const std::string &s) { return "\"" + (s.size() > 80 ? s.substr(0, 80) + "..." : s) + "\""; }

long double parse_real(Args &a) {
  const char *s = a.next();
  char *end;
  long double v = std::strtold(s, &end);
  if (end == s || *end) throw "not a number: " + quoted(s);
  return v;
}
// An integer in decimal (leading zeros are decimal) or with 0x in hex, within [lo, hi].
long long parse_integer(Args &a, long long lo, long long hi) {
  const std::string s = a.next();
  size_t at = 0;
  bool negative = false;
  if (at < s.size() && (s[at] == '-' || s[at] == '+')) negative = s[at++] == '-';
  int base = 10;
  if (s.compare(at, 2, "0x") == 0 || s.compare(at, 2, "0X") == 0) base = 16, at += 2;
  if (at == s.size()) throw "not an integer: " + quoted(s);
  unsigned long long v = 0;
  bool over = false;
  for (; at < s.size(); ++at) {
    const char c = s[at];
    int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) throw "not an integer: " + quoted(s) + " (decimal, or hex after 0x)";
    if (v > (ULLONG_MAX - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) over = true;
    else v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  const unsigned long long limit = negative ? static_cast<unsigned long long>(-(lo + 1)) + 1 : static_cast<unsigned long long>(hi);
  if (over || v > limit || (negative && lo == 0 && v != 0))
    throw "out of range: " + quoted(s) + " (this parameter takes " + std::to_string(lo) + " to " + std::to_string(hi) + ")";
  if (!negative) return static_cast<long long>(v);
  return v == 0 ? 0 : -static_cast<long long>(v - 1) - 1;
}

// How a parameter of each type is filled and shown afterwards. Value types take an argument;
// const pointers take one and pass its address; other pointers are results, except the only
// parameter and long double *, which the entry reads and replaces.
struct Param {
  // Stays empty for plain inputs, which is how main() knows to print no line for them.
  std::string after; // what an out-parameter holds after the call
};

// Has the same members as a working slot, so a Driver compiles for every row of the table. main()
// asks supported() before it calls run(), so the empty take() and the T{} from get() never reach
// an export.
template <class T> struct Unsupported {
  static constexpr bool supported = false;
  void take(Args &, bool) {}
  T get() { return T{}; }
  void done(Param &) {}
};
// Fallback for a type without a specialization below: its rows still compile and are listed with
// "(no driver)".
template <class T> struct Slot : Unsupported<T> {};

template <class T> struct Number {
  static constexpr bool supported = true;
  T v{};
  void take(Args &a, bool) {
    if constexpr (std::is_floating_point_v<T>) {
      long double x = parse_real(a);
      v = static_cast<T>(x);
      a.numbers.push_back(static_cast<long double>(v));
    } else {
      v = static_cast<T>(parse_integer(a, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
      a.numbers.push_back(static_cast<long double>(v));
    }
  }
  T get() { return v; }
  void done(Param &) {}
};
template <> struct Slot<double> : Number<double> {};
template <> struct Slot<float> : Number<float> {};
template <> struct Slot<long double> : Number<long double> {};
template <> struct Slot<int> : Number<int> {};
template <> struct Slot<unsigned> : Number<unsigned> {};
template <> struct Slot<unsigned char> : Number<unsigned char> {};

template <> struct Slot<LongDouble> {
  static constexpr bool supported = true;
  LongDouble v{};
  void take(Args &a, bool) {
    long double x = parse_real(a);
    v = to_ld(x);
    // No narrowing happens here, so the parsed value is already the one the export gets.
    a.numbers.push_back(x);
  }
  LongDouble get() { return v; }
  void done(Param &) {}
};
template <class C, class R> struct ComplexSlot {
  static constexpr bool supported = true;
  C v{};
  void take(Args &a, bool) {
    // Two words are used, real part first. Separate statements fix that order.
    v.re = static_cast<R>(parse_real(a));
    v.im = static_cast<R>(parse_real(a));
    a.numbers.push_back(v.re);
    a.numbers.push_back(v.im);
  }
  C get() { return v; }
  void done(Param &) {}
};
template <> struct Slot<Complex16> : ComplexSlot<Complex16, double> {};
template <> struct Slot<Complex8> : ComplexSlot<Complex8, float> {};

// const T *: an input behind an address.
template <class T> struct Slot<const T *> {
  static constexpr bool supported = Slot<T>::supported;
  Slot<T> inner;
  T v{};
  void take(Args &a, bool sole) {
    inner.take(a, sole);
    v = inner.get();
  }
  // Points into the slot itself, so the slot must neither move nor die before the call has
  // returned. Driver::run() keeps its slots in one local tuple for this reason.
  const T *get() { return &v; }
  void done(Param &) {}
};
template <> struct Slot<const char *> {
  static constexpr bool supported = true;
  std::string v;
  void take(Args &a, bool) { v = a.next(); }
  const char *get() { return v.c_str(); }
  void done(Param &) {}
};
template <> struct Slot<const wchar_t *> {
  static constexpr bool supported = true;
  std::wstring v;
  void take(Args &a, bool) {
    // Each byte becomes one wide character with the same code; no multibyte decoding takes place.
    // The cast keeps bytes from 0x80 up from being sign-extended, so 0xE9 becomes 0x00E9.
    for (const char *s = a.next(); *s; ++s) v += static_cast<unsigned char>(*s);
  }
  const wchar_t *get() { return v.c_str(); }
  void done(Param &) {}
};

// T *: a result, or the value the entry replaces.
template <class T> struct Slot<T *> {
  static constexpr bool supported = Slot<T>::supported && !std::is_pointer_v<T>;
  Slot<T> inner;
  T v{};
  void take(Args &a, bool sole) {
    // Otherwise no word is used and v keeps its zero from v{}. With the signature double(double,
    // int *) the command line has one number, and the int starts at 0 and is shown after the call.
    // With a single double * parameter, the number typed is what the export finds at the address.
    if (sole || std::is_same_v<T, long double>) {
      inner.take(a, sole);
      v = inner.get();
    }
  }
  T *get() { return &v; }
  void done(Param &p) { p.after = show(v); }
};
// The characters an entry may write into the caller's buffer, as docs/abi.md bounds them, from
// the arguments before it (ndigits is the second).
size_t buffer_chars(const Args &a) {
  const std::string &e = a.entry;
  if (e == "gcvt" || e == "_gcvt" || e == "__gcvt" || e == "_wgcvt") {
    const long double ndigits = a.numbers.size() > 1 ? a.numbers[1] : 0;
    return ndigits <= 37 ? 39 : static_cast<size_t>(std::min<long double>(ndigits, 309)) + 2;
  }
  if (e == "_GR_ecvt" || e == "_GR_fcvt") return 20;
  throw "no documented buffer size for " + e;
}
// A caller buffer of the documented size with a guard after it: a write past the bound is
// caught and reported, never silent.
template <class Ch> struct BufferSlot {
  static constexpr bool supported = true;
  static constexpr size_t kGuard = 64;
  static constexpr Ch kMark = static_cast<Ch>(0x5A);
  std::vector<Ch> v;
  size_t size = 0;
  void take(Args &a, bool) {
    size = buffer_chars(a);
    v.assign(size + kGuard, kMark);
  }
  Ch *get() { return v.data(); }
  void done(Param &p) {
    if (std::any_of(v.begin() + static_cast<std::ptrdiff_t>(size), v.end(), [](Ch c) { return c != kMark; }))
      throw "the entry wrote past its documented buffer of " + std::to_string(size) + " characters";
    p.after = show(static_cast<const Ch *>(v.data()), size);
  }
};
template <> struct Slot<char *> : BufferSlot<char> {};
template <> struct Slot<wchar_t *> : BufferSlot<wchar_t> {};
// The end pointer of a scan: shown as the text that is left.
template <class Ch> struct EndSlot {
  static constexpr bool supported = true;
  Ch *v = nullptr;
  void take(Args &, bool) {}
  Ch **get() { return &v; }
  void done(Param &p) { p.after = "rest " + show(static_cast<const Ch *>(v)); }
};
template <> struct Slot<char **> : EndSlot<char> {};
template <> struct Slot<wchar_t **> : EndSlot<wchar_t> {};
// Records and handlers have no command-line form.
template <> struct Slot<exception *> : Unsupported<exception *> {};
template <> struct Slot<CvtRequest *> : Unsupported<CvtRequest *> {};
template <> struct Slot<FormatSpec *> : Unsupported<FormatSpec *> {};
template <> struct Slot<MathErrHandler> : Unsupported<MathErrHandler> {};

template <class R> std::string show_result(R r) {
  if constexpr (std::is_same_v<R, char *> || std::is_same_v<R, wchar_t *>) {
    return show(static_cast<std::add_const_t<std::remove_pointer_t<R>> *>(r));
  } else if constexpr (std::is_same_v<R, Complex16 *> || std::is_same_v<R, Complex8 *>) {
    // A pointer to a complex result is followed, because the number is of interest and not its
    // address. Other non-text pointers print as addresses.
    return r ? show(*r) : "(null)";
  } else if constexpr (std::is_pointer_v<R>) {
    char s[32];
    std::snprintf(s, sizeof s, "%p", reinterpret_cast<void *>(r));
    return s;
  } else {
    return show(r);
  }
}

// ---- the call ---------------------------------------------------------------------------------

struct Outcome {
  std::string result;
  bool has_result = false;
  long double value = 0; // the result as a number, for the reference comparison
  // 24 for float, 53 for double and 64 for long double. Other result types, LongDouble and the
  // complex ones among them, leave it 0, and then no ulp error is printed.
  int precision = 0;     // its significand bits (0: not a real result)
  std::vector<Param> params;
};

template <class F> struct Driver;
template <class R, class... A> struct Driver<R(A...)> {
  // The fold over && is true for an empty parameter list, so a function without parameters counts
  // as supported.
  static bool supported() { return (Slot<A>::supported && ...); }
  // Order matters here: parse everything, call before(), make the call, call after(), and only
  // then format. Parsing and formatting use C library functions that can change errno, so they are
  // kept outside the before/after pair.
  static Outcome run(void *address, Args &args, void (*before)(), void (*after)()) {
    Outcome out;
    std::tuple<Slot<A>...> slots;
    constexpr bool sole = sizeof...(A) == 1;
    // A fold over the comma operator runs from left to right, so the words go to the parameters in
    // declaration order.
    std::apply([&](auto &...s) { (s.take(args, sole), ...); }, slots);
    // Checked before the call, so a wrong argument count never runs the export.
    if (args.left()) throw std::string("too many arguments");
    // Nothing can check the address against R(A...). The table row must state the true signature,
    // or arguments and result are passed wrongly.
    auto *fn = reinterpret_cast<R (*)(A...)>(address);
    before();
    if constexpr (std::is_void_v<R>) {
      std::apply([&](auto &...s) { fn(s.get()...); }, slots);
      after();
    } else {
      // The order in which the get() calls run is unspecified, which does no harm because they
      // only hand out what take() has stored.
      R r = std::apply([&](auto &...s) { return fn(s.get()...); }, slots);
      after();
      // Turned into text here and not by the caller: a returned char * may point into a slot's
      // buffer, which is gone once run() returns.
      out.result = show_result(r);
      out.has_result = true;
      if constexpr (std::is_same_v<R, double>) out.value = r, out.precision = 53;
      if constexpr (std::is_same_v<R, float>) out.value = r, out.precision = 24;
      if constexpr (std::is_same_v<R, long double>) out.value = r, out.precision = 64;
    }
    // One entry a parameter, inputs included, so that the index matches the argument number main()
    // prints.
    out.params.resize(sizeof...(A));
    size_t i = 0;
    std::apply([&](auto &...s) { (s.done(out.params[i++]), ...); }, slots);
    return out;
  }
};

// The polynomial entries read n + 1 coefficients (one when n < 0): given on the command line as
// x, the coefficients from the highest power down, then n.
template <> struct Driver<double(double, const double *, int)> {
  static bool supported() { return true; }
  static Outcome run(void *address, Args &args, void (*before)(), void (*after)()) {
    Slot<double> x;
    x.take(args, false);
    if (args.v.size() < args.at + 2) throw std::string("give x, the coefficients and n");
    Args last;
    last.v.assign(1, args.v.back());
    const long long n = parse_integer(last, INT_MIN, INT_MAX);
    const size_t given = args.v.size() - args.at - 1;
    const unsigned long long wanted = n < 0 ? 1 : static_cast<unsigned long long>(n) + 1;
    if (given != wanted)
      throw args.entry + " reads n + 1 = " + std::to_string(wanted) + " coefficients for n = " + std::to_string(n) +
          "; " + std::to_string(given) + " given";
    std::vector<double> c;
    for (size_t k = 0; k < given; ++k) c.push_back(static_cast<double>(parse_real(args)));
    args.at = args.v.size();
    for (double v : c) args.numbers.push_back(v);
    auto *fn = reinterpret_cast<double (*)(double, const double *, int)>(address);
    Outcome out;
    before();
    double r = fn(x.get(), c.data(), static_cast<int>(n));
    after();
    out.result = show(r);
    out.has_result = true;
    out.value = r;
    out.precision = 53;
    out.params.resize(3);
    return out;
  }
};

struct Row {
  const char *build;
  const char *export_name; // the build's name of the row
  const char *name;        // the table's first column
  const char *signature;   // as the table writes it
  bool (*supported)();
  Outcome (*run)(void *, Args &, void (*)(), void (*)());
};

// Each signature of the table as its C++ type (export_signatures.inc) with its driver, and every
// build's rows (export_names.inc) with the driver of their signature.
struct Signature {
  const char *text;
  bool (*supported)();
  Outcome (*run)(void *, Args &, void (*)(), void (*)());
};
#define NUMLIB_SIGNATURE(text, ...) {text, &Driver<__VA_ARGS__>::supported, &Driver<__VA_ARGS__>::run},
const Signature kSignatures[] = {
#include "export_signatures.inc"
};
#undef NUMLIB_SIGNATURE
const std::vector<Row> &table() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> v;
    for (const bs::ExportName &e : bs::kExportNames)
      for (const Signature &s : kSignatures)
        if (std::strcmp(s.text, e.signature) == 0) v.push_back({e.build, e.export_name, e.base, e.signature, s.supported, s.run});
    return v;
  }();
  return rows;
}

// Each export's parameter names, from the header (the out-parameters are shown by them).
struct ParamNames {
  const char *name;
  std::vector<const char *> params;
};
const ParamNames kParamNames[] = {
#include "numprobe_params.inc"
};
std::string param_name(const char *entry, size_t k) {
  for (const ParamNames &p : kParamNames)
    if (std::strcmp(p.name, entry) == 0 && k < p.params.size()) return p.params[k];
  return "arg " + std::to_string(k + 1);
}

// The export a C name of numlib.h stands for (IF_CDSQRT is IF@CDSQRT, __at_DSQRT __@DSQRT,
// numlib_fabs fabs); other names are their own.
std::string export_of_c_name(const std::string &c) {
  if (c.rfind("IF_", 0) == 0) return "IF@" + c.substr(3);
  if (c.rfind("__at_", 0) == 0) return "__@" + c.substr(5);
  if (c.rfind("numlib_", 0) == 0) return c.substr(7);
  return c;
}

// The build list: library, flavour, companion.
struct Build {
  const char *library, *flavour, *companion;
};
const Build kBuilds[] = {
#include "builds.inc"
};

// ---- loading ----------------------------------------------------------------------------------

std::string lib_dir;

#if defined(_WIN32)
void *open_library(const std::string &name) {
  HMODULE h = nullptr;
  // The chosen directory is tried first, then the system's normal DLL search. The handle is not
  // released, so addresses taken from the library stay valid until the process ends.
  if (!lib_dir.empty()) h = LoadLibraryA((lib_dir + "\\" + name + ".dll").c_str());
  if (!h) h = LoadLibraryA((name + ".dll").c_str());
  if (!h) throw "cannot load " + name + ".dll";
  return reinterpret_cast<void *>(h);
}
void *symbol(void *h, const char *name) {
  return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(h), name));
}
void *entry(void *h, const std::string &name) { return symbol(h, name.c_str()); }
#else
void *open_library(const std::string &name) {
  // RTLD_NOW makes an unresolved symbol fail here, with a message, instead of in the middle of a
  // probed call. RTLD_LOCAL keeps the library's symbols out of the lookups of libraries loaded
  // later.
  void *h = dlopen((lib_dir + "/" + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) throw "cannot load " + lib_dir + "/" + name + ".so: " + dlerror();
  return h;
}
void *symbol(void *h, const char *name) { return dlsym(h, name); }
struct HostExport {
  const char *name;
  void *address;
};
// On the host, exports are found by searching the library's numlib_exports array, which ends at an
// entry with a null name. A library without the array gives nullptr, the same answer as for an
// unknown name. Plain variables such as __real87 go through symbol() instead.
void *entry(void *h, const std::string &name) {
  auto *table = static_cast<const HostExport *>(symbol(h, "numlib_exports"));
  for (; table && table->name; ++table)
    if (name == table->name) return table->address;
  return nullptr;
}
#endif

std::string program_dir(const char *argv0) {
#if defined(_WIN32)
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p(path, n);
  (void)argv0;
#else
  char path[4096];
  // readlink() writes no terminator, so the string is built from the returned length. If the link
  // cannot be read, argv[0] stands in.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  std::string p = n > 0 ? std::string(path, size_t(n)) : std::string(argv0);
#endif
  size_t slash = p.find_last_of("/\\");
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

// ---- the report line: the standard error stream caught around the call --------------------------

int saved_stderr = -1;
// Non-null exactly while standard error is redirected; release_stderr() relies on this.
FILE *caught = nullptr;
void catch_stderr() {
  // Flushes earlier output to the real stream first, or it would end up in the captured text.
  std::fflush(stderr);
  caught = std::tmpfile();
  // Without a temporary file the call still goes ahead: reports reach the real standard error, and
  // release_stderr() returns "".
  if (!caught) return;
#if defined(_WIN32)
  saved_stderr = _dup(2);
  _dup2(_fileno(caught), 2);
#else
  // Descriptor 2 itself is redirected, not just the FILE object, so text that a library writes
  // through its own buffers or straight to the descriptor is caught as well.
  saved_stderr = dup(2);
  dup2(fileno(caught), 2);
#endif
}
std::string release_stderr() {
  if (!caught) return "";
  // Must come before the descriptor is put back, or text still buffered would go to the real
  // standard error and be missing from the report.
  std::fflush(stderr);
#if defined(_WIN32)
  _dup2(saved_stderr, 2);
  _close(saved_stderr);
#else
  dup2(saved_stderr, 2);
  close(saved_stderr);
#endif
  std::string text;
  // The duplicated descriptor shares its file position with caught, so after the writes the
  // position is at the end and reading has to start over.
  std::rewind(caught);
  int c;
  while ((c = std::fgetc(caught)) != EOF) text += static_cast<char>(c);
  std::fclose(caught);
  caught = nullptr;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

int saved_errno = 0;
std::string report_line;
void before_call() {
  catch_stderr();
  // Comes last because setting up the capture can itself set errno.
  errno = 0;
}
void after_call() {
  // Saved before anything else: release_stderr() makes library calls that may overwrite it.
  saved_errno = errno;
  report_line = release_stderr();
}

// Every record, in order: one call may report more than once (IF@CDLOG of 0 reports the
// logarithm's singularity and then the arc tangent's domain error).
struct HandlerView {
  // A copy of the record as it stood when the handler was entered, so it can be printed after the
  // call is over. The name's text is copied separately for the same reason; print that one and not
  // record.name.
  numlib_exception record;
  std::string name;
};
std::vector<HandlerView> handler_views;
int recording_handler(numlib_exception *e) {
  handler_views.push_back({*e, e->name ? e->name : "(null)"});
  return 0; // the default report follows: its line and errno are shown too
}

const char *errno_name(int e) {
  if (e == 0) return "0";
  if (e == EDOM) return "EDOM";
  if (e == ERANGE) return "ERANGE";
  return "other";
}
const char *kind_name(int t) {
  static const char *const names[] = {"?", "DOMAIN", "SING", "OVERFLOW", "UNDERFLOW", "TLOSS", "PLOSS"};
  return t >= 1 && t <= 6 ? names[t] : "?";
}

// ---- the reference ------------------------------------------------------------------------------

#if defined(NUMPROBE_MPFR)
// The exact value of the function the export computes (the one oracle map), at the numbers given;
// null when the export computes no function of the map or takes other numbers.
const oracle::Function *reference(const std::string &name, const std::vector<long double> &in, mpfr_t r) {
  const oracle::Function *f = oracle::of_export(name);
  if (!f || in.size() != (f->args == oracle::Args::x ? 1u : 2u)) return nullptr;
  mpfr_t a, b;
  mpfr_inits2(256, a, b, static_cast<mpfr_ptr>(nullptr));
  long n = 0;
  bool integer_first = f->args == oracle::Args::n_x;
  mpfr_set_ld(a, in[integer_first ? 1 : 0], MPFR_RNDN);
  if (f->args == oracle::Args::x_y) mpfr_set_ld(b, in[1], MPFR_RNDN);
  if (f->args == oracle::Args::n_x || f->args == oracle::Args::x_n) n = static_cast<long>(in[integer_first ? 0 : 1]);
  f->exact(r, a, b, n);
  mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
  return f;
}

// (result - exact) in units of the last place of the result's format at the exact value.
void print_ulp_error(const std::string &name, const Outcome &out, const std::vector<long double> &in) {
  if (out.precision == 0) return;
  mpfr_t exact, diff;
  mpfr_inits2(256, exact, diff, static_cast<mpfr_ptr>(nullptr));
  const oracle::Function *f = reference(name, in, exact);
  if (!f) {
    std::printf("  mpfr      no reference for %s\n", name.c_str());
  } else {
    mpfr_printf("  mpfr      %s = %.21Rg", f->name, exact);
    if (!mpfr_number_p(exact) || __builtin_isnan(out.value) || __builtin_isinf(out.value)) {
      std::printf("; no ulp error (a result or the exact value is not finite)\n");
    } else {
      const int emin = out.precision == 24 ? -125 : out.precision == 53 ? -1021 : -16381;
      long e = mpfr_zero_p(exact) ? emin : mpfr_get_exp(exact);
      if (e < emin) e = emin;
      mpfr_set_ld(diff, out.value, MPFR_RNDN);
      mpfr_sub(diff, diff, exact, MPFR_RNDN);
      mpfr_mul_2si(diff, diff, out.precision - e, MPFR_RNDN);
      std::printf("; ulp error %.4g (%d-bit result)\n", mpfr_get_d(diff, MPFR_RNDN), out.precision);
    }
  }
  mpfr_clears(exact, diff, static_cast<mpfr_ptr>(nullptr));
}
#endif

// ---- the command line -------------------------------------------------------------------------

// --help: the text on stdout, status 0; a wrong command line: the text on stderr, status 2.
int usage(FILE *to = stderr) {
  std::fprintf(to,
               "usage: numprobe BUILD [--path software|coprocessor] [--dir DIR] NAME [ARG...]\n"
               "       numprobe BUILD --list\n"
               "       numprobe --help\n"
               "BUILD is numcall_stack, numcall_reg or numfpu_stack; NAME an export name as the table writes\n"
               "it (pow, IF@DPOW, __FLDA; numcall_reg's pow_ too) or its C name in numlib.h (IF_DPOW,\n"
               "__at_DSQRT, numlib_fabs). --path chooses the calls builds' path; the coprocessor path is the\n"
               "default (the companion's __real87 is 1). Reals take C syntax (1e-300, 0x1p-1074, inf, nan),\n"
               "integers decimal (leading zeros too) or hex after 0x, within the parameter's range; a complex\n"
               "argument is two reals; _EvalPoly and _OddPoly take x, the n + 1 coefficients, then n.\n");
  return to == stdout ? 0 : 2;
}

} // namespace

int main(int argc, char **argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return usage(stdout);
  if (argc < 3) return usage();
  std::string build = argv[1];
  const Build *of = nullptr;
  for (const Build &b : kBuilds)
    if (build == b.library) of = &b;
  if (!of) {
    std::fprintf(stderr, "numprobe: no build %.64s (numcall_stack, numcall_reg or numfpu_stack)\n", build.c_str());
    return 2;
  }
  int path = -1; // -1: leave __real87 as the companion has it
  bool list = false;
  int i = 2;
  lib_dir = program_dir(argv[0]);
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    std::string o = argv[i];
    if (o == "--path" && i + 1 < argc) {
      std::string p = argv[++i];
      if (p != "software" && p != "coprocessor") return usage();
      path = p == "coprocessor";
    } else if (o == "--dir" && i + 1 < argc) {
      lib_dir = argv[++i];
    } else if (o == "--list") {
      list = true;
    } else if (o == "--help") {
      return usage(stdout);
    } else {
      return usage();
    }
  }

  // The rows of this build, with the export name each has in it.
  struct Found {
    const Row *row;
    std::string export_name;
  };
  std::vector<Found> mine;
  for (const Row &r : table())
    if (build == r.build) mine.push_back({&r, r.export_name});
  if (list) {
    for (const Found &f : mine)
      std::printf("%-18s %s%s\n", f.export_name.c_str(), f.row->signature, f.row->supported() ? "" : "  (no driver)");
    return 0;
  }
  if (i >= argc) return usage();
  std::string name = argv[i++];
  const Found *found = nullptr;
  for (const Found &f : mine)
    if (name == f.export_name || name == f.row->name || export_of_c_name(name) == f.row->name) found = &f;
  if (!found) {
    std::fprintf(stderr, "%s has no export %.80s%s (numprobe %s --list shows them)\n", build.c_str(), name.c_str(),
                 name.size() > 80 ? "..." : "", build.c_str());
    return 2;
  }
  if (!found->row->supported()) {
    std::fprintf(stderr, "%s %s: no command-line form for %s\n", build.c_str(), found->export_name.c_str(),
                 found->row->signature);
    return 2;
  }

  try {
    void *lib = open_library(build);
    void *companion = open_library(of->companion);
    void *address = entry(lib, found->export_name);
    if (!address) throw build + " does not export " + found->export_name;
    auto *real87 = static_cast<unsigned char *>(symbol(companion, "__real87"));
    if (path >= 0 && real87) *real87 = static_cast<unsigned char>(path);
    std::string set_matherr;
    for (const Found &f : mine)
      if (std::strcmp(f.row->name, "_set_matherr") == 0) set_matherr = f.export_name;
    auto *install = reinterpret_cast<void (*)(MathErrHandler)>(entry(lib, set_matherr));
    if (install) install(recording_handler);

    Args args;
    args.entry = found->row->name;
    for (; i < argc; ++i) args.v.push_back(argv[i]);
    Outcome out = found->row->run(address, args, before_call, after_call);
    if (install) install(nullptr);

    const bool calls = std::strcmp(of->flavour, "calls") == 0;
    const char *path_name = !calls ? " (coprocessor)"
                            : path < 0 ? " (coprocessor path, the default)"
                            : path ? " (coprocessor path)" : " (software path)";
    std::printf("%s %s%s  %s\n", build.c_str(), found->export_name.c_str(), path_name, found->row->signature);
    if (out.has_result) std::printf("  value     %s\n", out.result.c_str());
    for (size_t k = 0; k < out.params.size(); ++k)
      if (!out.params[k].after.empty())
        std::printf("  %-9s %s\n", param_name(found->row->name, k).c_str(), out.params[k].after.c_str());
    std::printf("  errno     %s (%d)\n", errno_name(saved_errno), saved_errno);
    if (report_line.empty()) std::printf("  report    (none)\n");
    for (size_t from = 0, k = 0; from < report_line.size(); ++k) {
      size_t to = report_line.find('\n', from);
      if (to == std::string::npos) to = report_line.size();
      std::string line = report_line.substr(from, to - from);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::printf("  %s%s\n", k == 0 ? "report    " : "          ", line.c_str());
      from = to + 1;
    }
    for (const HandlerView &h : handler_views)
      std::printf("  handler   type %d %s, name %s, arg1 %s, arg2 %s, retval %s\n", h.record.type,
                  kind_name(h.record.type), h.name.c_str(), show(h.record.arg1).c_str(), show(h.record.arg2).c_str(),
                  show(h.record.retval).c_str());
    if (handler_views.empty())
      std::printf("  handler   not called\n");
    // A record's arguments are what the report's rule keeps, not always the caller's: pow's
    // overflow and underflow reports carry the base's magnitude (docs/abi.md).
    for (const HandlerView &h : handler_views)
      if (!args.numbers.empty() && std::isfinite(static_cast<double>(args.numbers[0])) &&
          h.record.arg1 != static_cast<double>(args.numbers[0])) {
        std::printf("  note      the record's arg1 is not the first argument: the report keeps what its rule says\n"
                    "            (pow's overflow and underflow reports: |x|; docs/abi.md)\n");
        break;
      }
#if defined(NUMPROBE_MPFR)
    print_ulp_error(found->row->name, out, args.numbers);
#endif
  } catch (const std::string &e) {
    std::fprintf(stderr, "numprobe: %s\n", e.c_str());
    return 2;
  }
  return 0;
}
