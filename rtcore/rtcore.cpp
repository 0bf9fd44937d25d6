// The companion run-time stand-in: each row of numlib's import interface, as simply as it can be.
#define RTCORE_BUILDING 1
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "numlib/companion.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {
unsigned hook_counts[4];

// The three coprocessor instructions the flaw-safe forms stand for. The stand-in is a
// platform library of its own, so it has its own few lines of assembly.
constexpr unsigned kC2 = 0x0400; // the status word's incomplete-reduction / out-of-range bit

long double fprem(long double x, long double y, unsigned &sw) {
  unsigned short w;
  __asm__("fprem\n\tfnstsw %1" : "+t"(x), "=m"(w) : "u"(y));
  sw = w;
  return x;
}
// Leaves y and one untouched (and pushes a copy to keep the stack) when x is out of range.
void fptan(long double x, long double &y, long double &one, unsigned &sw) {
  unsigned w;
  long double top, below;
  __asm__("fptan\n\tfnstsw %%ax\n\ttestw $0x400, %%ax\n\tjz 1f\n\tfld %%st(0)\n1:"
          : "=t"(top), "=u"(below), "=a"(w)
          : "0"(x)
          : "cc");
  y = below;
  one = top;
  sw = w & 0xFFFF;
}
long double fpatan(long double y, long double x) {
  long double r;
  __asm__("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}

int compare(double a, double b) {
  if (a < b) return -1;
  if (a > b) return 1;
  if (a == b) return 0;
  return 2;
}

void sig_init_routine() { ++hook_counts[RTCORE_HOOK_SIGINIT]; }

constexpr unsigned kCvtChars = 20 + 1; // the conversion buffer: 20 wide characters and a terminator

#if defined(_WIN32)
// The conversion buffer of each thread, reached through one TLS index that lives exactly as long
// as the library (a thread_local would take an index at every load and never give it back).
// Every buffer is on a list so that unloading frees those of threads that are still running.
struct CvtBuffer {
  CvtBuffer *prev, *next;
  char *lent; // a test's own buffer in place of text, or null
  wchar_t text[kCvtChars];
};
DWORD cvt_slot = TLS_OUT_OF_INDEXES;
CRITICAL_SECTION cvt_lock;
CvtBuffer *cvt_list = nullptr;
wchar_t cvt_fallback[kCvtChars]; // shared, only when the heap refuses a thread its own

char *cvt_buffer() {
  auto *b = static_cast<CvtBuffer *>(TlsGetValue(cvt_slot));
  if (!b) {
    b = static_cast<CvtBuffer *>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(CvtBuffer)));
    if (!b) return reinterpret_cast<char *>(cvt_fallback);
    EnterCriticalSection(&cvt_lock);
    b->next = cvt_list;
    if (cvt_list) cvt_list->prev = b;
    cvt_list = b;
    LeaveCriticalSection(&cvt_lock);
    TlsSetValue(cvt_slot, b);
  }
  return b->lent ? b->lent : reinterpret_cast<char *>(b->text);
}

void free_thread_buffer() {
  auto *b = static_cast<CvtBuffer *>(TlsGetValue(cvt_slot));
  if (!b) return;
  TlsSetValue(cvt_slot, nullptr);
  EnterCriticalSection(&cvt_lock);
  if (b->prev) b->prev->next = b->next;
  else cvt_list = b->next;
  if (b->next) b->next->prev = b->prev;
  LeaveCriticalSection(&cvt_lock);
  HeapFree(GetProcessHeap(), 0, b);
}
#endif
} // namespace

#if defined(_WIN32)
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  switch (reason) {
  case DLL_PROCESS_ATTACH:
    cvt_slot = TlsAlloc();
    if (cvt_slot == TLS_OUT_OF_INDEXES) return FALSE;
    InitializeCriticalSection(&cvt_lock);
    break;
  case DLL_THREAD_DETACH:
    free_thread_buffer();
    break;
  case DLL_PROCESS_DETACH:
    if (reserved) break; // the process is ending: the system takes everything back
    while (cvt_list) {
      CvtBuffer *b = cvt_list;
      cvt_list = b->next;
      HeapFree(GetProcessHeap(), 0, b);
    }
    DeleteCriticalSection(&cvt_lock);
    TlsFree(cvt_slot);
    cvt_slot = TLS_OUT_OF_INDEXES;
    break;
  }
  return TRUE;
}
#endif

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
  do a = fprem(a, b, sw);
  while (sw & kC2);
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

unsigned __fprem_chk(long double *st0, long double st1) {
  unsigned sw;
  *st0 = fprem(*st0, st1, sw);
  return sw;
}

unsigned __fptan_chk(long double x, long double *y, long double *one) {
  long double t, o;
  unsigned sw;
  fptan(x, t, o, sw);
  if (sw & kC2) return sw; // out of range: the instruction leaves its operand alone
  *y = t;
  *one = o;
  return sw;
}

long double __fpatan_wrap(long double y, long double x) {
  return fpatan(y, x);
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
  // Normalised: the leading digit's bit moved to bit 63, the exponent counting the shift.
  LongDouble r = {0, 0, 0, 0};
  if (v != 0) {
    int shift = __builtin_clzll(v);
    v <<= shift;
    r.lo = unsigned(v);
    r.hi = unsigned(v >> 32);
    r.se = static_cast<unsigned short>(16383 + 63 - shift);
  }
  *out = r;
}

#if defined(_WIN32)
char *__CVTBuffer(void) { return cvt_buffer(); }
void rtcore_lend_cvt_buffer(char *buffer) {
  cvt_buffer();
  static_cast<CvtBuffer *>(TlsGetValue(cvt_slot))->lent = buffer;
}
#else
namespace {
thread_local wchar_t cvt_text[kCvtChars];
thread_local char *cvt_lent = nullptr;
} // namespace
char *__CVTBuffer(void) { return cvt_lent ? cvt_lent : reinterpret_cast<char *>(cvt_text); }
void rtcore_lend_cvt_buffer(char *buffer) { cvt_lent = buffer; }
#endif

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
