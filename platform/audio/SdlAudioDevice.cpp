// The SDL backend: SDL's audio thread pulls mixed blocks from the mixer.
#include <SDL.h>

#include <string>

#include "platform/Log.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerCore.h"

namespace platform {

namespace {

// Both the block size asked of SDL and the lead handed to the base class, so the write cursor runs
// one block ahead. At 22050 Hz that is about 23 ms.
constexpr uint16_t kPeriodFrames = 512;

class SdlAudioDevice final : public AudioDevice {
 public:
  explicit SdlAudioDevice(const PcmFormat& output) : AudioDevice(output, kPeriodFrames) {}

  // The device closes first because the callback still reaches core_ through this object. After a
  // failed Open only the steps that succeeded are undone.
  ~SdlAudioDevice() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the audio thread
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      LogWarning(std::string("audio: cannot start SDL audio: ") + SDL_GetError());
      return false;
    }
    // Set before the device is opened, so that a failure there still lets the destructor release
    // the subsystem.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = int(OutputFormat().rate);
    want.format = AUDIO_S16SYS;
    want.channels = uint8_t(OutputFormat().channels);
    want.samples = kPeriodFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our format to the hardware's.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      LogWarning(std::string("audio: cannot open the sound device: ") + SDL_GetError());
      return false;
    }
    // SDL opens a device paused; the callbacks begin here, once device_ is set.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

 private:
  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // Two bytes a sample: 2048 bytes of stereo make 512 frames.
    const uint32_t frames = uint32_t(len) / (2u * self->OutputFormat().channels);
    auto* out = reinterpret_cast<int16_t*>(stream);
    DueCallbacks due;
    self->core_->Mix(out, frames, due);
    self->core_->Observe(out, frames);
    // Notifications run on SDL's audio thread after the mixing is done, so a slow one holds up the
    // next block.
    for (auto& f : due) f();
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(const PcmFormat& output) {
  if (!output.IsPlayable() || output.bits != 16) return nullptr;
  auto device = std::make_unique<SdlAudioDevice>(output);
  if (!device->Open()) return nullptr;
  return device;
}

}  // namespace platform
