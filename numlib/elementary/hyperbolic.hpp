// Hyperbolic and inverse hyperbolic functions, built on the exponential, the logarithm and the
// square root. The C entries of sinh, cosh and tanh (and of the inverses in numfpu_stack) and the
// single-precision intrinsics come from the export table; in the calls builds the inverses are
// computed in their C entries, to which IF@DASINH, ... forward. Contracts: docs/abi.md,
// "Exponential, logarithms, powers, hyperbolic functions".
// The entries are declared in numlib/numlib.h, through numlib/base/abi.hpp.
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/config/build.hpp"
