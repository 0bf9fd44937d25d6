// A C++ program built against the installed SDK. numlib.h comes first: the C++ library's headers
// included after it (<string>'s std::stod, <complex>, <random>) name std::strtod and std::fabs.
#include <numlib/numlib.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>

#include "common.inc"
#include "overloads.inc"

int main() {
  // std::strtod and std::fabs are the DLL's too: numlib's strtod keeps 19 digits, so 2^53 + 1 and
  // a far digit truncate to the tie and round to 2^53 (a correctly rounding strtod gives 2^53 + 2).
  expect("std::strtod is numlib's (19 digits)", std::strtod("9007199254740993.0000001", nullptr) == 9007199254740992.0);
  expect("std::fabs(-2.5) is 2.5", std::fabs(-2.5) == 2.5);
  std::ostringstream text;
  text << std::abs(std::complex<double>(3.0, 4.0));
  expect("the C++ library beside it: |3+4i| is 5", text.str() == "5");
  expect("std::stod is numlib's (19 digits)", std::stod("9007199254740993.0000001") == 9007199254740992.0);
  check_overloads();
  return run_checks();
}
