// strtod, wcstod and the extended scanners on arbitrary bytes: every end position lies inside
// the text, and a text without digits ends at its start. Long digit strings and exponents come
// with the input (scripts/fuzz allows 4096 bytes).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support.hpp"
#include "numlib/extended/long_double.hpp"

namespace {

using Strtod = double(const char *, char **);
using Wcstod = double(const wchar_t *, wchar_t **);
using Strtold = int(const char *, LongDouble *, char **);
using WStrtold = int(const wchar_t *, LongDouble *, wchar_t **);

struct Lib {
  Strtod *strtod_;
  Wcstod *wcstod_;
  Strtold *strtold_;
  WStrtold *wstrtold_;
};

Lib bind(const char *lib) {
  auto name = [&](const char *n) { return fz::export_name(lib, n); };
  return {fz::fn<Strtod>(lib, name("strtod").c_str()), fz::fn<Wcstod>(lib, name("wcstod").c_str()),
          fz::fn<Strtold>(lib, name("__Strtold").c_str()), fz::fn<WStrtold>(lib, name("__wStrtold").c_str())};
}

using fz::check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const auto libs = fz::every_build([](const fz::Build &b) { return bind(b.library); });
  // The text exactly as long as the input, so that a read past its terminator is caught.
  std::vector<char> text(data, data + size);
  text.push_back(0);
  // Wide text: pairs of bytes as 16-bit values, so that near-ASCII values appear too.
  std::vector<wchar_t> wide;
  for (size_t i = 0; i + 1 < size; i += 2) wide.push_back(wchar_t(data[i] | (data[i + 1] << 8)));
  wide.push_back(0);
  size_t nlen = std::strlen(text.data()), wlen = 0;
  while (wide[wlen]) ++wlen;
  for (const Lib &l : libs) {
    char *end = nullptr;
    l.strtod_(text.data(), &end);
    check(end >= text.data() && end <= text.data() + nlen);
    LongDouble v;
    int status = l.strtold_(text.data(), &v, &end);
    check(status >= 0 && status <= 3 && end >= text.data() && end <= text.data() + nlen);
    if (status == 0) check(v.se == 0 && v.significand() == 0);
    l.strtold_(text.data(), &v, nullptr);
    wchar_t *wend = nullptr;
    l.wcstod_(wide.data(), &wend);
    check(wend >= wide.data() && wend <= wide.data() + wlen);
    status = l.wstrtold_(wide.data(), &v, &wend);
    check(status >= 0 && status <= 3 && wend >= wide.data() && wend <= wide.data() + wlen);
  }
  return 0;
}
