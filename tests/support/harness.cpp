#include "tests/support/harness.hpp"

#include "bench/bind.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace th {
namespace {

using NameRow = bs::ExportName;
using bs::kExportNames;
using BuildRow = bs::Build;
using bs::kBuilds;

// Used when the command line names no build. Changing it after library() or rtcore_library() has
// run does not reload anything.
std::string g_build = "numcall_stack";

// The folder of the running program, where the libraries are.
std::string exe_dir() { return bs::bin_dir(); }

// The build under test's row of the build list; a build not in it stops the run.
const BuildRow &build_row() {
  for (const BuildRow &b : kBuilds)
    if (g_build == b.library) return b;
  std::fprintf(stderr, "%s is not a build of numlib\n", g_build.c_str());
  std::abort();
}

#if defined(_WIN32)
using Handle = HMODULE;
// Failure to load ends the run, so callers never have to test the handle.
Handle open_library(const std::string &name) {
  Handle h = LoadLibraryA((exe_dir() + "\\" + name + ".dll").c_str());
  if (!h) {
    std::fprintf(stderr, "cannot load %s.dll\n", name.c_str());
    std::abort();
  }
  return h;
}
void *symbol(Handle h, const char *name) { return reinterpret_cast<void *>(GetProcAddress(h, name)); }
#else
using Handle = void *;
Handle open_library(const std::string &name) {
  // RTLD_NOW makes an unresolved function show up here and not in the middle of a test; RTLD_LOCAL
  // keeps the library's symbols from satisfying those of libraries loaded later.
  Handle h = dlopen((exe_dir() + "/" + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    std::fprintf(stderr, "cannot load %s.so: %s\n", name.c_str(), dlerror());
    std::abort();
  }
  return h;
}
void *symbol(Handle h, const char *name) { return dlsym(h, name); }

// The library's numlib_exports array is read through this type, so the layout must match its rows.
// A row with a null name ends the array.
struct HostExport {
  const char *name;
  void *address;
};
#endif

// The static is initialised on the first call, which is when g_build is read; later calls return
// the same handle.
Handle library() {
  static Handle h = open_library(g_build);
  return h;
}
Handle rtcore_library() {
  static Handle h = open_library(companion_name());
  return h;
}

} // namespace

const std::string &build_name() { return g_build; }
// Goes through build_row, so an unknown build name aborts here, whereas reg_build just compares
// the name and answers false.
bool calls_build() { return std::strcmp(build_row().flavour, "calls") == 0; }
bool reg_build() { return g_build == "numcall_reg"; }
bool fpu_build() { return std::strcmp(build_row().flavour, "fpu") == 0; }
std::string companion_name() { return build_row().companion; }

std::string library_path() {
#if defined(_WIN32)
  return exe_dir() + "\\" + g_build + ".dll";
#else
  return exe_dir() + "/" + g_build + ".so";
#endif
}

std::string export_name(const char *base) {
  for (const NameRow &r : kExportNames)
    if (g_build == r.build && std::strcmp(base, r.base) == 0) return r.export_name;
  return "";
}

void *find_exact(const char *name) {
#if defined(_WIN32)
  return symbol(library(), name);
#else
  // On the host, entries are reached through the library's own table, not as dynamic symbols, so a
  // name is found only if the table lists it.
  auto *table = static_cast<const HostExport *>(symbol(library(), "numlib_exports"));
  if (!table) return nullptr;
  for (; table->name; ++table)
    if (std::strcmp(table->name, name) == 0) return table->address;
  return nullptr;
#endif
}

void *raw_symbol(const char *name) { return symbol(library(), name); }

void *find(const char *base) {
  std::string name = export_name(base);
  return name.empty() ? nullptr : find_exact(name.c_str());
}

std::vector<ExportRow> export_rows() {
  std::vector<ExportRow> rows;
  for (const NameRow &r : kExportNames)
    if (g_build == r.build) rows.push_back({r.export_name, r.base, r.section, r.signature});
  return rows;
}

std::string signature(const char *base) {
  for (const NameRow &r : kExportNames)
    if (g_build == r.build && std::strcmp(base, r.base) == 0) return r.signature;
  return "";
}

std::vector<std::string> expected_exports(const std::string &build) {
  std::vector<std::string> names;
  for (const NameRow &r : kExportNames)
    if (build == r.build) names.push_back(r.export_name);
  return names;
}

std::vector<std::string> read_pe_names(const std::string &path, bool imports);

std::vector<std::string> actual_exports() {
  std::vector<std::string> names;
#if defined(_WIN32)
  names = read_pe_names(library_path(), false);
#else
  auto *table = static_cast<const HostExport *>(symbol(library(), "numlib_exports"));
  for (; table && table->name; ++table) names.push_back(table->name);
#endif
  return names;
}

std::vector<std::string> imported_libraries() {
#if defined(_WIN32)
  return read_pe_names(library_path(), true);
#else
  return {};
#endif
}

void *rtcore_symbol(const char *name) {
  library(); // the library under test binds to this same companion
  return symbol(rtcore_library(), name);
}

const Rtcore &rt() {
  // The lambda runs once, on the first call. It aborts if any of the six symbols is absent, so
  // users of rt() can follow every pointer without a check.
  static Rtcore r = [] {
    Handle h = rtcore_library();
    library(); // the library under test binds to this same companion
    Rtcore x;
    x.real87 = static_cast<unsigned char *>(symbol(h, "__real87"));
    x.i8087 = static_cast<unsigned char *>(symbol(h, "__8087"));
    x.chipbug = static_cast<unsigned char *>(symbol(h, "__chipbug"));
    x.huge_value = static_cast<double *>(symbol(h, "_HugeValue"));
    x.hook_count = reinterpret_cast<unsigned (*)(int)>(symbol(h, "rtcore_hook_count"));
    x.reset_hook_counts = reinterpret_cast<void (*)()>(symbol(h, "rtcore_reset_hook_counts"));
    if (!x.real87 || !x.i8087 || !x.chipbug || !x.huge_value || !x.hook_count || !x.reset_hook_counts) {
      std::fprintf(stderr, "the companion stand-in lacks a test export\n");
      std::abort();
    }
    return x;
  }();
  return r;
}

// The initialisers copy both flags before the body overwrites them. The flags live in the
// companion's memory, so the change reaches everything that reads them there, and nested scopes
// unwind correctly because each restores what it found.
Paths::Paths(bool coprocessor, bool flawed) : real87_(*rt().real87), chipbug_(*rt().chipbug) {
  *rt().real87 = coprocessor ? 1 : 0;
  *rt().chipbug = flawed ? 1 : 0;
}
Paths::~Paths() {
  *rt().real87 = real87_;
  *rt().chipbug = chipbug_;
}

namespace x87_detail { // tests/support/x87_ops.cpp
unsigned short control_word();
void set_control_word(unsigned short cw);
long double fsqrt(long double x);
} // namespace x87_detail

X87ControlWord::X87ControlWord(unsigned short cw) : saved_(x87_detail::control_word()) {
  x87_detail::set_control_word(cw);
}
X87ControlWord::~X87ControlWord() { x87_detail::set_control_word(saved_); }
long double x87_sqrt(long double x) { return x87_detail::fsqrt(x); }
unsigned short x87_control_word() { return x87_detail::control_word(); }

StderrCapture::StderrCapture() {
  // Text buffered before the capture must go to the old stream, or it would turn up in the
  // captured file.
  std::fflush(stderr);
  // The serial number and the process id together keep file names apart, both for nested captures
  // and for test programs running side by side.
  static int serial = 0;
  std::ostringstream name;
#if defined(_WIN32)
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  name << dir << "numlib_stderr_" << GetCurrentProcessId() << "_" << serial++ << ".txt";
  path_ = name.str();
  int fd = _open(path_.c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY, 0600);
  saved_fd_ = _dup(2);
  _dup2(fd, 2);
  _close(fd);
#else
  name << "/tmp/numlib_stderr_" << getpid() << "_" << serial++ << ".txt";
  path_ = name.str();
  int fd = open(path_.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  // Redirecting descriptor 2 itself also catches output that does not pass through this program's
  // stderr object. The duplicate is the only way back to the original stream.
  saved_fd_ = dup(2);
  dup2(fd, 2);
  close(fd);
#endif
  active_ = true;
}

std::string StderrCapture::take() {
  if (!active_) return "";
  // take_file flushes and restores the stream first, so the file is complete when it is read. It
  // also ends the capture, so a second take() returns "".
  std::string path = take_file();
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::remove(path.c_str());
  return text;
}

std::string StderrCapture::take_file() {
  if (!active_) return "";
  // Must come before descriptor 2 is switched back, or buffered text would land on the real
  // stream.
  std::fflush(stderr);
#if defined(_WIN32)
  _dup2(saved_fd_, 2);
  _close(saved_fd_);
#else
  dup2(saved_fd_, 2);
  close(saved_fd_);
#endif
  active_ = false;
  return path_;
}

// Restores the stream and deletes the file if nobody took the text; after take() or take_file() it
// does nothing.
StderrCapture::~StderrCapture() { take(); }

GuardedBuffer::GuardedBuffer(size_t size) : size_(size) {
  const size_t page = 4096;
  // Rounds size up to whole pages and adds one for the guard. For 100 bytes that is 2 pages, 8192
  // bytes mapped, and data_ starts at offset 8192 - 4096 - 100 = 3996, ending exactly at the guard
  // page.
  size_t pages = (size + page - 1) / page + 1;
  mapped_ = pages * page;
#if defined(_WIN32)
  base_ = static_cast<char *>(VirtualAlloc(nullptr, mapped_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  DWORD old;
  if (!base_ || !VirtualProtect(base_ + mapped_ - page, page, PAGE_NOACCESS, &old)) std::abort();
#else
  void *p = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) std::abort();
  base_ = static_cast<char *>(p);
  if (mprotect(base_ + mapped_ - page, page, PROT_NONE) != 0) std::abort();
#endif
  // The end is what is aligned, not the start, so data_ has no particular alignment for odd sizes.
  // With size 0 it points at the guard page itself.
  data_ = base_ + mapped_ - page - size;
}

GuardedBuffer::~GuardedBuffer() {
#if defined(_WIN32)
  // MEM_RELEASE requires a size of 0 and frees the whole reservation, guard page included.
  VirtualFree(base_, 0, MEM_RELEASE);
#else
  munmap(base_, mapped_);
#endif
}

bool env_lists(const char *var, std::initializer_list<std::string> names) {
  const char *only = std::getenv(var);
  if (!only || !*only) return true;
  const std::string list = std::string(",") + only + ",";
  for (const std::string &name : names)
    if (list.find("," + name + ",") != std::string::npos) return true;
  return false;
}

} // namespace th

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--numlib-build=", 15) == 0) th::g_build = argv[i] + 15;
  testing::InitGoogleTest(&argc, argv);
  std::printf("numlib tests of %s\n", th::g_build.c_str());
  // Loads both libraries before any test runs, so a wrong build name or a missing file stops the
  // program at once.
  th::rt();
  return RUN_ALL_TESTS();
}
