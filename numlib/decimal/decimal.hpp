// Decimal conversion: text to number, the digit generator and its request record, the ecvt
// family, and the formatting and scanning hooks that the companion run-time fetches.
//
// The entries are declared in numlib/numlib.h (through numlib/base/abi.hpp); strtod and wcstod
// here under their own names (that header's are numlib_strtod and numlib_wcstod: mingw-w64's
// headers define those names inline or as macros). What the declarations leave open:
// - __Strtold and __wStrtold return 0 (no non-zero digit, result +0), 1 (leading digit's decimal
//   exponent within +-308), 2 (below -308) or 3 (above 308); end may be null.
// - strtod and wcstod return the double nearest (ties to even) to the text's first 19 significant
//   digits times its power of ten (later digits are dropped first), -0 for a negative zero.
// - __LDcvt writes at most 17 significant digits by default, the 17th correctly rounded.
// - __LDcvt reports everything in the record and the NUL-terminated output.
// - ecvt and fcvt return the companion run-time's conversion buffer; gcvt the caller's buffer.
// - __cnvd2f returns 1 without storing when the value is out of float's range.
// - _EFG_Format, __get_EFG_Format, __cnvs2d and __get__cnvs2d are the hooks of the companion
//   run-time's formatted output and input.
#pragma once

#include "numlib/base/abi.hpp"
#include "numlib/decimal/decimal_types.hpp"
#include "numlib/extended/long_double.hpp"

extern "C" {
double strtod(const char *text, char **end);
double wcstod(const wchar_t *text, wchar_t **end);
}
NUMLIB_SAME_ENTRY(strtod, numlib_strtod);
NUMLIB_SAME_ENTRY(wcstod, numlib_wcstod);

namespace numlib::decimal {
// __LDcvt of a double widened exactly, as the callers of the family widen it.
void convert_double(double value, CvtRequest &request, char *output);
// The same for the double's bits.
void convert_bits(uint64_t bits, CvtRequest &request, char *output);
// A 64-bit count clamped into the 32-bit fields of CvtRequest and FormatSpec.
inline int32_t saturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }
} // namespace numlib::decimal
