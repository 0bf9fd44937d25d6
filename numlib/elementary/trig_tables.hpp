// The series tables of the software sine, cosine and arc tangent, highest power first as the
// polynomial evaluators take them.
#pragma once

#include "numlib/frame/bits.hpp"

namespace numlib::trig {

using numlib::bits::dbl;

// (-1)^k / (2k+1)! for k = 8 down to 0, each the double nearest the rational.
inline constexpr double sin_coeffs[9] = {
    dbl(0x3CE952C77030AD4A), //  2.8114572543455206e-15   1/17!
    dbl(0xBD6AE7F3E733B81F), // -7.647163731819816e-13   -1/15!
    dbl(0x3DE6124613A86D09), //  1.6059043836821613e-10   1/13!
    dbl(0xBE5AE64567F544E4), // -2.505210838544172e-08   -1/11!
    dbl(0x3EC71DE3A556C734), //  2.7557319223985893e-06   1/9!
    dbl(0xBF2A01A01A01A01A), // -0.0001984126984126984   -1/7!
    dbl(0x3F81111111111111), //  0.008333333333333333     1/5!
    dbl(0xBFC5555555555555), // -0.16666666666666666     -1/3!
    dbl(0x3FF0000000000000), //  1.0
};

// (-1)^k / (2k)! for k = 8 down to 0, each the double nearest the rational.
inline constexpr double cos_coeffs[9] = {
    dbl(0x3D2AE7F3E733B81F), //  4.779477332387385e-14    1/16!
    dbl(0xBDA93974A8C07C9D), // -1.1470745597729725e-11  -1/14!
    dbl(0x3E21EED8EFF8D898), //  2.08767569878681e-09     1/12!
    dbl(0xBE927E4FB7789F5C), // -2.755731922398589e-07   -1/10!
    dbl(0x3EFA01A01A01A01A), //  2.48015873015873e-05     1/8!
    dbl(0xBF56C16C16C16C17), // -0.001388888888888889    -1/6!
    dbl(0x3FA5555555555555), //  0.041666666666666664     1/4!
    dbl(0xBFE0000000000000), // -0.5                     -1/2!
    dbl(0x3FF0000000000000), //  1.0
};

// Leading coefficients left out for a reduced argument of frexp exponent e, indexed by
// min(8, max(0, -e)): the terms dropped are below half an ulp of the result there.
inline constexpr int trig_skip[9] = {0, 1, 2, 3, 4, 4, 5, 5, 6};

// The arc tangent's odd series up to a^17 on |a| <= 2 - sqrt 3; fitted values, used as listed.
inline constexpr double atan_coeffs[9] = {
    dbl(0x3FA6BA38FC981CC3), //  0.0443895157187
    dbl(0xBFB098D361010021), // -0.06483193510303
    dbl(0x3FB3A8C045CD98A5), //  0.0767936869066
    dbl(0xBFB7457733A14D73), // -0.0909037114191074
    dbl(0x3FBC71C4E4F2A560), //  0.11111097898051048
    dbl(0xBFC249248E5BB38D), // -0.14285714102825545
    dbl(0x3FC9999999929D76), //  0.1999999999872945
    dbl(0xBFD55555555552F0), // -0.3333333333332993
    dbl(0x3FF0000000000000), //  1.0
};

// Constants of the software arc tangent, atan2, asin and acos, and the reduction modulus of
// the software sine.
inline constexpr double kPiOver4 = dbl(0x3FE921FB54442D18);      // 0.7853981633974483
inline constexpr double kPiOver2 = dbl(0x3FF921FB54442D18);      // 1.5707963267948966, nearest pi/2
inline constexpr double kPiOver2Up = dbl(0x3FF921FB54442D1A);    // 1.570796326794897, two ulps up: large
                                                                 // arguments, asin(-1), atan2(y < 0, 0)
inline constexpr double kPi = dbl(0x400921FB54442D18);           // 3.141592653589793
inline constexpr double kThreePiOver4 = dbl(0x4002D97C7F3321D2); // 2.356194490192345: atan2(+-inf, -inf)
inline constexpr double kPiOver6 = dbl(0x3FE0C152382D7366);      // 0.5235987755982989: the fold's shift
inline constexpr double kFold = dbl(0x3FD126145E9ECD56);         // 0.2679491924311227 = 2 - sqrt 3
inline constexpr double kSqrt3Minus1 = dbl(0x3FE76CF5D0B09955);  // 0.7320508075688773
inline constexpr double kSqrt3 = dbl(0x3FFBB67AE8584CAA);        // 1.7320508075688772
inline constexpr double kAtanLarge = dbl(0x7FCFFFFFFFFFFFFE);    // 4.494232837155789e+307: pi/2 above
inline constexpr double kAtanSmall = dbl(0x0059000000000002);    // 5.562684646268005e-307: x below
inline constexpr double kOverflowQuotient = dbl(0x7FEFFFFFFFFFFFFB);  // 1.797693134862315e+308
inline constexpr double kUnderflowQuotient = dbl(0x0010000000000001); // 2.225073858507202e-308

} // namespace numlib::trig
