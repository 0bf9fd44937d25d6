// The constants of the exponential and the logarithms, as exact bit patterns.
#pragma once

#include "numlib/frame/bits.hpp"

namespace numlib::exp_log {

using numlib::bits::dbl;

// Software exponential.
inline constexpr double kExpTiny = dbl(0x3CC003C9F368CB40);  // 4.445e-16: below this |x|, e^x rounds to 1
inline constexpr double kExpLimit = dbl(0x40862E42FEFA39EF); // 709.782712893384: ln of the largest double, rounded up
inline constexpr double kLog2E = dbl(0x3FF71547652B82FE);    // 1.4426950408889634: log2(e)
// 2^f = (A + B) / (A - B) on 0 <= f < 1/16, with g = f^2, A = g + a0, B = f (g b1 + b0).
inline constexpr double kExpA0 = dbl(0x4034D0534F237E44); // 20.813771196523035
inline constexpr double kExpB1 = dbl(0x3FAD92DE1AC13AF8); // 0.057761135831801924
inline constexpr double kExpB0 = dbl(0x401CDAA0A35CA6DC); // 7.213503410844819
// 2^(2^i / 16) for the bits i of the sixteenths of the exponent, lowest first.
inline constexpr double kExpSixteenths[4] = {
    dbl(0x3FF0B5586CF9890F), // 1.0442737824274138  2^(1/16)
    dbl(0x3FF172B83C7D517B), // 1.0905077326652577  2^(1/8)
    dbl(0x3FF306FE0A31B715), // 1.189207115002721   2^(1/4)
    dbl(0x3FF6A09E667F3BCD), // 1.4142135623730951  2^(1/2)
};

// Software natural logarithm (Cody and Waite).
inline constexpr double kSqrtHalf = dbl(0x3FE6A09E667F3BCD); // 0.7071067811865476: where the reduced argument splits
inline constexpr double kLn2High = dbl(0x3FE6300000000000);  // 0.693359375: ln 2 to 9 bits, exact in e * kLn2High
inline constexpr double kLn2Low = dbl(0xBF2BD0105C610CA9);   // -0.0002121944400546906: ln 2 - kLn2High
// R(w) = z + z w A(w) / B(w), highest power first for _EvalPoly.
inline constexpr double kLogA[3] = {
    dbl(0xBFE94415B356BD29), // -0.7895611288749126
    dbl(0x4030624A2016AFED), // 16.383943563021536
    dbl(0xC05007FF12B3B59A), // -64.12494342374558
};
inline constexpr double kLogB[4] = {
    dbl(0x3FF0000000000000), // 1.0
    dbl(0xC041D5804B67CE0F), // -35.66797773903465
    dbl(0x40738083FA15267E), // 312.03222091924533
    dbl(0xC0880BFE9C0D9077), // -769.4993210849487
};
inline constexpr double kLog10E = dbl(0x3FDBCB7B1526E50E); // 0.4342944819032518: log10(e)

// Coprocessor build: the bounds of the exponential routine, one unit below kExpLimit.
inline constexpr double kDexpHigh = dbl(0x40862E42FEFA39EE); // 709.7827128933839
inline constexpr double kDexpLow = dbl(0xC0862E42FEFA39EE);  // -709.7827128933839

} // namespace numlib::exp_log
