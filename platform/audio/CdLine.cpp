// The CD line's level and output.
#include "platform/audio/CdLine.h"

#include <atomic>

namespace platform {

namespace {
// Packed like the wave-out level: left in the low half, right in the high half.
std::atomic<uint32_t> g_cdLine{0xFFFFFFFFu};
}  // namespace

bool GetCdLineVolume(uint16_t* left, uint16_t* right) {
  const uint32_t v = g_cdLine;
  if (left) *left = uint16_t(v);
  if (right) *right = uint16_t(v >> 16);
  return true;
}

void SetCdLineVolume(uint16_t left, uint16_t right) { g_cdLine = uint32_t(left) | uint32_t(right) << 16; }

std::unique_ptr<AudioDevice> OpenCdLineDevice(const PcmFormat& output) {
  auto device = OpenAudioDevice(output);
  // The mixer calls this function for each block it mixes, so later volume changes reach a device
  // that is already open.
  if (device) device->SetLevelSource(&GetCdLineVolume);
  return device;
}

}  // namespace platform
