// Binds a library's entries by export name, as a compiled caller would: through the host's
// name-to-address table, or LoadLibrary and GetProcAddress on win32. Aborts when an entry is
// missing, so that a benchmark never runs half-bound.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace bs {

inline std::string bin_dir() {
#if defined(_WIN32)
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p(path, n);
#else
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string p(path, n > 0 ? size_t(n) : 0);
#endif
  size_t slash = p.find_last_of("/\\");
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

// Every build of the one build list (numlib/CMakeLists.txt): library, flavour, companion.
struct Build {
  const char *library, *flavour, *companion;
};
inline constexpr Build kBuilds[] = {
#include "builds.inc"
};
// The calls flavour chooses a path at each call (its companion's __real87); the other has one.
inline bool calls(const Build &b) { return std::strcmp(b.flavour, "calls") == 0; }

// The address of an export of a library build or of a companion stand-in.
inline void *find(const char *library, const char *export_name) {
  void *p = nullptr;
#if defined(_WIN32)
  HMODULE h = LoadLibraryA((bin_dir() + "\\" + library + ".dll").c_str());
  if (!h) {
    std::fprintf(stderr, "cannot load %s.dll\n", library);
    std::abort();
  }
  p = reinterpret_cast<void *>(GetProcAddress(h, export_name));
#else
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
      if (std::strcmp(table->name, export_name) == 0) p = table->address;
  } else {
    p = dlsym(h, export_name);
  }
#endif
  if (!p) {
    std::fprintf(stderr, "%s has no export %s\n", library, export_name);
    std::abort();
  }
  return p;
}

template <class F> F *fn(const char *library, const char *export_name) {
  return reinterpret_cast<F *>(find(library, export_name));
}

// Every build's export names, as numlib/CMakeLists.txt generates them from numlib/builds/exports.tbl:
// build, export name, base name (the table's first column), the table's section (family/file)
// and the signature in the table's types ("double(double, int)").
struct ExportName {
  const char *build, *export_name, *base, *section, *signature;
};
inline constexpr ExportName kExportNames[] = {
#include "export_names.inc"
};

// The export name of a routine in that library, by its base name in numlib/builds/exports.tbl
// (numcall_reg's C-callable names end in an underscore; the generated list knows which).
inline std::string export_name(const char *library, const char *base) {
  for (const ExportName &r : kExportNames)
    if (std::strcmp(r.build, library) == 0 && std::strcmp(r.base, base) == 0) return r.export_name;
  std::fprintf(stderr, "%s exports nothing under the base name %s\n", library, base);
  std::abort();
}

} // namespace bs
