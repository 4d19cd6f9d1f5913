#pragma once
// The world's synchronised random generator: every machine of a network game
// draws the same numbers because the session sets the state each frame.

#include <cstdint>

class CSyncRandom {
 public:
  static constexpr uint32_t kZeroSeed = 0x9E3779B9u;

  explicit CSyncRandom(uint32_t seed = 1) { Seed(seed); }

  // A zero state would stay zero forever: replace it.
  void Seed(uint32_t seed) { state_ = seed ? seed : kZeroSeed; }
  uint32_t State() const { return state_; }

  // Full-period 32-bit xorshift; answers are masked to 31 bits so callers
  // taking a remainder never see a negative value.
  int32_t Draw() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<int32_t>(state_ & 0x7FFFFFFFu);
  }
  int32_t Peek() const { return static_cast<int32_t>(state_ & 0x7FFFFFFFu); }

 private:
  uint32_t state_ = 1;
};
