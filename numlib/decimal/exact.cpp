// Big-integer comparison of m 2^e2 with w 10^q: both sides made integers (10^q is 5^q 2^q, the
// powers of two moved to the side whose exponent is larger), then compared word by word.
#include "numlib/decimal/exact.hpp"

namespace numlib::decimal {
namespace {

constexpr int kWords = 400; // 12,800 bits

struct Big {
  uint32_t w[kWords];
  int n; // words in use, the top one non-zero

  explicit Big(uint64_t v) : n(0) {
    w[0] = uint32_t(v);
    w[1] = uint32_t(v >> 32);
    n = w[1] ? 2 : 1;
  }
  void multiply(uint32_t f) {
    uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      const uint64_t t = uint64_t(w[i]) * f + carry;
      w[i] = uint32_t(t);
      carry = t >> 32;
    }
    if (carry) w[n++] = uint32_t(carry);
  }
  void multiply_pow5(int k) {
    static constexpr uint32_t kSmall[13] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125,
                                           9765625, 48828125, 244140625};
    for (; k >= 13; k -= 13) multiply(1220703125u); // 5^13
    if (k) multiply(kSmall[k]);
  }
  void shift_left(int s) {
    const int words = s / 32, bits = s % 32;
    if (bits) {
      uint32_t carry = 0;
      for (int i = 0; i < n; ++i) {
        const uint32_t v = w[i];
        w[i] = (v << bits) | carry;
        carry = v >> (32 - bits);
      }
      if (carry) w[n++] = carry;
    }
    if (words) {
      for (int i = n - 1; i >= 0; --i) w[i + words] = w[i];
      for (int i = 0; i < words; ++i) w[i] = 0;
      n += words;
    }
  }
};

int compare(const Big &a, const Big &b) {
  if (a.n != b.n) return a.n > b.n ? 1 : -1;
  for (int i = a.n - 1; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] > b.w[i] ? 1 : -1;
  return 0;
}

int bit_length(uint64_t v) { return 64 - __builtin_clzll(v); }

} // namespace

int compare_exact(uint64_t m, int e2, uint64_t w, int q) {
  // log2 of each side within one: m 2^e2 in [2^(a-1), 2^a); w 10^q from floor(q log2 10)
  // (217706 / 2^16, off by at most one over |q| < 20000) to two more.
  const long a = long(bit_length(m)) + e2;
  const long b = long(bit_length(w)) + ((long(q) * 217706) >> 16);
  if (a > b + 3) return 1;
  if (a < b - 3) return -1;
  // The sides are near: q and e2 are then of the extended range's sizes (|q| below 5000), and
  // each integer below is under 2.33 |q| + 200 bits, well inside the words.
  if (q > 5000 || q < -5000) return a > b ? 1 : -1;
  Big left(m), right(w);
  const int s = e2 - q;
  if (q >= 0) right.multiply_pow5(q);
  else left.multiply_pow5(-q);
  if (s >= 0) left.shift_left(s);
  else right.shift_left(-s);
  return compare(left, right);
}

} // namespace numlib::decimal
