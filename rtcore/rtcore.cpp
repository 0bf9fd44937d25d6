// The companion run-time stand-in: each row of numlib's import interface, as simply as it can be.
#define RTCORE_BUILDING 1
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "numlib/frame/companion.hpp"
#include "numlib/extended/long_double.hpp"
#include "numlib/frame/x87.hpp"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {
unsigned hook_counts[4];

int compare(double a, double b) {
  if (a < b) return -1;
  if (a > b) return 1;
  if (a == b) return 0;
  return 2;
}

void sig_init_routine() { ++hook_counts[RTCORE_HOOK_SIGINIT]; }
} // namespace

extern "C" {

double __FDA(double a, double b) { return a + b; }
double __FDS(double a, double b) { return a - b; }
double __FDM(double a, double b) { return a * b; }
double __FDD(double a, double b) { return a / b; }
double __FDN(double a) { return -a; }
int __FDC(double a, double b) { return compare(a, b); }
float __FSA(float a, float b) { return a + b; }
float __FSS(float a, float b) { return a - b; }
float __FSM(float a, float b) { return a * b; }
float __FSD(float a, float b) { return a / b; }
float __FSN(float a) { return -a; }
int __FSC(float a, float b) { return compare(a, b); }

double __FSFD(float a) { return a; }
float __FDFS(double a) { return static_cast<float>(a); }
double __I4FD(int a) { return a; }
float __I4FS(int a) { return static_cast<float>(a); }
double __U4FD(unsigned a) { return a; }
int __FDI4(double a) {
  // Inside (-2^31 - 1, 2^31) truncation fits; everything else (NaN included) is the integer indefinite.
  if (a > -2147483649.0 && a < 2147483648.0) return static_cast<int>(a);
  return static_cast<int>(0x80000000u);
}

void __ModF(double *value, double *integral) {
  double x = *value;
  double t = __builtin_trunc(x);
  if (__builtin_isinf(x)) { *integral = x; *value = __builtin_copysign(0.0, x); return; }
  *integral = t;
  *value = __builtin_copysign(x - t, x);
}

void __fprem_(double x, double y, int *q, double *r) {
  long double a = x, b = y;
  unsigned sw;
  do a = numlib::x87::fprem(a, b, sw);
  while (sw & numlib::x87::C2);
  // C0 = Q bit 2, C3 = Q bit 1, C1 = Q bit 0.
  unsigned low = ((sw >> 8) & 1) << 2 | ((sw >> 14) & 1) << 1 | ((sw >> 9) & 1);
  *q = static_cast<int>(low);
  *r = static_cast<double>(a);
}

unsigned char __real87 = 1;
unsigned char __8087 = 1;
unsigned char __chipbug = 0;

long double __fdiv_fpr(int selector, long double st0, long double st1) {
  return selector == 13 ? st1 / st0 : st0 / st1;
}
long double __fdiv_m32(long double st0, const float *m) { return st0 / *m; }
long double __fdiv_m32r(long double st0, const float *m) { return *m / st0; }
long double __fdiv_m64(long double st0, const double *m) { return st0 / *m; }
long double __fdiv_m64r(long double st0, const double *m) { return *m / st0; }

unsigned __fprem_chk(long double *st0, long double st1) {
  unsigned sw;
  *st0 = numlib::x87::fprem(*st0, st1, sw);
  return sw;
}

unsigned __fptan_chk(long double x, long double *y, long double *one) {
  long double t, o;
  unsigned sw;
  numlib::x87::fptan(x, t, o, sw);
  if (sw & numlib::x87::C2) return sw; // out of range: the instruction leaves its operand alone
  *y = t;
  *one = o;
  return sw;
}

long double __fpatan_wrap(long double y, long double x) {
  return numlib::x87::fpatan(y, x);
}

double _HugeValue = __builtin_inf();

void __set_EDOM(void) { errno = EDOM; }
void __set_ERANGE(void) { errno = ERANGE; }

rt_FILE *__get_std_stream(int which) {
  switch (which) {
  case 0: return reinterpret_cast<rt_FILE *>(stdin);
  case 1: return reinterpret_cast<rt_FILE *>(stdout);
  default: return reinterpret_cast<rt_FILE *>(stderr);
  }
}

void __ZBuf2LD(const char *digits, LongDouble *out) {
  unsigned long long v = 0;
  for (int i = 0; i < 19 && digits[i] >= '0' && digits[i] <= '9'; ++i) v = v * 10 + unsigned(digits[i] - '0');
  *out = LongDouble::from_integer(v);
}

char *__CVTBuffer(void) {
  static thread_local wchar_t buffer[20 + 1];
  return reinterpret_cast<char *>(buffer);
}

const unsigned short _IsTable[257] = {
#define D10 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20
    // index 0 is EOF; index c + 1 is character c; '0'..'9' are characters 48..57.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, D10,
#undef D10
};

wchar_t *_atouni(wchar_t *dst, const char *src) {
  // dst may be src's own buffer: widen from the end so no byte is overwritten before it is read.
  size_t n = std::strlen(src);
  for (size_t i = n + 1; i-- > 0;) dst[i] = static_cast<unsigned char>(src[i]);
  return dst;
}

void F8DivZero(void) { ++hook_counts[RTCORE_HOOK_DIVZERO]; }
void F8InvalidOp(void) { ++hook_counts[RTCORE_HOOK_INVALID]; }
void F8OverFlow(void) { ++hook_counts[RTCORE_HOOK_OVERFLOW]; }

void (*__sig_init_rtn)(void) = sig_init_routine;
void (*__FPE_handler)(int) = nullptr;
void __sigfpe_handler(int) {}

unsigned __lib_GetModuleFileNameW(void *module, wchar_t *path, unsigned size) {
#if defined(_WIN32)
  return GetModuleFileNameW(static_cast<HMODULE>(module), path, size);
#else
  (void)module;
  if (size) path[0] = 0;
  return 0;
#endif
}

unsigned rtcore_hook_count(int which) { return which >= 0 && which < 4 ? hook_counts[which] : 0; }
void rtcore_reset_hook_counts(void) { std::memset(hook_counts, 0, sizeof hook_counts); }

#if defined(_WIN32)
// The system C library's names, forwarded (the .def file exports them under their own names).
int rt_fputs(const char *text, FILE *stream) { return std::fputs(text, stream); }
int rt_fputc(int c, FILE *stream) { return std::fputc(c, stream); }
void *rt_memset(void *dst, int c, size_t n) { return std::memset(dst, c, n); }
size_t rt_wcstombs(char *dst, const wchar_t *src, size_t n) { return std::wcstombs(dst, src, n); }
#endif

} // extern "C"
