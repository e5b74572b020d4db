/*
 * Turns a 64-bit seed into a repeatable stream; the draws share two state words, so an added or
 * dropped draw shifts the results after it.
 */
#include "platform/core/random.h"

namespace rw {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  state_[0] = SplitMix(seed);
  // The first call advanced seed, so the two words differ and cannot both be zero, a state NextU32
  // would never leave.
  state_[1] = SplitMix(seed);
}

uint32_t Random::NextU32() {
  // xoroshiro128+: small, fast and the same on every platform.
  const uint64_t s0 = state_[0];
  uint64_t s1 = state_[1];
  const uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
  state_[1] = Rotl(s1, 37);
  return static_cast<uint32_t>(result >> 32);
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widening first keeps hi - lo from overflowing. hi itself is never returned: Range(0, 6) turns
  // a draw of 0x80000000 into 3.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

float Random::Value() {
  // 2^24 + 1 evenly spaced values from 0 to 1, both ends included.
  const uint32_t r = NextU32() % ((1u << 24) + 1u);
  return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace rw
