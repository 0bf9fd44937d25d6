// The test harness: binds entries by export name exactly as a compiled caller would (the
// host's name-to-address table, or LoadLibrary and GetProcAddress on win32), and gives tests
// the companion stand-in's flags and hook counts, the standard error stream and errno.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace th {

// The build under test, from the command line (--numlib-build=numcall_stack|numcall_reg|numfpu_stack).
const std::string &build_name();
bool calls_build(); // numcall_stack or numcall_reg
bool reg_build();   // numcall_reg
bool fpu_build();   // numfpu_stack
// The companion stand-in the build under test imports from (rtcore_stack, rtcore_reg).
std::string companion_name();

// The export name of an entry in the build under test, from its base name ("acos" gives
// "acos_" in numcall_reg); empty when the build does not export it.
std::string export_name(const char *base);
// The address bound through the build's export name, or null when the build lacks it.
void *find(const char *base);
template <class F> F *fn(const char *base) { return reinterpret_cast<F *>(find(base)); }
// Binds by the exact export name, with no renaming.
void *find_exact(const char *export_name);

// The library's own dynamic symbol of that name (on the host only numlib_exports should be one).
void *raw_symbol(const char *name);

// The build's rows of the export table (export_names.inc): export name, base name, the table's
// section, signature in the table's types ("double(double, int)").
struct ExportRow {
  const char *export_name, *base, *section, *signature;
};
std::vector<ExportRow> export_rows();
// The signature of an export of the build by its base name, or "" when the build lacks it.
std::string signature(const char *base);

// The export names the build's export table promises, and those its library really exports.
std::vector<std::string> expected_exports(const std::string &build);
std::vector<std::string> actual_exports();
// The DLLs the library under test imports from (win32; empty on the host).
std::vector<std::string> imported_libraries();
// Path of the library file under test.
std::string library_path();

// Whether the comma list in the environment variable `var` names any of `names` (true when the
// variable is unset or empty): the long runs' way to take a few entries only.
bool env_lists(const char *var, std::initializer_list<std::string> names);

// The companion stand-in of the build under test.
struct Rtcore {
  unsigned char *real87;
  unsigned char *i8087;
  unsigned char *chipbug;
  double *huge_value;
  unsigned (*hook_count)(int which);
  void (*reset_hook_counts)();
};
const Rtcore &rt();
// Any other export of the build's companion stand-in (its formatter, say), or null.
void *rtcore_symbol(const char *name);

// Sets __real87 (and __chipbug) for a scope and restores them.
class Paths {
public:
  Paths(bool coprocessor, bool flawed = false);
  ~Paths();

private:
  unsigned char real87_, chipbug_;
};

// Sets the x87 control word for a scope (tests of x87 code say which word they assume) and
// restores the caller's.
class X87ControlWord {
public:
  explicit X87ControlWord(unsigned short cw);
  ~X87ControlWord();
  X87ControlWord(const X87ControlWord &) = delete;
  X87ControlWord &operator=(const X87ControlWord &) = delete;

private:
  unsigned short saved_;
};
// The x87 control word as it stands (to check that code under test gave the caller's back).
unsigned short x87_control_word();
// The coprocessor's fsqrt under the current control word: an exact IEEE oracle.
long double x87_sqrt(long double x);

// Captures what is written on the standard error stream between construction and take().
class StderrCapture {
public:
  StderrCapture();
  ~StderrCapture();
  std::string take();
  // Stops capturing and hands over the file that holds the text (for text too long to hold in
  // memory); the caller removes it.
  std::string take_file();

private:
  int saved_fd_ = -1;
  std::string path_;
  bool active_ = false;
};

// size bytes that end where an inaccessible page begins: a write past them faults at once.
class GuardedBuffer {
public:
  explicit GuardedBuffer(size_t size);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer &) = delete;
  GuardedBuffer &operator=(const GuardedBuffer &) = delete;
  char *data() const { return data_; }
  size_t size() const { return size_; }

private:
  char *base_ = nullptr;
  size_t mapped_ = 0, size_ = 0;
  char *data_ = nullptr;
};

// Bit views of doubles and floats (here rather than beside the checks: they need no <cmath>,
// which some tests cannot include beside the library's headers).
inline uint64_t bits_of(double x) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  return b;
}
inline uint32_t bits_of(float x) {
  uint32_t b;
  std::memcpy(&b, &x, 4);
  return b;
}
inline double from_bits(uint64_t b) {
  double x;
  std::memcpy(&x, &b, 8);
  return x;
}
inline float float_from_bits(uint32_t b) {
  float x;
  std::memcpy(&x, &b, 4);
  return x;
}

// Distance in units in the last place, over the ordered line of doubles (+0 and -0 are one
// point); NaN against NaN is 0, a NaN against a number is the largest distance.
inline uint64_t ulp_distance(double a, double b) {
  bool a_nan = a != a, b_nan = b != b;
  if (a_nan || b_nan) return a_nan && b_nan ? 0 : UINT64_MAX;
  auto key = [](double x) {
    int64_t i = static_cast<int64_t>(bits_of(x));
    return i < 0 ? INT64_MIN - i : i; // negative doubles count down from -0
  };
  int64_t ka = key(a), kb = key(b);
  return ka > kb ? uint64_t(ka) - uint64_t(kb) : uint64_t(kb) - uint64_t(ka);
}

} // namespace th
