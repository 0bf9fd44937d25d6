// Exact comparison of a binary and a decimal value, for the roundings that the 128-bit products
// of nearest.cpp leave undecided (a value within 2^-64 of the product's last bit from a midpoint).
#pragma once

#include <stdint.h>

namespace numlib::decimal {

// The sign of m 2^e2 - w 10^q, for non-zero m and w: big integers on the stack (at most 12,800
// bits, enough for any pair of near values of the extended range; farther ones are told apart by
// their magnitudes alone).
int compare_exact(uint64_t m, int e2, uint64_t w, int q);

} // namespace numlib::decimal
