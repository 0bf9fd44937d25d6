// The sampling the accuracy programs share: the interval a row draws its arguments from, the
// number of samples a row takes, and the draw itself.
#pragma once

#include <cmath>
#include <cstdlib>
#include <random>

namespace acc {

// A sampling interval: log-uniform when both ends have one sign and differ by more than a
// factor of 4, otherwise uniform.
struct Interval {
  double lo, hi;
};

// NUMLIB_ACCURACY_SAMPLES, or 20000.
inline int samples() {
  const char *s = std::getenv("NUMLIB_ACCURACY_SAMPLES");
  int n = s ? std::atoi(s) : 0;
  return n > 0 ? n : 20000;
}

inline double draw(std::mt19937_64 &rng, Interval in) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  double lo = in.lo, hi = in.hi;
  bool same_sign = (lo > 0 && hi > 0) || (lo < 0 && hi < 0);
  if (same_sign && std::fabs(hi / lo) > 4.0) {
    double a = std::log(std::fabs(lo)), b = std::log(std::fabs(hi));
    double v = std::exp(a + (b - a) * u(rng));
    if (v < std::fabs(lo)) v = std::fabs(lo); // keep exp's rounding inside the interval
    if (v > std::fabs(hi)) v = std::fabs(hi);
    return lo < 0 ? -v : v;
  }
  return lo + (hi - lo) * u(rng);
}

} // namespace acc
