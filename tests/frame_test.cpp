// Coprocessor status and the finiteness test.
#include <gtest/gtest.h>

#include <limits>

#include "tests/support/harness.hpp"

namespace {

TEST(Frame, FiniteTellsInfinitiesAndNaNsApart) {
  auto finite_ = th::fn<int(double)>("_finite");
  auto finite2 = th::fn<int(double)>("finite");
  ASSERT_TRUE(finite_ && finite2);
  using L = std::numeric_limits<double>;
  struct Row {
    double x;
    int want;
  } rows[] = {{1.0, 1},  {L::max(), 1},           {-L::max(), 1},       {0.0, 1},
              {-0.0, 1}, {L::denorm_min(), 1},   {L::infinity(), 0},   {-L::infinity(), 0},
              {L::quiet_NaN(), 0}, {-L::quiet_NaN(), 0}, {L::signaling_NaN(), 0}};
  for (const Row &r : rows) {
    EXPECT_EQ(finite_(r.x), r.want) << r.x;
    EXPECT_EQ(finite2(r.x), r.want) << r.x;
  }
}

TEST(Frame, ClearLeavesNoExceptionFlags) {
  auto status = th::fn<unsigned()>("_status87");
  auto clear = th::fn<unsigned()>("_clear87");
  ASSERT_TRUE(status && clear);
  // Raise a zero-divide flag on the x87 so that there is something to clear.
  volatile long double one = 1.0L, zero = 0.0L;
  volatile long double q = one / zero;
  (void)q;
  unsigned before = clear();
  EXPECT_EQ(status() & 0x3Fu, 0u);
  EXPECT_EQ(before & 0x04u, 0x04u) << "the zero-divide flag was set before clearing";
}

TEST(Frame, WithoutACoprocessorTheStatusIsZero) {
  auto status = th::fn<unsigned()>("_status87");
  auto clear = th::fn<unsigned()>("_clear87");
  unsigned char saved = *th::rt().i8087;
  *th::rt().i8087 = 0;
  EXPECT_EQ(status(), 0u);
  EXPECT_EQ(clear(), 0u);
  *th::rt().i8087 = saved;
}

// The slot must hold the companion's own handler, the address the companion itself exports,
// not a thunk inside the numeric library that dies with it.
TEST(Frame, GrabFpeInstallsTheCompanionsOwnHandler) {
  auto grab = th::fn<void()>("__grab_fpe");
  if (!grab) GTEST_SKIP() << "the coprocessor build has no __grab_fpe";
  auto slot = static_cast<void (**)(int)>(th::rtcore_symbol("__FPE_handler"));
  void *handler = th::rtcore_symbol("__sigfpe_handler");
  ASSERT_TRUE(slot && handler);
  void (*saved)(int) = *slot;
  *slot = nullptr;
  grab();
  EXPECT_EQ(reinterpret_cast<void *>(*slot), handler);
  *slot = saved;
}

} // namespace
