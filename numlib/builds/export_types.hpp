// Every type that a signature of exports.tbl names, and the declarations of the exported
// routines: the generated host table includes this so that its declarations are checked
// against the real ones (include/numlib/numlib.h's, through numlib/base/abi.hpp, and the family
// headers' for the names that header spells otherwise). A family that adds exports adds its
// header here.
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/bessel/bessel.hpp"
#include "numlib/complex/complex.hpp"
#include "numlib/complex/complex_types.hpp"
#include "numlib/decimal/decimal.hpp"
#include "numlib/elementary/exp_log.hpp"
#include "numlib/elementary/hyperbolic.hpp"
#include "numlib/elementary/hypot.hpp"
#include "numlib/elementary/pow.hpp"
#include "numlib/elementary/poly.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/sqrt.hpp"
#include "numlib/elementary/trig.hpp"
#include "numlib/extended/extended.hpp"
#include "numlib/frame/frame.hpp"
#include "numlib/frame/matherr.hpp"
