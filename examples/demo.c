/* What a compiled C program sees of numlib: a math error reported through the default
   handler, then through a handler of the program's own; then floating-point numbers printed
   and scanned by the companion run-time's formatter, which works through numlib's hooks. */
#include <errno.h>
#include <stdio.h>

#include "numlib/numlib.h"

/* The path argument is a mere label: the caller selects the path through __real87 first. The float
   hooks must already be bound, since everything here is printed by rtcore_printf. */
static void functions(const char *path) {
  /* The expected results are easy to check: u / v = (11 + 2i) / 25 = 0.44 + 0.08i, and the root of
     m34 is 1 + 2i, whose square is 1 - 4 + 4i. */
  Complex16 u = {1.0, 2.0}, v = {3.0, 4.0}, q, w, m34 = {-3.0, 4.0};
  char *end;
  int decpt, sign;
  const char *digits;
  /* Conversion stops at the space before "mol", and end is left pointing there. */
  double avogadro = strtod("6.02214076e23 mol", &end);
  IF_C16Div(&q, u, v);
  IF_CDSQRT(&w, m34);
  digits = ecvt(3.14159265358979, 8, &decpt, &sign);
  rtcore_printf("  %s path:\n", path);
  rtcore_printf("    sqrt(2) %.16g   exp(1) %.16g   log(10) %.16g\n", sqrt(2.0), exp(1.0), log(10.0));
  rtcore_printf("    sin(1) %.16g   atan2(1, -1) %.16g   pow(2, 0.5) %.16g\n", sin(1.0), atan2(1.0, -1.0),
                pow(2.0, 0.5));
  /* Squaring 1e200 directly would overflow a double, while the true result, about 1.414214e200,
     fits. */
  rtcore_printf("    sinh(1) %.16g   hypot(1e200, 1e200) %.6e\n", sinh(1.0), hypot(1e200, 1e200));
  rtcore_printf("    j0(2.5) %.16g   yn(3, 1.5) %.16g\n", j0(2.5), yn(3, 1.5));
  rtcore_printf("    (1+2i)/(3+4i) = %g%+gi   sqrt(-3+4i) = %g%+gi\n", q.re, q.im, w.re, w.im);
  rtcore_printf("    strtod(\"6.02214076e23 mol\") %.9e, rest \"%s\"   ecvt(pi, 8) \"%s\" point %d\n",
                avogadro, end, digits, decpt);
}

/* As with the C run-time's _matherr, a nonzero return says the error is handled, and retval
   becomes the function's result. */
static int forgiving(struct numlib_exception *e) {
  printf("  handler: type %d in %s, arg1 %g, default result %g; answering 42\n", e->type, e->name, e->arg1,
         e->retval);
  e->retval = 42.0;
  return 1;
}

int main(void) {
  double x = -1.0;
  double r;

  printf("numlib demonstration\n\n");
  printf("1. sqrt(-1) reported with the default handler (the line goes to stderr):\n");
  /* Empties stdout before the handler writes to stderr, so the lines keep their order when both go
     to one place. */
  fflush(stdout);
  /* Cleared so that the test below reflects this report alone. */
  errno = 0;
  r = __math1err(NUMLIB_M_DOMAIN | NUMLIB_V_ZERO | NUMLIB_FUNC_SQRT, &x);
  fflush(stderr);
  printf("  result %g, errno %s\n\n", r, errno == EDOM ? "EDOM" : "not EDOM");

  printf("2. the same report with a handler installed by _set_matherr:\n");
  _set_matherr(forgiving);
  errno = 0;
  r = __math1err(NUMLIB_M_DOMAIN | NUMLIB_V_ZERO | NUMLIB_FUNC_SQRT, &x);
  printf("  result %g, errno %s\n", r, errno == 0 ? "untouched" : "changed");
  /* Removes the program's handler, so the exp(710) report at the end goes to the default one. */
  _set_matherr(0);

  printf("\n3. floating point printed by the companion's printf (through _EFG_Format) and scanned back\n");
  printf("   (through __cnvs2d and __cnvd2f):\n");
  fflush(stdout);
  /* Must come before the first floating-point conversion by rtcore_printf or rtcore_sscanf, which
     work through these hooks. */
  rtcore_bind_float_hooks(__get_EFG_Format, __get__cnvs2d, __cnvd2f);
  rtcore_printf("  %%e of 123.456          %e\n", 123.456);
  rtcore_printf("  %%12.2E                [%12.2E]\n", 123.456);
  rtcore_printf("  %%012.2f of -123.456    %012.2f\n", -123.456);
  rtcore_printf("  %%-10.3f of pi         [%-10.3f]\n", 3.14159265358979);
  rtcore_printf("  %%g of 1e-5, 1e5, 1e6   %g %g %g\n", 1e-5, 1e5, 1e6);
  rtcore_printf("  %%+.15e of 2/3         %+.15e\n", 2.0 / 3.0);
  rtcore_printf("  %%f of 1e20            %f\n", 1e20);
  {
    /* volatile keeps the compiler from folding -1/0, so the division happens at run time and
       yields minus infinity. */
    volatile double zero = 0.0;
    double d = 0.0;
    float f = 0.0f;
    int n;
    rtcore_printf("  %%8e of -1/0           [%8e]\n", x / zero);
    /* %lf stores a double and %f a float, so both widths are exercised: two values, -125 and 0.25. */
    n = rtcore_sscanf("  -12.5e1 0.25", "%lf %f", &d, &f);
    rtcore_printf("  scanning \"  -12.5e1 0.25\" gives %d values: %g and %g\n", n, d, (double)f);
  }

  rtcore_printf("\n4. functions on both paths of the calls build (the coprocessor while __real87 is set):\n");
  functions("coprocessor");
  __real87 = 0;
  functions("software");
  __real87 = 1;
  fflush(stdout);
  rtcore_printf("  exp(710) on the software path reports (stderr):\n");
  __real87 = 0;
  fflush(stdout);
  /* e^710 is about 2.2e308, above the largest double of about 1.8e308, so it overflows. */
  r = exp(710.0);
  fflush(stderr);
  rtcore_printf("  result %g, errno %s\n", r, errno == 34 ? "ERANGE" : "other");
  __real87 = 1;
  return 0;
}
