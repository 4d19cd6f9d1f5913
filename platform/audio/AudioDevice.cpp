// Device base, backend choice and the output level.
#include "platform/audio/AudioDevice.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/audio/MixerCore.h"

namespace platform {

namespace {
std::atomic<AudioBackend> g_backend{AudioBackend::Auto};
// Left level in the low 16 bits, right in the high 16. One atomic word means that a reader on the
// mixing thread never sees a half-changed pair.
std::atomic<uint32_t> g_waveOut{0xFFFFFFFFu};
}  // namespace

AudioDevice::AudioDevice(const PcmFormat& output, uint32_t leadFrames)
    : core_(std::make_shared<MixerCore>(output, leadFrames)) {}

AudioDevice::~AudioDevice() = default;

const PcmFormat& AudioDevice::OutputFormat() const { return core_->Output(); }

std::unique_ptr<SoundBuffer> AudioDevice::CreateBuffer(const PcmFormat& format, uint32_t bytes, bool streaming) {
  // Refuses anything smaller than one whole frame, so the frame count below is at least 1.
  if (!format.IsPlayable() || bytes < format.BlockAlign() || bytes > kMaxBufferBytes) return nullptr;
  auto data = std::make_shared<SoundData>();
  data->format = format;
  // Bytes past the last whole frame are stored but not counted: 10 bytes of 4-byte frames make 2
  // frames.
  data->frames = bytes / format.BlockAlign();
  // 8-bit silence is the middle value.
  data->bytes.assign(bytes, format.bits == 8 ? 0x80 : 0);
  // The mixer returns null when its voices are used up, and the new data is then freed.
  auto voice = core_->AddVoice(std::move(data), streaming);
  if (!voice) return nullptr;
  return std::unique_ptr<SoundBuffer>(new SoundBuffer(core_, std::move(voice)));
}

void AudioDevice::Pump() { core_->Sync(); }

uint64_t AudioDevice::FramesMixed() const { return core_->FramesMixed(); }

void AudioDevice::SetOutputObserver(OutputObserver observer) { core_->SetObserver(std::move(observer)); }

void AudioDevice::SetLevelSource(LevelSource source) { core_->SetLevelSource(source); }

void SetAudioBackend(AudioBackend backend) { g_backend = backend; }
AudioBackend GetAudioBackend() { return g_backend; }

std::unique_ptr<AudioDevice> OpenAudioDevice(const PcmFormat& output) {
  AudioBackend b = g_backend;
  if (b == AudioBackend::Auto) {
    const char* env = std::getenv("ORLO_AUDIO");
    // Only the exact text "null" picks the silent device; any other value, or none, means SDL. A
    // failed SDL open returns null and does not fall back to the null device.
    b = env && std::strcmp(env, "null") == 0 ? AudioBackend::Null : AudioBackend::Sdl;
  }
  return b == AudioBackend::Null ? OpenNullAudioDevice(output) : OpenSdlAudioDevice(output);
}

bool GetWaveOutVolume(uint16_t* left, uint16_t* right) {
  const uint32_t v = g_waveOut;
  if (left) *left = uint16_t(v);
  if (right) *right = uint16_t(v >> 16);
  return true;
}

// Left 0x8000 and right 0xFFFF are stored as 0xFFFF8000.
void SetWaveOutVolume(uint16_t left, uint16_t right) { g_waveOut = uint32_t(left) | uint32_t(right) << 16; }

}  // namespace platform
