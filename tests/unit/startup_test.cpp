// The library entry routine against a fake system: the second-process refusal with its box,
// and the order of the initialiser and finaliser walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numlib/frame/startup.hpp"

namespace {

using namespace numlib::startup;

// The record that the stub system functions write and the tests read. The owner starts at the
// non-null value 1, so a test that finds it null knows the box call itself passed null.
struct Fake {
  std::vector<std::string> calls;
  int boxes = 0;
  std::string text, caption;
  void *owner = reinterpret_cast<void *>(1);
} fake;

unsigned fake_file_name(void *module, const char *name, char *path, unsigned size) {
  // Copies at most size - 1 characters, terminates the text and returns its length without the
  // terminator, so a short buffer gives a cut but terminated path.
  std::string s = name;
  unsigned n = 0;
  for (; n + 1 < size && n < s.size(); ++n) path[n] = s[n];
  path[n] = 0;
  return n;
}
unsigned module_file_name(void *module, char *path, unsigned size) {
  fake.calls.push_back(module ? "name(library)" : "name(program)");
  return fake_file_name(module, module ? "C:\\lib\\numcall_stack.dll" : "C:\\apps\\second.exe", path, size);
}
void message_box_ok(void *owner, const char *text, const char *caption) {
  ++fake.boxes;
  fake.owner = owner;
  fake.text = text;
  fake.caption = caption;
}
const System kSystem = {module_file_name, message_box_ok};

std::vector<std::string> order;
#define ROUTINE(n)                                                                                       \
  void r##n() { order.push_back(#n); }
ROUTINE(a) ROUTINE(b) ROUTINE(c) ROUTINE(d) ROUTINE(e)
int sig_inits = 0;
void sig_init() { ++sig_inits; order.push_back("sig"); }
// A slot holding the routine, not the routine itself: the frame carries the slot's address, so the
// entry code reads the pointer when it runs.
void (*sig_slot)(void) = sig_init;
int own_answer = 1;
int own_entry(void *, unsigned reason, void *) {
  order.push_back("own" + std::to_string(reason));
  return own_answer;
}
int hook_answer = 1;
int hook(void *, unsigned reason, void *) {
  order.push_back("hook" + std::to_string(reason));
  return hook_answer;
}

class Startup : public testing::Test {
protected:
  void SetUp() override {
    // All these records are globals, so each test has to start from cleared ones; hook and own
    // entry answer 1, acceptance, until a test sets 0.
    fake = Fake{};
    order.clear();
    own_answer = hook_answer = 1;
    sig_inits = 0;
  }
  Frame frame(InitEntry *init, unsigned ni, InitEntry *fin, unsigned nf, bool with_hook) {
    return Frame{0, init, ni, fin, nf, with_hook ? hook : nullptr, &sig_slot, own_entry};
  }
};

TEST_F(Startup, FirstProcessIsAcceptedWithoutABox) {
  Frame f = frame(nullptr, 0, nullptr, 0, false);
  EXPECT_EQ(library_entry(kSystem, f, reinterpret_cast<void *>(0x10000000), kProcessAttach, nullptr), 1);
  EXPECT_EQ(f.attach_count, 1);
  EXPECT_EQ(fake.boxes, 0);
  EXPECT_EQ(sig_inits, 1);
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(Startup, SecondProcessIsRefusedWithTheBox) {
  Frame f = frame(nullptr, 0, nullptr, 0, false);
  void *module = reinterpret_cast<void *>(0x10000000);
  ASSERT_EQ(library_entry(kSystem, f, module, kProcessAttach, nullptr), 1);
  // Forgets what the accepted first attach ran, so that the empty list checked below speaks for
  // the refused one alone.
  order.clear();
  EXPECT_EQ(library_entry(kSystem, f, module, kProcessAttach, nullptr), 0);
  EXPECT_EQ(f.attach_count, 2) << "the count is not lowered on refusal";
  EXPECT_EQ(fake.boxes, 1);
  EXPECT_EQ(fake.owner, nullptr);
  EXPECT_EQ(fake.caption, "C:\\lib\\numcall_stack.dll");
  EXPECT_EQ(fake.text,
            "This Dynamic Link Library is already in use by:\nC:\\apps\\second.exe\n\nThe Tarvex Win32 runtime "
            "library does not support attaching more than one process to a Dynamic Link Library that does not "
            "have a separate data space for each attached process.\n");
  EXPECT_TRUE(order.empty()) << "nothing runs for a refused process";
}

TEST_F(Startup, RefusalTextTruncatesWithinItsBuffer) {
  // Twenty bytes leave room for 19 characters and the terminator, which is the length of the
  // expected text.
  char small[20];
  refusal_text(small, sizeof small, "C:\\x.exe");
  EXPECT_EQ(std::string(small), std::string("This Dynamic Link L"));
}

TEST_F(Startup, WalksRunByPriorityAroundTheHook) {
  InitEntry init[] = {{0, 200, rc}, {0, 3, ra}, {0, 15, rb}, {0, 3, rd}, {0, 16, nullptr}};
  InitEntry fin[] = {{0, 10, ra}, {0, 100, rb}, {0, 0, rc}};
  Frame f = frame(init, 5, fin, 3, true);
  ASSERT_EQ(library_entry(kSystem, f, nullptr, kProcessAttach, nullptr), 1);
  // Priorities 3, 3 and 15 run before the hook and 200 after it. The two entries of equal priority
  // keep their table order, a before d, and the entry without a routine is still marked as run.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "d", "b", "hook1", "c", "sig", "own1"}));
  for (const InitEntry &e : init) EXPECT_EQ(e.state, kRun);
  order.clear();
  EXPECT_EQ(library_entry(kSystem, f, nullptr, kThreadAttach, nullptr), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"own2"}));
  order.clear();
  EXPECT_EQ(library_entry(kSystem, f, nullptr, kProcessDetach, nullptr), 1);
  // Detaching mirrors the attach: own entry first, then finalisers from high priority to low, with
  // the hook between 100 and 10.
  EXPECT_EQ(order, (std::vector<std::string>{"own0", "b", "hook0", "a", "c"}));
  EXPECT_EQ(f.attach_count, 0);
}

TEST_F(Startup, HookRefusalRunsTheEarlyFinalisers) {
  hook_answer = 0;
  InitEntry init[] = {{0, 1, ra}, {0, 50, rb}};
  InitEntry fin[] = {{0, 5, rc}, {0, 40, rd}, {0, 15, re}};
  Frame f = frame(init, 2, fin, 3, true);
  EXPECT_EQ(library_entry(kSystem, f, nullptr, kProcessAttach, nullptr), 0);
  // The finaliser of priority 40 is marked run without being called.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "hook1", "e", "c"}));
  // The mark keeps a later walk from running a finaliser whose matching initialisers, those after
  // the hook, had not been reached.
  EXPECT_EQ(fin[1].state, kRun);
  EXPECT_EQ(sig_inits, 0);
}

TEST_F(Startup, OwnEntryRefusalRunsAllFinalisers) {
  own_answer = 0;
  InitEntry fin[] = {{0, 5, rc}, {0, 240, rd}};
  Frame f = frame(nullptr, 0, fin, 2, false);
  EXPECT_EQ(library_entry(kSystem, f, nullptr, kProcessAttach, nullptr), 0);
  // By now every initialiser stage has passed, so both finalisers run, 240 before 5; after a hook
  // refusal the one of priority 40 did not.
  EXPECT_EQ(order, (std::vector<std::string>{"sig", "own1", "d", "c"}));
}

} // namespace
