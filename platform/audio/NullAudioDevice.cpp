// The silent backend: mixes on the platform clock and throws the result away
// (after showing it to the observer).
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerCore.h"

namespace platform {

namespace {

class NullAudioDevice final : public AudioDevice {
 public:
  // The write cursor leads by one 10 ms pass, as a real device's would.
  explicit NullAudioDevice(const PcmFormat& output) : AudioDevice(output, output.rate / 100) { core_->DriveByClock(); }
};

}  // namespace

std::unique_ptr<AudioDevice> OpenNullAudioDevice(const PcmFormat& output) {
  if (!output.IsPlayable() || output.bits != 16) return nullptr;
  return std::make_unique<NullAudioDevice>(output);
}

}  // namespace platform
