// numlib_compare's loader: the build list of this tree, and one library build of one tree in a
// link-map namespace of its own with its companion, its standard error stream captured, and a
// call on it from a given state.
#pragma once

#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1
#endif
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "tools/compare/inputs.hpp"
#include "tools/compare/outcome.hpp"

namespace cmp {

// ---------------------------------------------------------------------------------------------
// The build list of this tree (numlib/CMakeLists.txt generates it): both trees have these builds.
struct Build {
  const char *library, *flavour, *companion;
};
const Build kBuilds[] = {
#include "builds.inc"
};
inline const Build *build_of(const std::string &library) {
  for (const Build &b : kBuilds)
    if (library == b.library) return &b;
  return nullptr;
}
// The coprocessor flavour has one path; the calls builds choose theirs at each call.
inline bool fpu_build(const std::string &library) {
  const Build *b = build_of(library);
  return b && std::strcmp(b->flavour, "fpu") == 0;
}

// ---------------------------------------------------------------------------------------------
// One library build of one tree, in its own namespace.
struct Lib {
  std::string path;
  void *rt = nullptr, *lib = nullptr;
  std::map<std::string, void *> exports;
  unsigned char *real87 = nullptr;
  int *(*errno_loc)() = nullptr;
  void (*set_matherr)(Handler) = nullptr;
  void **fpe_slot = nullptr;
  void *sigfpe_handler = nullptr;
  unsigned (*hook_count)(int) = nullptr;
  void (*reset_hooks)() = nullptr;

  // set_matherr_name: the build's export name of _set_matherr (empty if it has none).
  bool open(const std::string &dir, const std::string &build, const std::string &set_matherr_name,
            std::string &why) {
    const Build *b = build_of(build);
    if (!b) {
      why = build + " is not a build of this tree";
      return false;
    }
    std::string rtpath = dir + "/" + b->companion + ".so";
    path = dir + "/" + build + ".so";
    rt = dlmopen(LM_ID_NEWLM, rtpath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!rt) {
      why = std::string("cannot load ") + rtpath + ": " + dlerror();
      return false;
    }
    Lmid_t id;
    if (dlinfo(rt, RTLD_DI_LMID, &id) != 0) {
      why = "no namespace id";
      return false;
    }
    lib = dlmopen(id, path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      why = std::string("cannot load ") + path + ": " + dlerror();
      return false;
    }
    struct Row {
      const char *name;
      void *address;
    };
    auto *table = static_cast<const Row *>(dlsym(lib, "numlib_exports"));
    if (!table) {
      why = path + " has no numlib_exports table";
      return false;
    }
    for (; table->name; ++table) exports[table->name] = table->address;
    real87 = static_cast<unsigned char *>(dlsym(rt, "__real87"));
    errno_loc = reinterpret_cast<int *(*)()>(dlsym(lib, "__errno_location"));
    fpe_slot = static_cast<void **>(dlsym(rt, "__FPE_handler"));
    sigfpe_handler = dlsym(rt, "__sigfpe_handler");
    hook_count = reinterpret_cast<unsigned (*)(int)>(dlsym(rt, "rtcore_hook_count"));
    reset_hooks = reinterpret_cast<void (*)()>(dlsym(rt, "rtcore_reset_hook_counts"));
    auto sm = exports.find(set_matherr_name);
    if (sm != exports.end()) set_matherr = reinterpret_cast<void (*)(Handler)>(sm->second);
    // The namespace's own C library: its standard error stream becomes a capture.
    auto *stderr_slot = static_cast<FILE **>(dlsym(rt, "stderr"));
    auto *fopencookie_ns = reinterpret_cast<FILE *(*)(void *, const char *, cookie_io_functions_t)>(
        dlsym(rt, "fopencookie"));
    auto *setvbuf_ns = reinterpret_cast<int (*)(FILE *, char *, int, size_t)>(dlsym(rt, "setvbuf"));
    if (!real87 || !errno_loc || !stderr_slot || !fopencookie_ns || !setvbuf_ns) {
      why = "the companion or its C library lacks a symbol the tool needs";
      return false;
    }
    cookie_io_functions_t io{};
    io.write = capture_write;
    FILE *f = fopencookie_ns(nullptr, "w", io);
    if (!f) {
      why = "cannot open the capture stream";
      return false;
    }
    setvbuf_ns(f, nullptr, _IONBF, 0);
    *stderr_slot = f;
    return true;
  }
  void *find(const std::string &name) const {
    auto it = exports.find(name);
    return it == exports.end() ? nullptr : it->second;
  }
};

template <class F> void run_call(Lib &L, const Env &env, Outcome &o, F &&f) {
  o.len = 0;
  o.nrec = 0;
  o.reports = 0;
  o.text.clear();
  g_cur = &o;
  g_text.clear();
  if (L.set_matherr) L.set_matherr(g_handler_mode ? record_handler : nullptr);
  *L.real87 = uint8_t(env.real87);
  *L.errno_loc() = 0;
  if (L.reset_hooks) L.reset_hooks();
  set_cw(env.cw);
  clear_x87_flags();
  if (env.pre_sw) raise_x87_flags(env.pre_sw);
  set_mx(0x1F80 | env.pre_mx);
  f(o);
  o.mx = get_mx() & 0x3F;
  o.sw = get_sw() & 0x3F;
  o.cw = get_cw();
  set_mx(0x1F80);
  set_cw(0x037F);
  clear_x87_flags();
  o.err = *L.errno_loc();
  for (int k = 0; k < 4; ++k) o.hooks[k] = L.hook_count ? L.hook_count(k) : 0;
  o.text = g_text;
  g_cur = nullptr;
  if (L.set_matherr) L.set_matherr(nullptr);
}

} // namespace cmp
