#pragma once
// The CD line: a second sound output beside the game's device, with its own
// level (0..65535 per side) applied in place of the wave-out level.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace platform {

// True: the line always exists here.
bool GetCdLineVolume(uint16_t* left, uint16_t* right);
void SetCdLineVolume(uint16_t left, uint16_t right);

// An output of the current backend whose level is the CD line's; null when
// it cannot open.
std::unique_ptr<AudioDevice> OpenCdLineDevice(const PcmFormat& output);

}  // namespace platform
