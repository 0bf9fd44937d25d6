#include <cstdio>

#include "cmdkit.hpp"

namespace archfront {

namespace {

// The source name shown in the internal-error line: this file's own, without the directories
// of whatever build tree compiled it.
constexpr const char *source_name = "checked_alloc.cpp";

[[noreturn]] void internal_error(System &sys, int line) {
    char text[160];
    std::snprintf(text, sizeof text, "Internal error on line %d of %s; please contact Tarvex\n", line, source_name);
    sys.write_stderr(text);
    sys.exit_process(255);
}

}  // namespace

void *checked_alloc(System &sys, std::size_t size) {
    if (size == 0)
        internal_error(sys, __LINE__);
    void *block = sys.allocate(size);
    if (block == nullptr)
        fatal_error(sys, "Insufficient memory.");
    return block;
}

}  // namespace archfront
