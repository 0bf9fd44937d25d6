// The constants of the hyperbolic and inverse hyperbolic functions, as exact hex-float literals.
#pragma once

#include <array>

#include "numlib/elementary/exp_log_tables.hpp"
#include "numlib/elementary/trig_tables.hpp"

namespace numlib::hyperbolic {

// Calls builds.
inline constexpr double kLimit = exp_log::kExpLimit;  // sinh, cosh overflow above: where e^x does
inline constexpr double kTiny = 0x1.0000000000001p-26; // 1.490116119384766e-08 (2^-26 + 1 ulp): at or
                                                       // below, sinh x = tanh x = x and cosh x = 1
inline constexpr double kSaturate = 0x1p6;             // 64.0: tanh is +-1 from here on
inline constexpr double kHalf = 0x1p-1;                // 0.5
// e^x / 2 (sinh, cosh) is finite up to here: above kLimit e^x overflows but not its half.
inline constexpr double kHypLimit = 0x1.633ce8fb9f87dp9; // 710.4758600739439

// The regions near the zeros where the formulas cancel, and the series that replace them there
// (each a Taylor series, coefficients highest order first for Horner's rule, in t = x^2 or, for
// acosh, t = x - 1; the first omitted term is below 2^-54 of the result at the region's end).
inline constexpr double kSinhSeriesEnd = 0x1p-1; // 0.5: sinh, tanh below it
inline constexpr double kAsinhSeriesEnd = 0x1p-2; // 0.25: asinh below it
inline constexpr double kAtanhSeriesEnd = 0x1p-3; // 0.125: atanh below it
inline constexpr double kAcoshSeriesEnd = 0x1.1p0; // 1.0625: acosh below it
// sinh x = x + x t (1/3! + t/5! + ... + t^7/17!): the sine's coefficients from 1/17! to
// 1/3! without their signs.
inline constexpr auto kSinhSeries = [] {
  std::array<double, 8> c{};
  for (int i = 0; i < 8; ++i) c[i] = trig::sin_coeffs[i] < 0 ? -trig::sin_coeffs[i] : trig::sin_coeffs[i];
  return c;
}();
// asinh x = x + x t (a1 + a2 t + ... + a12 t^11), a_k = (-1)^k (2k)! / (4^k (k!)^2 (2k + 1))
inline constexpr std::array<double, 12> kAsinhSeries = {
    0x1.a6863d70a3d71p-8, // a12 = 0.006447210311889649
    -0x1.df3bd37a6f4dfp-8, // a11 = -0.0073125258735988454
    0x1.12ef3cf3cf3cfp-7, // a10 = 0.008390335809616815
    -0x1.3fde50d79435ep-7, // a9 = -0.009761609529194078
    0x1.7a87878787878p-7, // a8 = 0.011551800896139705
    -0x1.c99999999999ap-7, // a7 = -0.01396484375
    0x1.1c4ec4ec4ec4fp-6, // a6 = 0.017352764423076924
    -0x1.6e8ba2e8ba2e9p-6, // a5 = -0.022372159090909092
    0x1.f1c71c71c71c7p-6, // a4 = 0.030381944444444444
    -0x1.6db6db6db6db7p-5, // a3 = -0.044642857142857144
    0x1.3333333333333p-4, // a2 = 0.075
    -0x1.5555555555555p-3, // a1 = -1/6
};
// atanh x = x + x t (1/3 + t/5 + ... + t^8/19)
inline constexpr std::array<double, 9> kAtanhSeries = {
    0x1.af286bca1af28p-5, // 1/19
    0x1.e1e1e1e1e1e1ep-5, // 1/17
    0x1.1111111111111p-4, // 1/15
    0x1.3b13b13b13b14p-4, // 1/13
    0x1.745d1745d1746p-4, // 1/11
    0x1.c71c71c71c71cp-4, // 1/9
    0x1.2492492492492p-3, // 1/7
    0x1.999999999999ap-3, // 1/5
    0x1.5555555555555p-2, // 1/3
};
// acosh(1 + t) = sqrt(2t) (1 + t (c1 + c2 t + ... + c10 t^9)), c_k = a_k / 2^k (exact)
inline constexpr auto kAcoshSeries = [] {
  std::array<double, 10> c{};
  for (int k = 1; k <= 10; ++k) {
    double a = kAsinhSeries[12 - k];
    for (int i = 0; i < k; ++i) a = a / 2;
    c[10 - k] = a;
  }
  return c;
}();

// asinh, acosh: from here on ln x + ln 2, without the square. Above 2^27 sqrt(x^2 +- 1) rounds
// to x, so the plain formula gives ln(2x) too; below 2^512 the square stays finite.
inline constexpr double kLarge = 0x1p500;            // 3.273390607896142e+150 (2^500)
inline constexpr double kLn2 = 0x1.62e42fefa39efp-1; // 0.6931471805599453: ln 2

// Coprocessor build.
inline constexpr float kFpuTiny = 0x1p-26f;              // 1.4901161e-08 (2^-26): below, sinh x = x, cosh x = 1
inline constexpr float kFpuHalf = 0x1p-1f;               // 0.5

// The coprocessor build's regions: f2xm1 and fyl2xp1 are exact to the extended format on
// |argument| <= 1/2 and below 1 - sqrt(2)/2 (0.29); the regions keep their arguments inside.
inline constexpr double kFpuSinhSeriesEnd = 0x1p-2; // 0.25: sinh (x log2 e <= 0.361)
inline constexpr double kFpuTanhSeriesEnd = 0x1p-3; // 0.125: tanh (2x log2 e <= 0.361)
inline constexpr double kFpuAsinhEnd = 0x1p-2;      // 0.25: asinh (u <= 0.253)
inline constexpr double kFpuAtanhEnd = 0x1p-3;      // 0.125: atanh (2x / (1 - x) <= 0.286)
inline constexpr double kFpuAcoshEnd = 0x1.08p0;      // 1.03125: acosh (u <= 0.283)

} // namespace numlib::hyperbolic
