// Coprocessor status and the finiteness test.
#include "numlib/config/build.hpp"
#include "numlib/frame/bits.hpp"
#include "numlib/frame/companion.hpp"
#include "numlib/frame/frame.hpp"
#include "numlib/frame/x87.hpp"

extern "C" {

unsigned _status87(void) { return __8087 ? numlib::x87::status_word() : 0u; }

// The status word is read before the clear, so the caller gets the flags that the clear removes;
// without a coprocessor nothing is touched.
unsigned _clear87(void) {
  if (!__8087) return 0;
  unsigned before = _status87();
  numlib::x87::clear_exceptions();
  return before;
}

int _finite(double x) { return numlib::bits::is_finite(x) ? 1 : 0; }

} // extern "C"

// The forwarders the export table generates to these routines.
#include "numlib/frame/fpstatus_entries.inc"
