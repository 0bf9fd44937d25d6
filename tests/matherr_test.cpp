// Error reporting: the record the handler sees, the line on the standard error stream, errno
// and the result, for every code word the library's functions use.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numlib/frame/matherr.hpp"
#include "tests/support/harness.hpp"

using namespace numlib::abi; // the report kinds and code words

namespace {

using th::bits_of;

using Report2 = double(MathErrCode, const double *, const double *);
using Report1 = double(MathErrCode, const double *);
using SetHandler = void(MathErrHandler);

// A handler that records what it was shown and answers as told.
struct Seen {
  int calls = 0;
  exception record{};
  int answer = 0;
  double store = 0.0;
};
// The handler is a plain function pointer and carries no context, so what it saw and what it
// should answer live in this one global, reset before each test.
Seen seen;
int recording_handler(exception *e) {
  ++seen.calls;
  // The copy comes before the store below, so the record keeps the result the reporter proposed,
  // not the one that replaced it.
  seen.record = *e;
  // With a zero answer the proposed result stays untouched, so a declining handler cannot be
  // mistaken for one that changed it.
  if (seen.answer) e->retval = seen.store;
  return seen.answer;
}

// Looks the reporters up by name for each test. A missing entry fails in SetUp and the test body
// does not run. The installed handler outlives a test inside the library, which is why TearDown
// has to take it out again.
class MathErr : public testing::Test {
protected:
  void SetUp() override {
    set_ = th::fn<SetHandler>("_set_matherr");
    report1_ = th::fn<Report1>("__math1err");
    report2_ = th::fn<Report2>("__math2err");
    ASSERT_NE(set_, nullptr);
    ASSERT_NE(report1_, nullptr);
    ASSERT_NE(report2_, nullptr);
    seen = Seen{};
  }
  void TearDown() override { set_(nullptr); } // back to the default handler
  SetHandler *set_;
  Report1 *report1_;
  Report2 *report2_;
};

TEST_F(MathErr, DefaultHandlerWritesTheLineAndSetsErrno) {
  double x = -1.0;
  // Cleared so that EDOM below can only come from this report.
  errno = 0;
  th::StderrCapture err;
  double r = report1_(0x2043, &x);
  EXPECT_EQ(err.take(), "Domain error in sqrt\n");
  EXPECT_EQ(errno, EDOM);
  // Compared as bits because 0.0 == -0.0 would let a negative zero pass.
  EXPECT_EQ(bits_of(r), bits_of(0.0));
}

TEST_F(MathErr, InstalledHandlerSeesTheRecordAndReplacesTheResult) {
  seen.answer = 1;
  seen.store = 42.0;
  set_(recording_handler);
  double x = -1.0;
  // A value the reporter would not store itself: finding it again afterwards shows that a nonzero
  // answer suppresses the errno update as well as the line.
  errno = 12345;
  th::StderrCapture err;
  double r = report1_(0x2043, &x);
  EXPECT_EQ(err.take(), "");
  EXPECT_EQ(errno, 12345);
  EXPECT_EQ(r, 42.0);
  ASSERT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.record.type, 1);
  EXPECT_STREQ(seen.record.name, "sqrt");
  EXPECT_EQ(seen.record.arg1, -1.0);
  // The one-argument reporter shows its argument in both places of the record.
  EXPECT_EQ(seen.record.arg2, -1.0);
  // The handler returned 42.0, yet the record holds 0.0, the default for this code word, because
  // it was copied before the store.
  EXPECT_EQ(bits_of(seen.record.retval), bits_of(0.0));
}

TEST_F(MathErr, HandlerThatDeclinesStillGetsTheLine) {
  seen.answer = 0;
  set_(recording_handler);
  double x = 1000.0;
  th::StderrCapture err;
  double r = report1_(0x8104, &x);
  EXPECT_EQ(err.take(), "Overflow range error in exp\n");
  EXPECT_EQ(seen.calls, 1);
  // The handler was called once and declined, so the default result for the code word stands.
  EXPECT_EQ(r, *th::rt().huge_value);
}

TEST_F(MathErr, NullHandlerReinstallsTheDefault) {
  set_(recording_handler);
  // The first handler is replaced before any report; the zero call count below proves it is really
  // gone.
  set_(nullptr);
  double x = -1.0;
  th::StderrCapture err;
  report1_(0x2043, &x);
  EXPECT_EQ(err.take(), "Domain error in sqrt\n");
  EXPECT_EQ(seen.calls, 0);
}

struct ReportRow {
  // As the rows show, the low five bits pick the function, the bits from 0x0040 to 0x0800 the
  // kind, and the top four the result: 0x1000 gives minus huge, 0x2000 zero, 0x4000 one, 0x8000
  // huge. So 0x8104 is 0x8000 + 0x0100 + 4: huge, overflow, exp. With no result bit set, as in
  // 0x0211, the second argument comes back.
  MathErrCode code;
  const char *line;
  int err;
  enum { kZero, kOne, kHuge, kNegHuge, kArg2 } result;
};

// Every code word the library's functions hand to the reporters.
const ReportRow kReports[] = {
    {0x2041, "Domain error in acos\n", EDOM, ReportRow::kZero},
    {0x2042, "Domain error in asin\n", EDOM, ReportRow::kZero},
    {0x204D, "Domain error in atan2\n", EDOM, ReportRow::kZero},
    {0x2043, "Domain error in sqrt\n", EDOM, ReportRow::kZero},
    {0x8104, "Overflow range error in exp\n", ERANGE, ReportRow::kHuge},
    {0x8105, "Overflow range error in cosh\n", ERANGE, ReportRow::kHuge},
    {0x8106, "Overflow range error in sinh\n", ERANGE, ReportRow::kHuge},
    {0x1106, "Overflow range error in sinh\n", ERANGE, ReportRow::kNegHuge},
    {0x1048, "Domain error in acosh\n", EDOM, ReportRow::kNegHuge},
    {0x104C, "Domain error in atanh\n", EDOM, ReportRow::kNegHuge},
    {0x4047, "Domain error in pow\n", EDOM, ReportRow::kOne},
    {0x8047, "Domain error in pow\n", EDOM, ReportRow::kHuge},
    {0x2047, "Domain error in pow\n", EDOM, ReportRow::kZero},
    {0x8107, "Overflow range error in pow\n", ERANGE, ReportRow::kHuge},
    {0x1107, "Overflow range error in pow\n", ERANGE, ReportRow::kNegHuge},
    {0x404E, "Domain error in ipow\n", EDOM, ReportRow::kOne},
    {0x204F, "Domain error in dpowi\n", EDOM, ReportRow::kZero},
    {0x2411, "Total loss of significance in sin\n", ERANGE, ReportRow::kZero},
    {0x2412, "Total loss of significance in tan\n", ERANGE, ReportRow::kZero},
    {0x2410, "Total loss of significance in cos\n", ERANGE, ReportRow::kZero},
    {0x0211, "Partial loss of significance in sin\n", ERANGE, ReportRow::kArg2},
    {0x0212, "Partial loss of significance in tan\n", ERANGE, ReportRow::kArg2},
    {0x0210, "Partial loss of significance in cos\n", ERANGE, ReportRow::kArg2},
    {0x1053, "Domain error in y0\n", EDOM, ReportRow::kNegHuge},
    {0x1054, "Domain error in y1\n", EDOM, ReportRow::kNegHuge},
    {0x1055, "Domain error in yn\n", EDOM, ReportRow::kNegHuge},
    // Kind precedence: DOMAIN before OVERFLOW, PLOSS before TLOSS.
    {0x2143, "Domain error in sqrt\n", EDOM, ReportRow::kZero},
    {0x0611, "Partial loss of significance in sin\n", ERANGE, ReportRow::kArg2},
    {0x0884, "Argument singularity in exp\n", ERANGE, ReportRow::kArg2},
    {0x0804, "Underflow range error in exp\n", ERANGE, ReportRow::kArg2},
};

TEST_F(MathErr, EveryReportGivesItsLineErrnoAndDefaultResult) {
  const double huge = *th::rt().huge_value;
  for (const ReportRow &row : kReports) {
    SCOPED_TRACE(testing::Message() << std::hex << row.code);
    // Two different values, neither of them a default result, so a row that expects the second
    // argument cannot pass on the first.
    double a1 = 2.5, a2 = -7.25;
    // Reset for each row, since neighbouring rows often expect the same errno and a stale one
    // would hide a missing update.
    errno = 0;
    th::StderrCapture err;
    double r = report2_(row.code, &a1, &a2);
    EXPECT_EQ(err.take(), row.line);
    EXPECT_EQ(errno, row.err);
    double want = row.result == ReportRow::kZero ? 0.0
                  : row.result == ReportRow::kOne ? 1.0
                  : row.result == ReportRow::kHuge ? huge
                  : row.result == ReportRow::kNegHuge ? -huge
                                                      : a2;
    EXPECT_EQ(bits_of(r), bits_of(want));
  }
}

TEST_F(MathErr, NoResultBitReturnsTheSecondArgumentBitForBit) {
  double a1 = 1.0;
  // A quiet NaN with a payload the reporter must not touch (a signalling one would be quieted by
  // the i686 convention of returning doubles on the x87 stack, before the reporter has a say).
  uint64_t payload = 0xFFF8000000000123ull;
  double a2;
  // Copied as bytes, so the payload reaches the double without any arithmetic or conversion.
  std::memcpy(&a2, &payload, 8);
  th::StderrCapture err;
  double r = report2_(0x0211, &a1, &a2);
  // Takes the partial loss line off the capture; its text is checked in the table test.
  err.take();
  EXPECT_EQ(bits_of(r), payload);
}

TEST_F(MathErr, LogFamilyReporterTellsSingularityFromDomain) {
  auto log_err = th::fn<double(double, unsigned)>("__log87_err");
  ASSERT_NE(log_err, nullptr);
  struct Row {
    double x;
    // The same function numbers as in the low five bits of the code words: 8 is acosh here and in
    // 0x1048.
    unsigned func;
    const char *line;
    int err;
  } rows[] = {
      {0.0, 10, "Argument singularity in log\n", ERANGE},
      {-0.0, 10, "Argument singularity in log\n", ERANGE},
      {-2.0, 10, "Domain error in log\n", EDOM},
      {0.0, 11, "Argument singularity in log10\n", ERANGE},
      {-1.0, 9, "Domain error in log2\n", EDOM},
      {0.0, 8, "Domain error in acosh\n", EDOM},        // acosh is a domain error even at zero
      {0.0, 0xE0 | 10, "Argument singularity in log\n", ERANGE}, // only the low five bits count
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.line);
    errno = 0;
    th::StderrCapture err;
    double r = log_err(row.x, row.func);
    EXPECT_EQ(err.take(), row.line);
    EXPECT_EQ(errno, row.err);
    // Singularity and domain error differ in line and errno, but each row gives minus huge.
    EXPECT_EQ(r, -*th::rt().huge_value);
  }
}

TEST_F(MathErr, ComplexReportersWriteTheLineOnlyAndReturnZero) {
  // Installed only to show that it is not called: the count stays zero through all four reports.
  set_(recording_handler);
  auto q2 = th::fn<Complex16(MathErrCode, const Complex16 *, const Complex16 *)>("__qmath2err");
  auto q1 = th::fn<Complex16(MathErrCode, const Complex16 *)>("__qmath1err");
  auto z2 = th::fn<Complex8(MathErrCode, const Complex8 *, const Complex8 *)>("__zmath2err");
  auto z1 = th::fn<Complex8(MathErrCode, const Complex8 *)>("__zmath1err");
  ASSERT_TRUE(q2 && q1 && z2 && z1);
  Complex16 a{0.0, 0.0}, b{-1.0, 0.0};
  Complex8 c{0.0f, 0.0f}, d{-1.0f, 0.0f};
  // Must survive all four calls, as these reporters leave errno alone.
  errno = 777;
  th::StderrCapture err;
  Complex16 r1 = q2(0x2047, &a, &b);
  Complex16 r2 = q1(0x2047, &a);
  Complex8 r3 = z2(0x2047, &c, &d);
  Complex8 r4 = z1(0x2047, &c);
  EXPECT_EQ(err.take(), "Domain error in pow\nDomain error in pow\n"
                                                                  "Domain error in pow\nDomain error in pow\n");
  EXPECT_EQ(errno, 777);
  EXPECT_EQ(seen.calls, 0);
  // Widening a float zero to double is exact and keeps its sign, so the bit test also rules out
  // negative zeros in the Complex8 results.
  for (double v : {r1.re, r1.im, r2.re, r2.im, double(r3.re), double(r3.im), double(r4.re), double(r4.im)})
    EXPECT_EQ(bits_of(v), 0u);
}

TEST(Sign, OfZerosNumbersAndNaNs) {
  auto sgn = th::fn<int(double)>("__sgn");
  ASSERT_NE(sgn, nullptr);
  EXPECT_EQ(sgn(-0.0), 0);
  EXPECT_EQ(sgn(0.0), 0);
  EXPECT_EQ(sgn(-3.5), -1);
  // The smallest denormal must count as positive, not be taken for zero.
  EXPECT_EQ(sgn(std::numeric_limits<double>::denorm_min()), 1);
  EXPECT_EQ(sgn(-std::numeric_limits<double>::infinity()), -1);
  double negative_nan = -std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(sgn(std::numeric_limits<double>::quiet_NaN()), 1);
  // The sign bit decides for a NaN except in the coprocessor build, which answers 1 for both.
  EXPECT_EQ(sgn(negative_nan), th::fpu_build() ? 1 : -1);
}

TEST(CoprocessorReport, TurnsAFailureIntoItsCodeWord) {
  auto report = th::fn<double(double, unsigned char)>("__math87_err");
  // The entry exists in the coprocessor build alone; elsewhere the lookup must come back null.
  if (!th::fpu_build()) {
    EXPECT_EQ(report, nullptr);
    return;
  }
  ASSERT_NE(report, nullptr);
  const double huge = *th::rt().huge_value;
  struct Row {
    // The argument's sign helps pick the report. For exp, 800 overflows, as e^800 is about 10^347,
    // while -800 underflows to a silent zero. For sinh it gives the sign of the huge result, and
    // cosh gives plus huge on both sides.
    double x;
    unsigned char func;
    const char *line;
    double result;
  } rows[] = {
      {-2.0, 3, "Domain error in sqrt\n", 0.0},
      {2.0, 1, "Domain error in acos\n", 0.0},
      {-2.0, 2, "Domain error in asin\n", 0.0},
      {-800.0, 4, "", 0.0}, // exp underflow is silent
      {800.0, 4, "Overflow range error in exp\n", huge},
      {-800.0, 6, "Overflow range error in sinh\n", -huge},
      {800.0, 6, "Overflow range error in sinh\n", huge},
      {-800.0, 5, "Overflow range error in cosh\n", huge},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.line);
    // A fresh capture for each row, so the silent underflow is checked against an empty text of
    // its own.
    th::StderrCapture err;
    double r = report(row.x, row.func);
    EXPECT_EQ(err.take(), row.line);
    EXPECT_EQ(bits_of(r), bits_of(row.result));
  }
}

} // namespace
