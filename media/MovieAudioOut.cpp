// The movie's sound output over a device of its own.
#include "media/MovieAudioOut.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio/SoundBuffer.h"

namespace movie {

// Shared with the buffer's notifications, which may still run on the
// mixing thread while the output closes.
struct CMovieAudioOut::Ring {
  std::recursive_mutex lock;
  std::unique_ptr<platform::SoundBuffer> buffer;
  uint32_t part = 0;
  uint32_t size = 0;
  uint64_t written = 0;  // bytes written since opening
  uint64_t played = 0;   // bytes of the parts that have played
  bool wantPlay = false;
  bool running = false;
  bool starved = true;  // the cursor waits for bytes to play

  uint64_t RoundUpToPart(uint64_t n) const { return (n + part - 1) / part * part; }

  void Fill(uint32_t offset, const uint8_t* from, uint32_t bytes) {
    while (bytes > 0) {
      uint8_t* data = nullptr;
      uint32_t length = 0;
      if (buffer->Lock(offset, bytes, &data, &length) != platform::BufferResult::Ok) return;
      if (from) {
        std::memcpy(data, from, length);
        from += length;
      } else {
        std::memset(data, 0, length);
      }
      buffer->Unlock();
      bytes -= length;
      offset = (offset + length) % size;
    }
  }

  void OnPartPlayed(int index) {
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (!buffer) return;
    // A part played is silence until written again: a cursor that runs on
    // before the stop below plays nothing stale.
    Fill(uint32_t(index) * part, nullptr, part);
    played += part;
    if (played >= RoundUpToPart(written)) {
      // Everything written has played.
      if (running) buffer->Stop();
      running = false;
      starved = true;
    }
  }

  uint32_t QueuedLocked() const { return written > played ? uint32_t(written - played) : 0; }
};

CMovieAudioOut::CMovieAudioOut(int parts, uint32_t ringMs, DeviceOpener open)
    : parts_(std::max(1, parts)), ringMs_(std::max<uint32_t>(ringMs, 1)), open_(std::move(open)) {
  if (!open_) open_ = [](const platform::PcmFormat& f) { return platform::OpenAudioDevice(f); };
}

CMovieAudioOut::~CMovieAudioOut() {
  Close();
  device_.reset();
}

bool CMovieAudioOut::Prepare(const platform::PcmFormat& output) {
  if (!device_) device_ = open_(output);
  return device_ != nullptr;
}

bool CMovieAudioOut::Open(int channels, uint32_t rate) {
  Close();
  platform::PcmFormat format;
  format.channels = uint16_t(channels);
  format.rate = rate;
  format.bits = 16;
  if (!format.IsPlayable() || !Prepare()) return false;
  auto ring = std::make_shared<Ring>();
  const uint32_t align = format.BlockAlign();
  const uint64_t perPart = uint64_t(format.BytesPerSecond()) * ringMs_ / 1000 / uint32_t(parts_);
  ring->part = std::max<uint32_t>(align, uint32_t(perPart / align * align));
  ring->size = ring->part * uint32_t(parts_);
  ring->buffer = device_->CreateBuffer(format, ring->size, true);
  if (!ring->buffer) return false;
  std::vector<platform::PositionNotify> notifies;
  std::weak_ptr<Ring> weak = ring;
  for (int i = 0; i < parts_; ++i)
    notifies.push_back({uint32_t(i + 1) * ring->part - 1, [weak, i] {
                          if (auto r = weak.lock()) r->OnPartPlayed(i);
                        }});
  if (!ring->buffer->SetNotifications(std::move(notifies))) return false;
  ring_ = std::move(ring);
  return true;
}

uint32_t CMovieAudioOut::PartSize() const { return ring_ ? ring_->part : 0; }

uint32_t CMovieAudioOut::Room() const {
  if (!ring_) return 0;
  std::lock_guard<std::recursive_mutex> hold(ring_->lock);
  return ring_->size - std::min(ring_->size, ring_->QueuedLocked());
}

uint32_t CMovieAudioOut::Queued() const {
  if (!ring_) return 0;
  // Asking the buffer first lets a clock-driven device catch up.
  if (ring_->buffer) ring_->buffer->IsPlaying();
  std::lock_guard<std::recursive_mutex> hold(ring_->lock);
  return ring_->QueuedLocked();
}

void CMovieAudioOut::Write(const uint8_t* pcm, uint32_t bytes) {
  if (!ring_ || !pcm) return;
  Ring& r = *ring_;
  std::lock_guard<std::recursive_mutex> hold(r.lock);
  if (!r.buffer) return;
  if (r.starved) {
    // The cursor left the written bytes: the new ones start a part of their own.
    r.written = r.RoundUpToPart(r.written);
    r.played = r.written;
    r.buffer->SetPosition(uint32_t(r.written % r.size));
  }
  // More than fits would overwrite what has not played yet.
  bytes = std::min(bytes, r.size - std::min(r.size, r.QueuedLocked()));
  if (bytes == 0) return;
  r.Fill(uint32_t(r.written % r.size), pcm, bytes);
  r.written += bytes;
  if (r.starved) {
    r.starved = false;
    if (r.wantPlay && r.buffer->Play(true) == platform::BufferResult::Ok) r.running = true;
  }
}

void CMovieAudioOut::Play(bool on) {
  if (!ring_) return;
  Ring& r = *ring_;
  std::lock_guard<std::recursive_mutex> hold(r.lock);
  if (!r.buffer) return;
  r.wantPlay = on;
  if (on && !r.running && !r.starved) {
    r.running = r.buffer->Play(true) == platform::BufferResult::Ok;
  } else if (!on && r.running) {
    r.buffer->Stop();
    r.running = false;
  }
}

bool CMovieAudioOut::IsPlaying() const {
  if (!ring_) return false;
  std::lock_guard<std::recursive_mutex> hold(ring_->lock);
  return ring_->running;
}

void CMovieAudioOut::Close() {
  std::unique_ptr<platform::SoundBuffer> buffer;
  if (ring_) {
    std::lock_guard<std::recursive_mutex> hold(ring_->lock);
    if (ring_->buffer && ring_->running) ring_->buffer->Stop();
    buffer = std::move(ring_->buffer);
  }
  buffer.reset();
  ring_.reset();
}

}  // namespace movie
