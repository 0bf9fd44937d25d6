// Library start-up: the entry routine the system calls on process and thread attach and
// detach, with its guard against a second process, and the prioritised initialiser and
// finaliser walks. The system calls sit behind System so that the logic runs on the host too.
#pragma once

namespace numlib::startup {

inline constexpr unsigned char kRun = 2; // state byte of an entry that has been run

struct InitEntry {
  unsigned char state;
  unsigned char priority;
  void (*routine)(void);
};

struct System {
  // GetModuleFileNameA: module null means the program of the calling process.
  unsigned (*module_file_name)(void *module, char *path, unsigned size);
  // MessageBoxA with the OK button.
  void (*message_box_ok)(void *owner, const char *text, const char *caption);
};

struct Frame {
  int attach_count;
  InitEntry *initialisers;
  unsigned initialiser_count;
  InitEntry *finalisers;
  unsigned finaliser_count;
  int (*process_hook)(void *module, unsigned reason, void *reserved); // optional
  void (**sig_init_rtn)(void); // the companion's signal set-up routine slot
  int (*own_entry)(void *module, unsigned reason, void *reserved);
};

enum : unsigned { kProcessDetach = 0, kProcessAttach = 1, kThreadAttach = 2, kThreadDetach = 3 };

// Runs the entries not yet run with priority up to limit, lowest first (table order on ties).
void run_initialisers(InitEntry *table, unsigned count, int limit);
// Marks every entry of priority at least from as run, highest first, calling those up to to.
void run_finalisers(InitEntry *table, unsigned count, int from, int to);

// The text of the refusal box for a second process whose program is program_path.
// Writes at most size characters (NUL included) and returns text.
char *refusal_text(char *text, unsigned size, const char *program_path);

int library_entry(const System &system, Frame &frame, void *module, unsigned reason, void *reserved);

} // namespace numlib::startup
