// Checks shared by the tests of the function families: bit-exact and ulp comparison of
// doubles, a watch over one report (the handler's record, the standard error line, errno), and
// the computation paths a build has (calls builds: software and coprocessor, the latter with
// the divider flaw clear and set; the coprocessor build: flaw clear and set).
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/harness.hpp"
#include "tests/support/reports.hpp"

namespace th {

inline uint64_t bits_of(double x) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  return b;
}
inline double from_bits(uint64_t b) {
  double x;
  std::memcpy(&x, &b, 8);
  return x;
}

// Distance in units in the last place, over the ordered line of doubles (+0 and -0 are one
// point); NaN against NaN is 0, a NaN against a number is the largest distance.
inline uint64_t ulp_distance(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : UINT64_MAX;
  auto key = [](double x) {
    int64_t i = static_cast<int64_t>(bits_of(x));
    return i < 0 ? INT64_MIN - i : i; // negative doubles count down from -0
  };
  int64_t ka = key(a), kb = key(b);
  return ka > kb ? uint64_t(ka) - uint64_t(kb) : uint64_t(kb) - uint64_t(ka);
}

// Bit for bit, except that any NaN matches any NaN.
inline testing::AssertionResult Same(double got, double want) {
  if (std::isnan(want) ? std::isnan(got) : bits_of(got) == bits_of(want)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got " << got << " (0x" << std::hex << bits_of(got) << "), want " << want
                                     << " (0x" << bits_of(want) << ")";
}

inline testing::AssertionResult Near(double got, double want, uint64_t max_ulps) {
  uint64_t d = ulp_distance(got, want);
  if (d <= max_ulps) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got " << got << " (0x" << std::hex << bits_of(got) << "), want " << want
                                     << " (0x" << bits_of(want) << "), " << std::dec << d << " ulp apart (bound "
                                     << max_ulps << ")";
}

// Watches one call: a recording handler that answers 0 (so the default line and errno follow),
// the standard error stream captured, errno cleared.
class ReportWatch {
public:
  ReportWatch() { errno = 0; }
  ReportWatch(const ReportWatch &) = delete;
  ReportWatch &operator=(const ReportWatch &) = delete;

  int calls() const { return handler_.calls(); }
  const Record &record() const { return handler_.last(); }
  std::string line() { return err_.take(); }

  // No handler call, no line, errno untouched.
  testing::AssertionResult Silent() {
    std::string l = line();
    if (calls() == 0 && l.empty() && errno == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "reported: " << calls() << " handler calls, line '" << l << "', errno "
                                       << errno;
  }
  // One report with this line and errno, the handler's record carrying these arguments.
  testing::AssertionResult Reported(const std::string &want_line, int want_errno, double arg1, double arg2) {
    std::string l = line();
    if (calls() != 1) return testing::AssertionFailure() << calls() << " handler calls, line '" << l << "'";
    if (l != want_line + "\n") return testing::AssertionFailure() << "line '" << l << "', want '" << want_line << "'";
    if (errno != want_errno) return testing::AssertionFailure() << "errno " << errno << ", want " << want_errno;
    if (!Same(record().arg1, arg1) || !Same(record().arg2, arg2))
      return testing::AssertionFailure() << "arguments " << record().arg1 << ", " << record().arg2 << ", want "
                                         << arg1 << ", " << arg2;
    return testing::AssertionSuccess();
  }

private:
  RecordingHandler handler_;
  StderrCapture err_;
};

// The computation paths of the build under test.
struct Path {
  const char *name;
  bool coprocessor; // calls builds: __real87 set; always true in the coprocessor build
  bool flawed;      // __chipbug bit 0
};
inline std::vector<Path> paths() {
  if (fpu_build()) return {{"x87", true, false}, {"x87 flaw-safe", true, true}};
  return {{"software", false, false}, {"coprocessor", true, false}, {"coprocessor flaw-safe", true, true}};
}
// Runs body once per path, with __real87 and __chipbug set for it, the x87 control word the
// tests assume (64-bit precision, to nearest, exceptions masked) and a trace naming the path.
inline void each_path(const std::function<void(const Path &)> &body) {
  for (const Path &p : paths()) {
    SCOPED_TRACE(p.name);
    Paths scope(p.coprocessor, p.flawed);
    X87ControlWord cw(0x037F);
    body(p);
  }
}

} // namespace th
