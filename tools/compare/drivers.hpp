// numlib_compare's drivers: for an export, how its arguments are drawn, how it is called and its
// outcome captured, and how an input is shown. Each signature of the export table is a C++ type
// (the generated export_signatures.inc); the driver is the template over that type.
#pragma once

#include <functional>
#include <string>

#include "tools/compare/inputs.hpp"
#include "tools/compare/outcome.hpp"

namespace cmp {

// Which count of calls an export gets (README.md: reporters N/20, ...).
enum class Group { Real, Decimal, Extended, Complex, Bessel, Report, Frame };

struct Driver {
  Group group = Group::Real;
  std::function<void(Rng &, In &)> gen;
  std::function<void(void *, In &, Outcome &)> call;
  std::function<std::string(const In &)> show;
  // A getter's: the export whose routine it returns, which is then driven.
  std::string via;
};

// The driver of an export by its base name and its signature as the table writes it; false and
// the reason when there is none.
bool make_driver(const std::string &name, const std::string &sig, Driver &dv, std::string &skip);

} // namespace cmp
