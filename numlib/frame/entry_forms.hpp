// What the entries the export table generates (numlib/builds/exports.tbl, forms c, single and
// inplace) are written with: the intrinsics' real numlib::RawReal (real.hpp), which they widen
// to and narrow from, and the single forms' widen and narrow (calls_arith.hpp).
//
//   C entry           acos(double) -> double: the argument widened to RawReal, the routine, rounded
//   double intrinsic  IF@DACOS: calls builds double -> double; coprocessor build long double
//   single intrinsic  IF@ACOS: calls builds float -> float (widened with __FSFD, narrowed with
//                     __FDFS); coprocessor build another export name of the double intrinsic
#pragma once

#include "numlib/config/build.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/real.hpp"
#include "numlib/frame/x87.hpp"
