// Decimal conversion: text to number, the digit generator and its request record, the ecvt
// family, and the formatting and scanning hooks that the companion run-time fetches.
#pragma once

#include "numlib/decimal/decimal_types.hpp"
#include "numlib/extended/long_double.hpp"

extern "C" {

// Text to number. The scanners return 0 (no non-zero digit, result +0), 1 (leading digit's
// decimal exponent within +-308), 2 (below -308) or 3 (above 308); end may be null.
int __Strtold(const char *text, LongDouble *result, char **end);
int __wStrtold(const wchar_t *text, LongDouble *result, wchar_t **end);
double strtod(const char *text, char **end);
double wcstod(const wchar_t *text, wchar_t **end);
double atof(const char *text);
double _wtof(const wchar_t *text);

// The digit generator: everything is reported in the record and the NUL-terminated output.
void __LDcvt(const LongDouble *value, CvtRequest *request, char *output);

// ecvt and fcvt return the companion run-time's conversion buffer; gcvt the caller's buffer.
char *ecvt(double value, int ndigits, int *decpt, int *sign);
char *fcvt(double value, int ndigits, int *decpt, int *sign);
char *gcvt(double value, int ndigits, char *buffer);
wchar_t *_wecvt(double value, int ndigits, int *decpt, int *sign);
wchar_t *_wfcvt(double value, int ndigits, int *decpt, int *sign);
wchar_t *_wgcvt(double value, int ndigits, wchar_t *buffer);
void _GR_ecvt(const float *value, int ndigits, int *decpt, int *sign, char *out);
void _GR_fcvt(const float *value, int ndigits, int *decpt, int *sign, char *out);

// The hooks of the companion run-time's formatted output and input.
char *_EFG_Format(char *buffer, char **args, FormatSpec *spec);
EFGFormatFn *__get_EFG_Format(void);
void __cnvs2d(const char *text, double *target);
Cnvs2dFn *__get__cnvs2d(void);
int __cnvd2f(const double *source, float *target); // 1 without storing when out of float's range

} // extern "C"

namespace numlib::decimal {
// __LDcvt of a double widened exactly, as the callers of the family widen it.
void convert_double(double value, CvtRequest &request, char *output);
// A 64-bit count clamped into the 32-bit fields of CvtRequest and FormatSpec.
inline int32_t saturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }
} // namespace numlib::decimal
