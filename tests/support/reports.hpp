// A recording math-error handler for tests that also need <cmath>: on mingw math.h renames
// matherr, so numlib/frame/matherr.hpp cannot be included beside it. Record has the layout of
// the library's exception record.
#pragma once

#include <cstdint>

#include "tests/support/harness.hpp"

namespace th {

struct Record {
  int32_t type; // 1 DOMAIN, 2 SING, 3 OVERFLOW, 4 UNDERFLOW, 5 TLOSS, 6 PLOSS
  const char *name;
  double arg1, arg2, retval;
};
using Handler = int (*)(Record *);

// Installs a handler for a scope that counts the reports and keeps the last record; with
// replace(v) it answers 1 and sets retval to v (no message, no errno), with keep() it answers 1
// and leaves the library's own retval, otherwise it answers 0.
class RecordingHandler {
public:
  RecordingHandler() {
    state() = State{};
    set()(&handle);
  }
  ~RecordingHandler() { set()(nullptr); } // the default handler again
  RecordingHandler(const RecordingHandler &) = delete;
  RecordingHandler &operator=(const RecordingHandler &) = delete;

  void replace(double retval) {
    state().answer = true;
    state().replace = true;
    state().retval = retval;
  }
  void keep() {
    state().answer = true;
    state().replace = false;
  }
  int calls() const { return state().calls; }
  const Record &last() const { return state().last; }

private:
  struct State {
    int calls = 0;
    Record last{};
    bool answer = false, replace = false;
    double retval = 0.0;
  };
  static State &state() {
    static State s;
    return s;
  }
  static void (*set())(Handler) { return fn<void(Handler)>("_set_matherr"); }
  static int handle(Record *e) {
    ++state().calls;
    state().last = *e;
    if (!state().answer) return 0;
    if (state().replace) e->retval = state().retval;
    return 1;
  }
};

} // namespace th
