// Starting the librarian with archfront's own command tail, and the program's entry.
#pragma once

#include <string>
#include <string_view>

#include "system.hpp"

namespace archfront {

// The part of a Windows command line after the program name, without the blanks (spaces and
// tabs) that lead it. The program name runs to the first blank outside double quotes, as the
// C run-time reads it; the tail itself is returned untouched.
const char *command_tail(const char *command_line);

// A Windows path taken apart: "C:" "\dir\" "name" ".ext". Joining the parts gives back the path.
struct PathParts {
    std::string drive, dir, fname, ext;
};
PathParts split_path(std::string_view path);
std::string join_path(const PathParts &parts);

// Starts `librarian` (a bare file name) with the argument vector {librarian, tail}, first as
// given or through PATH, then by its full path against the current directory. Ends the process
// with the librarian's status once one start succeeds; returns -1 when neither does.
int hand_off(System &sys, const char *librarian);

// The whole program: detect, hand off, or report an unknown processor.
int run(System &sys);

}  // namespace archfront
