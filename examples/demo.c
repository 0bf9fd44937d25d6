/* What a compiled C program sees of numlib: a math error reported through the default
   handler, then through a handler of the program's own. */
#include <errno.h>
#include <stdio.h>

struct numlib_exception {
  int type;
  const char *name;
  double arg1, arg2, retval;
};

double __math1err(unsigned code, const double *arg);
void _set_matherr(int (*handler)(struct numlib_exception *));

enum { M_DOMAIN = 0x40, V_ZERO = 0x2000, FUNC_SQRT = 3 };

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
  fflush(stdout);
  errno = 0;
  r = __math1err(M_DOMAIN | V_ZERO | FUNC_SQRT, &x);
  fflush(stderr);
  printf("  result %g, errno %s\n\n", r, errno == EDOM ? "EDOM" : "not EDOM");

  printf("2. the same report with a handler installed by _set_matherr:\n");
  _set_matherr(forgiving);
  errno = 0;
  r = __math1err(M_DOMAIN | V_ZERO | FUNC_SQRT, &x);
  printf("  result %g, errno %s\n", r, errno == 0 ? "untouched" : "changed");
  _set_matherr(0);
  return 0;
}
