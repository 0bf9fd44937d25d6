// The export table against the libraries' real exports, and against the family lists every
// build must have when complete: no export outside its family lists, the trailing-underscore
// rule of numcall_reg, and the coprocessor build's additions and absences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "tests/support/harness.hpp"

namespace {

// Every export of numcall_stack when the library is complete, by family.
const char *const kCallsFamilies[] = {
    // error reporting and sign
    "__log87_err", "__math1err", "__math2err", "__matherr", "__qmath1err", "__qmath2err", "__zmath1err",
    "__zmath2err", "__sgn", "_matherr", "_set_matherr", "matherr",
    // coprocessor status and library frame
    "_status87", "_clear87", "__grab_fpe", "_finite", "finite",
    // polynomial evaluation and square root
    "_EvalPoly", "_OddPoly", "sqrt", "IF@DSQRT", "IF@SQRT", "__sqrt", "__sqrtd", "__sqrt87",
    // exponential and logarithms
    "exp", "IF@DEXP", "IF@EXP", "__exp87", "log", "IF@DLOG", "IF@LOG", "log10", "IF@DLOG10", "IF@LOG10", "log2",
    "IF@DLOG2", "__log87",
    // powers
    "pow", "IF@DPOW", "IF@POW", "IF@DPOWI", "IF@POWI", "IF@IPOW", "IF@PowII", "IF@PowRI", "IF@PowRR",
    // sine, cosine and tangent
    "sin", "IF@DSIN", "IF@SIN", "cos", "IF@DCOS", "IF@COS", "tan", "IF@DTAN", "IF@TAN", "__sin87", "__cos87",
    "__tan87",
    // inverse trigonometric
    "acos", "IF@DACOS", "IF@ACOS", "asin", "IF@DASIN", "IF@ASIN", "atan", "IF@DATAN", "IF@ATAN", "atan2",
    "IF@DATAN2", "IF@ATAN2", "__atan87",
    // hyperbolic
    "sinh", "IF@DSINH", "IF@SINH", "cosh", "IF@DCOSH", "IF@COSH", "tanh", "IF@DTANH", "IF@TANH", "acosh",
    "IF@DACOSH", "asinh", "IF@DASINH", "atanh", "IF@DATANH",
    // rounding, remainder and decomposition
    "ceil", "floor", "frexp", "ldexp", "modf", "fabs", "IF@DFABS", "IF@FABS", "fmod", "IF@DFMOD", "IF@FMOD",
    // hypotenuse, time difference, in-place single-precision entries
    "hypot", "cabs", "difftime", "_GR_ceil", "_GR_cos", "_GR_sin", "_GR_log", "_GR_log10", "_GR_sqrt", "_GR_ecvt",
    "_GR_fcvt",
    // decimal conversion
    "__cnvd2f", "__cnvs2d", "__get__cnvs2d", "__ecvt", "__fcvt", "__gcvt", "_EFG_Format", "__get_EFG_Format",
    "__LDcvt", "__Strtold", "__wStrtold", "strtod", "wcstod", "atof", "_watof", "_wtof", "ecvt", "fcvt", "gcvt",
    "_ecvt", "_fcvt", "_gcvt", "_wecvt", "_wfcvt", "_wgcvt",
    // extended-precision software arithmetic and conversions
    "__FLDA", "__FLDAC", "__FLDC", "__FLDD", "__FLDM", "__FLDS", "___LDA", "___LDD", "___LDM", "__I4LD", "__U4LD",
    "__iFDLD", "__iFSLD", "__iLDFD", "__iLDFS", "__LDI4", "__LDU4", "__RLDU4",
    // complex, and the real-to-integer power
    "IF@C8Div", "IF@C8Mul", "IF@C8Pow", "IF@C8PowI", "IF@C16Div", "IF@C16Mul", "IF@C16Pow", "IF@C16PowI",
    "IF@C32Div", "IF@C32Mul", "IF@C32Pow", "IF@C32PowI", "IF@CDABS", "IF@CDCOS", "IF@CDEXP", "IF@CDLOG", "IF@CDSIN",
    "IF@CDSQRT", "IF@PowXI",
    // Bessel functions
    "j0", "j1", "jn", "y0", "y1", "yn"};

const char *const kExtendedFamily[] = {"__FLDA", "__FLDAC", "__FLDC",  "__FLDD",  "__FLDM",  "__FLDS",
                                       "___LDA", "___LDD",  "___LDM",  "__I4LD",  "__U4LD",  "__iFDLD",
                                       "__iFSLD", "__iLDFD", "__iLDFS", "__LDI4", "__LDU4", "__RLDU4"};
const char *const kCoprocessorWrappers[] = {"__sqrt87", "__exp87", "__log87", "__sin87",
                                            "__cos87",  "__tan87", "__atan87"};
const char *const kFpuAbsent[] = {"__sqrt", "__sqrtd", "__grab_fpe", "IF@FABS", "IF@DFABS"};
const char *const kFpuAdded[] = {"__math87_err", "__87LDI2", "__87LDI2_", "__87LDI4", "__87LDI4_", "__CHP",
                                 "__@DSQRT",     "__@DEXP",  "__@DEXP1",  "IF@LOG2",  "IF@COTAN", "IF@DCOTAN",
                                 "_cosl",        "_sinl",    "_tanl",     "acosl_",   "asinl_",   "atanl_",
                                 "atan2l_",      "IF@ACOSH", "IF@ASINH",  "IF@ATANH", "IF@ABS",   "IF@DABS"};

template <size_t N> std::set<std::string> set_of(const char *const (&a)[N]) { return {a, a + N}; }

std::set<std::string> calls_names() { return set_of(kCallsFamilies); }

std::set<std::string> fpu_names() {
  std::set<std::string> s = calls_names();
  for (const char *n : kExtendedFamily) s.erase(n);
  for (const char *n : kCoprocessorWrappers) s.erase(n);
  for (const char *n : kFpuAbsent) s.erase(n);
  for (const char *n : kFpuAdded) s.insert(n);
  return s;
}

// numcall_reg keeps these names; every other name gains a trailing underscore.
bool reg_keeps_name(const std::string &n) {
  if (n.rfind("IF@", 0) == 0 || n == "__matherr" || n == "__sqrt" || n == "__sqrtd") return true;
  for (const char *w : kCoprocessorWrappers)
    if (n == w) return true;
  for (const char *e : kExtendedFamily)
    if (n == e) return true;
  return false;
}

TEST(Exports, TheFamilyListsHaveTheirFullSizes) {
  EXPECT_EQ(calls_names().size(), 177u);
  EXPECT_EQ(fpu_names().size(), 171u);
  size_t renamed = 0;
  for (const std::string &n : calls_names()) renamed += !reg_keeps_name(n);
  EXPECT_EQ(renamed, 86u);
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

TEST(Exports, EveryTableEntryBelongsToItsBuildsFamilies) {
  const std::string &b = th::build_name();
  std::set<std::string> allowed = th::fpu_build() ? fpu_names() : calls_names();
  for (const std::string &name : th::expected_exports(b)) {
    SCOPED_TRACE(name);
    if (th::reg_build()) {
      std::string base = name;
      bool underscored = !base.empty() && base.back() == '_' && !allowed.count(base);
      if (underscored) base.pop_back();
      EXPECT_TRUE(allowed.count(base)) << "not in the families of " << b;
      EXPECT_EQ(underscored, !reg_keeps_name(base)) << "the trailing-underscore rule";
    } else {
      EXPECT_TRUE(allowed.count(name)) << "not in the families of " << b;
    }
  }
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
