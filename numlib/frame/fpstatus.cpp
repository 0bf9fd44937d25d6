// Coprocessor status and the finiteness test.
#include "numlib/builds/build.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/companion.hpp"
#include "numlib/frame/frame.hpp"
#include "numlib/frame/x87.hpp"

extern "C" {

unsigned _status87(void) { return __8087 ? numlib::x87::status_word() : 0u; }

unsigned _clear87(void) {
  if (!__8087) return 0;
  unsigned before = _status87();
  numlib::x87::clear_exceptions();
  return before;
}

#if defined(NUMLIB_CALLS_BUILD)
void __grab_fpe(void) { __FPE_handler = __sigfpe_handler; }
#endif

int _finite(double x) { return numlib::bits::is_finite(x) ? 1 : 0; }

int finite(double x) { return _finite(x); }

} // extern "C"
