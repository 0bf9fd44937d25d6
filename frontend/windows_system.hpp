// The real services: Win32 for the processor record, the command line and starting programs,
// the C run-time for the environment, the heap, the error stream and exit.
#pragma once

#include "system.hpp"

namespace archfront {

class WindowsSystem final : public System {
public:
    std::uint32_t processor_type() override;
    const char *environment(const char *name) override;
    const char *command_line() override;
    StartResult start_and_wait(const char *path, const char *const argv[], bool search_path) override;
    std::optional<std::string> full_path(const char *name) override;
    void *allocate(std::size_t size) override;
    void write_stderr(const char *text) override;

private:
    void end_process(int status) override;
};

}  // namespace archfront
