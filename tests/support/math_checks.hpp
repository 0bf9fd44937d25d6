// Checks shared by the tests of the function families: bit-exact and ulp comparison of
// doubles (the bit views and ulp_distance are in harness.hpp), a watch over one report (the handler's record, the standard error line, errno), and
// the computation paths a build has (calls builds: software and coprocessor, the latter with
// the divider flaw clear and set; the coprocessor build: flaw clear and set).
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/harness.hpp"
#include "tests/support/reports.hpp"

namespace th {

// |got - want| in units of the last place of want (of its float for a float result): a
// measure for results compared with a rounded reference value.
inline double error_ulps(double got, double want) {
  return std::fabs(got - want) / (std::nextafter(std::fabs(want), INFINITY) - std::fabs(want));
}
inline double error_ulps(float got, double want) {
  float w = float(want);
  return std::fabs(double(got) - want) / double(std::nextafter(std::fabs(w), INFINITY) - std::fabs(w));
}

// The settings of __real87 a build has: set and clear in the calls builds, set in the
// coprocessor build.
inline std::vector<bool> coprocessor_settings() {
  return calls_build() ? std::vector<bool>{true, false} : std::vector<bool>{true};
}

// Calls a complex intrinsic of one operand, which returns through a result object, and checks
// that it answers the object's address.
template <class C> C call_through_result(const char *name, C x) {
  C *(*f)(C *, C) = fn<C *(C *, C)>(name);
  C r{7, 7};
  EXPECT_EQ(f(&r, x), &r) << name;
  return r;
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

// What a call leaves: its result's bits, the x87 exception flags it raised, the control word
// and errno. For entries held bit for bit against the routines they stand for.
struct Outcome {
  uint64_t bits;
  unsigned flags;
  unsigned short control;
  int error;
  bool operator==(const Outcome &) const = default;
};
inline std::ostream &operator<<(std::ostream &o, const Outcome &r) {
  return o << std::hex << "{0x" << r.bits << " flags 0x" << r.flags << " control 0x" << r.control << std::dec
           << " errno " << r.error << "}";
}
template <class F> Outcome outcome(F f) {
  errno = 0;
  unsigned short sw = 0;
  __asm__ volatile("fnclex");
  const volatile double r = f(); // stored before the flags are read: its rounding counts
  __asm__ volatile("fnstsw %0" : "=m"(sw));
  return {bits_of(r), sw & 0x3Fu, x87_control_word(), errno};
}

} // namespace th
