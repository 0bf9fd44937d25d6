// Polynomial evaluation over coefficient tables ordered from the highest power down. Contracts:
// docs/abi.md, "Square root, polynomial evaluation, rounding and decomposition, hypotenuse".
//
// _EvalPoly and _OddPoly are declared in numlib/numlib.h, through numlib/base/abi.hpp.
#pragma once

#include "numlib/base/abi.hpp"
