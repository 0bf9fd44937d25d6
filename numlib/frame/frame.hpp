// The library frame's own exports: coprocessor status and the double-format test.
#pragma once

extern "C" {
unsigned _status87(void);  // the coprocessor status word, or 0 without a coprocessor
unsigned _clear87(void);   // the status word before its exception flags are cleared, or 0
void __grab_fpe(void);     // calls builds: installs the companion's SIGFPE handler in its slot
int _finite(double x);     // 1 unless x is an infinity or a NaN
}
