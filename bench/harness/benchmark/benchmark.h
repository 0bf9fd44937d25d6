// A small stand-in for Google Benchmark on win32, where Debian ships no sources of it to build
// for mingw: the part of its interface the bench programs use (State and its range loop,
// DoNotOptimize, RegisterBenchmark, Initialize, RunSpecifiedBenchmarks, BENCHMARK_MAIN) and its
// command-line flags --benchmark_filter, --benchmark_min_time, --benchmark_repetitions,
// --benchmark_report_aggregates_only and --benchmark_format=console|json, with the same
// iteration growth and the same JSON fields, so that scripts read both targets alike.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

// The empty asm takes value as an input, so the compiler must compute it, and the memory clobber
// makes it finish pending stores and reload afterwards. Without this an unused result could be
// dropped and the loop would time nothing.
template <class T> inline void DoNotOptimize(T &&value) { __asm__ __volatile__("" : : "r,m"(value) : "memory"); }
inline void ClobberMemory() { __asm__ __volatile__("" : : : "memory"); }

namespace internal {
// CPU time of the calling thread, kernel plus user. A FILETIME counts units of 100 ns in two
// 32-bit halves, so 10,000,000 ticks times 1e-7 give 1 second.
inline double thread_cpu_seconds() {
  FILETIME create, exit, kernel, user;
  GetThreadTimes(GetCurrentThread(), &create, &exit, &kernel, &user);
  auto ticks = [](FILETIME t) { return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime); };
  return (ticks(kernel) + ticks(user)) * 1e-7;
}
// The counter's origin is arbitrary, so it is the difference of two readings that has meaning.
inline double wall_seconds() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return double(c.QuadPart) / double(f.QuadPart);
}
} // namespace internal

class State {
public:
  explicit State(uint64_t iterations) : max_iterations(iterations) {}

  struct Value {};
  class Iterator {
  public:
    Iterator(State *s, uint64_t left) : s_(s), left_(left) {}
    Value operator*() const { return {}; }
    Iterator &operator++() {
      --left_;
      return *this;
    }
    // The range loop calls this before each pass; the argument is ignored and the count alone
    // decides. Reaching 0 stops the clocks, so a loop left by break or return skips finish() and
    // its times stay 0.
    bool operator!=(const Iterator &) {
      if (__builtin_expect(left_ != 0, 1)) return true;
      s_->finish();
      return false;
    }

  private:
    State *s_;
    uint64_t left_;
  };
  // The clocks start here, so set-up that a benchmark does before its loop is not timed. A second
  // loop over the same State overwrites the first one's times.
  Iterator begin() {
    start();
    return Iterator(this, max_iterations);
  }
  Iterator end() { return Iterator(this, 0); }

  int64_t iterations() const { return int64_t(max_iterations); }
  const uint64_t max_iterations;
  double real_seconds = 0, cpu_seconds = 0;

private:
  void start() {
    real0_ = internal::wall_seconds();
    cpu0_ = internal::thread_cpu_seconds();
  }
  void finish() {
    real_seconds = internal::wall_seconds() - real0_;
    cpu_seconds = internal::thread_cpu_seconds() - cpu0_;
  }
  double real0_ = 0, cpu0_ = 0;
};

class Benchmark {
public:
  Benchmark(std::string name, std::function<void(State &)> fn) : name_(std::move(name)), fn_(std::move(fn)) {}
  const std::string &name() const { return name_; }
  void run(State &s) const { fn_(s); }

private:
  std::string name_;
  std::function<void(State &)> fn_;
};

namespace internal {
struct Flags {
  std::string filter = ".";
  double min_time = 0.5;
  int repetitions = 1;
  bool aggregates_only = false;
  bool json = false;
};
// A static inside an inline function is one object for the whole program, built on first use, so
// the registry below can be filled even from another file's static initializers.
inline Flags &flags() {
  static Flags f;
  return f;
}
inline std::vector<std::unique_ptr<Benchmark>> &registry() {
  static std::vector<std::unique_ptr<Benchmark>> r;
  return r;
}

// An empty aggregate marks a plain repetition. The times are per iteration, not for the whole run.
struct Run {
  std::string name, aggregate;
  uint64_t iterations;
  double real_ns, cpu_ns;
};

// One repetition: iterations grow as Google Benchmark grows them, until the run lasts min_time.
inline Run measure(const Benchmark &b) {
  uint64_t n = 1;
  for (;;) {
    State s(n);
    b.run(s);
    // The larger clock decides, so thread time that still reads 0 does not prolong the search once
    // enough wall time has passed.
    double t = std::max(s.cpu_seconds, s.real_seconds);
    if (t >= flags().min_time || n >= 1000000000ull)
      return {b.name(), "", n, s.real_seconds * 1e9 / double(n), s.cpu_seconds * 1e9 / double(n)};
    // Aims 40% past min_time but grows at most tenfold. With min_time 0.5 and n = 1000, a run of
    // 0.1 s gives 1.4 * 0.5 / 0.1 = 7, so about 7000 next; 0.01 s gives 70, cut to 10. A time of 0
    // takes 10 without dividing.
    double multiplier = t <= 0 ? 10.0 : std::min(10.0, std::max(1.4 * flags().min_time / t, 1.0 + 1e-9));
    uint64_t next = uint64_t(std::ceil(double(n) * multiplier));
    n = std::max(next, n + 1);
  }
}

inline std::string json_escape(const std::string &s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}
} // namespace internal

template <class F, class... Args> Benchmark *RegisterBenchmark(const char *name, F &&fn, Args &&...args) {
  // The callable and its arguments are captured by value, because the benchmark runs long after
  // the registering function's locals are gone. The lambda is mutable so that fn receives its
  // stored arguments as non-const lvalues.
  auto bound = [fn = std::forward<F>(fn), ... a = std::forward<Args>(args)](State &s) mutable { fn(s, a...); };
  // The registry owns the object through a pointer, so the address returned stays valid when the
  // vector grows. The name is copied, so a temporary string's c_str() will do.
  internal::registry().push_back(std::make_unique<Benchmark>(name, std::function<void(State &)>(std::move(bound))));
  return internal::registry().back().get();
}

inline void Initialize(int *argc, char **argv) {
  internal::Flags &f = internal::flags();
  // Arguments not recognised are moved down in place behind argv[0]. kept is never above i, so no
  // unread argument is overwritten.
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char *flag) -> const char * {
      size_t n = std::strlen(flag);
      // The flag must be followed directly by '=', so a longer flag with the same beginning does
      // not match. The result points into argv, not into the local copy, and outlives this pass.
      return a.compare(0, n, flag) == 0 && a.size() > n && a[n] == '=' ? argv[i] + n + 1 : nullptr;
    };
    if (const char *v = value("--benchmark_filter")) f.filter = v;
    else if (const char *v = value("--benchmark_min_time")) f.min_time = std::atof(v); // "0.3" or "0.3s"
    else if (const char *v = value("--benchmark_repetitions")) f.repetitions = std::max(1, std::atoi(v));
    else if (const char *v = value("--benchmark_report_aggregates_only")) f.aggregates_only = std::strcmp(v, "true") == 0;
    else if (const char *v = value("--benchmark_format")) f.json = std::strcmp(v, "json") == 0;
    else argv[kept++] = argv[i];
  }
  *argc = kept;
}

inline size_t RunSpecifiedBenchmarks() {
  const internal::Flags &f = internal::flags();
  std::regex filter(f.filter == "all" ? "." : f.filter);
  std::vector<internal::Run> out;
  size_t ran = 0;
  if (!f.json) std::printf("%-48s %13s %13s %12s\n", "Benchmark", "Time", "CPU", "Iterations");
  auto print = [&](const internal::Run &r) {
    // JSON rows wait until the end, where it is known which one is last and takes no comma;
    // console rows are flushed as they come.
    if (f.json) out.push_back(r);
    else {
      std::string name = r.aggregate.empty() ? r.name : r.name + "_" + r.aggregate;
      std::printf("%-48s %10.3g ns %10.3g ns %12llu\n", name.c_str(), r.real_ns, r.cpu_ns, (unsigned long long)r.iterations);
      std::fflush(stdout);
    }
  };
  for (const auto &b : internal::registry()) {
    if (!std::regex_search(b->name(), filter)) continue;
    ++ran;
    std::vector<internal::Run> reps;
    for (int k = 0; k < f.repetitions; ++k) {
      reps.push_back(internal::measure(*b));
      // A single repetition is printed even under aggregates_only, since no aggregates follow it.
      if (!f.aggregates_only || f.repetitions == 1) print(reps.back());
    }
    if (f.repetitions == 1) continue;
    // Real and CPU times are reduced separately, so the two medians may come from different
    // repetitions.
    auto aggregate = [&](const char *what, auto pick) {
      std::vector<double> real, cpu;
      for (const auto &r : reps) real.push_back(r.real_ns), cpu.push_back(r.cpu_ns);
      print({b->name(), what, reps[0].iterations, pick(real), pick(cpu)});
    };
    auto mean = [](std::vector<double> v) {
      double s = 0;
      for (double x : v) s += x;
      return s / double(v.size());
    };
    aggregate("mean", mean);
    // Takes a copy, so sorting leaves the caller's order alone. For 4, 1, 3 it gives 3; for 1, 2,
    // 3, 4 it gives 2.5.
    aggregate("median", [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      size_t n = v.size();
      return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    });
    // Sample deviation: 1, 2, 3 has mean 2 and squares summing to 2, and 2 / (3 - 1) gives 1. The
    // divisor is at least 1 because a single repetition has already been skipped.
    aggregate("stddev", [&](std::vector<double> v) {
      double m = mean(v), s = 0;
      for (double x : v) s += (x - m) * (x - m);
      return std::sqrt(s / double(v.size() - 1));
    });
  }
  if (f.json) {
    std::printf("{\n  \"context\": {\"library\": \"numlib bench harness (win32)\"},\n  \"benchmarks\": [\n");
    for (size_t k = 0; k < out.size(); ++k) {
      const internal::Run &r = out[k];
      std::string name = r.aggregate.empty() ? r.name : r.name + "_" + r.aggregate;
      // The aggregate_name field is built from three pieces that are all empty for a plain
      // repetition. run_name omits the aggregate suffix, so rows of one benchmark can be grouped
      // by it.
      std::printf("    {\"name\": \"%s\", \"run_name\": \"%s\", \"run_type\": \"%s\",%s%s%s \"iterations\": %llu, "
                  "\"real_time\": %.6g, \"cpu_time\": %.6g, \"time_unit\": \"ns\"}%s\n",
                  internal::json_escape(name).c_str(), internal::json_escape(r.name).c_str(),
                  r.aggregate.empty() ? "iteration" : "aggregate", r.aggregate.empty() ? "" : " \"aggregate_name\": \"",
                  r.aggregate.c_str(), r.aggregate.empty() ? "" : "\",", (unsigned long long)r.iterations, r.real_ns,
                  r.cpu_ns, k + 1 < out.size() ? "," : "");
    }
    std::printf("  ]\n}\n");
  }
  return ran;
}

inline void Shutdown() {}

} // namespace benchmark

// Expands to a complete main, so it belongs in one source file of a program that has no main of
// its own.
#define BENCHMARK_MAIN()                                                                                              \
  int main(int argc, char **argv) {                                                                                   \
    ::benchmark::Initialize(&argc, argv);                                                                             \
    ::benchmark::RunSpecifiedBenchmarks();                                                                            \
    ::benchmark::Shutdown();                                                                                          \
    return 0;                                                                                                         \
  }
