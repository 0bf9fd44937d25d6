// Math error reporting: the code word, the exception record, the handler and the reporters.
// Every failing function of the library hands a code word and its argument(s) to one of these
// and returns what it returns; nothing else writes messages or sets errno for them. Contracts
// of the exports: docs/abi.md, "Error reporting".
//
// The exports are declared in numlib/numlib.h (through numlib/base/abi.hpp); here the library's
// own state and, under their own names, the two that header names numlib__matherr and
// numlib_matherr (the C library's headers give _matherr another type).
#pragma once

#include "numlib/base/abi.hpp" // the code word, the exception record, the handler type, the exports

extern "C" {
extern const char *const math_err_messages[7];  // index 0 unused
extern MathErrHandler matherr_hook;

double _matherr(exception *e);
void print_math_error(int kind, const char *name);
int matherr(exception *e);
}
