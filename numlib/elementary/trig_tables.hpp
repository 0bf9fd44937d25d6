// The series tables of the software sine, cosine and arc tangent, highest power first as the
// polynomial evaluators take them.
#pragma once

namespace numlib::trig {

// (-1)^k / (2k+1)! for k = 8 down to 0, each the double nearest the rational.
inline constexpr double sin_coeffs[9] = {
    0x1.952c77030ad4ap-49,  //  2.8114572543455206e-15   1/17!
    -0x1.ae7f3e733b81fp-41, // -7.647163731819816e-13   -1/15!
    0x1.6124613a86d09p-33,  //  1.6059043836821613e-10   1/13!
    -0x1.ae64567f544e4p-26, // -2.505210838544172e-08   -1/11!
    0x1.71de3a556c734p-19,  //  2.7557319223985893e-06   1/9!
    -0x1.a01a01a01a01ap-13, // -0.0001984126984126984   -1/7!
    0x1.1111111111111p-7,   //  0.008333333333333333     1/5!
    -0x1.5555555555555p-3,  // -0.16666666666666666     -1/3!
    0x1p0,                  //  1.0
};

// (-1)^k / (2k)! for k = 8 down to 0, each the double nearest the rational.
inline constexpr double cos_coeffs[9] = {
    0x1.ae7f3e733b81fp-45,  //  4.779477332387385e-14    1/16!
    -0x1.93974a8c07c9dp-37, // -1.1470745597729725e-11  -1/14!
    0x1.1eed8eff8d898p-29,  //  2.08767569878681e-09     1/12!
    -0x1.27e4fb7789f5cp-22, // -2.755731922398589e-07   -1/10!
    0x1.a01a01a01a01ap-16,  //  2.48015873015873e-05     1/8!
    -0x1.6c16c16c16c17p-10, // -0.001388888888888889    -1/6!
    0x1.5555555555555p-5,   //  0.041666666666666664     1/4!
    -0x1p-1,                // -0.5                     -1/2!
    0x1p0,                  //  1.0
};

// Leading coefficients left out for a reduced argument of frexp exponent e, indexed by
// min(8, max(0, -e)): the terms dropped are below half an ulp of the result there.
inline constexpr int trig_skip[9] = {0, 1, 2, 3, 4, 4, 5, 5, 6};

// The arc tangent's odd series up to a^17 on |a| <= 2 - sqrt 3; fitted values, used as listed.
inline constexpr double atan_coeffs[9] = {
    0x1.6ba38fc981cc3p-5,  //  0.0443895157187
    -0x1.098d361010021p-4, // -0.06483193510303
    0x1.3a8c045cd98a5p-4,  //  0.0767936869066
    -0x1.7457733a14d73p-4, // -0.0909037114191074
    0x1.c71c4e4f2a56p-4,   //  0.11111097898051048
    -0x1.249248e5bb38dp-3, // -0.14285714102825545
    0x1.9999999929d76p-3,  //  0.1999999999872945
    -0x1.55555555552fp-2,  // -0.3333333333332993
    0x1p0,                 //  1.0
};

// Constants of the software arc tangent, atan2, asin and acos, and the reduction modulus of
// the software sine.
inline constexpr double kPiOver4 = 0x1.921fb54442d18p-1;              // 0.7853981633974483
inline constexpr double kPiOver2 = 0x1.921fb54442d18p0;               // 1.5707963267948966, nearest pi/2
inline constexpr double kPiOver2Up = 0x1.921fb54442d1ap0;             // 1.570796326794897, two ulps up: large
                                                                      // arguments, asin(-1), atan2(y < 0, 0)
inline constexpr double kPi = 0x1.921fb54442d18p1;                    // 3.141592653589793
inline constexpr double kThreePiOver4 = 0x1.2d97c7f3321d2p1;          // 2.356194490192345: atan2(+-inf, -inf)
inline constexpr double kPiOver6 = 0x1.0c152382d7366p-1;              // 0.5235987755982989: the fold's shift
inline constexpr double kFold = 0x1.126145e9ecd56p-2;                 // 0.2679491924311227 = 2 - sqrt 3
inline constexpr double kSqrt3Minus1 = 0x1.76cf5d0b09955p-1;          // 0.7320508075688773
inline constexpr double kSqrt3 = 0x1.bb67ae8584caap0;                 // 1.7320508075688772
inline constexpr double kAtanLarge = 0x1.ffffffffffffep1021;          // 4.494232837155789e+307: pi/2 above
inline constexpr double kAtanSmall = 0x1.9000000000002p-1018;         // 5.562684646268005e-307: x below
inline constexpr double kOverflowQuotient = 0x1.ffffffffffffbp1023;   // 1.797693134862315e+308
inline constexpr double kUnderflowQuotient = 0x1.0000000000001p-1022; // 2.225073858507202e-308
// acos takes (1 - x)(1 + x) from here up (to 1): 1 - x*x and pi/2 - atan cancel there.
inline constexpr double kAcosNearOne = 0x1p-1; // 0.5

} // namespace numlib::trig
