// The one bit-access layer for double and float: nobody else shifts their exponent fields by
// hand. LongDouble's fields are read through its own members (numlib/base/long_double_members.inc).
#pragma once

#include <bit>
#include <stdint.h>

namespace numlib::bits {

constexpr uint64_t of(double x) { return std::bit_cast<uint64_t>(x); }
constexpr uint32_t of(float x) { return std::bit_cast<uint32_t>(x); }
constexpr double dbl(uint64_t b) { return std::bit_cast<double>(b); }
constexpr float flt(uint32_t b) { return std::bit_cast<float>(b); }

// double: sign bit 63, exponent bits 52-62 (bias 1023), fraction bits 0-51.
constexpr bool sign(double x) { return (of(x) >> 63) != 0; }
constexpr int exponent_field(double x) { return int((of(x) >> 52) & 0x7FF); }
constexpr uint64_t fraction(double x) { return of(x) & 0x000FFFFFFFFFFFFFull; }
constexpr bool is_zero(double x) { return (of(x) << 1) == 0; }
constexpr bool is_finite(double x) { return exponent_field(x) != 0x7FF; }
constexpr bool is_nan(double x) { return exponent_field(x) == 0x7FF && fraction(x) != 0; }
constexpr bool is_inf(double x) { return exponent_field(x) == 0x7FF && fraction(x) == 0; }
constexpr double abs(double x) { return dbl(of(x) & 0x7FFFFFFFFFFFFFFFull); }
// The sign flipped, without an arithmetic negation (no companion call, a NaN passes unchanged).
constexpr double negated(double x) { return dbl(of(x) ^ 0x8000000000000000ull); }
constexpr double with_exponent_field(double x, int e) {
  return dbl((of(x) & 0x800FFFFFFFFFFFFFull) | (uint64_t(e & 0x7FF) << 52));
}
constexpr double make(bool negative, int exponent, uint64_t fraction52) {
  return dbl((uint64_t(negative) << 63) | (uint64_t(exponent & 0x7FF) << 52) | (fraction52 & 0x000FFFFFFFFFFFFFull));
}

// float: sign bit 31, exponent bits 23-30 (bias 127), fraction bits 0-22.
constexpr bool sign(float x) { return (of(x) >> 31) != 0; }
constexpr int exponent_field(float x) { return int((of(x) >> 23) & 0xFF); }
constexpr uint32_t fraction(float x) { return of(x) & 0x007FFFFFu; }
constexpr bool is_finite(float x) { return exponent_field(x) != 0xFF; }
constexpr bool is_nan(float x) { return exponent_field(x) == 0xFF && fraction(x) != 0; }
constexpr float make(bool negative, int exponent, uint32_t fraction23) {
  return flt((uint32_t(negative) << 31) | (uint32_t(exponent & 0xFF) << 23) | (fraction23 & 0x007FFFFFu));
}

// The same fields read from and written to raw bit patterns, for code that must not let a value
// pass through a floating-point register (on i686 an x87 load quiets a signalling NaN).
namespace pattern {
constexpr bool sign(uint64_t b) { return (b >> 63) != 0; }
constexpr int exponent_field(uint64_t b) { return int((b >> 52) & 0x7FF); }
constexpr uint64_t fraction(uint64_t b) { return b & 0x000FFFFFFFFFFFFFull; }
constexpr uint64_t make_double(bool negative, int exponent, uint64_t fraction52) {
  return (uint64_t(negative) << 63) | (uint64_t(exponent & 0x7FF) << 52) | (fraction52 & 0x000FFFFFFFFFFFFFull);
}
constexpr bool sign(uint32_t b) { return (b >> 31) != 0; }
constexpr int exponent_field(uint32_t b) { return int((b >> 23) & 0xFF); }
constexpr uint32_t fraction(uint32_t b) { return b & 0x007FFFFFu; }
constexpr uint32_t make_float(bool negative, int exponent, uint32_t fraction23) {
  return (uint32_t(negative) << 31) | (uint32_t(exponent & 0xFF) << 23) | (fraction23 & 0x007FFFFFu);
}
} // namespace pattern

} // namespace numlib::bits
