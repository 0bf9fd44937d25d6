// Exponential and logarithms: the routines, and the coprocessor routines the other families
// compute through. The C entries, the single-precision intrinsics and the in-place logarithms
// _GR_log, _GR_log10 come from the export table (numlib/elementary/exp_log_entries.inc in the
// build tree); in the calls builds log2 holds the computation and IF@DLOG2 forwards to it.
// __@DEXP and __@DEXP1 (coprocessor build) are C routines rather than register-stack ones.
// Contracts: docs/abi.md, "Exponential, logarithms, powers, hyperbolic functions".
// The entries are declared in numlib/numlib.h, through numlib/base/abi.hpp.
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/config/build.hpp"
