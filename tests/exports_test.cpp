// The export table against the libraries' real exports and against the rules that relate the
// builds: the trailing-underscore rule of numcall_reg, the coprocessor build's additions and
// absences, and which export names may share a routine. The names come from the table
// (export_names.inc); only the rules are written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "bench/bind.hpp"
#include "tests/support/harness.hpp"

namespace {

std::set<std::string> names_of(const char *build) {
  std::set<std::string> s;
  for (const bs::ExportName &r : bs::kExportNames)
    if (std::strcmp(r.build, build) == 0) s.insert(r.export_name);
  return s;
}

bool extended_family(const char *section) { return std::strncmp(section, "extended/", 9) == 0; }

// The calls builds' coprocessor wrappers: __sqrt87, __exp87, ...
bool coprocessor_wrapper(const std::string &n) {
  return n.size() > 4 && n.rfind("__", 0) == 0 && n.compare(n.size() - 2, 2, "87") == 0 &&
         std::all_of(n.begin() + 2, n.end() - 2, [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// numcall_reg keeps these names; every other name gains a trailing underscore.
bool reg_keeps_name(const std::string &n, const char *section) {
  return n.rfind("IF@", 0) == 0 || n == "__matherr" || n == "__sqrt" || n == "__sqrtd" || coprocessor_wrapper(n) ||
         extended_family(section);
}

// What numfpu_stack has that the calls builds lack, and what it lacks besides the extended family
// and the coprocessor wrappers. A new entry in one flavour only is added here.
const char *const kFpuAdded[] = {"__math87_err", "__87LDI2", "__87LDI2_", "__87LDI4", "__87LDI4_", "__CHP",
                                 "__@DSQRT",     "__@DEXP",  "__@DEXP1",  "IF@LOG2",  "IF@COTAN", "IF@DCOTAN",
                                 "_cosl",        "_sinl",    "_tanl",     "acosl_",   "asinl_",   "atanl_",
                                 "atan2l_",      "IF@ACOSH", "IF@ASINH",  "IF@ATANH", "IF@ABS",   "IF@DABS"};
const char *const kFpuAbsent[] = {"__sqrt", "__sqrtd", "__grab_fpe", "IF@FABS", "IF@DFABS"};

TEST(Exports, TheRegisterBuildRenamesOnlyTheCallableNames) {
  std::set<std::string> stack = names_of("numcall_stack"), bases;
  ASSERT_FALSE(stack.empty());
  for (const bs::ExportName &r : bs::kExportNames) {
    if (std::strcmp(r.build, "numcall_reg") != 0) continue;
    SCOPED_TRACE(r.export_name);
    bases.insert(r.base);
    std::string expected = reg_keeps_name(r.base, r.section) ? r.base : std::string(r.base) + "_";
    EXPECT_EQ(r.export_name, expected) << "the trailing-underscore rule (exports.tbl: R for a renamed name)";
  }
  EXPECT_EQ(bases, stack) << "numcall_reg exports numcall_stack's routines";
}

TEST(Exports, TheCoprocessorBuildDiffersOnlyByItsListedNames) {
  std::set<std::string> calls = names_of("numcall_stack"), fpu = names_of("numfpu_stack");
  std::set<std::string> added, absent, expected_absent(std::begin(kFpuAbsent), std::end(kFpuAbsent));
  std::set_difference(fpu.begin(), fpu.end(), calls.begin(), calls.end(), std::inserter(added, added.end()));
  std::set_difference(calls.begin(), calls.end(), fpu.begin(), fpu.end(), std::inserter(absent, absent.end()));
  for (const bs::ExportName &r : bs::kExportNames)
    if (std::strcmp(r.build, "numcall_stack") == 0 && (extended_family(r.section) || coprocessor_wrapper(r.base)))
      expected_absent.insert(r.export_name);
  const char *where = "a name of one flavour only is listed in tests/exports_test.cpp";
  EXPECT_EQ(added, std::set<std::string>(std::begin(kFpuAdded), std::end(kFpuAdded))) << where;
  EXPECT_EQ(absent, expected_absent) << where;
}

// Two export names that are one routine: in numfpu_stack a single and double intrinsic (IF@X and
// IF@DX; not IF@POWI, which rounds its base first) and a name with its underscored second name.
// Every other name is a routine of its own, a one-line forwarder included.
bool one_routine(const std::string &a, const std::string &b) {
  auto second_name = [](const std::string &x, const std::string &y) {
    return y == x + "_" || (x.rfind("IF@", 0) == 0 && x != "IF@POWI" && y == "IF@D" + x.substr(3));
  };
  return th::fpu_build() && (second_name(a, b) || second_name(b, a));
}

TEST(Exports, EveryNameIsARoutineOfItsOwnButTheOneRoutinePairs) {
  std::map<void *, std::vector<std::string>> by_address;
  std::vector<std::string> names = th::expected_exports(th::build_name());
  for (const std::string &n : names) {
    void *p = th::find_exact(n.c_str());
    ASSERT_NE(p, nullptr) << n;
    by_address[p].push_back(n);
  }
  for (const auto &[address, group] : by_address) {
    if (group.size() == 1) continue;
    std::string all;
    for (const std::string &n : group) all += " " + n;
    EXPECT_TRUE(group.size() == 2 && one_routine(group[0], group[1]))
        << "one routine under" << all << " (a forwarder is exports.tbl's forward form)";
  }
  std::set<std::string> exported(names.begin(), names.end());
  for (const std::string &a : exported)
    for (const std::string &b : {a + "_", "IF@D" + a.substr(a.rfind("IF@", 0) == 0 ? 3 : 0)})
      if (exported.count(b) && one_routine(a, b))
        EXPECT_EQ(th::find_exact(a.c_str()), th::find_exact(b.c_str())) << a << " and " << b << " are one routine";
}

TEST(Exports, TheLibraryExportsExactlyWhatTheTableSays) {
  std::vector<std::string> expected = th::expected_exports(th::build_name());
  std::vector<std::string> actual = th::actual_exports();
  std::sort(expected.begin(), expected.end());
  std::sort(actual.begin(), actual.end());
  EXPECT_EQ(actual, expected);
  EXPECT_FALSE(expected.empty());
  // Names are unique and, on the host, the table is in export-name order.
  EXPECT_EQ(std::adjacent_find(actual.begin(), actual.end()), actual.end());
  std::vector<std::string> raw = th::actual_exports();
  EXPECT_TRUE(std::is_sorted(raw.begin(), raw.end()));
}

TEST(Exports, HostLibrariesHideTheirEntriesBehindTheTable) {
#if defined(_WIN32)
  GTEST_SKIP() << "a host matter";
#else
  // A visible strtod or sqrt would replace the C library's in the loading process.
  EXPECT_NE(th::raw_symbol("numlib_exports"), nullptr);
  for (const std::string &name : th::expected_exports(th::build_name())) {
    void *own = th::find_exact(name.c_str());
    EXPECT_NE(th::raw_symbol(name.c_str()), own) << name;
  }
#endif
}

TEST(Exports, ImportsComeOnlyFromTheCompanionAndTheSystem) {
#if !defined(_WIN32)
  GTEST_SKIP() << "a win32 matter";
#else
  std::string companion = th::companion_name() + ".dll";
  std::vector<std::string> imports = th::imported_libraries();
  EXPECT_FALSE(imports.empty());
  for (std::string dll : imports) {
    for (char &c : dll) c = char(std::tolower(static_cast<unsigned char>(c)));
    // The C library only ever for a compiler support routine.
    EXPECT_TRUE(dll == companion || dll == "kernel32.dll" || dll == "user32.dll" || dll == "msvcrt.dll") << dll;
  }
#endif
}

TEST(Exports, CallableNamesOfTheRegisterBuild) {
  // _matherr is exported as _matherr_ by numcall_reg only.
  if (th::reg_build()) {
    EXPECT_NE(th::find_exact("_matherr_"), nullptr);
    EXPECT_EQ(th::find_exact("_matherr"), nullptr);
    EXPECT_NE(th::find_exact("__matherr"), nullptr);
  } else {
    EXPECT_NE(th::find_exact("_matherr"), nullptr);
    EXPECT_EQ(th::find_exact("_matherr_"), nullptr);
  }
}

} // namespace
