// The calls flavour's arithmetic: doubles and floats whose every operation is a call into the
// companion run-time, so that algorithms still read as arithmetic. No raw double operator
// belongs in calls-flavour algorithm code; bit-level work goes through bits.hpp.
#pragma once

#include "numlib/frame/companion.hpp"

namespace numlib {

struct CallFloat;

struct CallDouble {
  double v;

  constexpr CallDouble() : v(0.0) {}
  constexpr CallDouble(double x) : v(x) {} // a constant or a value, not an operation

  friend CallDouble operator+(CallDouble a, CallDouble b) { return __FDA(a.v, b.v); }
  friend CallDouble operator-(CallDouble a, CallDouble b) { return __FDS(a.v, b.v); }
  friend CallDouble operator*(CallDouble a, CallDouble b) { return __FDM(a.v, b.v); }
  friend CallDouble operator/(CallDouble a, CallDouble b) { return __FDD(a.v, b.v); }
  CallDouble operator-() const { return __FDN(v); }
  CallDouble &operator+=(CallDouble b) { return *this = *this + b; }
  CallDouble &operator-=(CallDouble b) { return *this = *this - b; }
  CallDouble &operator*=(CallDouble b) { return *this = *this * b; }
  CallDouble &operator/=(CallDouble b) { return *this = *this / b; }

  // __FDC answers -1, 0, 1, or 2 when unordered: every comparison with a NaN is false but !=.
  friend bool operator<(CallDouble a, CallDouble b) { return __FDC(a.v, b.v) == -1; }
  friend bool operator>(CallDouble a, CallDouble b) { return __FDC(a.v, b.v) == 1; }
  friend bool operator<=(CallDouble a, CallDouble b) {
    int c = __FDC(a.v, b.v);
    return c == -1 || c == 0;
  }
  friend bool operator>=(CallDouble a, CallDouble b) {
    int c = __FDC(a.v, b.v);
    return c == 1 || c == 0;
  }
  friend bool operator==(CallDouble a, CallDouble b) { return __FDC(a.v, b.v) == 0; }
  friend bool operator!=(CallDouble a, CallDouble b) { return __FDC(a.v, b.v) != 0; }

  static CallDouble from_int(int i) { return __I4FD(i); }
  static CallDouble from_unsigned(unsigned u) { return __U4FD(u); }
  int to_int_trunc() const { return __FDI4(v); } // 0x80000000 when out of range
  inline CallFloat to_float() const;
};

struct CallFloat {
  float v;

  constexpr CallFloat() : v(0.0f) {}
  constexpr CallFloat(float x) : v(x) {}

  friend CallFloat operator+(CallFloat a, CallFloat b) { return __FSA(a.v, b.v); }
  friend CallFloat operator-(CallFloat a, CallFloat b) { return __FSS(a.v, b.v); }
  friend CallFloat operator*(CallFloat a, CallFloat b) { return __FSM(a.v, b.v); }
  friend CallFloat operator/(CallFloat a, CallFloat b) { return __FSD(a.v, b.v); }
  CallFloat operator-() const { return __FSN(v); }
  CallFloat &operator+=(CallFloat b) { return *this = *this + b; }
  CallFloat &operator-=(CallFloat b) { return *this = *this - b; }
  CallFloat &operator*=(CallFloat b) { return *this = *this * b; }
  CallFloat &operator/=(CallFloat b) { return *this = *this / b; }

  friend bool operator<(CallFloat a, CallFloat b) { return __FSC(a.v, b.v) == -1; }
  friend bool operator>(CallFloat a, CallFloat b) { return __FSC(a.v, b.v) == 1; }
  friend bool operator<=(CallFloat a, CallFloat b) {
    int c = __FSC(a.v, b.v);
    return c == -1 || c == 0;
  }
  friend bool operator>=(CallFloat a, CallFloat b) {
    int c = __FSC(a.v, b.v);
    return c == 1 || c == 0;
  }
  friend bool operator==(CallFloat a, CallFloat b) { return __FSC(a.v, b.v) == 0; }
  friend bool operator!=(CallFloat a, CallFloat b) { return __FSC(a.v, b.v) != 0; }

  static CallFloat from_int(int i) { return __I4FS(i); }
  CallDouble to_double() const { return __FSFD(v); } // exact
};

inline CallFloat CallDouble::to_float() const { return __FDFS(v); }

// A NaN argument that the algorithms leave open comes back quieted, through the companion's add.
inline double quiet_nan(double x) { return (CallDouble(x) + CallDouble(x)).v; }

// Widening and narrowing of the single-precision forms.
inline double widen(float x) { return __FSFD(x); }
inline float narrow(double x) { return __FDFS(x); }

// Doubles handed to the companion unsplit. On i686 the companion loads each double argument
// with one 8-byte load, which waits for the argument slot's stores to reach the cache when the
// slot was written in two 4-byte halves, as GCC writes a double constant that is no float (two
// immediates) and a double built from its fields. These give such a value from the x87
// instead, written by one 8-byte store; elsewhere they are the plain value.

// A double constant, loaded onto the x87 first. Exact: a finite double loads and stores unchanged.
[[gnu::always_inline]] inline double unsplit(double c) {
#if defined(__i386__)
  __asm__("" : "+t"(c));
#endif
  return c;
}

// |x| for a value known not to be a NaN: the x87's fabs, where clearing the bit in integer
// registers would hand the next call two halves.
[[gnu::always_inline]] inline double unsplit_abs(double x) { return __builtin_fabs(x); }

// The double of an int, exact for any int, without a flag: on i686 the x87's fildl.
[[gnu::always_inline]] inline double unsplit_from_int(int n) { return static_cast<double>(n); }

} // namespace numlib
