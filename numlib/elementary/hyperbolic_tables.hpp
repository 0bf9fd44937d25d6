// The constants of the hyperbolic and inverse hyperbolic functions, as exact bit patterns.
#pragma once

#include "numlib/frame/bits.hpp"

namespace numlib::hyperbolic {

using numlib::bits::dbl;
using numlib::bits::flt;

// Calls builds.
inline constexpr double kLimit = dbl(0x40862E42FEFA39EF); // 709.782712893384: sinh, cosh overflow above
inline constexpr double kTiny = dbl(0x3E50000000000001);  // 1.490116119384766e-08 (2^-26 + 1 ulp): at or
                                                          // below, sinh x = tanh x = x and cosh x = 1
inline constexpr double kSaturate = dbl(0x4050000000000000); // 64.0: tanh is +-1 from here on
inline constexpr double kHalf = dbl(0x3FE0000000000000);     // 0.5
// asinh, acosh: from here on ln x + ln 2, without the square. Above 2^27 sqrt(x^2 +- 1) rounds
// to x, so the plain formula gives ln(2x) too; below 2^512 the square stays finite.
inline constexpr double kLarge = dbl(0x5F30000000000000); // 3.273390607896142e+150 (2^500)
inline constexpr double kLn2 = dbl(0x3FE62E42FEFA39EF);   // 0.6931471805599453: ln 2

// Coprocessor build.
inline constexpr double kFpuLimit = dbl(0x40862E42FEFA39EE); // 709.7827128933839: the exponential routine's bound
inline constexpr float kFpuTiny = flt(0x32800000);           // 1.4901161e-08 (2^-26): below, sinh x = x, cosh x = 1
inline constexpr float kFpuHalf = flt(0x3F000000);           // 0.5

} // namespace numlib::hyperbolic
