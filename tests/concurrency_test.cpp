// Threads against a single-threaded run: several threads call a mix of entries (elementary
// functions on the path __real87 selects, integer-order Bessel, decimal conversion through the
// per-thread conversion buffer, extended arithmetic, reports) for a bounded time, and every
// outcome must equal, bit for bit, what one thread alone got for the same input under the same
// handler answer and control word. One thread runs under another x87 control word; half the
// threads have their reports answered by the handler, the others fall through to the default
// handler, whose lines must each come out whole.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "numlib/extended/long_double.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/reports.hpp"

namespace {

// What one call left: result bits, a text it produced, errno and whether it reported.
struct Outcome {
  uint64_t bits[2] = {0, 0};
  char text[48] = {0};
  int err = 0;
  int reports = 0;
  bool operator==(const Outcome &o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// The handler answers for threads that asked it to; the others get the default line and errno.
thread_local bool t_answer = false;
thread_local int t_reports = 0;
int handler(th::Record *e) {
  ++t_reports;
  if (!t_answer) return 0;
  e->retval = 7.5;
  return 1;
}

using D1 = double(double);
using D2 = double(double, double);
using Jn = double(int, double);
using Strtod = double(const char *, char **);
using Ecvt = char *(double, int, int *, int *);
using Gcvt = char *(double, int, char *);
using LD2 = LongDouble(LongDouble, LongDouble);

struct Entries {
  D1 *exp = th::fn<D1>("exp"), *log = th::fn<D1>("log"), *sin = th::fn<D1>("sin"), *sqrt = th::fn<D1>("sqrt");
  D2 *pow = th::fn<D2>("pow"), *atan2 = th::fn<D2>("atan2");
  Jn *jn = th::fn<Jn>("jn"), *yn = th::fn<Jn>("yn");
  Strtod *strtod = th::fn<Strtod>("strtod");
  Ecvt *ecvt = th::fn<Ecvt>("ecvt"), *fcvt = th::fn<Ecvt>("fcvt");
  Gcvt *gcvt = th::fn<Gcvt>("gcvt");
  LD2 *lda = th::fn<LD2>("___LDA"), *ldm = th::fn<LD2>("___LDM"), *ldd = th::fn<LD2>("___LDD"); // calls builds
};

const double kArgs[] = {0.5,   -0.75, 1.0,      2.5,    3.0e-5, 10.0,    -1.0,   0.0,
                        700.0, 1e300, 123.456, 1e-310, 33.3,   -1e-20, 1000.0, 6.25e7};
const char *const kTexts[] = {"3.14159", "1e-310", "-2.5e+300", "0.1", "123456789012345678901234", "7e-400", "1e400",
                              "  -0.000000123"};
constexpr int kKinds = 10;
constexpr int kItems = kKinds * 16;

Outcome run(const Entries &f, int item) {
  int kind = item % kKinds, i = item / kKinds;
  double x = kArgs[i], y = kArgs[(i * 7 + 3) % 16];
  Outcome o;
  auto put = [&](double v, int k = 0) { std::memcpy(&o.bits[k], &v, 8); };
  errno = 0;
  int before = t_reports;
  switch (kind) {
  case 0: put(f.exp(x)); break;  // 700 and 1e300 overflow
  case 1: put(f.log(x)); break;  // negative arguments and zero report
  case 2: put(f.sin(x)); put(f.sqrt(x), 1); break;
  case 3: put(f.pow(x, y)); put(f.atan2(y, x), 1); break;
  case 4: put(f.jn(int(i) * 3 + 1, x)); put(f.yn(int(i) % 5, x), 1); break;
  case 5: {
    char *end = nullptr;
    const char *t = kTexts[i % 8];
    put(f.strtod(t, &end));
    o.bits[1] = uint64_t(end - t);
    break;
  }
  case 6:
  case 7: {
    int dec = 0, sign = 0;
    char *s = (kind == 6 ? f.ecvt : f.fcvt)(x * 1.7, 3 + i, &dec, &sign);
    std::strncpy(o.text, s, sizeof o.text - 1);
    o.bits[0] = uint64_t(unsigned(dec));
    o.bits[1] = uint64_t(sign != 0);
    break;
  }
  case 8: f.gcvt(y, 1 + i, o.text); break;
  case 9:
    if (f.lda) {
      LongDouble a = LongDouble::make(i & 1, 16383 + i * 9 - 60, 0x8000000000000000ull | (uint64_t(i) * 0x9E3779B97F4A7C15ull >> 1));
      LongDouble b = LongDouble::make(i & 2, 16383 - i * 5, 0xC000000000000001ull + uint64_t(i) * 0x123456789ull);
      LongDouble s = f.lda(a, b), m = f.ldm(a, b), q = f.ldd(a, b);
      std::memcpy(&o.bits[0], &s, 8);
      std::memcpy(&o.bits[1], &m, 8);
      std::memcpy(o.text, &q, sizeof q);
      o.text[sizeof q] = char(s.se ^ m.se);
    }
    break;
  }
  o.err = errno;
  o.reports = t_reports - before;
  return o;
}

// The single-threaded outcomes of every item for one handler answer and control word.
std::vector<Outcome> table(const Entries &f, bool answer, unsigned short cw) {
  std::vector<Outcome> t;
  std::thread one([&] {
    th::X87ControlWord word(cw);
    t_answer = answer;
    for (int item = 0; item < kItems; ++item) t.push_back(run(f, item));
  });
  one.join();
  return t;
}

// Each phase's length: 400 ms in the suite; the soak script asks for minutes.
long phase_ms() {
  const char *e = std::getenv("NUMLIB_CONCURRENCY_MS");
  long ms = e ? std::atol(e) : 0;
  return ms > 0 ? ms : 400;
}

TEST(Concurrency, ThreadsMatchASingleThreadAndReportLinesStayWhole) {
  Entries f;
  ASSERT_TRUE(f.exp && f.log && f.sin && f.sqrt && f.pow && f.atan2 && f.jn && f.yn && f.strtod && f.ecvt &&
              f.fcvt && f.gcvt);
  auto set_handler = th::fn<void(th::Handler)>("_set_matherr");
  set_handler(handler);
  constexpr unsigned short kWord = 0x037F, kOtherWord = 0x027F; // extended and double precision
  constexpr int kThreads = 6;
  std::set<std::string> report_lines;
  long total_items = 0;
  for (bool coprocessor : std::vector<bool>{true, false}) {
    if (!coprocessor && !th::calls_build()) continue;
    th::Paths paths(coprocessor);
    std::vector<Outcome> want[2][2];
    {
      th::StderrCapture err;
      for (int a = 0; a < 2; ++a) {
        want[a][0] = table(f, a, kWord);
        want[a][1] = table(f, a, kOtherWord);
      }
      std::istringstream lines(err.take());
      for (std::string line; std::getline(lines, line);) report_lines.insert(line);
    }
    ASSERT_FALSE(report_lines.empty());

    std::atomic<long> mismatches{0}, items{0}, default_reports{0};
    std::atomic<bool> go{false};
    std::string captured; // the file of the lines: a soak's minutes of reports do not fit in memory
    std::vector<std::string> first_mismatch(kThreads);
    {
      th::StderrCapture err;
      std::vector<std::thread> threads;
      auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(phase_ms());
      for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
          bool other_word = t == 0;
          th::X87ControlWord word(other_word ? kOtherWord : kWord);
          t_answer = t % 2 == 1;
          const std::vector<Outcome> &expect = want[t_answer][other_word];
          while (!go.load()) std::this_thread::yield();
          long n = 0;
          int my_defaults = 0;
          for (int item = t * 37 % kItems; std::chrono::steady_clock::now() < deadline; item = (item + 1) % kItems) {
            for (int k = 0; k < 16; ++k, item = (item + 1) % kItems) {
              Outcome o = run(f, item);
              ++n;
              if (!t_answer) my_defaults += o.reports;
              if (!(o == expect[item]) || th::x87_control_word() != (other_word ? kOtherWord : kWord)) {
                if (mismatches++ == 0) first_mismatch[t] = "thread " + std::to_string(t) + " item " + std::to_string(item);
              }
            }
          }
          items += n;
          default_reports += my_defaults;
        });
      go = true;
      for (auto &th_ : threads) th_.join();
      captured = err.take_file();
    }
    for (const std::string &m : first_mismatch)
      if (!m.empty()) ADD_FAILURE() << "first mismatch: " << m << (coprocessor ? " (coprocessor)" : " (software)");
    EXPECT_EQ(mismatches.load(), 0);
    total_items += items.load();

    // Every line is one of the lines a single thread wrote, and there is one per default report.
    long lines = 0, torn = 0;
    std::string first_torn;
    {
      std::ifstream in(captured, std::ios::binary);
      bool ended = true; // by a newline
      for (std::string line; std::getline(in, line); ++lines) {
        ended = !in.eof();
        if (!report_lines.count(line) && torn++ == 0) first_torn = line;
      }
      EXPECT_TRUE(ended) << "the last line is cut";
    }
    std::remove(captured.c_str());
    EXPECT_EQ(torn, 0) << "e.g. \"" << first_torn << "\"";
    EXPECT_EQ(lines, default_reports.load());
  }
  set_handler(nullptr);
  EXPECT_GT(total_items, 1000);
  std::printf("concurrency: %ld items on %d threads\n", total_items, kThreads);
}

} // namespace
