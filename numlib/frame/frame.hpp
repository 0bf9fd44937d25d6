// The library frame's own exports: coprocessor status and the double-format test, declared in
// numlib/numlib.h; here the two that it names numlib__status87 and numlib__clear87 (the C
// library's headers have macros of those names). Contracts: docs/abi.md, "Frame".
#pragma once

#include "numlib/base/abi.hpp"

extern "C" {
unsigned _status87(void);
unsigned _clear87(void);
}
