// Buffer operations: each takes the mixer's lock for the voice's state and
// runs due notifications after leaving it.
#include "platform/audio/SoundBuffer.h"

#include <algorithm>

#include "platform/audio/MixerCore.h"

namespace platform {

namespace {
// Call with the mutex released: a notification may call Play or Stop, which lock it again, and it
// is not recursive.
void Run(DueCallbacks& due) {
  for (auto& f : due) f();
}
// The caller holds the mutex. Volume -600 with pan 1000 gives GainOf(-1600) left and GainOf(-600)
// right; pan -1000 swaps the two.
void UpdateGains(Voice& v) {
  // Pan takes its amount off the far side only, so pan 0 leaves both at the volume.
  v.gainLeft = GainOf(v.volume - std::max(0, v.pan));
  v.gainRight = GainOf(v.volume + std::min(0, v.pan));
}
}  // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<MixerCore> core, std::shared_ptr<Voice> voice)
    : core_(std::move(core)), voice_(std::move(voice)) {}

// Takes only the voice out of the mixer; the bytes live on while a duplicate's voice shares them.
SoundBuffer::~SoundBuffer() { core_->RemoveVoice(voice_.get()); }

const PcmFormat& SoundBuffer::Format() const { return voice_->data->format; }
uint32_t SoundBuffer::Size() const { return uint32_t(voice_->data->bytes.size()); }
bool SoundBuffer::IsStreaming() const { return voice_->streaming; }
uint64_t SoundBuffer::Serial() const { return voice_->serial; }

BufferResult SoundBuffer::Lock(uint32_t offset, uint32_t bytes, uint8_t** data, uint32_t* length) {
  if (!data || !length) return BufferResult::Failed;
  std::lock_guard<std::mutex> lock(core_->mutex);
  if (voice_->lost) return BufferResult::Lost;
  auto& b = voice_->data->bytes;
  // Rejecting an offset past the end also keeps the subtraction below from wrapping. With 1000
  // bytes, offset 900 and a request for 200 yield a length of 100; the region does not wrap to the
  // start.
  if (bytes == 0 || offset >= b.size()) return BufferResult::Failed;
  *data = b.data() + offset;
  *length = uint32_t(std::min<size_t>(bytes, b.size() - offset));
  return BufferResult::Ok;
}

// Lock hands out the sound bytes themselves, so there is nothing to copy back; the result only
// tells whether the buffer was lost meanwhile.
BufferResult SoundBuffer::Unlock() {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return voice_->lost ? BufferResult::Lost : BufferResult::Ok;
}

BufferResult SoundBuffer::Play(bool loop) {
  // A clock-driven mixer first catches up with the time already gone, so the change counts from
  // now and not from the last sync. It runs before the lock because mixing works on the voices
  // that this mutex guards. The other calls that sync do so for the same reason.
  core_->Sync();
  std::lock_guard<std::mutex> lock(core_->mutex);
  if (voice_->lost) return BufferResult::Lost;
  // The position is left alone, so playing starts wherever it stands, and a call on a playing
  // buffer changes only the looping.
  voice_->looping = loop;
  voice_->playing = true;
  return BufferResult::Ok;
}

void SoundBuffer::Stop() {
  core_->Sync();
  DueCallbacks due;
  {
    std::lock_guard<std::mutex> lock(core_->mutex);
    MixerCore::StopLocked(*voice_, due);
  }
  Run(due);
}

bool SoundBuffer::IsPlaying() const {
  core_->Sync();
  std::lock_guard<std::mutex> lock(core_->mutex);
  return voice_->playing;
}

bool SoundBuffer::IsLooping() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return voice_->looping;
}

uint32_t SoundBuffer::GetPosition() const {
  core_->Sync();
  std::lock_guard<std::mutex> lock(core_->mutex);
  const SoundData& d = *voice_->data;
  if (d.frames == 0) return 0;
  // The shift drops the fraction and the modulo turns a position at the very end into 0. Frame
  // 100.5 of 16-bit stereo reads as byte 400.
  return uint32_t((voice_->pos >> 16) % d.frames) * d.format.BlockAlign();
}

uint32_t SoundBuffer::GetWritePosition() const {
  core_->Sync();
  std::lock_guard<std::mutex> lock(core_->mutex);
  const Voice& v = *voice_;
  const SoundData& d = *v.data;
  if (d.frames == 0) return 0;
  uint64_t frame = (v.pos >> 16) % d.frames;
  // The lead is counted in output frames, so it is scaled to the voice's own rate and rounded up
  // to stay clear of frames already taken. A lead of 220 at 22050 Hz is 79.8 frames for a voice at
  // 8000 Hz, hence 80. A stopped voice has no lead.
  if (v.playing) {
    // The mixer has already taken the frames of its next pass.
    const uint64_t lead =
        (uint64_t(core_->LeadFrames()) * v.frequency + core_->Output().rate - 1) / core_->Output().rate;
    frame = (frame + lead) % d.frames;
  }
  return uint32_t(frame) * d.format.BlockAlign();
}

bool SoundBuffer::SetPosition(uint32_t bytes) {
  core_->Sync();
  std::lock_guard<std::mutex> lock(core_->mutex);
  const SoundData& d = *voice_->data;
  if (bytes >= d.bytes.size()) return false;
  // Rounds down to a whole frame: byte 10 of 16-bit stereo becomes frame 2. Widening before the
  // shift keeps frames from 65536 up from overflowing.
  voice_->pos = uint64_t(bytes / d.format.BlockAlign()) << 16;
  return true;
}

void SoundBuffer::SetVolume(int32_t hundredthsDb) {
  core_->Sync();
  std::lock_guard<std::mutex> lock(core_->mutex);
  voice_->volume = std::clamp(hundredthsDb, kVolumeMin, kVolumeMax);
  UpdateGains(*voice_);
}

int32_t SoundBuffer::GetVolume() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return voice_->volume;
}

void SoundBuffer::SetPan(int32_t pan) {
  core_->Sync();
  std::lock_guard<std::mutex> lock(core_->mutex);
  voice_->pan = std::clamp(pan, kPanLeft, kPanRight);
  UpdateGains(*voice_);
}

int32_t SoundBuffer::GetPan() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return voice_->pan;
}

bool SoundBuffer::SetFrequency(uint32_t hz) {
  if (hz != 0 && (hz < PcmFormat::kMinRate || hz > PcmFormat::kMaxRate)) return false;
  core_->Sync();
  std::lock_guard<std::mutex> lock(core_->mutex);
  voice_->frequency = hz == 0 ? voice_->data->format.rate : hz;
  return true;
}

uint32_t SoundBuffer::GetFrequency() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return voice_->frequency;
}

bool SoundBuffer::SetNotifications(std::vector<PositionNotify> notifies) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  if (!voice_->streaming || voice_->playing) return false;
  for (const auto& n : notifies) {
    // The whole list is checked before it replaces the old one, so one bad entry changes nothing.
    // kNotifyOnStop is let through first, as it would fail the range test. An empty list clears
    // the notifications.
    if (!n.callback || (n.offset != kNotifyOnStop && n.offset >= voice_->data->bytes.size())) return false;
  }
  voice_->notifies = std::move(notifies);
  return true;
}

// Copies volume, pan and frequency only; looping and notifications are not carried over. A lost
// buffer gives null.
std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const {
  int32_t volume, pan;
  uint32_t frequency;
  {
    std::lock_guard<std::mutex> lock(core_->mutex);
    if (voice_->lost) return nullptr;
    volume = voice_->volume;
    pan = voice_->pan;
    frequency = voice_->frequency;
  }
  auto v = core_->AddVoice(voice_->data, voice_->streaming);
  if (!v) return nullptr;
  {
    std::lock_guard<std::mutex> lock(core_->mutex);
    v->volume = volume;
    v->pan = pan;
    v->frequency = frequency;
    UpdateGains(*v);
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SoundBuffer>(new SoundBuffer(core_, std::move(v)));
}

// Clears the flag and no more: the bytes are not refilled and playing does not resume.
bool SoundBuffer::Restore() {
  std::lock_guard<std::mutex> lock(core_->mutex);
  voice_->lost = false;
  return true;
}

void SoundBuffer::MarkLost() {
  DueCallbacks due;
  {
    std::lock_guard<std::mutex> lock(core_->mutex);
    MixerCore::StopLocked(*voice_, due);
    voice_->lost = true;
  }
  // The lost flag is already set here, so a stop notification that calls Play gets Lost.
  Run(due);
}

}  // namespace platform
