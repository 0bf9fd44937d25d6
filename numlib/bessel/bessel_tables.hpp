// Coefficient tables of the Bessel functions of order zero and one, highest power first as
// _EvalPoly takes them. Small arguments (x < 8): rational functions of t = x*x. Large
// arguments: the rational corrections P and Q of the Hankel asymptotic form in t = (8/x)^2,
// P0/Q0 for j0 and y0, P1/Q1 for j1 and y1. At t = 0 the ratios take the series' limits:
// j0 1, j1 1/2, P0 and P1 1, Q0 -1/64, Q1 3/64.
#pragma once

namespace numlib::bessel_tables {

// j0 numerator, degree 10, highest power first.
inline constexpr double j0_num[11] = {
    0x1.3691ec15a1e18p-35,  // 3.5307722170456045e-11
    -0x1.16ee52408a9c8p-24, // -6.494367089301193e-08
    0x1.d1cfea1466e77p-15,  // 5.552913731607112e-05
    -0x1.cee064c997865p-6,  // -0.028251741814863247
    0x1.262e85f32bcdfp3,    // 9.193179106658532
    -0x1.e39df2a9dd6fcp10,  // -1934.4679360067812
    0x1.f4cab795957fap17,   // 256405.43425244075
    -0x1.32ba5b64e4421p24,  // -20101723.39410794
    0x1.8b74450b00853p29,   // 829327521.375254
    -0x1.ab79c15660305p33,  // -14343701164.751474
    0x1.b64ecac91bc97p35,   // 58828674632.86834
};
// j0 denominator, degree 4, highest power first.
inline constexpr double j0_den[5] = {
    0x1p0,                // 1.0
    0x1.6e15dfa984166p10, // 1464.3417762555996
    0x1.e680334c987f6p19, // 996353.6031000603
    0x1.5aa12e577319ep28, // 363467493.46560085
    0x1.b64ecac91bc97p35, // 58828674632.86834
};
// j1 numerator, degree 7, highest power first.
inline constexpr double j1_num[8] = {
    -0x1.2ff9fc7e16f14p9,  // -607.9530179607414
    0x1.6b22cc36fc156p19,  // 743702.3817119997
    -0x1.5f96912b3c9dp28,  // -368666898.70229816
    0x1.5b11b0be73f2ap36,  // 93165652967.24673
    -0x1.6bbedfb00587fp43, // -12498203672620.248
    0x1.81bc5fc43317ap49,  // 848242074478127.2
    -0x1.6507a43868d1p54,  // -2.512374214703213e+16
    0x1.8971708a7e52bp57,  // 2.2148878804219632e+17
};
// j1 denominator, degree 7, highest power first.
inline constexpr double j1_den[8] = {
    0x1p0,                // 1.0
    0x1.0d6f71493c3a6p10, // 1077.7412894333042
    0x1.553d53ca54865p19, // 698858.6184485076
    0x1.38fd7f274134fp28, // 328194034.4534196
    0x1.af75cefcab05ep36, // 115819212746.68893
    0x1.b31414f8286dfp44, // 29898363077254.87
    0x1.234e6290ac108p52, // 5124712716484872.0
    0x1.8971708a7e52bp58, // 4.4297757608439264e+17
};
// y0 numerator, degree 7, highest power first.
inline constexpr double y0_num[8] = {
    0x1.4d3221d74b04bp21,  // 2729540.230123555
    -0x1.4a81fd50ecf56p31, // -2772500136.4628096
    0x1.fa284a9276fb5p39,  // 1086964713787.4908
    -0x1.73a08143be28ap47, // -204304088686356.3
    0x1.09c57f1d71f4cp54,  // 1.870200464346245e+16
    -0x1.4dd69af2980e9p59, // -7.517370258240605e+17
    0x1.0c7f7199b8dedp63,  // 9.673653714626243e+18
    -0x1.c0c53f7bec6fp61,  // -4.0421653126104924e+18
};
// y0 denominator, degree 8, highest power first.
inline constexpr double y0_den[9] = {
    0x1p0,                // 1.0
    0x1.b0487d2e74999p9,  // 864.566320235189
    0x1.e8f664c2df998p18, // 500697.5743941306
    0x1.ab410822be17p27,  // 224004161.08570433
    0x1.2b60baf7843eap36, // 80363630456.26529
    0x1.4d3fdbc6db9d9p44, // 22900727639481.848
    0x1.190a941dcb572p52, // 4944131232937330.0
    0x1.427fd7754c446p59, // 7.262040469076795e+17
    0x1.7c08c15458e15p65, // 5.476870020447775e+19
};
// y1 numerator, degree 10, highest power first.
inline constexpr double y1_num[11] = {
    -0x1.0cff90ae24fbap-38, // -3.822695779766774e-12
    0x1.020d0caefe7b5p-27,  // 7.510271819364515e-09
    -0x1.cfc949bdea45dp-18, // -6.910954139551897e-06
    0x1.f41550d30b76fp-9,   // 0.003815332523592944
    -0x1.5c1dabb8bbbd2p0,   // -1.359827740288655
    0x1.3cde8325c70c7p8,    // 316.86918865308365
    -0x1.702d555aeffaap15,  // -47126.66670942244
    0x1.010ded3e7f842p22,   // 4211579.31103331
    -0x1.8053ac74bb49cp27,  // -201497955.64786232
    0x1.e3ed3c6e67842p31,   // 4059471415.20218
    -0x1.bdd23cd401309p33,  // -14959278504.009295
};
// y1 denominator, degree 4, highest power first.
inline constexpr double y1_den[5] = {
    0x1p0,                // 1.0
    0x1.8ad027cb66bf7p10, // 1579.2524288657567
    0x1.1891197e94b39p20, // 1149201.5934035315
    0x1.a8fa8cb8188a7p28, // 445622475.5059914
    0x1.1c3df237345fbp36, // 76300624755.27336
};
// P0 numerator, degree 4, highest power first.
inline constexpr double p0_num[5] = {
    0x1.17fceadce04d9p11, // 2239.9036697750967
    0x1.b78d270df3c3fp16, // 112525.1525566438
    0x1.0d6b86bc950d8p20, // 1103544.4210405853
    0x1.726662e304074p21, // 3034316.360847527
    0x1.0a352d2edd4f3p21, // 2180773.6478830515
};
// P0 denominator, degree 5, highest power first.
inline constexpr double p0_den[6] = {
    0x1p0,                // 1.0
    0x1.248a0c600a61ap11, // 2340.314010639454
    0x1.bbfec1d304c63p16, // 113662.75712613905
    0x1.0e384f0f46bd1p20, // 1106820.941229571
    0x1.72b141d7b934cp21, // 3036712.2303337213
    0x1.0a352d2edd4f3p21, // 2180773.6478830515
};
// Q0 numerator, degree 4, highest power first.
inline constexpr double q0_num[5] = {
    -0x1.1b1edbe95d24ap2,  // -4.423758485693336
    -0x1.4544b74136987p7,  // -162.63421062270592
    -0x1.3af880c7c910bp10, // -1259.8828601325538
    -0x1.670102f779796p11, // -2872.0316121456663
    -0x1.b9a2eb7e5385ep10, // -1766.5456233802465
};
// Q0 denominator, degree 5, highest power first.
inline constexpr double q0_den[6] = {
    0x1p0,                // 1.0
    0x1.648d2896bad94p8,  // 356.5514005857633
    0x1.5a6e725a89ec6p13, // 11085.805836751486
    0x1.4162a935fea8ap16, // 82274.66098014466
    0x1.69068de3716ap17,  // 184845.10850351024
    0x1.b9a2eb7e53861p16, // 113058.91989633582
};
// P1 numerator, degree 4, highest power first.
inline constexpr double p1_num[5] = {
    -0x1.64fa0634ea7fdp10, // -1427.906628827098
    -0x1.36d691973554ep16, // -79574.56871350596
    -0x1.948af46579ebap19, // -828503.6373872377
    -0x1.20eeff4ffa91ep21, // -2366943.9140521428
    -0x1.aa80dab607b0fp20, // -1746957.6694409286
};
// P1 denominator, degree 5, highest power first.
inline constexpr double p1_den[6] = {
    0x1p0,                 // 1.0
    -0x1.471cfdadd4becp10, // -1308.4529833390798
    -0x1.31400cd2a888bp16, // -78144.05008939111
    -0x1.92759fb374cd9p19, // -824236.9906562819
    -0x1.208b091cb7e8cp21, // -2363745.139022654
    -0x1.aa80dab607b0fp20, // -1746957.6694409286
};
// Q1 numerator, degree 4, highest power first.
inline constexpr double q1_num[5] = {
    0x1.29e3b7691492ep-5, // 0.03636346647603471
    0x1.e65439e85ee98p1,  // 3.799445379698067
    0x1.9de46b517a7fap5,  // 51.736532818365916
    0x1.5cdbbc06fb505p7,  // 174.42916890924258
    0x1.214e3f91e5dd9p7,  // 144.65282874995208
};
// Q1 denominator, degree 4, highest power first.
inline constexpr double q1_den[5] = {
    0x1p0,                // 1.0
    0x1.54e54b7401708p6,  // 85.22392064341341
    0x1.17c707d3a3917p10, // 1119.1098527047486
    0x1.d2cae22603261p11, // 3734.340106016302
    0x1.81bdaa17dd284p11, // 3085.927013332317
};

// Split point of the two branches, and the constants of the asymptotic form.
inline constexpr double split = 0x1p3;                          // 8.0
// The upward run of Yn skips its steps with this constant: y_overflows_long takes ln(2/(pi x))
// from the Wronskian and subtracts Kapteyn's logarithm for J(n-1). With n = 20001 and x = 10000
// the first is ln(6.37e-5) = -9.66 and the second 20000 (ln 0.5 + 0.8660 - ln 1.8660), about
// -9019, so ln |Yn| is above 9009, far past the 720 limit. Since the constant enters there only
// through a logarithm, its rounding is negligible beside the gap between 720 and 709.78. The
// square root of 2/(pi x) is also the amplitude of the Hankel form.
inline constexpr double two_over_pi = 0x1.45f306dc9c883p-1;     // 0.6366197723675814, 2/pi

} // namespace numlib::bessel_tables

// The large-order expansion's constants (bessel_large.cpp): pairs are hi + lo, the value to about
// 106 bits; each is checked against MPFR by tests/accuracy/bessel_large_tables_test.cpp.
namespace numlib::bessel_tables::large {

// 1/(2k+1), k = 0..35, as pairs: the series of atan and atanh.
inline constexpr double kInvOdd[36][2] = {
    {0x1p+0, 0x0p+0},
    {0x1.5555555555555p-2, 0x1.5555555555555p-56},
    {0x1.999999999999ap-3, -0x1.999999999999ap-57},
    {0x1.2492492492492p-3, 0x1.2492492492492p-57},
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},
    {0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59},
    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58},
    {0x1.1111111111111p-4, 0x1.1111111111111p-60},
    {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61},
    {0x1.af286bca1af28p-5, 0x1.af286bca1af28p-59},
    {0x1.8618618618618p-5, 0x1.8618618618618p-59},
    {0x1.642c8590b2164p-5, 0x1.642c8590b2164p-60},
    {0x1.47ae147ae147bp-5, -0x1.eb851eb851eb8p-61},
    {0x1.2f684bda12f68p-5, 0x1.2f684bda12f68p-59},
    {0x1.1a7b9611a7b96p-5, 0x1.1a7b9611a7b96p-61},
    {0x1.0842108421084p-5, 0x1.0842108421084p-60},
    {0x1.f07c1f07c1f08p-6, -0x1.f07c1f07c1f08p-61},
    {0x1.d41d41d41d41dp-6, 0x1.0750750750750p-60},
    {0x1.bacf914c1bad0p-6, -0x1.bacf914c1bad0p-60},
    {0x1.a41a41a41a41ap-6, 0x1.0690690690690p-60},
    {0x1.8f9c18f9c18fap-6, -0x1.f3831f3831f38p-61},
    {0x1.7d05f417d05f4p-6, 0x1.7d05f417d05f4p-62},
    {0x1.6c16c16c16c17p-6, -0x1.f49f49f49f49fp-61},
    {0x1.5c9882b931057p-6, 0x1.310572620ae4cp-61},
    {0x1.4e5e0a72f0539p-6, 0x1.e0a72f0539783p-60},
    {0x1.4141414141414p-6, 0x1.4141414141414p-62},
    {0x1.3521cfb2b78c1p-6, 0x1.a90e7d95bc60ap-61},
    {0x1.29e4129e4129ep-6, 0x1.04a7904a7904ap-60},
    {0x1.1f7047dc11f70p-6, 0x1.1f7047dc11f70p-60},
    {0x1.15b1e5f75270dp-6, 0x1.15b1e5f75270dp-64},
    {0x1.0c9714fbcda3bp-6, -0x1.f79b47582192ep-61},
    {0x1.0410410410410p-6, 0x1.0410410410410p-60},
    {0x1.f81f81f81f820p-7, -0x1.f81f81f81f820p-61},
    {0x1.e9131abf0b767p-7, 0x1.503d226357e17p-62},
    {0x1.dae6076b981dbp-7, -0x1.9f89467e251a0p-63},
    {0x1.cd85689039b0bp-7, -0x1.76fc64f52edf9p-62},
};

// atan(j/16), j = 0..16, as pairs.
inline constexpr double kAtanSixteenths[17][2] = {
    {0x0p+0, 0x0p+0},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// pi/2 in four parts, for the phase reduction; 1/ln 2 rounded, for the quotient estimate.
inline constexpr double kPio2Parts[4] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110,
                                         0x1.5p-164};
// One double is enough for a quotient estimate, because the quotient is rounded to an integer k
// and the exactness comes from the remainder v - k ln 2, for which ln 2 is kept below as a pair.
// For v = 10 the product is 14.427, so k = 14 and the remainder is 10 - 9.70406 = 0.29594, within
// ln 2 / 2 = 0.3466. A rounding error here can at worst choose the neighbouring k close to a
// halfway case, and v = k ln 2 + r still holds. The same number is log2(e), which j_underflows
// rounds up as 5910/4096 because its bound needs a direction.
inline constexpr double kInvLn2 = 0x1.71547652b82fep+0;

// Airy coefficients u_k and v_k, k = 0..35, split by parity, highest power first (in 1/Theta^2).
inline constexpr double kUEven[18] = {
    0x1.0913bed693e95p+86, 0x1.00fa97ab9fd9ep+78, 0x1.1adf08f87c9bdp+70, 0x1.649b3b6b7548fp+62, 0x1.03fd61776c127p+55,
    0x1.bb84b6ce45c81p+47, 0x1.c08aa10cba725p+40, 0x1.1139666678ff1p+34, 0x1.98b8d49ed6782p+27, 0x1.804f0b57ca901p+21,
    0x1.d3e906f21b5dep+15, 0x1.7f4ad7f95e769p+10, 0x1.bcfb76e4d8548p+5,  0x1.8a2b845314b7ap+1,  0x1.2a96ef8df6bc6p-2,
    0x1.d8431d6ed34c4p-5,  0x1.30329161f9addp-5,  0x1p+0};

// Entry i is u_(35-2i), so the row ends with u_3 = 0.037993 and u_1 = 5/72. As a polynomial in
// 1/Theta^2 it still lacks one factor 1/Theta: u_1/Theta + u_3/Theta^3 = (u_1 +
// u_3/Theta^2)/Theta. The series is asymptotic, not convergent. Since u_k/u_(k-1) =
// (6k-5)(6k-1)/(72k), the last ratio is 205*209/2520 = 17.002, so the terms keep shrinking through
// k = 35 only for Theta above about 17. For a smaller Theta the late terms grow, and a sum over
// the full table gets worse instead of better.
inline constexpr double kUOdd[18] = {
    0x1.19ad650b10289p+90, 0x1.01033eb50a7a6p+82, 0x1.093b3bee530f7p+74, 0x1.38157dbd9aecep+66, 0x1.a691245b557edp+58,
    0x1.4cb73f5bb7d0ap+51, 0x1.3474f9e6de7a6p+44, 0x1.55a4a9a146a91p+37, 0x1.cbffbcf4badf7p+30, 0x1.808147df21553p+24,
    0x1.99b13801e8d9cp+18, 0x1.1fb9a71dc1e28p+13, 0x1.16770f88a9cd2p+8,  0x1.8aee2b3273792p+3,  0x1.c15d90a5a6601p-1,
    0x1.db8ab1315f6e9p-4,  0x1.373d384db9886p-5,  0x1.1c71c71c71c72p-4};

// These belong to the derivatives Ai' and Bi' as the u_k belong to Ai and Bi, and follow from them
// by v_k = -(6k+1)/(6k-1) u_k, which gives a quick check of an entry: v_2 = -(13/11) 0.0371335 =
// -0.043885, the last but one here. The leading coefficient v_0 = 1 is the exception to that sign
// and stands last, so the row holds seventeen negative values and one positive. Entry i is
// v_(34-2i), the multiplier of (1/Theta^2)^(17-i), and reordering the row would silently change
// the powers.
inline constexpr double kVEven[18] = {
    -0x1.0bb0507b5f246p+86, -0x1.03ab7511f1f19p+78, -0x1.1e08243e7b240p+70, -0x1.68e08a4f9e8bcp+62,
    -0x1.07582f862d0dcp+55, -0x1.c1b8b2339e7a5p+47, -0x1.c763b518a5d7cp+40, -0x1.15d0f3f406dcap+34,
    -0x1.a05c959aa10ebp+27, -0x1.8866442bd4377p+21, -0x1.df2f69cfd82bbp+15, -0x1.8a16de0ed0e61p+10,
    -0x1.cc11016ec5a12p+5,  -0x1.9af1742b0ab49p+1,  -0x1.3ba6dffc79dd1p-2,  -0x1.00aa0a6e5171dp-4,
    -0x1.6781948b0fcd7p-5,  0x1p+0};

// With v_1 = -(7/5)(5/72) = -7/72 in last place, every entry here is negative. Entry i is
// v_(35-2i), and its power of 1/Theta^2 is 17-i, the same as for entry i of the even table,
// because one factor 1/Theta is taken out of the odd sum. The split by parity serves both sides of
// the turning point: where the Airy functions oscillate, the even and the odd sums go with
// different ones of the sine and cosine and their terms alternate in sign; where they are
// exponential, the sums are added for the growing solution and subtracted for the decaying one.
inline constexpr double kVOdd[18] = {
    -0x1.1c5f6fcf265c6p+90, -0x1.039f378bfee39p+82, -0x1.0c1947a62d366p+74, -0x1.3bb11d8790e0dp+66,
    -0x1.abd0f51b46a82p+58, -0x1.512e8a1681959p+51, -0x1.38f5bfe2c3d40p+44, -0x1.5b1c08810a59ep+37,
    -0x1.d423fb33f6d15p+30, -0x1.881e746248034p+24, -0x1.a2e619a0279c8p+18, -0x1.2732d6ad7dc72p+13,
    -0x1.1f08823a291e4p+8,  -0x1.99d5584c817dcp+3,  -0x1.d74927501264cp-1,  -0x1.fc5676cad8c5ap-4,
    -0x1.5bdb02b138c59p-5,  -0x1.8e38e38e38e39p-4};

// (3/2)^k u_k and (3/2)^k v_k, k = 1..3.
inline constexpr double kLambda1 = 0x1.aaaaaaaaaaaabp-4, kLambda2 = 0x1.5638e38e38e39p-4, kLambda3 = 0x1.069ba781948b1p-3;

// Here kMu1 = (3/2)(-7/72) = -7/48 and kMu2 = (9/4)(-455/10368) = -455/4608, the v_k side of the
// scaled coefficients. The factor (3/2)^k absorbs the 2/3 in Theta = (2/3) n |zeta|^(3/2), so that
// u_k and v_k can be used with powers of zeta^(-3/2) directly. In the standard large-order
// expansion the sum for A1 takes v_0 to v_2, while the one for B1 takes u_0 to u_3, which is why
// this row stops at k = 2 and the lambda row goes on to k = 3.
inline constexpr double kMu1 = -0x1.2aaaaaaaaaaabp-3, kMu2 = -0x1.9471c71c71c72p-4;

// This is exactly a quarter of two_over_pi: both have the significand 0x1.45f306dc9c883 and the
// exponents differ by two, so the two constants must be changed together. Unlike pi/2 and ln 2 in
// this namespace it has no low part. A product with it therefore carries a relative error of up to
// about 2^-53 from the constant alone, even where the working type is wider than a double; a
// result near 2^20 is then uncertain by about 2^-33.
inline constexpr double kOneOverTwoPi = 0x1.45f306dc9c883p-3; // 1/(2 pi)

// Ai, Ai', Bi, Bi' at -10 .. 10, as pairs: the centres of the Taylor series below.
inline constexpr double kAiry[21][8] = {
    {0x1.49a7fe67fe71ap-5, 0x1.cffab679aca86p-61, 0x1.fe1673ad658b8p-1, 0x1.897abfd0a462dp-57, -0x1.423b6de41fe2bp-2, -0x1.44e432ddc4ddfp-56, 0x1.e91ec5fbbc316p-4, 0x1.8447ad9427b63p-58}, // -10
    {-0x1.6aa38e8bd0844p-6, -0x1.41a9da60938dep-62, -0x1.f38a3ab3ed723p-1, -0x1.7e5e6bcdec851p-55, 0x1.4cbefdbca6ec4p-2, 0x1.81bb74b2b72d3p-57, -0x1.d6399a376dcfbp-5, -0x1.e65a4898337a0p-60}, // -9
    {-0x1.afc28073abb84p-5, -0x1.291d25865c5a0p-60, 0x1.df01d7e1f41fap-1, 0x1.51542fab32a15p-58, -0x1.53339d484c3a1p-2, 0x1.2cae57e4be869p-58, -0x1.468dfb8b805b9p-3, 0x1.ae4f22c93cde6p-57}, // -8
    {0x1.79683b0571a28p-3, -0x1.899b4d6652337p-57, -0x1.8ac195288a6bdp-1, -0x1.76c5a4df35a4ap-57, 0x1.2ccff6edadfcfp-2, 0x1.a16865856a333p-56, 0x1.fe33d46ed5876p-2, -0x1.cbbe9411d379ap-57}, // -7
    {-0x1.510b6eb1815d2p-2, -0x1.60a0eeaeb9601p-57, 0x1.623ce99198c5bp-2, 0x1.1e8f0d2db460fp-56, -0x1.2c7032d16920bp-3, 0x1.237848598ed80p-57, -0x1.a0344501f8029p-1, -0x1.2d7bdaa2b78a0p-55}, // -6
    {0x1.672de4d9e1d32p-2, -0x1.0897d7849497dp-56, 0x1.4f0ba25cb5a72p-2, -0x1.455d5948ec1acp-56, -0x1.1b6146e96ced2p-3, -0x1.3f7020f00518dp-63, 0x1.8e8bfce7baa41p-1, 0x1.031517ad37fb2p-56}, // -5
    {-0x1.1fcec060d9f19p-4, -0x1.aab18cc944a6dp-60, -0x1.94cd44c4fb752p-1, -0x1.bb5aec3fba95ap-55, 0x1.91a5f98578929p-2, -0x1.6b828106f918ep-56, -0x1.dde1f4f8dae06p-4, 0x1.1cb7910fc4aa2p-61}, // -4
    {-0x1.83e7e4ea6959ap-2, -0x1.5b74fd6b2805fp-57, 0x1.42223f628d022p-2, 0x1.c2fc6a8eb3adap-58, -0x1.9618df2354b90p-3, -0x1.c797a42379a6cp-57, -0x1.59e9b6d47ccdfp-1, -0x1.6a16c5e0508e7p-57}, // -3
    {0x1.d1bafc57f31d0p-3, -0x1.112970239d372p-58, 0x1.3c8c724515c8fp-1, 0x1.02aa022b440dcp-57, -0x1.a632a64d50c9ep-2, 0x1.dff580c98a00bp-56, 0x1.1d7c7af0d64e9p-2, 0x1.70153b5258aaap-57}, // -2
    {0x1.1235093d83da5p-1, 0x1.97f341f179f09p-55, -0x1.4cf103bcc6624p-7, 0x1.4862738cf8e58p-62, 0x1.a9f92aac23d81p-4, 0x1.aafa2df2b95acp-58, 0x1.2f4bdbacdde78p-1, -0x1.cbba0d7b5a7a6p-55}, // -1
    {0x1.6b8c7962715b8p-2, 0x1.7a96d7bb04e65p-56, -0x1.0907f42b70f8bp-2, 0x1.d1459035afde2p-56, 0x1.3ad7a9b4a3ea9p-1, 0x1.d5765b40267bdp-55, 0x1.cb0c1a680c8a1p-2, -0x1.d3de8103b7766p-56}, // 0
    {0x1.151430bbaf656p-3, 0x1.dffcfecf529dap-60, -0x1.45ef17fce4faep-3, -0x1.9819033daaa41p-57, 0x1.3519b674bdc80p+0, -0x1.346a88b7545f4p-54, 0x1.dd683e1f130cap-1, -0x1.00a986599ca17p-57}, // 1
    {0x1.1e1935c04b623p-5, 0x1.77e337c777ca1p-61, -0x1.b2ea9b1bfccdcp-5, -0x1.0e11773c85895p-61, 0x1.a627fa1a00f78p+1, -0x1.bd86e27529f2fp-55, 0x1.0671931ff0625p+2, 0x1.27be74a23118fp-53}, // 2
    {0x1.aff4f7fbd1f1bp-8, -0x1.36861baa1ecccp-64, -0x1.865d4aaccf1e1p-7, 0x1.0fa5cc8bbeb11p-62, 0x1.c131cc82cd470p+3, -0x1.0bc2b1834dc62p-54, 0x1.6ec1647b07e40p+4, -0x1.edeac4e28a06fp-51}, // 3
    {0x1.f2e4bcf7c4970p-11, 0x1.1455b0386dc1cp-65, -0x1.00b915a6c6845p-9, 0x1.e1f643915abf9p-64, 0x1.4f6366aff2fd4p+6, 0x1.0a93c4ebe02cbp-50, 0x1.43da7642a41d5p+7, -0x1.a2604d6d26135p-48}, // 4
    {0x1.c66df1a2952d5p-14, -0x1.717141f398254p-68, -0x1.036ea91e217e0p-12, 0x1.27751d4f01515p-68, 0x1.48e561b412157p+9, 0x1.6d2f201663e58p-45, 0x1.66f46bcf6f424p+10, 0x1.47ba17d1bfbedp-44}, // 5
    {0x1.4dca0b3cc0f9dp-17, 0x1.c4d8338215db8p-71, -0x1.9f7db9ccfd7a0p-16, 0x1.bf5ae5c1c3943p-71, 0x1.9887233ecc0f4p+12, -0x1.52ebdc699901dp-42, 0x1.eb6cd22b725a0p+13, 0x1.aef5d38decf91p-44}, // 6
    {0x1.923b08f80599ap-21, 0x1.e5d1474cb8ed7p-75, -0x1.0d878a129feacp-19, -0x1.08747f0751287p-74, 0x1.39c7ca6beee79p+16, -0x1.a40a91d3b2843p-39, 0x1.994855df32c34p+17, 0x1.c1e7bfe8f0561p-37}, // 7
    {0x1.930ebc96d9dddp-25, 0x1.75760ade60898p-81, -0x1.201267c1c127ep-23, -0x1.6b6fd5d8562ebp-77, 0x1.24de2010e4cf5p+20, -0x1.eecc35b3f1addp-34, 0x1.9977328080357p+21, 0x1.e8a778c2504a2p-34}, // 8
    {0x1.53a28272eaba4p-29, -0x1.e4fce9760cf58p-84, -0x1.01086ae331e68p-27, -0x1.771cf40379e17p-82, 0x1.47a664e4351b6p+24, 0x1.b6add2e590c7cp-30, 0x1.e6d000e3f4ccep+25, 0x1.ebb4cb02304e1p-30}, // 9
    {0x1.e5e028a1f8cdap-34, -0x1.e8ccf07ebcbdap-91, -0x1.831907393566ep-32, 0x1.d973d528b3743p-88, 0x1.b2888418c587cp+28, -0x1.923e631004ca7p-26, 0x1.54c1a699ee746p+30, -0x1.266c862b0d319p-25}, // 10
};

// B0, A1 and B1 as Taylor polynomials in zeta, for |zeta| <= 0.015 (within 1e-25 there),
// highest power first; B0(0) = 0.0179988721, A1(0) = -1/225.
inline constexpr double kB0[10] = {-0x1.9ece48229bf2ep-21, 0x1.4867c1c93182cp-19, 0x1.b4c20bd65a775p-17, 0x1.195a0c12b211cp-16,
                            -0x1.ea429dca96fe4p-15, -0x1.3cbbbbff7445bp-12, -0x1.7dfaf9521d18ap-12, 0x1.aa2a04c9fcaf6p-10,
                            0x1.23456789abcdfp-7,  0x1.26e4bdcd91844p-6};

// The closed form of A1 contains kMu2/zeta^3, which at zeta = 0.015 is about -29,000 while A1
// itself is about -0.0044, so nearly seven digits would cancel, and more closer to zero, where x =
// n. The polynomial avoids this. Its last entry is -1/225, whose hexadecimal digits really run
// 0.0123456789abcdf0123..., as 225 is 15 squared; the linear term of kB0 is 2/225 and shows the
// same digits. The zeta^9 term is at most 1.2e-22 at the limit, but doubling the interval would
// make it 512 times larger.
inline constexpr double kA1[10] = {0x1.a6a8d349e42c7p-19,  0x1.040fff80afbc7p-18,  -0x1.5df59e8d12863p-17, -0x1.a27a7d9c87c2ap-15,
                            -0x1.e3b663a75ac70p-15, 0x1.42f79b283312ap-13,  0x1.60c97219cf6cap-11,  0x1.725db8a8b2b2bp-11,
                            -0x1.7fb3bebf230b6p-10, -0x1.23456789abcdfp-8};

inline constexpr double kB1[10] = {0x1.71b0799b45969p-20,  -0x1.cb5fe25217b10p-19, -0x1.042373d8ef2abp-16, -0x1.1e52ec2f1328bp-16,
                            0x1.58673f53ced4ep-15,  0x1.66950f71b8dc2p-13,  0x1.629ca7dd89c16p-13,  -0x1.90a7f4f389992p-12,
                            -0x1.6d71fd584613dp-10, -0x1.8756181379eacp-10};

// sqrt 2 rounded.
inline constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;

// ln 2 as a pair.
inline constexpr double kLn2Pair[2] = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

} // namespace numlib::bessel_tables::large
