// The ecvt, fcvt and gcvt family: requests to __LDcvt for a double, the zero fill, the wide
// forms and the in-place single-precision entries.
#include "numlib/config/build.hpp"
#include "numlib/decimal/decimal.hpp"
#include "numlib/extended/extended_real.hpp"
#include "numlib/frame/calls_arith.hpp"
#include "numlib/frame/companion.hpp"

using namespace numlib::abi; // the code words, kinds and flags of the ABI

namespace numlib::decimal {
namespace {

constexpr int kZeroFillLimit = 20; // the conversion buffer's size in characters
constexpr int kGcvtBuffer = 64;

// ecvt: significant digits in the general layout without point; fcvt: fraction digits.
char *cvt_worker(double value, int ndigits, int *decpt, int *sign, char form, char *buffer) {
  CvtRequest rq{};
  rq.precision = ndigits;
  if (form == 'F') {
    rq.scale = 0;
    rq.flags = FORM_FIXED | DIGITS_ONLY;
  } else {
    rq.scale = 1;
    rq.flags = FORM_GENERAL | DIGITS_ONLY;
  }
  rq.expLetter = form;
  rq.expWidth = 0;
  convert_double(value, rq, buffer);
  *decpt = rq.point;
  *sign = rq.sign;
  return buffer;
}

// Pads digits (not "inf" or "nan") with zeros to n characters while n fits the buffer.
void zero_fill(char *text, int64_t n) {
  if (n >= kZeroFillLimit || !(_IsTable[static_cast<unsigned char>(text[0]) + 1] & 0x20)) return;
  int64_t len = 0;
  while (text[len]) ++len;
  while (len < n) text[len++] = '0';
  text[len] = 0;
}

} // namespace
} // namespace numlib::decimal

using namespace numlib::decimal;

namespace {
// The single-precision forms: the float widened, the double worker's text copied into the
// caller's buffer (terminator included), point and sign stored.
template <class Worker>
void single_into(Worker worker, const float *value, int ndigits, int *decpt, int *sign, char *out) {
  double v;
  if constexpr (numlib::build::calls) v = numlib::widen(*value);
  else v = static_cast<double>(*value);
  int d = 0, s = 0;
  const char *text = worker(v, ndigits, &d, &s);
  int i = 0;
  do out[i] = text[i];
  while (text[i++]);
  *decpt = d;
  *sign = s;
}
} // namespace

extern "C" {

// Method for the family: widen exactly, one __LDcvt request (ecvt: FORM_GENERAL + DIGITS_ONLY,
// fcvt: FORM_FIXED + DIGITS_ONLY, gcvt: FORM_GENERAL + DOUBLE_DIGITS with letter E), then the
// zero fill (ecvt to ndigits, fcvt to ndigits + decpt, only below 20 characters) or, for gcvt,
// the expansion of the head zeros. Infinities and NaNs come out as "inf" and "nan".
char *ecvt(double value, int ndigits, int *decpt, int *sign) {
  char *buffer = __CVTBuffer();
  cvt_worker(value, ndigits, decpt, sign, 'G', buffer);
  zero_fill(buffer, ndigits);
  return buffer;
}

char *fcvt(double value, int ndigits, int *decpt, int *sign) {
  char *buffer = __CVTBuffer();
  cvt_worker(value, ndigits, decpt, sign, 'F', buffer);
  zero_fill(buffer, int64_t(ndigits) + *decpt);
  return buffer;
}

char *gcvt(double value, int ndigits, char *buffer) {
  CvtRequest rq{};
  rq.precision = ndigits;
  rq.scale = 1;
  rq.flags = FORM_GENERAL | DOUBLE_DIGITS;
  rq.expLetter = 'E';
  rq.expWidth = 0;
  char local[kGcvtBuffer];
  convert_double(value, rq, local);
  char *o = buffer;
  if (rq.sign < 0) *o++ = '-';
  for (int i = 0; i < rq.headLen; ++i) *o++ = local[i];
  for (int i = 0; i < rq.headZeros; ++i) *o++ = '0';
  for (int i = 0; i < rq.tailLen; ++i) *o++ = local[rq.headLen + i];
  *o = 0; // tailZeros is always 0 for this request
  return buffer;
}

// The wide forms widen the narrow result in place; the buffer holds twice the characters.
wchar_t *_wecvt(double value, int ndigits, int *decpt, int *sign) {
  char *text = ecvt(value, ndigits, decpt, sign);
  return _atouni(reinterpret_cast<wchar_t *>(text), text);
}

wchar_t *_wfcvt(double value, int ndigits, int *decpt, int *sign) {
  char *text = fcvt(value, ndigits, decpt, sign);
  return _atouni(reinterpret_cast<wchar_t *>(text), text);
}

wchar_t *_wgcvt(double value, int ndigits, wchar_t *buffer) {
  char *text = gcvt(value, ndigits, reinterpret_cast<char *>(buffer));
  return _atouni(buffer, text);
}

void _GR_ecvt(const float *value, int ndigits, int *decpt, int *sign, char *out) {
  single_into(ecvt, value, ndigits, decpt, sign, out);
}

void _GR_fcvt(const float *value, int ndigits, int *decpt, int *sign, char *out) {
  single_into(fcvt, value, ndigits, decpt, sign, out);
}

} // extern "C"

// The forwarders the export table generates to these routines.
#include "numlib/decimal/ecvt_entries.inc"
