/*
 * Replaces this process by the librarian as far as the caller can tell. The processor kind selects
 * the librarian, its argument vector is built from our own command tail, and the path helpers
 * serve only the second start. A successful start leaves through exit_process, so hand_off returns
 * only with -1, when nothing was started.
 */
#include "handoff.hpp"

#include <cstring>
#include <new>

#include "cmdkit.hpp"
#include "detect.hpp"

namespace archfront {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

const char *command_tail(const char *p) {
    bool quoted = false;
    // A quote may open or close anywhere in the name: in `"C:\Program Files"\archfront.exe x` the
    // blank inside the quotes is passed over and the one before x ends the name. An unclosed quote
    // runs on to the null and leaves an empty tail.
    for (; *p != '\0' && (quoted || !is_blank(*p)); ++p)
        if (*p == '"')
            quoted = !quoted;
    while (is_blank(*p))
        ++p;
    return p;
}

PathParts split_path(std::string_view path) {
    PathParts parts;
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    std::size_t name_start = 0;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (is_separator(path[i]))
            name_start = i + 1;
    parts.dir = path.substr(0, name_start);
    std::string_view name = path.substr(name_start);
    // Only the last component is searched, so "\dir.d\name" has no extension; of several dots the
    // last counts, "a.b.c" giving "a.b" and ".c".
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        dot = name.size();
    parts.fname = name.substr(0, dot);
    parts.ext = name.substr(dot);
    return parts;
}

std::string join_path(const PathParts &parts) {
    std::string path = parts.drive + parts.dir;
    if (!parts.dir.empty() && !is_separator(parts.dir.back()))
        path += '\\';
    path += parts.fname;
    if (!parts.ext.empty() && parts.ext.front() != '.')
        path += '.';
    path += parts.ext;
    return path;
}

int hand_off(System &sys, const char *librarian) {
    const char *tail_text = command_tail(sys.command_line());
    std::size_t length = std::strlen(tail_text);
    // The byte for the null also keeps the size above zero when the tail is empty; checked_alloc
    // ends the process on zero.
    char *tail = static_cast<char *>(checked_alloc(sys, length + 1));
    std::memcpy(tail, tail_text, length + 1);

    const char *const argv[] = {librarian, tail, nullptr};

    // A librarian that ran is never started again, whatever its status: only a failed start
    // leads to the second attempt.
    StartResult first = sys.start_and_wait(librarian, argv, true);
    if (first.started)
        sys.exit_process(first.status);

    std::optional<std::string> full = sys.full_path(librarian);
    if (!full)
        return -1;
    PathParts where = split_path(*full);
    PathParts name = split_path(librarian);
    std::string second_path = join_path({where.drive, where.dir, name.fname, name.ext});

    StartResult second = sys.start_and_wait(second_path.c_str(), argv, false);
    if (second.started)
        sys.exit_process(second.status);
    return -1;
}

int run(System &sys) {
    try {
        ProcessorKind kind = detect_processor(sys);
        // Must come before librarian_for, whose nullptr for this kind would reach hand_off.
        if (kind == ProcessorKind::unknown)
            fatal_error(sys, "Unrecognized CPU type");
        return hand_off(sys, librarian_for(kind));
    } catch (const std::bad_alloc &) {
        // The path strings of the second start are the only other allocations.
        fatal_error(sys, "Insufficient memory.");
    }
}

}  // namespace archfront
