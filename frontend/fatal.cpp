#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cmdkit.hpp"

namespace archfront {

void fatal_error(System &sys, const char *format, ...) {
    // The reporter must work when the heap is exhausted, so the line is built on the stack.
    static constexpr char prefix[] = "Fatal error: ";
    char line[1024];
    constexpr std::size_t text_room = sizeof line - 2;  // leaves room for the newline and the null
    std::size_t used = sizeof prefix - 1;
    std::memcpy(line, prefix, used);

    std::va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line + used, text_room - used + 1, format, args);
    va_end(args);
    if (n > 0)
        used += static_cast<std::size_t>(n) < text_room - used ? static_cast<std::size_t>(n) : text_room - used;
    line[used] = '\n';
    line[used + 1] = '\0';

    sys.write_stderr(line);
    sys.exit_process(255);
}

}  // namespace archfront
