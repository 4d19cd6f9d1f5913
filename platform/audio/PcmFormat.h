#pragma once
// Format of a sound buffer or of the mixed output: linear PCM.

#include <cstdint>

namespace platform {

struct PcmFormat {
  uint16_t channels = 2;
  uint32_t rate = 22050;
  uint16_t bits = 16;

  uint16_t BlockAlign() const { return uint16_t(channels * bits / 8); }
  uint32_t BytesPerSecond() const { return BlockAlign() * rate; }
  // Mono or stereo, 8-bit unsigned or 16-bit signed, 100..200000 Hz.
  bool IsPlayable() const {
    return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= kMinRate && rate <= kMaxRate;
  }

  static constexpr uint32_t kMinRate = 100;
  static constexpr uint32_t kMaxRate = 200000;
};

// Attenuation in hundredths of a decibel: 0 is full, -10000 silent.
inline constexpr int32_t kVolumeMax = 0;
inline constexpr int32_t kVolumeMin = -10000;
// Pan in hundredths of a decibel taken off the other side: -10000 left only, 10000 right only.
inline constexpr int32_t kPanLeft = -10000;
inline constexpr int32_t kPanRight = 10000;

}  // namespace platform
