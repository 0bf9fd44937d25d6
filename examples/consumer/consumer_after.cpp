// A C++ program that includes numlib.h after the C++ library's headers. Its own calls reach the
// DLL all the same, fabs keeps its float and long double forms, and a Debug build (where the
// C++ headers' strtod is compiled out of line) links. std::stod was defined before numlib.h
// and keeps the C library's strtod; the definition below says that is known.
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <string>
#include <type_traits>

#define NUMLIB_STOD_IS_THE_C_LIBRARYS 1
#include <numlib/numlib.h>

#include "common.inc"
#include "overloads.inc"

int main() {
  expect("std::strtod is numlib's (19 digits)", std::strtod("9007199254740993.0000001", nullptr) == 9007199254740992.0);
  expect("std::stod(\"2.5\") links and reads", std::stod(std::string("2.5")) == 2.5);
  check_overloads();
  return run_checks();
}
