/*
 * Prepares the child's command line and the ordered paths to try by string work alone, so a
 * candidate may well name a file that does not exist.
 */
#include "spawn_support.hpp"

namespace archfront {

std::string join_command_line(const char *const argv[]) {
    std::string line;
    for (const char *const *arg = argv; *arg != nullptr; ++arg) {
        // An empty entry still gets its blank: {"arc_ia32.exe", ""} becomes "arc_ia32.exe " with
        // one at the end.
        if (arg != argv)
            line += ' ';
        line += *arg;
    }
    return line;
}

std::vector<std::string> start_candidates(std::string_view name, const char *path_list, bool search_path) {
    std::vector<std::string> candidates{std::string(name)};
    bool bare = name.find_first_of("\\/:") == std::string_view::npos;
    if (!search_path || !bare || path_list == nullptr)
        return candidates;

    std::string_view rest = path_list;
    while (!rest.empty()) {
        std::size_t end = rest.find(';');
        std::string_view dir = rest.substr(0, end);
        // After the last entry `end` is npos, and end + 1 would wrap to 0 and repeat that entry
        // forever.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"')
            dir = dir.substr(1, dir.size() - 2);
        // Tested after the quotes are dropped, so that `""` is skipped too and back() below has a
        // character to look at.
        if (dir.empty())
            continue;
        std::string candidate(dir);
        if (candidate.back() != '\\' && candidate.back() != '/')
            candidate += '\\';
        candidate += name;
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

}  // namespace archfront
