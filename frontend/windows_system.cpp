/*
 * Passes each request for a system service on to Win32 or the C run-time. Most methods are a
 * single call; start_and_wait and full_path do more. The first joins argv into one command line,
 * tries the candidate program files in order and waits for the first that starts. The second asks
 * Windows for a length and then for the text. Failed system calls come back as a false result,
 * nullopt or null.
 */
#include "windows_system.hpp"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "spawn_support.hpp"

namespace archfront {

namespace {

bool is_file(const std::string &path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::uint32_t WindowsSystem::processor_type() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwProcessorType;
}

const char *WindowsSystem::environment(const char *name) { return std::getenv(name); }

const char *WindowsSystem::command_line() { return GetCommandLineA(); }

StartResult WindowsSystem::start_and_wait(const char *path, const char *const argv[], bool search_path) {
    std::string joined = join_command_line(argv);
    std::vector<char> line(joined.begin(), joined.end());  // CreateProcessA may write into it
    line.push_back('\0');

    // Whatever we wrote must come out before the child's output.
    std::fflush(nullptr);

    // The program is always named explicitly: left to itself, CreateProcessA would also look
    // beside archfront.exe and in the system directories.
    for (const std::string &candidate : start_candidates(path, std::getenv("PATH"), search_path)) {
        if (!is_file(candidate))
            continue;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // TRUE lets the child inherit our inheritable handles. A candidate that exists but will
        // not start is passed over for the next one.
        if (!CreateProcessA(candidate.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                            &process))
            continue;
        CloseHandle(process.hThread);
        WaitForSingleObject(process.hProcess, INFINITE);
        // Stays -1 if the exit code cannot be read. A child that ends with 4294967295 also gives
        // -1 after the cast.
        DWORD code = static_cast<DWORD>(-1);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hProcess);
        return {true, static_cast<int>(code)};
    }
    return {false, 0};
}

std::optional<std::string> WindowsSystem::full_path(const char *name) {
    // With no buffer the answer counts the terminator, while the second call's does not:
    // C:\work\a.c gives 12, then 11. A second answer of 12 or more would mean the path no longer
    // fits.
    DWORD size = GetFullPathNameA(name, 0, nullptr, nullptr);
    if (size == 0)
        return std::nullopt;
    std::string path(size, '\0');
    DWORD length = GetFullPathNameA(name, size, path.data(), nullptr);
    if (length == 0 || length >= size)
        return std::nullopt;
    path.resize(length);
    return path;
}

void *WindowsSystem::allocate(std::size_t size) { return std::malloc(size); }

void WindowsSystem::write_stderr(const char *text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void WindowsSystem::end_process(int status) { std::exit(status); }

}  // namespace archfront
