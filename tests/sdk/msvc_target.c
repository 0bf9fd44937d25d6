/* A C program for the MSVC target (clang --target=i686-pc-windows-msvc, lld-link and numlib's
   .lib), built without an MSVC C run-time: printf and _errno come from msvcrt.dll through an
   import library the check makes, and the program's entry point is main. It prints one line a
   check and "<build>: 0 failures" when every answer is numlib's. */
#include <numlib/numlib.h>

int __cdecl printf(const char *format, ...);
int *__cdecl _errno(void);
int _fltused; /* the C run-time's mark that floating point is used */

static int failures;
static void expect(const char *what, int ok) {
  printf("%-44s %s\n", what, ok ? "ok" : "WRONG");
  failures += !ok;
}

int main(void) {
  Complex16 r, x = {-4.0, 0.0}, u = {1.0, 2.0}, v = {3.0, 4.0};
  char *end = 0;
  double d;
  IF_CDSQRT(&r, x);
  expect("IF@CDSQRT(-4) is 2i", r.re == 0.0 && r.im == 2.0);
  IF_C16Mul(&r, u, v);
  expect("IF@C16Mul: (1+2i)(3+4i) is -5+10i", r.re == -5.0 && r.im == 10.0);
  expect("sqrt(2) is the correctly rounded root", sqrt(2.0) == 0x1.6a09e667f3bcdp+0);
  expect("strtod is numlib's (19 digits)", strtod("9007199254740993.0000001", &end) == 9007199254740992.0 && *end == 0);
  *_errno() = 0;
  d = sqrt(-1.0); /* "Domain error in sqrt" on the standard error stream */
  expect("sqrt(-1) is 0 with msvcrt's errno EDOM", d == 0.0 && *_errno() == 33);
  __real87 = 0; /* the companion's flag, through its .lib: the calls builds' software path */
  expect("sqrt(2) with __real87 cleared", sqrt(2.0) == 0x1.6a09e667f3bcdp+0);
  __real87 = 1;
  printf("%s: %d failures\n", NUMLIB_BUILD == NUMLIB_NUMCALL_STACK ? "numcall_stack"
                              : NUMLIB_BUILD == NUMLIB_NUMCALL_REG ? "numcall_reg" : "numfpu_stack", failures);
  return failures != 0;
}
