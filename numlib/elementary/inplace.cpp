// The in-place single-precision entries. They add no checks: the double routine reports its own
// failures under its own name, and what the handler answers is narrowed and stored.
#include "numlib/elementary/inplace.hpp"

#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/sqrt.hpp"
#include "numlib/frame/entry_forms.hpp"

NUMLIB_INPLACE_SINGLE(_GR_ceil, ceil)
NUMLIB_INPLACE_SINGLE(_GR_sqrt, IF_DSQRT)
