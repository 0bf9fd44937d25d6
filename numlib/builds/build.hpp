// The facts that tell the three builds apart. Each build compiles the same sources once with
// one of NUMLIB_BUILD_NUMCALL_STACK, NUMLIB_BUILD_NUMCALL_REG or NUMLIB_BUILD_NUMFPU_STACK.
#pragma once

namespace numlib::build {

#if defined(NUMLIB_BUILD_NUMCALL_STACK)
inline constexpr const char *name = "numcall_stack";
inline constexpr bool calls = true;
#elif defined(NUMLIB_BUILD_NUMCALL_REG)
inline constexpr const char *name = "numcall_reg";
inline constexpr bool calls = true;
#elif defined(NUMLIB_BUILD_NUMFPU_STACK)
inline constexpr const char *name = "numfpu_stack";
inline constexpr bool calls = false;
#else
#error "numlib sources are compiled for one build: define NUMLIB_BUILD_NUMCALL_STACK, _REG or NUMFPU_STACK"
#endif

// Calls flavour: double arithmetic through the companion run-time, software or coprocessor
// path chosen at each call. Coprocessor flavour: x87 instructions inline.
inline constexpr bool coprocessor = !calls;

} // namespace numlib::build

// For the few declarations that exist in one flavour only (a preprocessor fact, since a
// declaration cannot be an if constexpr).
#if defined(NUMLIB_BUILD_NUMFPU_STACK)
#define NUMLIB_COPROCESSOR_BUILD 1
#else
#define NUMLIB_CALLS_BUILD 1
#endif
