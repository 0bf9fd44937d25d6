// The software extended arithmetic and conversions of numcall_stack beside the x87 doing the
// same work on values in memory in the same run: each baseline is a function called through a
// pointer like the library's entry, loading its operands from memory (fldt, fldl, fild, ...),
// doing the one instruction and storing the result to memory; the four operations also beside
// that sequence inline in the loop (fldt, fldt, the instruction, fstpt: no call), as an outside
// harness times the instruction. Each iteration takes the next operands of a seeded table of
// 1024: for the operations random 80-bit normal values with magnitudes spread over 2^-30..2^30
// and random signs, so that most additions align operands of different exponents and half are
// effective subtractions that renormalise; doubles within 2^+-1000; integers over the whole
// 32-bit range; extended values within the 32-bit range for the integer conversions.
#include "bench/bench_support.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "numlib/extended/long_double.hpp"

namespace {

constexpr int kTable = 1024;

struct Tables {
  std::vector<LongDouble> a, b, small;
  std::vector<double> d;
  std::vector<float> f;
  std::vector<int32_t> i;
  Tables() : a(kTable), b(kTable), small(kTable), d(kTable), f(kTable), i(kTable) {
    std::mt19937_64 rng(7);
    auto normal = [&](int spread) {
      return LongDouble::make(rng() & 1, 16383 - spread + int(rng() % uint64_t(2 * spread)), rng() | LongDouble::integer_bit);
    };
    for (int k = 0; k < kTable; ++k) {
      a[k] = normal(30); // the spread operands: add and subtract align, cancel and round
      b[k] = normal(30);
      small[k] = normal(31); // within the 32-bit integer range
      d[k] = double(numlib::to_x87(normal(1000)));
      f[k] = float(numlib::to_x87(normal(100)));
      i[k] = int32_t(uint32_t(rng()));
    }
  }
};
const Tables &tables() {
  static const Tables t;
  return t;
}

template <class F> F *entry(const char *name) { return bs::fn<F>("numcall_stack", name); }

using Arith = void(const LongDouble *, const LongDouble *, LongDouble *);
using Cmp = int(const LongDouble *, const LongDouble *);

// The x87 baselines, each one load-operate-store on memory operands.
long double *ld(LongDouble *p) { return reinterpret_cast<long double *>(p); }
const long double *ld(const LongDouble *p) { return reinterpret_cast<const long double *>(p); }
__attribute__((noinline)) void x87_add(const LongDouble *a, const LongDouble *b, LongDouble *r) { *ld(r) = *ld(a) + *ld(b); }
__attribute__((noinline)) void x87_sub(const LongDouble *a, const LongDouble *b, LongDouble *r) { *ld(r) = *ld(a) - *ld(b); }
__attribute__((noinline)) void x87_mul(const LongDouble *a, const LongDouble *b, LongDouble *r) { *ld(r) = *ld(a) * *ld(b); }
__attribute__((noinline)) void x87_div(const LongDouble *a, const LongDouble *b, LongDouble *r) { *ld(r) = *ld(a) / *ld(b); }
__attribute__((noinline)) int x87_cmp(const LongDouble *a, const LongDouble *b) {
  const long double x = *ld(a), y = *ld(b);
  return x != x || y != y ? 2 : x < y ? -1 : x > y ? 1 : 0;
}
__attribute__((noinline)) void x87_i4ld(int v, LongDouble *r) { *ld(r) = v; }
__attribute__((noinline)) void x87_u4ld(unsigned v, LongDouble *r) { *ld(r) = v; }
// fisttp: the truncating integer store, whatever the rounding control.
__attribute__((noinline)) int x87_ldi4(const LongDouble *x) {
  int r;
  __asm__("fldt %1\n\tfisttpl %0" : "=m"(r) : "m"(*x) : "st");
  return r;
}
__attribute__((noinline)) unsigned x87_ldu4(const LongDouble *x) {
  long long r;
  __asm__("fldt %1\n\tfisttpll %0" : "=m"(r) : "m"(*x) : "st");
  return unsigned(r);
}
// The rounding integer store (to nearest: the x87 has no half-away-from-zero).
__attribute__((noinline)) unsigned x87_rldu4(const LongDouble *x) {
  long long r;
  __asm__("fldt %1\n\tfistpll %0" : "=m"(r) : "m"(*x) : "st");
  return unsigned(r);
}
__attribute__((noinline)) void x87_fdld(const double *x, LongDouble *r) { *ld(r) = *x; }
__attribute__((noinline)) void x87_fsld(const float *x, LongDouble *r) { *ld(r) = *x; }
__attribute__((noinline)) void x87_ldfd(const LongDouble *x, double *r) { *r = double(*ld(x)); }
__attribute__((noinline)) void x87_ldfs(const LongDouble *x, float *r) { *r = float(*ld(x)); }

// The instruction inline on the table's operands in memory, its result stored to memory.
enum class Op { add, sub, mul, div };
template <Op op> [[gnu::always_inline]] inline void x87_inline(const LongDouble *a, const LongDouble *b, LongDouble *r) {
  // AT&T's fsubrp and fdivrp with no operands are st(1) = st(1) - st(0) and st(1) / st(0): a - b, a / b.
  if constexpr (op == Op::add) __asm__("fldt %1\n\tfldt %2\n\tfaddp\n\tfstpt %0" : "=m"(*r) : "m"(*a), "m"(*b));
  if constexpr (op == Op::sub) __asm__("fldt %1\n\tfldt %2\n\tfsubrp\n\tfstpt %0" : "=m"(*r) : "m"(*a), "m"(*b));
  if constexpr (op == Op::mul) __asm__("fldt %1\n\tfldt %2\n\tfmulp\n\tfstpt %0" : "=m"(*r) : "m"(*a), "m"(*b));
  if constexpr (op == Op::div) __asm__("fldt %1\n\tfldt %2\n\tfdivrp\n\tfstpt %0" : "=m"(*r) : "m"(*a), "m"(*b));
}
template <Op op> void arith_inline(benchmark::State &state, Arith *same) {
  const Tables &t = tables();
  for (int k = 0; k < kTable; ++k) { // the sequence is the operation it stands for
    LongDouble want{}, got{};
    same(&t.a[k], &t.b[k], &want);
    x87_inline<op>(&t.a[k], &t.b[k], &got);
    if (std::memcmp(&want, &got, 10) != 0) {
      std::fprintf(stderr, "extended_bench: the inline sequence differs from the x87 operation\n");
      std::abort();
    }
  }
  alignas(16) LongDouble r[2] = {};
  size_t k = 0;
  for (auto _ : state) {
    x87_inline<op>(&t.a[k], &t.b[k], &r[0]);
    benchmark::DoNotOptimize(r);
    k = (k + 1) & (kTable - 1);
  }
}

// Each loop calls through a volatile pointer, so that the baseline is not inlined either.
void arith(benchmark::State &state, Arith *f) {
  Arith *volatile fn = f;
  const Tables &t = tables();
  alignas(16) LongDouble r[2] = {};
  size_t k = 0;
  for (auto _ : state) {
    fn(&t.a[k], &t.b[k], &r[0]);
    benchmark::DoNotOptimize(r);
    k = (k + 1) & (kTable - 1);
  }
}
void compare(benchmark::State &state, Cmp *f) {
  Cmp *volatile fn = f;
  const Tables &t = tables();
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(&t.a[k], &t.b[k]));
    k = (k + 1) & (kTable - 1);
  }
}
template <class R> void to_integer(benchmark::State &state, R (*f)(const LongDouble *)) {
  R (*volatile fn)(const LongDouble *) = f;
  const Tables &t = tables();
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(&t.small[k]));
    k = (k + 1) & (kTable - 1);
  }
}
template <class I> void from_integer(benchmark::State &state, void (*f)(I, LongDouble *)) {
  void (*volatile fn)(I, LongDouble *) = f;
  const Tables &t = tables();
  alignas(16) LongDouble r[2] = {};
  size_t k = 0;
  for (auto _ : state) {
    fn(I(t.i[k]), &r[0]);
    benchmark::DoNotOptimize(r);
    k = (k + 1) & (kTable - 1);
  }
}
template <class T> void widen(benchmark::State &state, void (*f)(const T *, LongDouble *), const std::vector<T> &src) {
  void (*volatile fn)(const T *, LongDouble *) = f;
  alignas(16) LongDouble r[2] = {};
  size_t k = 0;
  for (auto _ : state) {
    fn(&src[k], &r[0]);
    benchmark::DoNotOptimize(r);
    k = (k + 1) & (kTable - 1);
  }
}
template <class T> void narrow(benchmark::State &state, void (*f)(const LongDouble *, T *)) {
  void (*volatile fn)(const LongDouble *, T *) = f;
  const Tables &t = tables();
  T r{};
  size_t k = 0;
  for (auto _ : state) {
    fn(&t.a[k], &r);
    benchmark::DoNotOptimize(r);
    k = (k + 1) & (kTable - 1);
  }
}

void register_all() {
  struct A {
    const char *name;
    Arith *baseline;
    void (*inline_sequence)(benchmark::State &, Arith *);
  } ariths[] = {{"__FLDA", x87_add, arith_inline<Op::add>},
                {"__FLDS", x87_sub, arith_inline<Op::sub>},
                {"__FLDM", x87_mul, arith_inline<Op::mul>},
                {"__FLDD", x87_div, arith_inline<Op::div>}};
  for (const A &a : ariths) {
    benchmark::RegisterBenchmark((std::string(a.name) + "/software").c_str(), arith, entry<Arith>(a.name));
    benchmark::RegisterBenchmark((std::string(a.name) + "/x87").c_str(), arith, a.baseline);
    benchmark::RegisterBenchmark((std::string(a.name) + "/x87 inline").c_str(), a.inline_sequence, a.baseline);
  }
  benchmark::RegisterBenchmark("__FLDC/software", compare, entry<Cmp>("__FLDC"));
  benchmark::RegisterBenchmark("__FLDC/x87", compare, &x87_cmp);
  benchmark::RegisterBenchmark("__I4LD/software", from_integer<int>, entry<void(int, LongDouble *)>("__I4LD"));
  benchmark::RegisterBenchmark("__I4LD/x87", from_integer<int>, &x87_i4ld);
  benchmark::RegisterBenchmark("__U4LD/software", from_integer<unsigned>, entry<void(unsigned, LongDouble *)>("__U4LD"));
  benchmark::RegisterBenchmark("__U4LD/x87", from_integer<unsigned>, &x87_u4ld);
  benchmark::RegisterBenchmark("__LDI4/software", to_integer<int>, entry<int(const LongDouble *)>("__LDI4"));
  benchmark::RegisterBenchmark("__LDI4/x87", to_integer<int>, &x87_ldi4);
  benchmark::RegisterBenchmark("__LDU4/software", to_integer<unsigned>, entry<unsigned(const LongDouble *)>("__LDU4"));
  benchmark::RegisterBenchmark("__LDU4/x87", to_integer<unsigned>, &x87_ldu4);
  benchmark::RegisterBenchmark("__RLDU4/software", to_integer<unsigned>, entry<unsigned(const LongDouble *)>("__RLDU4"));
  benchmark::RegisterBenchmark("__RLDU4/x87", to_integer<unsigned>, &x87_rldu4);
  benchmark::RegisterBenchmark("__iFDLD/software", [](benchmark::State &s) {
    widen<double>(s, entry<void(const double *, LongDouble *)>("__iFDLD"), tables().d);
  });
  benchmark::RegisterBenchmark("__iFDLD/x87", [](benchmark::State &s) { widen<double>(s, &x87_fdld, tables().d); });
  benchmark::RegisterBenchmark("__iFSLD/software", [](benchmark::State &s) {
    widen<float>(s, entry<void(const float *, LongDouble *)>("__iFSLD"), tables().f);
  });
  benchmark::RegisterBenchmark("__iFSLD/x87", [](benchmark::State &s) { widen<float>(s, &x87_fsld, tables().f); });
  benchmark::RegisterBenchmark("__iLDFD/software", narrow<double>, entry<void(const LongDouble *, double *)>("__iLDFD"));
  benchmark::RegisterBenchmark("__iLDFD/x87", narrow<double>, &x87_ldfd);
  benchmark::RegisterBenchmark("__iLDFS/software", narrow<float>, entry<void(const LongDouble *, float *)>("__iLDFS"));
  benchmark::RegisterBenchmark("__iLDFS/x87", narrow<float>, &x87_ldfs);
}

} // namespace

int main(int argc, char **argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
