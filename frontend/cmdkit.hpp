// The two services archfront shares with the toolchain's other command-line programs: the
// fatal-error reporter and the checked allocator.
#pragma once

#include <cstddef>

#include "system.hpp"

namespace archfront {

// Writes "Fatal error: ", the formatted message and a newline on the standard error stream,
// then ends the process with status 255. An overlong message is cut, never overrun.
[[noreturn]] void fatal_error(System &sys, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Allocates `size` bytes or ends the process: a zero size is an internal error (a caller's
// fault, so it says where), an exhausted heap the fatal error "Insufficient memory.".
void *checked_alloc(System &sys, std::size_t size);

}  // namespace archfront
