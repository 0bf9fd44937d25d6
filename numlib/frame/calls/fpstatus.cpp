// The calls flavour's hook for the companion's floating-point exception handler.
#include "numlib/frame/companion.hpp"
#include "numlib/frame/frame.hpp"

extern "C" {

void __grab_fpe(void) { __FPE_handler = __sigfpe_handler; }

} // extern "C"
