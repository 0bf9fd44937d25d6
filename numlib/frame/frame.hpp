// The library frame's own exports: coprocessor status and the double-format test. Contracts:
// docs/abi.md, "Frame".
#pragma once

extern "C" {
unsigned _status87(void);
unsigned _clear87(void);
void __grab_fpe(void); // calls builds
int _finite(double x);
}
