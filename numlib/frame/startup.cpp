// Library start-up; see startup.hpp. Nothing here is locked: a library image serves one process.
#include "numlib/frame/startup.hpp"

namespace numlib::startup {
namespace {

constexpr const char kInUse[] = "This Dynamic Link Library is already in use by:\n";
constexpr const char kNoSharing[] =
    "\n\nThe Tarvex Win32 runtime library does not support attaching more than one process to a "
    "Dynamic Link Library that does not have a separate data space for each attached process.\n";
constexpr unsigned kMaxPath = 260;

// Returns the index of the NUL, so the next call continues there and overwrites it. Needs at <
// size; once at reaches size - 1, further text is dropped.
unsigned append(char *text, unsigned at, unsigned size, const char *s) {
  while (*s && at + 1 < size) text[at++] = *s++;
  text[at] = 0;
  return at;
}

} // namespace

void run_initialisers(InitEntry *table, unsigned count, int limit) {
  for (;;) {
    InitEntry *pick = nullptr;
    // Each pass rescans the whole table for the lowest pending priority; the strict comparison
    // keeps the earlier entry on a tie.
    for (unsigned i = 0; i < count; ++i)
      if (table[i].state != kRun && table[i].priority <= limit && (!pick || table[i].priority < pick->priority))
        pick = &table[i];
    if (!pick) return;
    if (pick->routine) pick->routine();
    pick->state = kRun;
  }
}

void run_finalisers(InitEntry *table, unsigned count, int from, int to) {
  for (;;) {
    InitEntry *pick = nullptr;
    for (unsigned i = 0; i < count; ++i)
      if (table[i].state != kRun && table[i].priority >= from && (!pick || table[i].priority > pick->priority))
        pick = &table[i];
    if (!pick) return;
    // An entry above to is marked but not called: with 0 and 15, a pending finaliser of priority
    // 20 is retired silently, since its stage was never initialised.
    if (pick->priority <= to && pick->routine) pick->routine();
    pick->state = kRun;
  }
}

char *refusal_text(char *text, unsigned size, const char *program_path) {
  // append stores a NUL even when no text fits, so a zero size must stop here.
  if (size == 0) return text;
  unsigned at = append(text, 0, size, kInUse);
  at = append(text, at, size, program_path);
  append(text, at, size, kNoSharing);
  return text;
}

int library_entry(const System &system, Frame &frame, void *module, unsigned reason, void *reserved) {
  switch (reason) {
  case kProcessAttach: {
    if (++frame.attach_count > 1) {
      // The count stays raised: the refused process never detaches.
      char program[kMaxPath + 1] = {0};
      char library[kMaxPath + 1] = {0};
      // Each sizeof counts a NUL, so a 260-character path fits with one byte spare.
      char text[sizeof kInUse + kMaxPath + sizeof kNoSharing];
      system.module_file_name(nullptr, program, kMaxPath);
      system.module_file_name(module, library, kMaxPath);
      // The extra last element guarantees termination even if a path fills all 260 characters.
      program[kMaxPath] = library[kMaxPath] = 0;
      system.message_box_ok(nullptr, refusal_text(text, sizeof text, program), library);
      return 0;
    }
    run_initialisers(frame.initialisers, frame.initialiser_count, 15);
    if (frame.process_hook && frame.process_hook(module, reason, reserved) == 0) {
      run_finalisers(frame.finalisers, frame.finaliser_count, 0, 15);
      return 0;
    }
    // Entries up to 15 are already marked run, so this walk calls just those from 16 to 255, after
    // the hook has accepted.
    run_initialisers(frame.initialisers, frame.initialiser_count, 255);
    if (frame.sig_init_rtn && *frame.sig_init_rtn) (*frame.sig_init_rtn)();
    if (frame.own_entry(module, reason, reserved) == 0) {
      run_finalisers(frame.finalisers, frame.finaliser_count, 0, 255);
      return 0;
    }
    return 1;
  }
  case kProcessDetach: {
    // Detach mirrors attach in reverse: own entry, finalisers from 16 up, the hook, then the rest.
    // The hook's answer is ignored; the own entry's result is returned.
    int result = frame.own_entry(module, reason, reserved);
    run_finalisers(frame.finalisers, frame.finaliser_count, 16, 255);
    if (frame.process_hook) frame.process_hook(module, reason, reserved);
    run_finalisers(frame.finalisers, frame.finaliser_count, 0, 15);
    --frame.attach_count;
    return result;
  }
  default: // thread attach and detach
    return frame.own_entry(module, reason, reserved);
  }
}

} // namespace numlib::startup
