// The parts of starting a program that need no Windows call, kept portable so that the host
// tests reach them too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace archfront {

// The child's command line: the argument vector's entries joined with single blanks, as they
// stand (no quoting is added, so the tail reaches the child unchanged).
std::string join_command_line(const char *const argv[]);

// Where a program is looked for, in order: the name as given, then, when the name carries no
// drive or directory and PATH is searched, each non-empty entry of `path_list` (';'-separated,
// surrounding double quotes dropped) joined with the name.
std::vector<std::string> start_candidates(std::string_view name, const char *path_list, bool search_path);

}  // namespace archfront
