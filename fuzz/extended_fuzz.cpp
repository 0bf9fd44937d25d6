// Arbitrary operand bytes to every extended operation and conversion of numcall_stack (and the
// coprocessor helpers of numfpu_stack): every form must agree with the others (address,
// by value, result over an operand), canonical operands must give the x87 reference's result
// (tests/extended_reference.hpp, with the library's own rules where it differs), unsupported
// encodings their documented results, and the hooks must be called exactly where the rules say.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/support.hpp"
#include "tests/extended_reference.hpp"

namespace {

// The stand-in's hook indices (rtcore_hook_count).
constexpr int kHookDivZero = 0, kHookInvalid = 1, kHookOverflow = 2;

using AddrFn = void(const LongDouble *, const LongDouble *, LongDouble *);
using ValueFn = LongDouble(LongDouble, LongDouble);

// Entry points looked up by library and export name. Both arrays are indexed by xref::Op, so their
// order must follow that enum. A null slot in value means there is no by-value form to compare,
// and arithmetic skips it. The hook counters live in rtcore_stack and are shared by all the
// checks, so each counted group of calls starts with a reset.
struct Entries {
  AddrFn *addr[4] = {fz::fn<AddrFn>("numcall_stack", "__FLDA"), fz::fn<AddrFn>("numcall_stack", "__FLDS"),
                     fz::fn<AddrFn>("numcall_stack", "__FLDM"), fz::fn<AddrFn>("numcall_stack", "__FLDD")};
  ValueFn *value[4] = {fz::fn<ValueFn>("numcall_stack", "___LDA"), nullptr, fz::fn<ValueFn>("numcall_stack", "___LDM"),
                       fz::fn<ValueFn>("numcall_stack", "___LDD")};
  void (*addc)(const LongDouble *, LongDouble, LongDouble *) =
      fz::fn<void(const LongDouble *, LongDouble, LongDouble *)>("numcall_stack", "__FLDAC");
  int (*cmp)(const LongDouble *, const LongDouble *) =
      fz::fn<int(const LongDouble *, const LongDouble *)>("numcall_stack", "__FLDC");
  int (*ldi4)(const LongDouble *) = fz::fn<int(const LongDouble *)>("numcall_stack", "__LDI4");
  unsigned (*ldu4)(const LongDouble *) = fz::fn<unsigned(const LongDouble *)>("numcall_stack", "__LDU4");
  unsigned (*rldu4)(const LongDouble *) = fz::fn<unsigned(const LongDouble *)>("numcall_stack", "__RLDU4");
  void (*i4ld)(int, LongDouble *) = fz::fn<void(int, LongDouble *)>("numcall_stack", "__I4LD");
  void (*u4ld)(unsigned, LongDouble *) = fz::fn<void(unsigned, LongDouble *)>("numcall_stack", "__U4LD");
  void (*fdld)(const double *, LongDouble *) = fz::fn<void(const double *, LongDouble *)>("numcall_stack", "__iFDLD");
  void (*fsld)(const float *, LongDouble *) = fz::fn<void(const float *, LongDouble *)>("numcall_stack", "__iFSLD");
  void (*ldfd)(const LongDouble *, double *) = fz::fn<void(const LongDouble *, double *)>("numcall_stack", "__iLDFD");
  void (*ldfs)(const LongDouble *, float *) = fz::fn<void(const LongDouble *, float *)>("numcall_stack", "__iLDFS");
  int (*ldi2_87)(long double) = fz::fn<int(long double)>("numfpu_stack", "__87LDI2");
  int (*ldi4_87)(long double) = fz::fn<int(long double)>("numfpu_stack", "__87LDI4");
  long double (*chp)(long double) = fz::fn<long double(long double)>("numfpu_stack", "__CHP");
  unsigned (*hook_count)(int) = fz::fn<unsigned(int)>("rtcore_stack", "rtcore_hook_count");
  void (*reset_hooks)() = fz::fn<void()>("rtcore_stack", "rtcore_reset_hook_counts");
};

// The lookups run once, on the first call; later inputs reuse the same table.
const Entries &entries() {
  static const Entries e;
  return e;
}

// Prints each operand as its sign and exponent word followed by the 64-bit significand, high half
// first, so 1.0 shows as {3FFF 8000000000000000}. The abort is what makes the fuzzer keep the
// input.
[[noreturn]] void fail(const char *what, const LongDouble &a, const LongDouble &b, const LongDouble &got,
                       const LongDouble &want) {
  std::fprintf(stderr, "%s: a {%04X %08X%08X} b {%04X %08X%08X}: got {%04X %08X%08X}, want {%04X %08X%08X}\n", what,
               a.se, a.hi, a.lo, b.se, b.hi, b.lo, got.se, got.hi, got.lo, want.se, want.hi, want.lo);
  std::abort();
}
// For conditions with no single expected value: got and want are then printed as zeros and mean
// nothing, and so is b when it is left out.
void check(bool ok, const char *what, const LongDouble &a, const LongDouble &b = {}) {
  if (!ok) fail(what, a, b, {}, {});
}

// Only the ten bytes of the x87 format come from the input; whatever else the struct holds stays
// zero.
LongDouble operand(const uint8_t *p) {
  LongDouble x{};
  std::memcpy(&x, p, 10);
  return x;
}

// True when canonicalising changes nothing. Only such operands are held to the reference's
// results.
bool plain(const LongDouble &x) { return xref::same(xref::canonical(x), x); }

// Takes the address form's result as the yardstick: the other forms must match it bit for bit, and
// then it is itself checked against the fixed rule for unsupported operands or against the
// reference.
void arithmetic(xref::Op op, const LongDouble &a, const LongDouble &b) {
  const Entries &e = entries();
  LongDouble r{};
  e.reset_hooks();
  e.addr[op](&a, &b, &r);
  // Read before the other forms run, since their calls may raise the same counters.
  const unsigned dz = e.hook_count(kHookDivZero), inv = e.hook_count(kHookInvalid);
  check(e.hook_count(kHookOverflow) == 0, "no overflow hook in the arithmetic", a, b);
  // Every other form gives the same bits.
  if (e.value[op]) check(xref::same(e.value[op](a, b), r), "by-value form", a, b);
  if (op == xref::kAdd) {
    LongDouble c{};
    e.addc(&a, b, &c);
    check(xref::same(c, r), "__FLDAC", a, b);
  }
  // Works on copies, because the result overwrites an operand. The originals are still needed for
  // the second aliasing test, the reference and the failure message.
  LongDouble x = a, y = b;
  e.addr[op](&x, &y, &x);
  check(xref::same(x, r), "result over a", a, b);
  x = a;
  e.addr[op](&x, &y, &y);
  check(xref::same(y, r), "result over b", a, b);

  if (a.is_unsupported() || b.is_unsupported()) {
    check(xref::same(r, xref::kIndefinite) && dz == 0 && inv == 0, "unsupported operand: the indefinite NaN", a, b);
    return;
  }
  if (!plain(a) || !plain(b)) return; // pseudo-denormals: only the agreement above
  unsigned want_dz = 0, want_inv = 0;
  // Division is expected to chop while the other operations round to nearest. For 1/3 the
  // significand must end in ...AAAA, where rounding to nearest would give ...AAAB. The mode is
  // changed only after the library's calls and put back before the comparison.
  std::fesetround(op == xref::kDiv ? FE_TOWARDZERO : FE_TONEAREST);
  const LongDouble want = xref::arithmetic(op, a, b, want_dz, want_inv);
  std::fesetround(FE_TONEAREST);
  if (!xref::same(r, want)) fail("against the reference", a, b, r, want);
  check(dz == want_dz && inv == want_inv, "hook calls", a, b);
}

// Narrows x to integers, double and float, then widens raw, of which the first eight bytes are
// read.
void conversions(const LongDouble &x, const uint8_t *raw) {
  const Entries &e = entries();
  std::fesetround(FE_TONEAREST);
  const int i4 = e.ldi4(&x);
  const unsigned u4 = e.ldu4(&x), ru4 = e.rldu4(&x);
  double d;
  float f;
  e.reset_hooks();
  e.ldfd(&x, &d);
  e.ldfs(&x, &f);
  // One count for both narrowing calls, so the reference's overflow figure has to cover the pair.
  const unsigned overflows = e.hook_count(kHookOverflow);
  check(e.hook_count(kHookInvalid) == 0 && e.hook_count(kHookDivZero) == 0, "narrowing hooks", x);
  if (x.is_unsupported()) {
    check(unsigned(i4) == 0x80000000u && u4 == 0x80000000u && ru4 == 0x80000000u, "unsupported to integer", x);
    // Compared as bits, since a NaN never equals itself and the sign and payload matter here.
    check(xref::bit_copy<uint64_t>(d) == 0xFFF8000000000000ull && xref::bit_copy<uint32_t>(f) == 0xFFC00000u,
          "unsupported narrowed", x);
  } else if (plain(x)) {
    const xref::Integers n = xref::integers(x);
    check(unsigned(i4) == n.i4 && u4 == n.u4 && ru4 == n.ru4, "to integer", x);
    const xref::Narrowed w = xref::narrowing(x);
    check(xref::bit_copy<uint64_t>(d) == w.d && xref::bit_copy<uint32_t>(f) == w.f, "narrowing", x);
    check(overflows == unsigned(w.overflow), "F8OverFlow", x);
  }

  // Widening of the same bytes as a double and a float, and of them as integers.
  uint64_t db;
  uint32_t fb;
  std::memcpy(&db, raw, 8);
  // The same four bytes serve as a float, a signed and an unsigned integer: FFFFFFFF is a NaN, -1
  // and 4294967295 in turn.
  std::memcpy(&fb, raw, 4);
  const double dd = xref::bit_copy<double>(db);
  const float ff = xref::bit_copy<float>(fb);
  LongDouble wd, wf, wi, wu;
  e.reset_hooks();
  e.fdld(&dd, &wd);
  e.fsld(&ff, &wf);
  // An all-ones exponent with a non-zero fraction. 7FF0000000000000 is infinity and must not call
  // the hook. As the count covers both widenings, a float NaN that called it would fail the check
  // too.
  const bool dnan = ((db >> 52) & 0x7FF) == 0x7FF && (db & 0x000FFFFFFFFFFFFFull) != 0;
  check(e.hook_count(kHookInvalid) == unsigned(dnan), "F8InvalidOp for double NaNs only", wd);
  check(xref::same(wd, xref::widening(db)), "double widening", wd, xref::widening(db));
  check(xref::same(wf, xref::widening(fb)), "float widening", wf, xref::widening(fb));
  e.i4ld(int32_t(fb), &wi);
  e.u4ld(fb, &wu);
  // A 64-bit significand holds any 32-bit integer exactly, so the rounding mode cannot affect the
  // expected value.
  check(xref::same(wi, xref::ld_of(static_cast<long double>(int32_t(fb)))), "__I4LD", wi);
  check(xref::same(wu, xref::ld_of(static_cast<long double>(fb))), "__U4LD", wu);
}

// numfpu_stack's helpers under the chop word: the integer store's results, and the control
// word given back.
void coprocessor(const LongDouble &x) {
  const Entries &e = entries();
  const long double v = xref::x87(x);
  if (!plain(x)) return;
  unsigned short before, after;
  __asm__ volatile("fnstcw %0" : "=m"(before));
  const int i2 = e.ldi2_87(v), i4 = e.ldi4_87(v);
  const long double c = e.chp(v);
  __asm__ volatile("fnstcw %0" : "=m"(after));
  check(before == after, "the caller's control word", x);
  // Rules out NaNs, infinities and values near or beyond 2^63, about 9.22e18. They go straight to
  // the out-of-range result, so the casts below never see them.
  const bool finite = v == v && std::fabs(v) < 9.2e18L;
  const long double t = finite ? std::truncl(v) : v;
  // The range is tested after truncation, so 2147483647.5 still gives 2147483647. For 40000.7 the
  // 4-byte result is 40000, but the 2-byte one is out of range and must be -32768, the 16-bit
  // indefinite value sign-extended to int.
  const int want4 = finite && t >= -2147483648.0L && t <= 2147483647.0L ? int(t) : int(0x80000000u);
  const int want2 = finite && t >= -32768.0L && t <= 32767.0L ? int(t) : int(0xFFFF8000u);
  check(i2 == want2 && i4 == want4, "__87LDI2 / __87LDI4", x);
  // A NaN only has to stay a NaN; its bits are not compared.
  if (v == v) check(xref::same(xref::ld_of(c), xref::ld_of(std::truncl(v))), "__CHP", x, xref::ld_of(c));
  else check(c != c, "__CHP of a NaN", x);
}

} // namespace

// Uses 21 bytes: one selector and two ten-byte operands. Shorter input is padded with zeros and
// longer input is cut. The selector's low two bits pick the operation, so 7 selects index 3.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  uint8_t buf[21] = {};
  std::memcpy(buf, data, size < sizeof buf ? size : sizeof buf);
  const LongDouble a = operand(buf + 1), b = operand(buf + 11);
  arithmetic(xref::Op(buf[0] & 3), a, b);
  const Entries &e = entries();
  const int c = e.cmp(&a, &b);
  // Unsupported operands must compare as 2, unordered. Pseudo-denormals are compared too, but
  // their result is not checked.
  if (a.is_unsupported() || b.is_unsupported()) check(c == 2, "__FLDC unordered", a, b);
  else if (plain(a) && plain(b)) check(c == xref::compare(a, b), "__FLDC", a, b);
  // The second operand's bytes are used again as the source for the widening checks.
  conversions(a, buf + 11);
  coprocessor(a);
  return 0;
}
