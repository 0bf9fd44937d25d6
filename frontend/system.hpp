// The few operating-system and C run-time services archfront needs, behind one interface so
// that detection and hand-off run on the host against a fake and on Windows against the real
// services (windows_system.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace archfront {

// Outcome of starting a program and waiting for it. A program that could not be started is
// kept apart from one that ran and ended with status -1 (0xFFFFFFFF): the C run-time's spawn
// folds both into -1, which would start a librarian a second time after it already ran.
struct StartResult {
    bool started;
    int status;  // the child's exit status, meaningful only when started
};

class System {
public:
    virtual ~System() = default;

    // dwProcessorType of the GetSystemInfo record.
    virtual std::uint32_t processor_type() = 0;

    // The variable's value, or nullptr when it is not set. The pointer stays valid until the
    // next call.
    virtual const char *environment(const char *name) = 0;

    // The whole command line, program name included, exactly as the process received it.
    virtual const char *command_line() = 0;

    // Starts `path` with a command line made of argv's entries (up to the null one) joined
    // with single blanks, and waits for it. With search_path, a path that is not found as
    // given is looked for in the directories listed in PATH.
    virtual StartResult start_and_wait(const char *path, const char *const argv[], bool search_path) = 0;

    // The full path of `name` against the current directory; nothing when that fails.
    virtual std::optional<std::string> full_path(const char *name) = 0;

    // malloc's contract: nullptr when no memory is left. Blocks are never given back: the
    // process ends soon after.
    virtual void *allocate(std::size_t size) = 0;

    virtual void write_stderr(const char *text) = 0;

    // Ends the process with the status. The guard keeps the promise of [[noreturn]] even for
    // an implementation that comes back.
    [[noreturn]] void exit_process(int status) {
        end_process(status);
        std::abort();
    }

private:
    // Must not return: exits, or (in a test) throws.
    virtual void end_process(int status) = 0;
};

}  // namespace archfront
