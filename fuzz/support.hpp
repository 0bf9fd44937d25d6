// Binds a library's entries by export name through its host name-to-address table, and gives
// the harnesses their checks and their reading of the input bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace fz {

inline std::string bin_dir() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string p(path, n > 0 ? size_t(n) : 0);
  return p.substr(0, p.find_last_of('/'));
}

// The address of an export of numcall_stack, numcall_reg or numfpu_stack (or of a companion
// stand-in by symbol), aborting when it is missing so that a harness never runs half-bound.
inline void *find(const char *library, const char *export_name) {
  void *h = dlopen((bin_dir() + "/" + library + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    std::fprintf(stderr, "%s\n", dlerror());
    std::abort();
  }
  struct Row {
    const char *name;
    void *address;
  };
  if (auto *table = static_cast<const Row *>(dlsym(h, "numlib_exports"))) {
    for (; table->name; ++table)
      if (std::strcmp(table->name, export_name) == 0) return table->address;
  } else if (void *p = dlsym(h, export_name)) {
    return p;
  }
  std::fprintf(stderr, "%s has no export %s\n", library, export_name);
  std::abort();
}

template <class F> F *fn(const char *library, const char *export_name) {
  return reinterpret_cast<F *>(find(library, export_name));
}

// The export name of a C-callable entry in that library (numcall_reg appends an underscore).
inline std::string export_name(const char *library, const char *base) {
  return std::strcmp(library, "numcall_reg") == 0 ? std::string(base) + "_" : std::string(base);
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
