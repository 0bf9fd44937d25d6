// The in-place single-precision entries of ceil and sqrt (_GR_ceil, _GR_sqrt), generated from the
// export table: *p widened, the double routine, the result narrowed back; the reports are the
// routine's. They live apart from their routines, as callers of them.
#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/sqrt.hpp"

#include "numlib/elementary/inplace_entries.inc"
