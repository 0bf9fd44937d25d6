// Coefficient tables of the Bessel functions of order zero and one, highest power first as
// _EvalPoly takes them. Small arguments (x < 8): rational functions of t = x*x. Large
// arguments: the rational corrections P and Q of the Hankel asymptotic form in t = (8/x)^2,
// P0/Q0 for j0 and y0, P1/Q1 for j1 and y1. At t = 0 the ratios take the series' limits:
// j0 1, j1 1/2, P0 and P1 1, Q0 -1/64, Q1 3/64.
#pragma once

#include "numlib/frame/bits.hpp"

namespace numlib::bessel_tables {

// j0 numerator, degree 10, highest power first.
inline constexpr double j0_num[11] = {
    bits::dbl(0x3DC3691EC15A1E18ull), // 3.5307722170456045e-11
    bits::dbl(0xBE716EE52408A9C8ull), // -6.494367089301193e-08
    bits::dbl(0x3F0D1CFEA1466E77ull), // 5.552913731607112e-05
    bits::dbl(0xBF9CEE064C997865ull), // -0.028251741814863247
    bits::dbl(0x402262E85F32BCDFull), // 9.193179106658532
    bits::dbl(0xC09E39DF2A9DD6FCull), // -1934.4679360067812
    bits::dbl(0x410F4CAB795957FAull), // 256405.43425244075
    bits::dbl(0xC1732BA5B64E4421ull), // -20101723.39410794
    bits::dbl(0x41C8B74450B00853ull), // 829327521.375254
    bits::dbl(0xC20AB79C15660305ull), // -14343701164.751474
    bits::dbl(0x422B64ECAC91BC97ull), // 58828674632.86834
};
// j0 denominator, degree 4, highest power first.
inline constexpr double j0_den[5] = {
    bits::dbl(0x3FF0000000000000ull), // 1.0
    bits::dbl(0x4096E15DFA984166ull), // 1464.3417762555996
    bits::dbl(0x412E680334C987F6ull), // 996353.6031000603
    bits::dbl(0x41B5AA12E577319Eull), // 363467493.46560085
    bits::dbl(0x422B64ECAC91BC97ull), // 58828674632.86834
};
// j1 numerator, degree 7, highest power first.
inline constexpr double j1_num[8] = {
    bits::dbl(0xC082FF9FC7E16F14ull), // -607.9530179607414
    bits::dbl(0x4126B22CC36FC156ull), // 743702.3817119997
    bits::dbl(0xC1B5F96912B3C9D0ull), // -368666898.70229816
    bits::dbl(0x4235B11B0BE73F2Aull), // 93165652967.24673
    bits::dbl(0xC2A6BBEDFB00587Full), // -12498203672620.248
    bits::dbl(0x43081BC5FC43317Aull), // 848242074478127.2
    bits::dbl(0xC356507A43868D10ull), // -2.512374214703213e+16
    bits::dbl(0x4388971708A7E52Bull), // 2.2148878804219632e+17
};
// j1 denominator, degree 7, highest power first.
inline constexpr double j1_den[8] = {
    bits::dbl(0x3FF0000000000000ull), // 1.0
    bits::dbl(0x4090D6F71493C3A6ull), // 1077.7412894333042
    bits::dbl(0x412553D53CA54865ull), // 698858.6184485076
    bits::dbl(0x41B38FD7F274134Full), // 328194034.4534196
    bits::dbl(0x423AF75CEFCAB05Eull), // 115819212746.68893
    bits::dbl(0x42BB31414F8286DFull), // 29898363077254.87
    bits::dbl(0x433234E6290AC108ull), // 5124712716484872.0
    bits::dbl(0x4398971708A7E52Bull), // 4.4297757608439264e+17
};
// y0 numerator, degree 7, highest power first.
inline constexpr double y0_num[8] = {
    bits::dbl(0x4144D3221D74B04Bull), // 2729540.230123555
    bits::dbl(0xC1E4A81FD50ECF56ull), // -2772500136.4628096
    bits::dbl(0x426FA284A9276FB5ull), // 1086964713787.4908
    bits::dbl(0xC2E73A08143BE28Aull), // -204304088686356.3
    bits::dbl(0x43509C57F1D71F4Cull), // 1.870200464346245e+16
    bits::dbl(0xC3A4DD69AF2980E9ull), // -7.517370258240605e+17
    bits::dbl(0x43E0C7F7199B8DEDull), // 9.673653714626243e+18
    bits::dbl(0xC3CC0C53F7BEC6F0ull), // -4.0421653126104924e+18
};
// y0 denominator, degree 8, highest power first.
inline constexpr double y0_den[9] = {
    bits::dbl(0x3FF0000000000000ull), // 1.0
    bits::dbl(0x408B0487D2E74999ull), // 864.566320235189
    bits::dbl(0x411E8F664C2DF998ull), // 500697.5743941306
    bits::dbl(0x41AAB410822BE170ull), // 224004161.08570433
    bits::dbl(0x4232B60BAF7843EAull), // 80363630456.26529
    bits::dbl(0x42B4D3FDBC6DB9D9ull), // 22900727639481.848
    bits::dbl(0x433190A941DCB572ull), // 4944131232937330.0
    bits::dbl(0x43A427FD7754C446ull), // 7.262040469076795e+17
    bits::dbl(0x4407C08C15458E15ull), // 5.476870020447775e+19
};
// y1 numerator, degree 10, highest power first.
inline constexpr double y1_num[11] = {
    bits::dbl(0xBD90CFF90AE24FBAull), // -3.822695779766774e-12
    bits::dbl(0x3E4020D0CAEFE7B5ull), // 7.510271819364515e-09
    bits::dbl(0xBEDCFC949BDEA45Dull), // -6.910954139551897e-06
    bits::dbl(0x3F6F41550D30B76Full), // 0.003815332523592944
    bits::dbl(0xBFF5C1DABB8BBBD2ull), // -1.359827740288655
    bits::dbl(0x4073CDE8325C70C7ull), // 316.86918865308365
    bits::dbl(0xC0E702D555AEFFAAull), // -47126.66670942244
    bits::dbl(0x415010DED3E7F842ull), // 4211579.31103331
    bits::dbl(0xC1A8053AC74BB49Cull), // -201497955.64786232
    bits::dbl(0x41EE3ED3C6E67842ull), // 4059471415.20218
    bits::dbl(0xC20BDD23CD401309ull), // -14959278504.009295
};
// y1 denominator, degree 4, highest power first.
inline constexpr double y1_den[5] = {
    bits::dbl(0x3FF0000000000000ull), // 1.0
    bits::dbl(0x4098AD027CB66BF7ull), // 1579.2524288657567
    bits::dbl(0x4131891197E94B39ull), // 1149201.5934035315
    bits::dbl(0x41BA8FA8CB8188A7ull), // 445622475.5059914
    bits::dbl(0x4231C3DF237345FBull), // 76300624755.27336
};
// P0 numerator, degree 4, highest power first.
inline constexpr double p0_num[5] = {
    bits::dbl(0x40A17FCEADCE04D9ull), // 2239.9036697750967
    bits::dbl(0x40FB78D270DF3C3Full), // 112525.1525566438
    bits::dbl(0x4130D6B86BC950D8ull), // 1103544.4210405853
    bits::dbl(0x414726662E304074ull), // 3034316.360847527
    bits::dbl(0x4140A352D2EDD4F3ull), // 2180773.6478830515
};
// P0 denominator, degree 5, highest power first.
inline constexpr double p0_den[6] = {
    bits::dbl(0x3FF0000000000000ull), // 1.0
    bits::dbl(0x40A248A0C600A61Aull), // 2340.314010639454
    bits::dbl(0x40FBBFEC1D304C63ull), // 113662.75712613905
    bits::dbl(0x4130E384F0F46BD1ull), // 1106820.941229571
    bits::dbl(0x41472B141D7B934Cull), // 3036712.2303337213
    bits::dbl(0x4140A352D2EDD4F3ull), // 2180773.6478830515
};
// Q0 numerator, degree 4, highest power first.
inline constexpr double q0_num[5] = {
    bits::dbl(0xC011B1EDBE95D24Aull), // -4.423758485693336
    bits::dbl(0xC064544B74136987ull), // -162.63421062270592
    bits::dbl(0xC093AF880C7C910Bull), // -1259.8828601325538
    bits::dbl(0xC0A670102F779796ull), // -2872.0316121456663
    bits::dbl(0xC09B9A2EB7E5385Eull), // -1766.5456233802465
};
// Q0 denominator, degree 5, highest power first.
inline constexpr double q0_den[6] = {
    bits::dbl(0x3FF0000000000000ull), // 1.0
    bits::dbl(0x407648D2896BAD94ull), // 356.5514005857633
    bits::dbl(0x40C5A6E725A89EC6ull), // 11085.805836751486
    bits::dbl(0x40F4162A935FEA8Aull), // 82274.66098014466
    bits::dbl(0x41069068DE3716A0ull), // 184845.10850351024
    bits::dbl(0x40FB9A2EB7E53861ull), // 113058.91989633582
};
// P1 numerator, degree 4, highest power first.
inline constexpr double p1_num[5] = {
    bits::dbl(0xC0964FA0634EA7FDull), // -1427.906628827098
    bits::dbl(0xC0F36D691973554Eull), // -79574.56871350596
    bits::dbl(0xC12948AF46579EBAull), // -828503.6373872377
    bits::dbl(0xC1420EEFF4FFA91Eull), // -2366943.9140521428
    bits::dbl(0xC13AA80DAB607B0Full), // -1746957.6694409286
};
// P1 denominator, degree 5, highest power first.
inline constexpr double p1_den[6] = {
    bits::dbl(0x3FF0000000000000ull), // 1.0
    bits::dbl(0xC09471CFDADD4BECull), // -1308.4529833390798
    bits::dbl(0xC0F31400CD2A888Bull), // -78144.05008939111
    bits::dbl(0xC1292759FB374CD9ull), // -824236.9906562819
    bits::dbl(0xC14208B091CB7E8Cull), // -2363745.139022654
    bits::dbl(0xC13AA80DAB607B0Full), // -1746957.6694409286
};
// Q1 numerator, degree 4, highest power first.
inline constexpr double q1_num[5] = {
    bits::dbl(0x3FA29E3B7691492Eull), // 0.03636346647603471
    bits::dbl(0x400E65439E85EE98ull), // 3.799445379698067
    bits::dbl(0x4049DE46B517A7FAull), // 51.736532818365916
    bits::dbl(0x4065CDBBC06FB505ull), // 174.42916890924258
    bits::dbl(0x406214E3F91E5DD9ull), // 144.65282874995208
};
// Q1 denominator, degree 4, highest power first.
inline constexpr double q1_den[5] = {
    bits::dbl(0x3FF0000000000000ull), // 1.0
    bits::dbl(0x40554E54B7401708ull), // 85.22392064341341
    bits::dbl(0x40917C707D3A3917ull), // 1119.1098527047486
    bits::dbl(0x40AD2CAE22603261ull), // 3734.340106016302
    bits::dbl(0x40A81BDAA17DD284ull), // 3085.927013332317
};

// Split point of the two branches, and the constants of the asymptotic form.
inline constexpr double split = bits::dbl(0x4020000000000000ull);          // 8.0
inline constexpr double two_over_pi = bits::dbl(0x3FE45F306DC9C883ull);    // 0.6366197723675814, 2/pi
inline constexpr double quarter_pi = bits::dbl(0x3FE921FB54442D18ull);     // 0.7853981633974483, pi/4
inline constexpr double three_quarter_pi = bits::dbl(0x4002D97C7F3321D2ull); // 2.356194490192345, 3pi/4

} // namespace numlib::bessel_tables
