// The real functions the complex and Bessel families are built on, from the elementary
// families' headers (double entries in the calls builds, the coprocessor build's
// extended-precision routines there).
#pragma once

#include "numlib/elementary/exp_log.hpp"
#include "numlib/elementary/hyperbolic.hpp"
#include "numlib/elementary/poly.hpp"
#include "numlib/elementary/rounding.hpp"
#include "numlib/elementary/sqrt.hpp"
#include "numlib/elementary/trig.hpp"
#include "numlib/frame/entry_forms.hpp"
