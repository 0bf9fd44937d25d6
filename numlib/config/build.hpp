// The build facts: which flavour these sources are compiled for. numcall_stack and numcall_reg
// are the calls flavour (one object code, two sets of export names), numfpu_stack the
// coprocessor flavour; numlib/CMakeLists.txt defines NUMLIB_FLAVOUR_CALLS or NUMLIB_FLAVOUR_FPU
// and picks each flavour's own files (docs/layout.md). The few declarations that exist in one
// flavour only test NUMLIB_FLAVOUR_CALLS itself, since a declaration cannot be an if constexpr.
#pragma once

#if !defined(__ASSEMBLER__)
namespace numlib::build {

#if defined(NUMLIB_FLAVOUR_CALLS) && !defined(NUMLIB_FLAVOUR_FPU)
inline constexpr bool calls = true;
#elif defined(NUMLIB_FLAVOUR_FPU) && !defined(NUMLIB_FLAVOUR_CALLS)
inline constexpr bool calls = false;
#else
#error "numlib sources are compiled for one flavour: define NUMLIB_FLAVOUR_CALLS or NUMLIB_FLAVOUR_FPU"
#endif

// Calls flavour: double arithmetic through the companion run-time, software or coprocessor
// path chosen at each call. Coprocessor flavour: x87 instructions inline.
inline constexpr bool coprocessor = !calls;

} // namespace numlib::build
#endif

// An assembler symbol in the i686 .S files: the target's label prefix ("_" on win32) before a C
// name, and the import slot the DLL's loader fills for a data export of another DLL. The middle
// level lets the prefix and a NUMLIB_PORTABLE name expand before they are pasted.
#define NUMLIB_PASTE_2(a, b) a##b
#define NUMLIB_PASTE(a, b) NUMLIB_PASTE_2(a, b)
#define NUMLIB_SYM(name) NUMLIB_PASTE(__USER_LABEL_PREFIX__, name)
#define NUMLIB_IMPORT(name) NUMLIB_PASTE(__imp_, NUMLIB_SYM(name))

// The C++ body of an entry that has an assembly entry on i686: there the body goes by another
// name, which the assembly hands the arguments it does not take to; elsewhere it is the entry.
#if defined(__i386__)
#define NUMLIB_PORTABLE(name) numlib_##name##_portable
#else
#define NUMLIB_PORTABLE(name) name
#endif
