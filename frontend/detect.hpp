// Which processor this machine has, and which librarian serves it.
#pragma once

#include <string_view>

#include "system.hpp"

namespace archfront {

enum class ProcessorKind { unknown = 0, x86 = 1, alpha = 2, ppc = 3 };

// The processor record decides when it names a known type; only otherwise is
// "PROCESSOR_ARCHITECTURE" read.
ProcessorKind detect_processor(System &sys);

// The librarian's bare file name; nullptr for an unknown kind.
const char *librarian_for(ProcessorKind kind);

// Equality that folds the letters A to Z only, whatever the locale would do to other bytes.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace archfront
