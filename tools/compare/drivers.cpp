// The drivers, one template over the signature's C++ type: each parameter type says how its
// argument is drawn (into the next slot of its kind in In), passed, shown and, for an
// out-parameter, captured after the call; the result type how the result is captured. The
// signatures whose arguments go together (a polynomial and its length, an order and a real, a
// code word's range) draw them in one step of their own; the export's name says what a draw
// cannot see in the types (an exponent, a count of digits).
#include "tools/compare/drivers.hpp"

#include <cwchar>
#include <tuple>
#include <type_traits>
#include <utility>

namespace cmp {
namespace {

// ---- What the name says about the arguments. ----

enum class Digits { none, significant, fraction, general, single_significant, single_fraction };
struct Hints {
  bool power = false;          // the second real is an exponent: integers and halves are common
  Digits digits = Digits::none; // the int is an ecvt, fcvt or gcvt count of digits
  bool complex_report = false; // a complex reporter's code word
};

Hints hints_of(const std::string &name) {
  Hints h;
  h.power = name.find("POW") != std::string::npos || name.find("pow") != std::string::npos ||
            name.find("PowRR") != std::string::npos;
  bool single = name.rfind("_GR_", 0) == 0;
  if (name.find("fcvt") != std::string::npos) h.digits = single ? Digits::single_fraction : Digits::fraction;
  else if (name.find("ecvt") != std::string::npos) h.digits = single ? Digits::single_significant : Digits::significant;
  else if (name.find("gcvt") != std::string::npos) h.digits = Digits::general;
  h.complex_report = name.rfind("__q", 0) == 0 || name.rfind("__z", 0) == 0;
  return h;
}

// ---- Slots: the i-th parameter of a kind takes In's i-th value of that kind. ----

enum Kind { kD, kF, kX, kL, kN, kU, kC8, kC16, kText, kNone, kKinds };
struct Slots {
  int next[kKinds] = {};
  int take(Kind k) { return next[k]++; }
};

long double x_of(const LD12 &l) {
  long double x = 0;
  std::memcpy(&x, &l, 10);
  return x;
}

void gen_texts(Rng &r, In &in) {
  gen_text(r, in.s, sizeof in.s);
  size_t i = 0;
  for (; in.s[i]; ++i) in.w[i] = (unsigned char)in.s[i];
  in.w[i] = 0;
  if (r.below(50) == 0 && i > 0) in.w[r.below(unsigned(i))] = wchar_t(0x660 + r.below(10)); // a wide digit elsewhere
}

// An input passed by value: no capture after the call.
template <class T> struct ValueState {
  T v;
  T pass() const { return v; }
  void record(Outcome &) const {}
  const void *address() const { return nullptr; }
};
// An out-parameter: a marked value whose address is passed, captured after the call.
template <class T> struct OutState {
  T v;
  T *pass() { return &v; }
  void record(Outcome &o) const { o.val(v); }
  const void *address() const { return &v; }
};

// ---- The parameter types. ----

template <class T> struct Param {}; // a type without its own has no driver (Drawn)

template <> struct Param<double> {
  static constexpr Kind kind = kD;
  static void gen(Rng &r, In &in, int slot, const Hints &h, bool) {
    in.d[slot] = slot == 0 ? gen_double(r) : h.power ? gen_exponent(r) : r.below(10) == 0 ? in.d[0] : gen_double(r);
  }
  static std::string show(const In &in, int slot, bool) { return hex_d(in.d[slot]); }
  struct State : ValueState<double> {
    State(In &in, int slot, bool) : ValueState<double>{in.d[slot]} {}
  };
};
template <> struct Param<float> {
  static constexpr Kind kind = kF;
  static void gen(Rng &r, In &in, int slot, const Hints &h, bool) {
    in.f[slot] = slot == 1 && h.power ? float(gen_exponent(r)) : gen_float(r);
  }
  static std::string show(const In &in, int slot, bool) { return hex_f(in.f[slot]); }
  struct State : ValueState<float> {
    State(In &in, int slot, bool) : ValueState<float>{in.f[slot]} {}
  };
};
template <> struct Param<long double> {
  static constexpr Kind kind = kX;
  static void gen(Rng &r, In &in, int slot, const Hints &h, bool) {
    in.x[slot] = slot == 1 && h.power && r.coin() ? (long double)gen_exponent(r) : gen_x(r);
  }
  static std::string show(const In &in, int slot, bool) { return hex_x(in.x[slot]); }
  struct State : ValueState<long double> {
    State(In &in, int slot, bool) : ValueState<long double>{in.x[slot]} {}
  };
};
// A second extended operand is now and then the first or its negation.
template <> struct Param<LongDouble> {
  static constexpr Kind kind = kL;
  static void gen(Rng &r, In &in, int slot, const Hints &, bool) {
    long double v = gen_x(r);
    if (slot == 1) {
      if (r.below(8) == 0) v = x_of(in.L[0]);
      if (r.below(10) == 0) v = -x_of(in.L[0]);
    }
    in.L[slot] = ld_of(v);
  }
  static std::string show(const In &in, int slot, bool) { return hex_L(in.L[slot]); }
  struct State : ValueState<LongDouble> {
    State(In &in, int slot, bool) : ValueState<LongDouble>{in.L[slot]} {}
  };
};
template <> struct Param<int> {
  static constexpr Kind kind = kN;
  static void gen(Rng &r, In &in, int slot, const Hints &h, bool) {
    switch (h.digits) {
    case Digits::significant: in.n[slot] = int(r.below(22)) - 2; break;
    case Digits::fraction: in.n[slot] = int(r.below(22)) - 3; break;
    case Digits::general: in.n[slot] = int(r.below(20)) - 1; break;
    case Digits::single_significant: in.n[slot] = int(r.below(14)) - 2; break;
    case Digits::single_fraction: in.n[slot] = int(r.below(14)) - 3; break;
    case Digits::none: in.n[slot] = gen_int(r); break;
    }
  }
  static std::string show(const In &in, int slot, bool) { return std::to_string(in.n[slot]); }
  struct State : ValueState<int> {
    State(In &in, int slot, bool) : ValueState<int>{in.n[slot]} {}
  };
};
// A second unsigned (difftime's) is mostly near the first.
template <> struct Param<unsigned> {
  static constexpr Kind kind = kU;
  static void gen(Rng &r, In &in, int slot, const Hints &, bool) {
    in.u[slot] = slot == 0 || r.coin() ? unsigned(gen_int(r)) : in.u[0] + r.below(1000) - 500;
  }
  static std::string show(const In &in, int slot, bool) { return std::to_string(in.u[slot]); }
  struct State : ValueState<unsigned> {
    State(In &in, int slot, bool) : ValueState<unsigned>{in.u[slot]} {}
  };
};
template <> struct Param<unsigned char> {
  static constexpr Kind kind = kU;
  static void gen(Rng &r, In &in, int slot, const Hints &, bool) { in.u[slot] = r.below(256); }
  static std::string show(const In &in, int slot, bool) { return std::to_string(in.u[slot] & 0xFF); }
  struct State : ValueState<unsigned char> {
    State(In &in, int slot, bool) : ValueState<unsigned char>{(unsigned char)in.u[slot]} {}
  };
};
template <> struct Param<MathErrCode> {
  static constexpr Kind kind = kU;
  static void gen(Rng &r, In &in, int slot, const Hints &h, bool) {
    in.u[slot] = h.complex_report && r.coin() ? 0x2047 : gen_code(r);
  }
  static std::string show(const In &in, int slot, bool) {
    char b[16];
    std::snprintf(b, sizeof b, "%04x", in.u[slot]);
    return b;
  }
  struct State : ValueState<MathErrCode> {
    State(In &in, int slot, bool) : ValueState<MathErrCode>{MathErrCode(in.u[slot])} {}
  };
};
// A second complex operand is now and then a small integer.
template <> struct Param<Complex16> {
  static constexpr Kind kind = kC16;
  static void gen(Rng &r, In &in, int slot, const Hints &, bool) {
    gen_c16(r, in.c16[slot]);
    if (slot == 1 && r.below(8) == 0) in.c16[1] = C16{double(int(r.below(9)) - 4), 0.0};
  }
  static std::string show(const In &in, int slot, bool) { return hex_d(in.c16[slot].re) + "," + hex_d(in.c16[slot].im); }
  struct State : ValueState<Complex16> {
    State(In &in, int slot, bool) : ValueState<Complex16>{in.c16[slot]} {}
  };
};
template <> struct Param<Complex8> {
  static constexpr Kind kind = kC8;
  static void gen(Rng &r, In &in, int slot, const Hints &, bool) { gen_c8(r, in.c8[slot]); }
  static std::string show(const In &in, int slot, bool) { return hex_f(in.c8[slot].re) + "," + hex_f(in.c8[slot].im); }
  struct State : ValueState<Complex8> {
    State(In &in, int slot, bool) : ValueState<Complex8>{in.c8[slot]} {}
  };
};

// const T *: an input behind an address.
template <class T> struct Param<const T *> {
  static constexpr Kind kind = Param<T>::kind;
  static void gen(Rng &r, In &in, int slot, const Hints &h, bool sole) { Param<T>::gen(r, in, slot, h, sole); }
  static std::string show(const In &in, int slot, bool sole) { return Param<T>::show(in, slot, sole); }
  struct State {
    T v;
    State(In &in, int slot, bool sole) : v(typename Param<T>::State(in, slot, sole).pass()) {}
    const T *pass() const { return &v; }
    void record(Outcome &) const {}
    const void *address() const { return &v; }
  };
};
struct TextParam {
  static constexpr Kind kind = kText;
  static void gen(Rng &r, In &in, int, const Hints &, bool) { gen_texts(r, in); }
  static std::string show(const In &in, int, bool) { return quote(in.s); }
};
template <> struct Param<const char *> : TextParam {
  struct State : ValueState<const char *> {
    State(In &in, int, bool) : ValueState<const char *>{in.s} {}
  };
};
template <> struct Param<const wchar_t *> : TextParam {
  struct State : ValueState<const wchar_t *> {
    State(In &in, int, bool) : ValueState<const wchar_t *>{in.w} {}
  };
};
// The end of a scan: captured as its offset in the text (-1 for none).
template <class Ch> struct EndParam {
  static constexpr Kind kind = kNone;
  static void gen(Rng &, In &, int, const Hints &, bool) {}
  static std::string show(const In &, int, bool) { return ""; }
  struct State {
    const Ch *text;
    Ch *end = nullptr;
    Ch **pass() { return &end; }
    void record(Outcome &o) const { o.val(long(end ? end - text : -1)); }
    const void *address() const { return nullptr; }
  };
};
template <> struct Param<char **> : EndParam<char> {
  struct State : EndParam<char>::State {
    State(In &in, int, bool) : EndParam<char>::State{in.s} {}
  };
};
template <> struct Param<wchar_t **> : EndParam<wchar_t> {
  struct State : EndParam<wchar_t>::State {
    State(In &in, int, bool) : EndParam<wchar_t>::State{in.w} {}
  };
};

// T *: a result, or, as the only parameter, the value the entry replaces (then in slot 0).
template <class T> struct OutParam {
  static constexpr Kind kind = kNone;
  static void gen(Rng &r, In &in, int, const Hints &h, bool sole) {
    if (sole) Param<T>::gen(r, in, 0, h, sole);
  }
  static std::string show(const In &in, int, bool sole) { return sole ? Param<T>::show(in, 0, sole) : ""; }
};
template <> struct Param<double *> : OutParam<double> {
  struct State : OutState<double> {
    State(In &, int, bool) : OutState<double>{from_bits(0x5A5A5A5A5A5A5A5Aull)} {}
  };
};
template <> struct Param<int *> : OutParam<int> {
  struct State : OutState<int> {
    State(In &, int, bool) : OutState<int>{0x5A5A5A5A} {}
  };
};
template <> struct Param<float *> : OutParam<float> {
  struct State : OutState<float> {
    State(In &in, int, bool sole) : OutState<float>{sole ? in.f[0] : f_from_bits(0x5A5A5A5A)} {}
  };
};
template <> struct Param<LongDouble *> : OutParam<LongDouble> {
  struct State : OutState<LongDouble> {
    State(In &in, int, bool sole) : OutState<LongDouble>{sole ? in.L[0] : LD12{0xA5A5A5A5, 0xA5A5A5A5, 0xA5A5, 0xA5A5}} {}
  };
};
// long double *: always the value the entry replaces (__@DSQRT, __@DEXP).
template <> struct Param<long double *> {
  static constexpr Kind kind = kX;
  static void gen(Rng &r, In &in, int slot, const Hints &, bool) { in.x[slot] = gen_x(r); }
  static std::string show(const In &in, int slot, bool) { return hex_x(in.x[slot]); }
  struct State {
    long double v;
    State(In &in, int slot, bool) : v(in.x[slot]) {}
    long double *pass() { return &v; }
    void record(Outcome &o) const { o.x(v); }
    const void *address() const { return &v; }
  };
};
template <class Ch, size_t N> struct BufferParam {
  static constexpr Kind kind = kNone;
  static void gen(Rng &, In &, int, const Hints &, bool) {}
  static std::string show(const In &, int, bool) { return ""; }
  struct State {
    Ch buf[N];
    State(In &, int, bool) {
      for (Ch &c : buf) c = Ch(0x7E);
      buf[N - 1] = 0;
    }
    Ch *pass() { return buf; }
    void record(Outcome &o) const {
      if constexpr (sizeof(Ch) == 1) o.str(buf, N);
      else o.wstr(buf, N);
    }
    const void *address() const { return buf; }
  };
};
template <> struct Param<char *> : BufferParam<char, 512> {};
template <> struct Param<wchar_t *> : BufferParam<wchar_t, 256> {};
struct ComplexOut {
  static constexpr Kind kind = kNone;
  static void gen(Rng &, In &, int, const Hints &, bool) {}
  static std::string show(const In &, int, bool) { return ""; }
};
template <> struct Param<Complex16 *> : ComplexOut {
  struct State : OutState<Complex16> {
    State(In &, int, bool) : OutState<Complex16>{{from_bits(0x5A5A5A5A5A5A5A5Aull), from_bits(0x5A5A5A5A5A5A5A5Aull)}} {}
  };
};
template <> struct Param<Complex8 *> : ComplexOut {
  struct State : OutState<Complex8> {
    State(In &, int, bool) : OutState<Complex8>{{f_from_bits(0x5A5A5A5A), f_from_bits(0x5A5A5A5A)}} {}
  };
};

// The records: drawn whole, passed as a copy, captured after the call.
template <> struct Param<exception *> {
  static constexpr Kind kind = kNone;
  static void gen(Rng &r, In &in, int, const Hints &, bool) {
    in.e.type = int32_t(r.below(9)) - 1;
    in.e.name = kNames[r.below(sizeof kNames / sizeof kNames[0])];
    in.e.arg1 = gen_double(r);
    in.e.arg2 = gen_double(r);
    in.e.retval = gen_double(r);
  }
  static std::string show(const In &in, int, bool) {
    return std::to_string(in.e.type) + " " + in.e.name + " " + hex_d(in.e.arg1) + " " + hex_d(in.e.arg2) + " " +
           hex_d(in.e.retval);
  }
  struct State {
    Exc e;
    const char *given;
    State(In &in, int, bool) : e(in.e), given(in.e.name) {}
    Exc *pass() { return &e; }
    void record(Outcome &o) const {
      o.val(e.type);
      o.val(e.name == given);
      o.val(e.arg1);
      o.val(e.arg2);
      o.val(e.retval);
    }
    const void *address() const { return &e; }
  };
};
template <> struct Param<CvtRequest *> {
  static constexpr Kind kind = kNone;
  static void gen(Rng &r, In &in, int, const Hints &, bool) {
    std::memset(&in.cvt, 0, sizeof in.cvt);
    static const int forms[] = {1, 2, 4};
    in.cvt.flags = forms[r.below(3)] | int(r.below(8) << 3);
    if (r.below(20) == 0) in.cvt.flags = int(r.below(256));
    in.cvt.precision = int(r.below(24)) - 2;
    in.cvt.scale = int(r.below(9)) - 3;
    // Now and then a precision or (fixed form) scale far beyond any text: counts near the ends
    // of their range, and around 2^24.
    static const int64_t far[] = {(1 << 24) - 1, 1 << 24, (1 << 24) + 1, -(1 << 24), -(1 << 24) - 1,
                                  -(1 << 24) + 1, (1 << 24) - 50, -(1 << 24) + 50, 1 << 30, -(1 << 30),
                                  2147483647, -2147483647 - 1, 2147483600, -2147483600, 100000, -100000};
    const int nfar = int(sizeof far / sizeof far[0]);
    if (r.below(4) == 0) in.cvt.precision = int(far[r.below(nfar)] + (r.coin() ? int(r.below(9)) - 4 : 0));
    if ((in.cvt.flags & 2) && r.below(4) == 0) in.cvt.scale = int(far[r.below(nfar)] + (r.coin() ? int(r.below(9)) - 4 : 0));
    static const int letters[] = {'E', 'e', 'D', 'd', 'Q', 0};
    in.cvt.expLetter = letters[r.below(6)];
    in.cvt.expWidth = int(r.below(6));
    in.cvt.sign = in.cvt.point = 0x55;
  }
  static std::string show(const In &in, int, bool) {
    char b[128];
    std::snprintf(b, sizeof b, "prec %d scale %d flags %02x letter %d width %d", in.cvt.precision, in.cvt.scale,
                  in.cvt.flags, in.cvt.expLetter, in.cvt.expWidth);
    return b;
  }
  struct State : OutState<Cvt> {
    State(In &in, int, bool) : OutState<Cvt>{in.cvt} {}
  };
};

// ---- The result types. ----

// A pointer result: which argument it is (-1 for none), and for a text of the library's own
// its characters.
template <class R, class Tuple> void capture_result(Outcome &o, R r, const Tuple &states) {
  if constexpr (std::is_pointer_v<R>) {
    int which = -1, i = 0;
    std::apply([&](const auto &...s) { ((which = s.address() == static_cast<const void *>(r) ? i : which, ++i), ...); },
               states);
    o.val(which);
    if constexpr (std::is_same_v<R, char *>) {
      if (which < 0) o.str(r, 64);
    } else if constexpr (std::is_same_v<R, wchar_t *>) {
      if (which < 0) o.wstr(r, 64);
    }
  } else if constexpr (std::is_same_v<R, long double>) {
    o.x(r);
  } else if constexpr (std::is_same_v<R, LongDouble>) {
    o.put(&r, 10); // the slot's last two bytes are not the value's
  } else {
    o.val(r);
  }
}

// ---- The drivers. ----

// Signatures whose arguments are drawn together, in one step of their own.
template <class Sig> struct Draw {
  static constexpr bool own = false;
};

template <class Sig> struct Typed;
template <class R, class... A> struct Typed<R(A...)> {
  static constexpr bool sole = sizeof...(A) == 1;
  static void gen(Rng &r, In &in, const Hints &h) {
    if constexpr (Draw<R(A...)>::own) {
      Draw<R(A...)>::gen(r, in);
    } else {
      Slots s;
      (Param<A>::gen(r, in, s.take(Param<A>::kind), h, sole), ...);
    }
  }
  static std::string show(const In &in) {
    Slots s;
    std::string t;
    [[maybe_unused]] auto add = [&](const std::string &p) {
      if (!p.empty()) t += (t.empty() ? "" : " ") + p;
    };
    (add(Param<A>::show(in, s.take(Param<A>::kind), sole)), ...);
    if (sizeof...(A) == 0 && (in.env.pre_sw || in.env.pre_mx)) {
      char b[64];
      std::snprintf(b, sizeof b, "x87 flags %02x sse flags %02x", in.env.pre_sw, in.env.pre_mx);
      t = b;
    }
    return t.empty() ? "()" : t;
  }
  static void call(void *fn, In &in, Outcome &o) {
    Slots s;
    std::tuple<typename Param<A>::State...> st{typename Param<A>::State(in, s.take(Param<A>::kind), sole)...};
    auto *f = reinterpret_cast<R (*)(A...)>(fn);
    if constexpr (std::is_void_v<R>) {
      std::apply([&](auto &...a) { f(a.pass()...); }, st);
    } else {
      R r = std::apply([&](auto &...a) { return f(a.pass()...); }, st);
      capture_result(o, r, st);
    }
    std::apply([&](const auto &...a) { (a.record(o), ...); }, st);
  }
};

template <class T, class... U> constexpr bool among = (std::is_same_v<T, U> || ...);

template <class R, class... A> Group group_of(const std::string &name, R (*)(A...)) {
  if (sizeof...(A) == 0) return Group::Frame;
  if ((among<A, MathErrCode, exception *> || ...) || std::is_same_v<std::tuple<A...>, std::tuple<double, unsigned>> ||
      std::is_same_v<std::tuple<A...>, std::tuple<double, unsigned char>>)
    return Group::Report;
  if ((among<A, Complex8, Complex16, Complex8 *, Complex16 *> || ... || among<R, Complex8, Complex16, Complex8 *, Complex16 *>))
    return Group::Complex;
  if ((among<A, const char *, const wchar_t *, char *, wchar_t *, char **, wchar_t **, CvtRequest *, FormatSpec *> || ... ||
       among<R, char *, wchar_t *>) ||
      std::is_same_v<R(A...), int(const double *, float *)>)
    return Group::Decimal;
  if ((among<A, LongDouble *, const LongDouble *> || ... || std::is_same_v<R, LongDouble>)) return Group::Extended;
  if (name == "j0" || name == "j1" || name == "y0" || name == "y1" || std::is_same_v<R(A...), double(int, double)>)
    return Group::Bessel;
  return Group::Real;
}

template <class T> concept Drawn = requires { Param<T>::kind; };

// A signature is driven whole by a Typed of its own, or parameter by parameter.
template <class Sig> concept Whole = requires { Typed<Sig>::whole; };
template <class Sig> struct Parts;
template <class R, class... A> struct Parts<R(A...)> {
  using Result = R;
  static constexpr bool drawn = Whole<R(A...)> || (Drawn<A> && ...);
};

// The driver of a signature; false for one with a parameter type no driver draws (a handler).
template <class Sig> bool fill(const std::string &name, Driver &dv) {
  using R = typename Parts<Sig>::Result;
  if constexpr (std::is_pointer_v<R> && std::is_function_v<std::remove_pointer_t<R>>) {
    // A getter: the routine it returns (the export of its name without "__get") is driven.
    dv.via = name.substr(5);
    return fill<std::remove_pointer_t<R>>(dv.via, dv);
  } else if constexpr (!Parts<Sig>::drawn) {
    return false;
  } else {
    Hints h = hints_of(name);
    dv.group = group_of(name, static_cast<Sig *>(nullptr));
    dv.gen = [h](Rng &r, In &in) { Typed<Sig>::gen(r, in, h); };
    dv.call = [](void *fn, In &in, Outcome &o) { Typed<Sig>::call(fn, in, o); };
    dv.show = [](const In &in) { return Typed<Sig>::show(in); };
    return true;
  }
}

// ---- The draws of their own. ----

// _status87, _clear87: flags raised before the call.
template <> struct Draw<unsigned()> {
  static constexpr bool own = true;
  static void gen(Rng &r, In &in) {
    in.env.pre_sw = uint16_t(r.below(64));
    in.env.pre_mx = r.below(64);
  }
};
// jn, yn: small orders and orders of a few hundred.
template <> struct Draw<double(int, double)> {
  static constexpr bool own = true;
  static void gen(Rng &r, In &in) {
    unsigned k = r.below(10);
    in.n[0] = k < 6 ? int(r.below(21)) - 10 : int(r.below(601)) - 300;
    in.d[0] = gen_double(r);
  }
};
// IF@IPOW: small bases, exponents around the wrap of 32 bits.
template <> struct Draw<int(int, int)> {
  static constexpr bool own = true;
  static void gen(Rng &r, In &in) {
    in.n[0] = r.below(4) == 0 ? int(r.below(7)) - 3 : gen_int(r);
    in.n[1] = r.below(2) ? int(r.below(70)) - 5 : gen_int(r);
  }
};
// __LDI4, __LDU4, __RLDU4: integers and halves beside arbitrary extended values.
struct IntegerDraw {
  static constexpr bool own = true;
  static void gen(Rng &r, In &in) {
    long double v = gen_x(r);
    if (r.coin()) v = (long double)(double(gen_int(r)) + (r.coin() ? r.unit() : 0.0)) * (r.below(8) == 0 ? 2 : 1);
    in.L[0] = ld_of(v);
  }
};
template <> struct Draw<int(const LongDouble *)> : IntegerDraw {};
template <> struct Draw<unsigned(const LongDouble *)> : IntegerDraw {};
// __LDcvt: doubles as often as extended values.
template <> struct Draw<void(const LongDouble *, CvtRequest *, char *)> {
  static constexpr bool own = true;
  static void gen(Rng &r, In &in) {
    in.L[0] = ld_of(r.coin() ? (long double)gen_double(r) : gen_x(r));
    Param<CvtRequest *>::gen(r, in, 0, Hints{}, false);
  }
};
// __@DSQRT, __@DEXP: mostly the function indices that call them.
struct StackDraw {
  static constexpr bool own = true;
  static void gen(Rng &r, In &in) {
    in.x[0] = gen_x(r);
    in.x[1] = gen_x(r);
    in.u[0] = r.below(4) ? 1 + r.below(4) : r.below(32);
  }
};
template <> struct Draw<int(long double *, unsigned, long double)> : StackDraw {};
template <> struct Draw<int(long double *, unsigned)> : StackDraw {};
// __log87_err, __math87_err: zeros, and function indices (the byte one always one).
template <> struct Draw<double(double, unsigned)> {
  static constexpr bool own = true;
  static void gen(Rng &r, In &in) {
    in.d[0] = gen_double(r);
    if (r.below(4) == 0) in.d[0] = r.coin() ? 0.0 : -0.0;
    in.u[0] = r.below(8) ? r.below(24) : r.u32();
  }
};
template <> struct Draw<double(double, unsigned char)> {
  static constexpr bool own = true;
  static void gen(Rng &r, In &in) {
    Draw<double(double, unsigned)>::gen(r, in);
    in.u[0] %= 24;
  }
};
// __cnvd2f: doubles near floats as often as any.
template <> struct Draw<int(const double *, float *)> {
  static constexpr bool own = true;
  static void gen(Rng &r, In &in) { in.d[0] = r.coin() ? gen_double(r) : double(gen_float(r)) * (1 + (r.unit() - 0.5) * 1e-9); }
};

// _EvalPoly, _OddPoly: a length of up to 12 (now and then below zero) over 16 coefficients.
template <> struct Typed<double(double, const double *, int)> {
  static constexpr bool whole = true;
  static void gen(Rng &r, In &in, const Hints &) {
    in.d[0] = r.coin() ? gen_double(r) : 4 * r.unit() - 2;
    in.n[0] = int(r.below(13));
    if (r.below(50) == 0) in.n[0] = -int(r.below(3));
    for (int i = 0; i < 16; ++i) in.coef[i] = r.below(4) ? (2 * r.unit() - 1) * std::ldexp(1.0, -int(r.below(30))) : gen_double(r);
  }
  static void call(void *fn, In &in, Outcome &o) {
    o.val(reinterpret_cast<double (*)(double, const double *, int)>(fn)(in.d[0], in.coef, in.n[0]));
  }
  static std::string show(const In &in) {
    std::string t = hex_d(in.d[0]) + " n=" + std::to_string(in.n[0]) + " c=";
    for (int i = 0; i <= in.n[0] && i < 16; ++i) t += hex_d(in.coef[i]) + ",";
    return t;
  }
};

// _EFG_Format: a double behind the argument cursor, a format of every conversion and width.
template <> struct Typed<char *(char *, char **, FormatSpec *)> {
  static constexpr bool whole = true;
  static void gen(Rng &r, In &in, const Hints &) {
    in.d[0] = gen_double(r);
    std::memset(&in.spec, 0, sizeof in.spec);
    in.spec.width = int(r.below(45)) - 2;
    in.spec.precision = r.below(8) == 0 ? -1 : int(r.below(20));
    if (r.below(8) == 0) { // far beyond any text: the counts near the ends of their range, and around 2^24
      static const int far[] = {(1 << 24) - 1, 1 << 24, -(1 << 24), -(1 << 24) - 1, 2147483647, -2147483647 - 1};
      in.spec.precision = far[r.below(6)];
    }
    in.spec.conversion = "eEfgG"[r.below(5)];
    in.spec.fill = r.coin() ? '0' : ' ';
    if (r.below(16) == 0) { // widths far from the text: negative ones, or zero fill to the asterisks
      static const int far[] = {-(1 << 30), -(1 << 30) - 1, -2147483647 - 1, -2147483647 + 20, 1 << 30, 2147483647};
      in.spec.width = far[r.below(6)];
      if (in.spec.width > 0) in.spec.fill = '0';
    }
    in.spec.protocol = uint8_t(r.coin() ? 0 : 1 + r.below(3));
    unsigned flags = r.below(16);
    in.spec.flagsByte = uint8_t(flags);
    in.spec.flagsWord = uint16_t(flags | (r.below(8) == 0 ? r.u32() & 0xFFF0 : 0));
    if (in.spec.width >= (1 << 30)) { // no padding with blanks on the left or right
      in.spec.flagsByte &= uint8_t(~8u);
      in.spec.flagsWord &= uint16_t(~8u);
    }
    in.spec.prefixLen = 0;
    in.spec.leadZeros = 0;
  }
  static void call(void *fn, In &in, Outcome &o) {
    char buf[512];
    std::memset(buf, 0x7E, sizeof buf);
    buf[sizeof buf - 1] = 0;
    Spec sp = in.spec;
    double arg[2] = {in.d[0], 0.0};
    char *cursor = reinterpret_cast<char *>(arg);
    char *t = reinterpret_cast<char *(*)(char *, char **, Spec *)>(fn)(buf, &cursor, &sp);
    o.val(t == buf);
    o.val(cursor - reinterpret_cast<char *>(arg));
    o.val(sp);
    o.str(buf, sizeof buf);
  }
  static std::string show(const In &in) {
    char b[128];
    std::snprintf(b, sizeof b, " %%%c width %d prec %d fill '%c' protocol %d flags %02x/%04x", in.spec.conversion,
                  in.spec.width, in.spec.precision, in.spec.fill, in.spec.protocol, in.spec.flagsByte,
                  in.spec.flagsWord);
    return hex_d(in.d[0]) + b;
  }
};

// ---- Every signature of the table. ----

struct Signature {
  const char *text;
  bool (*fill)(const std::string &name, Driver &dv);
};
#define NUMLIB_SIGNATURE(text, ...) {text, &fill<__VA_ARGS__>},
const Signature kSignatures[] = {
#include "export_signatures.inc"
};
#undef NUMLIB_SIGNATURE

} // namespace

bool make_driver(const std::string &name, const std::string &sig, Driver &dv, std::string &skip) {
  if (name == "_set_matherr") {
    skip = "the harness installs its handler through it around every call of every export";
    return false;
  }
  for (const Signature &s : kSignatures)
    if (sig == s.text && s.fill(name, dv)) return true;
  skip = "no driver for the signature '" + sig + "'";
  return false;
}

} // namespace cmp
