// The 16-channel table over the platform's mixer.
#include "media/SoundDevice.h"

namespace {

// A buffer that stays lost after this many restores is given up on.
constexpr int kLostRetries = 8;

// Runs op once, then restores the buffer and runs it again while the answer is Lost, nine runs at
// the most. Any other result, good or bad, is returned at once. As op can run several times, it
// must be repeatable.
template <typename Op>
platform::BufferResult WithRestore(platform::SoundBuffer& b, Op op) {
  platform::BufferResult r = op();
  for (int i = 0; i < kLostRetries && r == platform::BufferResult::Lost; ++i) {
    b.Restore();
    r = op();
  }
  return r;
}

}  // namespace

CSoundDevice::CSoundDevice() = default;

CSoundDevice::~CSoundDevice() { ReleaseAll(); }

void CSoundDevice::MakeWaveFormat(WaveFormat* format, uint32_t rate, uint16_t bits, bool stereo) {
  if (!format) return;
  *format = WaveFormat{};
  format->wFormatTag = kWaveFormatPcm;
  format->nChannels = stereo ? 2 : 1;
  format->nSamplesPerSec = rate;
  format->wBitsPerSample = bits;
  // Bytes per frame: 16-bit stereo is 2 * 16 / 8 = 4, and at 22050 Hz the average rate below is 4
  // * 22050 = 88200 bytes per second.
  format->nBlockAlign = uint16_t(format->nChannels * bits / 8);
  format->nAvgBytesPerSec = format->nBlockAlign * rate;
  format->cbSize = 0;
}

bool CSoundDevice::Create(platform::Window* /*window*/, uint32_t rate, uint16_t bits, bool stereo) {
  // A second Create starts from an empty table, since the old channels belong to the old output.
  // If opening fails, the device stays uncreated and MakeBuffer returns null.
  ReleaseAll();
  output_ = platform::OpenAudioDevice(platform::PcmFormat{uint16_t(stereo ? 2 : 1), rate, bits});
  return output_ != nullptr;
}

void CSoundDevice::ReleaseAll() {
  // Channels go before the output they were created from.
  ReleaseChannel(-1);
  output_.reset();
}

int CSoundDevice::LowestFreeSlot() const {
  for (int i = 0; i < kChannels; ++i) {
    if (!channels_[i] && !reserved_[i]) return i;
  }
  return -1;
}

std::unique_ptr<platform::SoundBuffer> CSoundDevice::MakeBuffer(uint32_t rate, uint16_t bits, bool stereo,
                                                                uint32_t bytes, uint32_t flags) {
  if (!output_) return nullptr;
  // Only kChannelPositionNotify has an effect here, and it is not among the base flags, so
  // streaming depends on what the caller passes.
  const bool streaming = ((flags | kChannelBaseFlags) & kChannelPositionNotify) != 0;
  return output_->CreateBuffer(platform::PcmFormat{uint16_t(stereo ? 2 : 1), rate, bits}, bytes, streaming);
}

int CSoundDevice::AllocChannel(uint32_t rate, uint16_t bits, bool stereo, uint32_t bytes, uint32_t extraFlags) {
  const int slot = LowestFreeSlot();
  if (slot < 0) return -1;
  // A failed creation stores null, which leaves the slot free.
  channels_[slot] = MakeBuffer(rate, bits, stereo, bytes, extraFlags);
  return channels_[slot] ? slot : -1;
}

// Whatever the slot held is released first. Unlike AllocChannel, the result is 1 or 0, not a slot
// index.
int CSoundDevice::CreateChannel(int index, uint32_t rate, uint16_t bits, bool stereo, uint32_t bytes,
                                uint32_t extraFlags) {
  if (index < 0 || index >= kChannels) return 0;
  ReleaseChannel(index);
  channels_[index] = MakeBuffer(rate, bits, stereo, bytes, extraFlags);
  // Reserved only together with a real buffer, so a failed creation does not keep the slot from
  // others.
  reserved_[index] = channels_[index] != nullptr;
  return channels_[index] ? 1 : 0;
}

int CSoundDevice::DuplicateChannel(int index) {
  if (!output_ || !Valid(index)) return -1;
  const int slot = LowestFreeSlot();
  if (slot < 0) return -1;
  // The copy goes to an ordinary slot: duplicating a reserved channel does not reserve the new
  // one.
  channels_[slot] = channels_[index]->Duplicate();
  return channels_[slot] ? slot : -1;
}

void CSoundDevice::ReleaseChannel(int index) {
  if (index == -1) {
    for (int i = 0; i < kChannels; ++i) ReleaseChannel(i);
    return;
  }
  if (index < 0 || index >= kChannels) return;
  reserved_[index] = false;
  if (!channels_[index]) return;
  // Must come before the reset, as unlocking needs the buffer.
  UnlockChannel(index);
  channels_[index]->Stop();
  channels_[index].reset();
  // UnlockChannel keeps the pointer when it fails. Left here, it would make the next buffer in
  // this slot appear locked, and a lock would return memory of the old one.
  lockData_[index] = nullptr;
  lockLength_[index] = 0;
}

bool CSoundDevice::LockChannel(int index, uint8_t** data, uint32_t* length) {
  if (!Valid(index)) return false;
  return GL_LockDirectSoundAdr(index, 0, channels_[index]->Size(), data, length);
}

// A channel has one lock at a time. While it is held, another call returns the same region and
// ignores the new offset and size, so unlock before asking for a different part. The outputs are
// written only on success.
bool CSoundDevice::GL_LockDirectSoundAdr(int index, uint32_t offset, uint32_t bytes, uint8_t** data, uint32_t* length) {
  if (!Valid(index) || !data || !length) return false;
  if (!lockData_[index]) {
    uint8_t* p = nullptr;
    uint32_t n = 0;
    auto& b = *channels_[index];
    if (WithRestore(b, [&] { return b.Lock(offset, bytes, &p, &n); }) != platform::BufferResult::Ok) return false;
    lockData_[index] = p;
    lockLength_[index] = n;
  }
  *data = lockData_[index];
  *length = lockLength_[index];
  return true;
}

void CSoundDevice::UnlockChannel(int index) {
  if (!Valid(index) || !lockData_[index]) return;
  auto& b = *channels_[index];
  // On failure the lock stays recorded, so a later call can try again.
  if (WithRestore(b, [&] { return b.Unlock(); }) == platform::BufferResult::Ok) {
    lockData_[index] = nullptr;
    lockLength_[index] = 0;
  }
}

void CSoundDevice::Play(int index, bool loop) {
  if (!Valid(index)) return;
  auto& b = *channels_[index];
  // Loss is handled by the retries; the final result is not reported, so callers who need to know
  // ask IsPlaying.
  WithRestore(b, [&] { return b.Play(loop); });
}

void CSoundDevice::Stop(int index) {
  if (Valid(index)) channels_[index]->Stop();
}

uint32_t CSoundDevice::GetPosition(int index) const { return Valid(index) ? channels_[index]->GetPosition() : 0; }

uint32_t CSoundDevice::GetWritePosition(int index) const {
  return Valid(index) ? channels_[index]->GetWritePosition() : 0;
}

void CSoundDevice::SetPosition(int index, uint32_t bytes) {
  if (Valid(index)) channels_[index]->SetPosition(bytes);
}

void CSoundDevice::SetVolume(int index, int32_t volume) {
  if (Valid(index)) channels_[index]->SetVolume(volume);
}

int32_t CSoundDevice::GetVolume(int index) const { return Valid(index) ? channels_[index]->GetVolume() : 0; }

void CSoundDevice::SetPan(int index, int32_t pan) {
  if (Valid(index)) channels_[index]->SetPan(pan);
}

int32_t CSoundDevice::GetPan(int index) const { return Valid(index) ? channels_[index]->GetPan() : 0; }

bool CSoundDevice::IsPlaying(int index) const { return Valid(index) && channels_[index]->IsPlaying(); }

uint32_t CSoundDevice::GetLengthMs(int index) const {
  if (!Valid(index)) return 0;
  const auto& b = *channels_[index];
  const uint32_t perSecond = b.Format().BytesPerSecond();
  // The product is formed in 64 bits because 32 would overflow past about 4.29 million bytes. A
  // buffer of 176400 bytes at 88200 per second gives 2000 ms.
  return perSecond ? uint32_t(uint64_t(b.Size()) * 1000 / perSecond) : 0;
}

// Null both for an index outside the table and for an empty slot. The device keeps ownership, and
// the pointer is dead once the channel is released.
platform::SoundBuffer* CSoundDevice::GetChannel(int index) const {
  return index >= 0 && index < kChannels ? channels_[index].get() : nullptr;
}

bool CSoundDevice::IsReserved(int index) const { return index >= 0 && index < kChannels && reserved_[index]; }
