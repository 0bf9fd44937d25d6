// Sine, cosine, tangent (and the coprocessor build's cotangent), the arc tangent, arc tangent
// of a quotient, arc sine and arc cosine; the single-precision and in-place entries come from
// the export table.
//
// Calls builds: the double intrinsics choose on every call between the coprocessor routines
// (__sin87, __cos87, __tan87, __atan87) and the software routines. Coprocessor build: the
// intrinsics take and return the extended format, and the ...l entries take an 80-bit argument
// in its 12-byte slot, unrounded. Contracts: docs/abi.md, "Sine, cosine, tangent and the
// inverse trigonometric functions".
#pragma once

// The entries are declared in numlib/numlib.h, through numlib/base/abi.hpp.
#include "numlib/base/abi.hpp"
#include "numlib/frame/entry_forms.hpp"
