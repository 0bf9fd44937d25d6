/*
 * Turns the machine into a processor kind and the kind into a librarian's file name. The numeric
 * processor type is tried first and the environment string only when that number is none of the
 * four known, so type 8664 with "X86" set still yields x86. Neither step ends the program: failure
 * travels as the unknown kind, then as nullptr, and the caller decides.
 */
#include "detect.hpp"

namespace archfront {

namespace {

// dwProcessorType values of the processor record.
constexpr std::uint32_t intel_386 = 386;
constexpr std::uint32_t intel_486 = 486;
constexpr std::uint32_t intel_pentium = 586;
constexpr std::uint32_t alpha_21064 = 21064;

constexpr char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Comparing the sizes first makes this a whole-string match, so "ppc64" or "x86 " does not equal
// the shorter name, and it keeps b[i] in range.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

ProcessorKind detect_processor(System &sys) {
    switch (sys.processor_type()) {
    case intel_386:
    case intel_486:
    case intel_pentium:
        return ProcessorKind::x86;
    case alpha_21064:
        return ProcessorKind::alpha;
    default:
        break;
    }

    const char *arch = sys.environment("PROCESSOR_ARCHITECTURE");
    if (arch == nullptr)
        return ProcessorKind::unknown;
    // Checked in this order; the first match decides.
    static constexpr struct {
        std::string_view name;
        ProcessorKind kind;
    } names[] = {{"x86", ProcessorKind::x86}, {"alpha", ProcessorKind::alpha}, {"ppc", ProcessorKind::ppc}};
    for (const auto &n : names)
        if (equal_ignoring_ascii_case(arch, n.name))
            return n.kind;
    return ProcessorKind::unknown;
}

const char *librarian_for(ProcessorKind kind) {
    switch (kind) {
    case ProcessorKind::x86:
        return "arc_ia32.exe";
    case ProcessorKind::alpha:
        return "arc_alpha.exe";
    case ProcessorKind::ppc:
        return "arc_power.exe";
    case ProcessorKind::unknown:
        break;
    }
    return nullptr;
}

}  // namespace archfront
