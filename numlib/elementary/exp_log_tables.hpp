// The constants of the exponential and the logarithms, as exact hex-float literals.
#pragma once

namespace numlib::exp_log {

// Software exponential.
inline constexpr double kExpTiny = 0x1.003c9f368cb4p-51; // 4.445e-16: below this |x|, e^x is 1 + x
// Below this |x| 1 + x rounds to 1 (e^x - 1 is under half an ulp of 1 on either side); from it
// to kExpTiny it does not: 1 - 2^-53 and 1 + 2^-52 are the doubles beside 1.
inline constexpr double kExpOne = 0x1p-54;
inline constexpr double kExpLimit = 0x1.62e42fefa39efp9; // 709.782712893384: nearest ln(DBL_MAX), just below
inline constexpr double kLog2E = 0x1.71547652b82fep0;    // 1.4426950408889634: log2(e)
// From t = x log2(e) = 1024 on (x within a few ulps of kExpLimit) 2^n itself overflows: there
// e^x = 2 e^r 2^1023 with r = x - 1024 ln 2, tiny, formed exactly as (x - 710) - 1024 kLn2Low.
inline constexpr double kExpTopBinade = 0x1p10;            // 1024.0
inline constexpr double kTopLn2High = 0x1.63p9;             // 710.0 = 1024 kLn2High
inline constexpr double kTopLn2Low = -0x1.bd0105c610ca9p-3; // -0.21728710661600318 = 1024 kLn2Low
// Results 2^n r with n below the normal range (between kExpLimit's negation and ln of the least
// normal, -708.4): 2^(n + 64) r, normal, times 2^-64.
inline constexpr int kExpNormalLow = -1022;
inline constexpr int kExpSubnormalShift = 64;
inline constexpr double kExpSubnormalScale = 0x1p-64;
// 2^f = (A + B) / (A - B) on 0 <= f < 1/16, with g = f^2, A = g + a0, B = f (g b1 + b0).
inline constexpr double kExpA0 = 0x1.4d0534f237e44p4;  // 20.813771196523035
inline constexpr double kExpB1 = 0x1.d92de1ac13af8p-5; // 0.057761135831801924
inline constexpr double kExpB0 = 0x1.cdaa0a35ca6dcp2;  // 7.213503410844819
// 2^(2^i / 16) for the bits i of the sixteenths of the exponent, lowest first.
inline constexpr double kExpSixteenths[4] = {
    0x1.0b5586cf9890fp0, // 1.0442737824274138  2^(1/16)
    0x1.172b83c7d517bp0, // 1.0905077326652577  2^(1/8)
    0x1.306fe0a31b715p0, // 1.189207115002721   2^(1/4)
    0x1.6a09e667f3bcdp0, // 1.4142135623730951  2^(1/2)
};

// Software natural logarithm (Cody and Waite).
inline constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1; // 0.7071067811865476: where the reduced argument splits
inline constexpr double kLn2High = 0x1.63p-1;             // 0.693359375: ln 2 to 9 bits, exact in e * kLn2High
inline constexpr double kLn2Low = -0x1.bd0105c610ca9p-13; // -0.0002121944400546906: ln 2 - kLn2High to an ulp
// R(w) = z + z w A(w) / B(w), highest power first for _EvalPoly.
inline constexpr double kLogA[3] = {
    -0x1.94415b356bd29p-1, // -0.7895611288749126
    0x1.0624a2016afedp4,   // 16.383943563021536
    -0x1.007ff12b3b59ap6,  // -64.12494342374558
};
inline constexpr double kLogB[4] = {
    0x1p0,                // 1.0
    -0x1.1d5804b67ce0fp5, // -35.66797773903465
    0x1.38083fa15267ep8,  // 312.03222091924533
    -0x1.80bfe9c0d9077p9, // -769.4993210849487
};
inline constexpr double kLog10E = 0x1.bcb7b1526e50ep-2; // 0.4342944819032518: log10(e)

// Coprocessor build: the bounds of the exponential routine. Above kDexpHigh e^x overflows; it is
// kExpLimit itself, whose e^x (1.7976931348622732e308) is finite, not the double below it (the
// underflow bound stays one unit below).
inline constexpr double kDexpHigh = kExpLimit;
inline constexpr double kDexpLow = -0x1.62e42fefa39eep9; // -709.7827128933839

} // namespace numlib::exp_log
