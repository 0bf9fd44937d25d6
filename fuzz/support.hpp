// The harnesses' binding of entries by export name (bench/bind.hpp), their checks and their
// reading of the input bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bind.hpp"

namespace fz {

// Entries are bound as the benchmarks bind them, through the one binder both use.
using bs::bin_dir;
using bs::export_name;
using bs::find;
using bs::fn;

// The build list, as the benchmarks read it.
using bs::Build;
using bs::calls;
using bs::kBuilds;

// bind(build) for every build, in the list's order.
template <class Bind> auto every_build(Bind bind) {
  std::vector<decltype(bind(kBuilds[0]))> v;
  for (const Build &b : kBuilds) v.push_back(bind(b));
  return v;
}

// An entry by its base name in numlib/builds/exports.tbl, under the library's export name of it.
template <class F> F *entry(const char *library, const char *base) {
  return fn<F>(library, export_name(library, base).c_str());
}

// A failed property stops the harness where the fuzzer sees it.
inline void check(bool ok) {
  if (!ok) std::abort();
}

// The next sizeof(T) bytes of the input as a T (zero-filled once the input runs out).
template <class T> T take(const uint8_t *&p, size_t &left) {
  T v{};
  size_t n = left < sizeof v ? left : sizeof v;
  std::memcpy(&v, p, n);
  p += n;
  left -= n;
  return v;
}

} // namespace fz
