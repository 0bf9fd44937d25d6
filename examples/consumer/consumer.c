/* A C program built against the installed SDK. */
#include <errno.h>
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <numlib/numlib.h>

#include "common.inc"

int main(void) { return run_checks(); }
