// The silent backend: mixes on the platform clock and throws the result away
// (after showing it to the observer). A 10 ms timer keeps it moving even when
// nobody asks a buffer for its state, so position notifications still come.
#include "platform/Thread.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerCore.h"

namespace platform {

namespace {

constexpr uint32_t kPumpMs = 10;

class NullAudioDevice final : public AudioDevice {
 public:
  // The write cursor leads by one pass, as a real device's would.
  explicit NullAudioDevice(const PcmFormat& output) : AudioDevice(output, output.rate * kPumpMs / 1000) {
    core_->DriveByClock();
    pump_ = std::make_unique<PeriodicTimer>(kPumpMs, [core = core_.get()] { core->Sync(); });
  }
  ~NullAudioDevice() override { pump_.reset(); }

 private:
  std::unique_ptr<PeriodicTimer> pump_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenNullAudioDevice(const PcmFormat& output) {
  if (!output.IsPlayable() || output.bits != 16) return nullptr;
  return std::make_unique<NullAudioDevice>(output);
}

}  // namespace platform
