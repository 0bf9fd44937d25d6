// The win32 DLL entry point: the start-up logic over the real system calls.
#include <windows.h>

#include "numlib/frame/companion.hpp"
#include "numlib/frame/startup.hpp"

namespace {

unsigned module_file_name(void *module, char *path, unsigned size) {
  return GetModuleFileNameA(static_cast<HMODULE>(module), path, size);
}
void message_box_ok(void *owner, const char *text, const char *caption) {
  MessageBoxA(static_cast<HWND>(owner), text, caption, MB_OK);
}
int own_entry(void *, unsigned, void *) { return 1; }

const numlib::startup::System kSystem = {module_file_name, message_box_ok};

// The three deliverables have no initialisers or finalisers; the walks still run over the tables.
numlib::startup::InitEntry no_entries[1] = {{numlib::startup::kRun, 0, nullptr}};

numlib::startup::Frame frame = {0, no_entries, 0, no_entries, 0, nullptr, &__sig_init_rtn, own_entry};

} // namespace

extern "C" BOOL WINAPI numlib_dll_entry(HINSTANCE module, DWORD reason, LPVOID reserved) {
  return numlib::startup::library_entry(kSystem, frame, module, reason, reserved) ? TRUE : FALSE;
}
