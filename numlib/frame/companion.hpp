// The companion run-time's interface, everything numlib imports from rtcore_stack / rtcore_reg:
// declared once in include/numlib/companion.h (with the stand-in's choices), shared by the
// libraries, the stand-in that defines it and programs; here too the few C-library names that
// numlib takes from the companion.
#pragma once

#include <stddef.h>

#include "numlib/base/abi.hpp"
#include "numlib/companion.h"

extern "C" {
int fputs(const char *text, rt_FILE *stream);
int fputc(int c, rt_FILE *stream);
void *memset(void *dst, int c, size_t n);
size_t wcstombs(char *dst, const wchar_t *src, size_t n);
}
