// Load and unload cycles: each library (and so its companion) and each companion alone is
// loaded, called (ecvt through the per-thread conversion buffer, on this thread and on a
// second one that outlives the load), and unloaded, thousands of times. The process must keep
// its free TLS indexes and its memory, and every cycle must give the first cycle's results.
// A program of its own, so that no library is already loaded when the cycles start.
#include <gtest/gtest.h>

#include "bench/bind.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>
#endif

namespace {

using Ecvt = char *(double, int, int *, int *);
using Jn = double(int, double);
using CvtBuffer = char *();

std::string exe_dir() { return bs::bin_dir(); }

#if defined(_WIN32)
using Handle = HMODULE;
Handle load(const std::string &name) { return LoadLibraryA((exe_dir() + "\\" + name + ".dll").c_str()); }
void unload(Handle h) { FreeLibrary(h); }
void *symbol(Handle h, const char *name) { return reinterpret_cast<void *>(GetProcAddress(h, name)); }

// Free TLS indexes: taken until the system refuses, then given back.
long free_tls_indexes() {
  std::vector<DWORD> taken;
  for (DWORD i; (i = TlsAlloc()) != TLS_OUT_OF_INDEXES;) taken.push_back(i);
  for (DWORD i : taken) TlsFree(i);
  return long(taken.size());
}
// Committed private memory of the process, summed over its address space.
long long memory_in_use() {
  long long total = 0;
  MEMORY_BASIC_INFORMATION m;
  for (char *p = nullptr; VirtualQuery(p, &m, sizeof m) == sizeof m; p = static_cast<char *>(m.BaseAddress) + m.RegionSize) {
    if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE) total += (long long)m.RegionSize;
    if (static_cast<char *>(m.BaseAddress) + m.RegionSize < p) break;
  }
  return total;
}
#else
using Handle = void *;
Handle load(const std::string &name) { return dlopen((exe_dir() + "/" + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL); }
void unload(Handle h) { dlclose(h); }
struct HostExport {
  const char *name;
  void *address;
};
void *symbol(Handle h, const char *name) {
  auto *table = static_cast<const HostExport *>(dlsym(h, "numlib_exports"));
  if (!table) return dlsym(h, name); // a companion: its own symbols
  for (; table->name; ++table)
    if (std::strcmp(table->name, name) == 0) return table->address;
  return nullptr;
}
long free_tls_indexes() { return 0; } // glibc gives a closed library's TLS back with it
long long memory_in_use() { return (long long)mallinfo2().uordblks; }
#endif

// The build list and every build's export names, as numlib/CMakeLists.txt generates them.
using BuildRow = bs::Build;
using bs::kBuilds;
using bs::kExportNames;

// An entry of a library by its base name, under that library's export name of it.
void *entry(Handle h, const char *library, const char *base) {
  for (const bs::ExportName &r : kExportNames)
    if (std::strcmp(r.build, library) == 0 && std::strcmp(r.base, base) == 0) return symbol(h, r.export_name);
  return nullptr;
}

// A second thread that calls what it is handed and waits for the next; its conversion buffer
// in each load is still in use when the library goes.
class Helper {
public:
  Helper() : thread_([this] { loop(); }) {}
  ~Helper() {
    run({});
    thread_.join();
  }
  void run(std::function<void()> job) {
    std::unique_lock<std::mutex> lock(m_);
    job_ = std::move(job);
    pending_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return !pending_; });
  }

private:
  void loop() {
    for (;;) {
      std::unique_lock<std::mutex> lock(m_);
      cv_.wait(lock, [this] { return pending_; });
      bool stop = !job_;
      if (job_) job_();
      pending_ = false;
      cv_.notify_all();
      if (stop) return;
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::function<void()> job_;
  bool pending_ = false;
  std::thread thread_;
};

// What one cycle's calls gave.
std::string calls_of(Handle h, const char *name, Helper &helper, bool companion) {
  std::string out;
  if (companion) {
    auto cvt = reinterpret_cast<CvtBuffer *>(symbol(h, "__CVTBuffer"));
    if (!cvt) return "no __CVTBuffer";
    char *mine = cvt();
    std::strcpy(mine, "mine");
    char *theirs = nullptr;
    helper.run([&] { theirs = cvt(); std::strcpy(theirs, "theirs"); });
    return std::string(mine) + "/" + theirs + (mine == theirs ? " shared" : "");
  }
  auto ecvt = reinterpret_cast<Ecvt *>(entry(h, name, "ecvt"));
  auto jn = reinterpret_cast<Jn *>(entry(h, name, "jn"));
  if (!ecvt || !jn) return "missing entries";
  int dec = 0, sign = 0;
  out = ecvt(-3.14159e-7, 6, &dec, &sign);
  out += " " + std::to_string(dec) + " " + std::to_string(sign);
  helper.run([&] { out += std::string(" ") + ecvt(2.0 / 3.0, 17, &dec, &sign); });
  double j = jn(3, 2.5);
  uint64_t b;
  std::memcpy(&b, &j, 8);
  out += " " + std::to_string(b);
  return out;
}

// Cycles of one library: a few to settle, then the counted ones.
void cycle(const char *name, bool companion, int cycles) {
  Helper helper;
  std::string first;
  auto one = [&](int i) {
    Handle h = load(name);
    ASSERT_NE(h, nullptr) << name << " cycle " << i;
    std::string got = calls_of(h, name, helper, companion);
    unload(h);
    if (first.empty()) first = got;
    ASSERT_EQ(got, first) << name << " cycle " << i;
  };
  for (int i = 0; i < 20; ++i) ASSERT_NO_FATAL_FAILURE(one(i));
  long tls = free_tls_indexes();
  long long memory = memory_in_use();
  for (int i = 0; i < cycles; ++i) ASSERT_NO_FATAL_FAILURE(one(i));
  long tls_after = free_tls_indexes();
  long long memory_after = memory_in_use();
  std::printf("%s: %d cycles, free TLS indexes %ld -> %ld, memory %lld -> %lld bytes (%s)\n", name, cycles, tls,
              tls_after, memory, memory_after, first.c_str());
  EXPECT_EQ(tls_after, tls) << name;
  // Room for one step of the heap's growth; the fault this guards against lost 1 KiB a cycle.
  EXPECT_LT(memory_after - memory, std::max(16LL * cycles, 128LL * 1024)) << name;
}

// A cycle costs Wine's loader some 3-4 ms; the suite runs each library in a process of its own,
// so the five run side by side. The soak script asks for ten thousand.
int cycles() {
  const char *e = std::getenv("NUMLIB_LOAD_CYCLES");
  int n = e ? std::atoi(e) : 0;
  return n > 0 ? n : 5000;
}

// --library=NAME or --companion=NAME picks one; without either every one is cycled.
std::string g_library, g_companion;

bool chosen(const std::string &wanted, const char *name) { return wanted.empty() || wanted == name; }

TEST(LoadCycles, LibrariesKeepTlsIndexesAndMemory) {
  if (!g_companion.empty()) GTEST_SKIP() << "only the companion " << g_companion;
  for (const BuildRow &b : kBuilds)
    if (chosen(g_library, b.library)) cycle(b.library, false, cycles());
}

TEST(LoadCycles, CompanionsKeepTlsIndexesAndMemory) {
  if (!g_library.empty()) GTEST_SKIP() << "only the library " << g_library;
  // Each companion once, in the order the builds name them.
  for (const BuildRow &b : kBuilds) {
    bool first = std::none_of(kBuilds, &b, [&](const BuildRow &e) { return std::strcmp(e.companion, b.companion) == 0; });
    if (first && chosen(g_companion, b.companion)) cycle(b.companion, true, cycles());
  }
}

} // namespace

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--library=", 0) == 0) g_library = a.substr(10);
    if (a.rfind("--companion=", 0) == 0) g_companion = a.substr(12);
  }
  return RUN_ALL_TESTS();
}
