// numlib_compare's outcome capture: everything one call gives (its result and out-parameters as
// bytes, errno, the x87 control word and exception flags, the SSE flags, the companion's hook
// counts, what a math-error handler saw, the report line), and the floating-point environment
// around the call.
#pragma once

#include <sys/types.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/compare/inputs.hpp"

namespace cmp {

// ---------------------------------------------------------------------------------------------
// What one call gave.
struct Rec {
  int32_t type;
  char name[16];
  uint64_t a1, a2, rv;
};
struct Outcome {
  unsigned char buf[1024];
  unsigned len = 0;
  int32_t err = 0;
  uint16_t cw = 0, sw = 0;
  uint32_t mx = 0;
  uint32_t hooks[4] = {}; // the companion's hook counters (F8DivZero, F8InvalidOp, F8OverFlow, signal init)
  int nrec = 0;    // handler records kept (the first two)
  int reports = 0; // handler calls
  Rec rec[2];
  std::string text;

  void put(const void *p, size_t n) {
    if (len + n > sizeof buf) n = sizeof buf - len;
    std::memcpy(buf + len, p, n);
    len += unsigned(n);
  }
  template <class T> void val(const T &v) { put(&v, sizeof v); }
  void x(long double v) { put(&v, 10); }
  void str(const char *s, size_t cap) {
    if (!s) {
      val(uint32_t(0xFFFFFFFF));
      return;
    }
    size_t n = strnlen(s, cap);
    val(uint32_t(n));
    put(s, n);
  }
  void wstr(const wchar_t *s, size_t cap) {
    if (!s) {
      val(uint32_t(0xFFFFFFFF));
      return;
    }
    size_t n = 0;
    while (n < cap && s[n]) ++n;
    val(uint32_t(n));
    put(s, n * sizeof(wchar_t));
  }
  bool same(const Outcome &o) const {
    return len == o.len && err == o.err && std::memcmp(hooks, o.hooks, sizeof hooks) == 0 && cw == o.cw &&
           sw == o.sw && mx == o.mx && nrec == o.nrec && reports == o.reports &&
           std::memcmp(buf, o.buf, len) == 0 && std::memcmp(rec, o.rec, sizeof(Rec) * unsigned(nrec)) == 0 &&
           text == o.text;
  }
  std::string show() const {
    std::string s;
    char b[64];
    s += "result bytes ";
    for (unsigned i = 0; i < len && i < 96; ++i) {
      std::snprintf(b, sizeof b, "%02x", buf[i]);
      s += b;
    }
    if (len > 96) s += "...";
    std::snprintf(b, sizeof b, " errno %d cw %04x sw %02x mxcsr %02x", err, cw, sw, mx);
    s += b;
    if (hooks[0] | hooks[1] | hooks[2] | hooks[3]) {
      std::snprintf(b, sizeof b, " hooks %u,%u,%u,%u", hooks[0], hooks[1], hooks[2], hooks[3]);
      s += b;
    }
    for (int i = 0; i < nrec; ++i) {
      char h[160];
      std::snprintf(h, sizeof h, " handler{%d %s %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "}", rec[i].type,
                    rec[i].name, rec[i].a1, rec[i].a2, rec[i].rv);
      s += h;
    }
    if (reports > nrec) s += " (" + std::to_string(reports) + " handler calls)";
    if (!text.empty()) {
      s += " stderr \"";
      for (char c : text) s += c == '\n' ? std::string("\\n") : std::string(1, c);
      s += "\"";
    }
    return s;
  }
};

// The handler and the captured standard error stream are shared by both sides; calls are sequential.
inline Outcome *g_cur = nullptr;
inline int g_handler_mode = 0; // 0 none installed, 1 recording, 2 recording and replacing the result
inline uint64_t g_replace_bits = 0;
inline std::string g_text;

inline int record_handler(Exc *e) {
  if (g_cur) ++g_cur->reports;
  if (g_cur && g_cur->nrec < 2) {
    Rec &r = g_cur->rec[g_cur->nrec++];
    std::memset(&r, 0, sizeof r);
    r.type = e->type;
    if (e->name) std::strncpy(r.name, e->name, sizeof r.name - 1);
    else std::strcpy(r.name, "(null)");
    r.a1 = bits_of(e->arg1);
    r.a2 = bits_of(e->arg2);
    r.rv = bits_of(e->retval);
  }
  if (g_handler_mode == 2) {
    e->retval = from_bits(g_replace_bits);
    return 1;
  }
  return 0;
}

inline ssize_t capture_write(void *, const char *buf, size_t n) {
  g_text.append(buf, n);
  return ssize_t(n);
}

// ---------------------------------------------------------------------------------------------
// The floating-point environment around a call.
inline void set_cw(uint16_t cw) { __asm__ volatile("fldcw %0" ::"m"(cw)); }
inline uint16_t get_cw() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
inline uint16_t get_sw() {
  uint16_t sw;
  __asm__ volatile("fnstsw %0" : "=m"(sw));
  return sw;
}
inline void set_mx(uint32_t m) { __asm__ volatile("ldmxcsr %0" ::"m"(m)); }
inline uint32_t get_mx() {
  uint32_t m;
  __asm__ volatile("stmxcsr %0" : "=m"(m));
  return m;
}
inline void clear_x87_flags() { __asm__ volatile("fnclex"); }
inline void raise_x87_flags(uint16_t flags) {
  struct {
    uint32_t cw, sw, tag, ip, cs, dp, ds;
  } env;
  __asm__ volatile("fnstenv %0" : "=m"(env));
  env.sw = (env.sw & ~0x3Fu) | (flags & 0x3F);
  __asm__ volatile("fldenv %0" ::"m"(env));
}

} // namespace cmp
