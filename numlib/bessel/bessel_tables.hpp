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
inline constexpr double two_over_pi = 0x1.45f306dc9c883p-1;     // 0.6366197723675814, 2/pi
inline constexpr double quarter_pi = 0x1.921fb54442d18p-1;      // 0.7853981633974483, pi/4
inline constexpr double three_quarter_pi = 0x1.2d97c7f3321d2p1; // 2.356194490192345, 3pi/4

} // namespace numlib::bessel_tables
