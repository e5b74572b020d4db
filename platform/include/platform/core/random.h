#pragma once
// One seeded generator per world. Integer draws include the lower and exclude the upper bound;
// float draws include both bounds.

#include <cstdint>

namespace rw {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(uint64_t seed);

  // [lo, hi); returns lo when hi <= lo.
  int Range(int lo, int hi);
  // [lo, hi], both included.
  float Range(float lo, float hi);
  // [0, 1], both included.
  float Value();
  uint32_t NextU32();

 private:
  uint64_t state_[2];
};

}  // namespace rw
