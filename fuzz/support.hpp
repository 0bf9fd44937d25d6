// Binds a library's entries by export name through its host name-to-address table.
#pragma once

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

} // namespace fz
