// Mixing: every playing voice is resampled to the output rate (linear
// interpolation), scaled by its gains and summed with saturation.
#include "platform/audio/MixerCore.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/ByteSpan.h"
#include "platform/Clock.h"
#include "platform/audio/AudioDevice.h"

namespace platform {

namespace {

// Brings both sample widths to the signed 16-bit range: the 8-bit values 0, 128 and 255 become
// -32768, 0 and 32512.
template <int Bits>
inline int32_t SampleAt(const uint8_t* p) {
  if constexpr (Bits == 8) {
    return (int32_t(p[0]) - 128) << 8;
  } else {
    return int16_t(LoadLe16(p));
  }
}

// Notifications whose byte lies in the frames [from, to) just played.
void CollectPassed(const Voice& v, uint32_t from, uint32_t to, DueCallbacks& due) {
  if (v.notifies.empty() || from >= to) return;
  const uint32_t align = v.data->format.BlockAlign();
  // Notifications are set in bytes while the mixer counts frames: with 4-byte frames, frames 10 to
  // 20 cover bytes 40 up to but not including 80.
  const uint64_t lo = uint64_t(from) * align, hi = uint64_t(to) * align;
  for (const auto& n : v.notifies) {
    if (n.offset != kNotifyOnStop && n.offset >= lo && n.offset < hi) due.push_back(n.callback);
  }
}

}  // namespace

// Turns hundredths of a decibel into a 16.16 factor, where 65536 leaves the sample unchanged: -600
// gives 32846, about half. Positive values do not amplify.
int32_t GainOf(int32_t hundredthsDb) {
  if (hundredthsDb <= kVolumeMin) return 0;
  if (hundredthsDb >= 0) return 65536;
  return int32_t(std::lround(65536.0 * std::pow(10.0, hundredthsDb / 2000.0)));
}

MixerCore::MixerCore(const PcmFormat& output, uint32_t leadFrames) : output_(output), leadFrames_(leadFrames) {}

std::shared_ptr<Voice> MixerCore::AddVoice(std::shared_ptr<SoundData> data, bool streaming) {
  static std::atomic<uint64_t> serials{0};
  std::lock_guard<std::mutex> lock(mutex);
  if (voices_.size() >= size_t(kMaxVoices)) return nullptr;
  auto v = std::make_shared<Voice>();
  // Must be read before `data` is moved from on the next line.
  v->frequency = data->format.rate;
  v->data = std::move(data);
  v->streaming = streaming;
  // The counter is shared by all mixers, so serials are unique in the process and start at 1.
  v->serial = ++serials;
  voices_.push_back(v);
  return v;
}

void MixerCore::RemoveVoice(const Voice* voice) {
  std::lock_guard<std::mutex> lock(mutex);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [voice](const auto& v) { return v.get() == voice; }),
                voices_.end());
}

// The caller holds `mutex`. Stop callbacks are only queued here, and a voice that is already
// stopped queues none, so each stop is announced once.
void MixerCore::StopLocked(Voice& v, DueCallbacks& due) {
  if (!v.playing) return;
  v.playing = false;
  for (const auto& n : v.notifies) {
    if (n.offset == kNotifyOnStop) due.push_back(n.callback);
  }
}

namespace {

template <bool Stereo, bool Eight>
inline void ReadFrame(const uint8_t* base, uint32_t frame, int32_t& l, int32_t& r) {
  constexpr uint32_t kBytes = (Stereo ? 2 : 1) * (Eight ? 1 : 2);
  const uint8_t* p = base + size_t(frame) * kBytes;
  // The spaced-out expression is a template argument: SampleAt<8> or SampleAt<16>, called on p.
  l = SampleAt < Eight ? 8 : 16 > (p);
  r = Stereo ? SampleAt < Eight ? 8 : 16 > (p + (Eight ? 1 : 2)) : l;
}

struct Run {
  const uint8_t* base;
  uint64_t step;
  int32_t gl, gr;
};

// Mixes while the frame after the current one still lies inside the buffer,
// so no frame needs a wrap or end test.
template <bool Stereo, bool Eight>
void MixInside(const Run& run, uint64_t& pos, uint64_t insideEnd, int32_t* acc, uint32_t& i, uint32_t frames) {
  for (; i < frames && pos < insideEnd; ++i) {
    const uint32_t idx = uint32_t(pos >> 16);
    const int32_t frac = int32_t(pos & 0xFFFF);
    int32_t l, r;
    ReadFrame<Stereo, Eight>(run.base, idx, l, r);
    if (frac != 0) {
      int32_t l2, r2;
      ReadFrame<Stereo, Eight>(run.base, idx + 1, l2, r2);
      // Linear interpolation: from 100 to 200 with frac 16384, a quarter, gives 125. The product
      // needs 64 bits, since a full-scale difference times the fraction overflows 32.
      l += int32_t((int64_t(l2 - l) * frac) >> 16);
      r += int32_t((int64_t(r2 - r) * frac) >> 16);
    }
    acc[2 * i] += int32_t((int64_t(l) * run.gl) >> 16);
    acc[2 * i + 1] += int32_t((int64_t(r) * run.gr) >> 16);
    pos += run.step;
  }
}

using InsideFn = void (*)(const Run&, uint64_t&, uint64_t, int32_t*, uint32_t&, uint32_t);
using ReadFn = void (*)(const uint8_t*, uint32_t, int32_t&, int32_t&);

}  // namespace

// Adds one voice to the stereo accumulator. Positions are fixed point with 16 fraction bits, and
// the caller holds `mutex`. A voice that ends midway leaves the rest of the block untouched.
void MixerCore::MixVoice(Voice& v, int32_t* acc, uint32_t frames, DueCallbacks& due) {
  const SoundData& d = *v.data;
  // Without a frame, `insideEnd` would underflow and the wrap would divide by zero.
  if (d.frames == 0) return;
  const uint64_t end = uint64_t(d.frames) << 16;
  const uint64_t insideEnd = end - 65536;  // positions whose next frame exists
  // A 22050 Hz voice on a 44100 Hz output steps 32768, half a frame. The minimum of 1 keeps the
  // position moving at very low rates.
  const Run run{d.bytes.data(), std::max<uint64_t>(1, (uint64_t(v.frequency) << 16) / output_.rate), v.gainLeft,
                v.gainRight};
  const bool stereo = d.format.channels == 2, eight = d.format.bits == 8;
  const InsideFn inside = stereo ? (eight ? MixInside<true, true> : MixInside<true, false>)
                                 : (eight ? MixInside<false, true> : MixInside<false, false>);
  const ReadFn read = stereo ? (eight ? ReadFrame<true, true> : ReadFrame<true, false>)
                             : (eight ? ReadFrame<false, true> : ReadFrame<false, false>);
  uint32_t segStart = uint32_t(v.pos >> 16);
  // At the end: a looping voice wraps, any other stops (and starts over from 0).
  auto atEnd = [&]() {
    CollectPassed(v, segStart, d.frames, due);
    segStart = 0;
    if (!v.looping) {
      v.pos = 0;
      StopLocked(v, due);
      return false;
    }
    // Keeps the overshoot so that the loop stays in time: in a 100-frame buffer, position 100.5
    // continues at 0.5.
    v.pos %= end;
    return true;
  };
  for (uint32_t i = 0; i < frames;) {
    if (v.pos >= end && !atEnd()) return;
    inside(run, v.pos, insideEnd, acc, i, frames);
    // A step above one frame can jump over the last frame; the loop then goes back to the end test
    // before reading anything.
    if (i >= frames || v.pos >= end) continue;
    // The last frame: its neighbour is the first one when looping, else itself.
    const uint32_t idx = uint32_t(v.pos >> 16);
    const int32_t frac = int32_t(v.pos & 0xFFFF);
    int32_t l, r;
    read(run.base, idx, l, r);
    if (frac != 0) {
      int32_t l2, r2;
      read(run.base, v.looping ? 0 : idx, l2, r2);
      l += int32_t((int64_t(l2 - l) * frac) >> 16);
      r += int32_t((int64_t(r2 - r) * frac) >> 16);
    }
    acc[2 * i] += int32_t((int64_t(l) * run.gl) >> 16);
    acc[2 * i + 1] += int32_t((int64_t(r) * run.gr) >> 16);
    v.pos += run.step;
    ++i;
  }
  // A voice that reaches its end exactly with the block stops or wraps now instead of one block
  // later.
  if (v.pos >= end && !atEnd()) return;
  // The range excludes the current frame, where the next block's range begins, so a notification
  // is not queued twice in one pass.
  CollectPassed(v, segStart, uint32_t(v.pos >> 16), due);
}

void MixerCore::Mix(int16_t* out, uint32_t frames, DueCallbacks& due) {
  uint16_t wl = 0xFFFF, wr = 0xFFFF;
  // The level is fetched before `mutex` is taken and holds for the whole block. A source that
  // writes nothing leaves full level.
  const LevelSource level = level_.load();
  (level ? level : &GetWaveOutVolume)(&wl, &wr);
  // Full level maps to 65536 so that it changes nothing; multiplying by 65535 would turn 32767
  // into 32766.
  const int64_t ml = wl == 0xFFFF ? 65536 : wl, mr = wr == 0xFFFF ? 65536 : wr;
  std::lock_guard<std::mutex> lock(mutex);
  // Always two sides, even for mono output, and 32 bits wide, so loud voices can add up beyond 16
  // bits before `sat` clamps the result.
  acc_.assign(size_t(frames) * 2, 0);
  for (auto& v : voices_) {
    if (v->playing && !v->lost) MixVoice(*v, acc_.data(), frames, due);
  }
  auto sat = [](int64_t x) { return int16_t(std::clamp<int64_t>(x, -32768, 32767)); };
  if (output_.channels == 2) {
    for (uint32_t i = 0; i < frames; ++i) {
      out[2 * i] = sat((acc_[2 * i] * ml) >> 16);
      out[2 * i + 1] = sat((acc_[2 * i + 1] * mr) >> 16);
    }
  } else {
    for (uint32_t i = 0; i < frames; ++i) {
      // Mono is the average of both sides, each scaled by its own level first.
      out[i] = sat(((acc_[2 * i] * ml >> 16) + (acc_[2 * i + 1] * mr >> 16)) / 2);
    }
  }
}

void MixerCore::DriveByClock() {
  std::lock_guard<std::mutex> lock(pumpMutex_);
  clockDriven_ = true;
  lastMs_ = TickCount();
}

void MixerCore::Sync() {
  DueCallbacks due;
  {
    // Lets one caller pump at a time. Mix takes `mutex` inside this lock, so code that holds
    // `mutex` must not call Sync.
    std::lock_guard<std::mutex> lock(pumpMutex_);
    if (!clockDriven_) return;
    const uint32_t now = TickCount();
    // Unsigned subtraction stays right when the 32-bit tick count wraps past zero.
    elapsedMs_ += uint32_t(now - lastMs_);
    lastMs_ = now;
    // Worked out from the total time, so rounding does not add up: at 44100 Hz, ten 1 ms steps
    // reach 441 frames, where 44 per step would give 440.
    const uint64_t target = elapsedMs_ * output_.rate / 1000;
    if (target <= framesMixed_) return;
    uint64_t todo = target - framesMixed_;
    // A clock that jumps hours ahead is not worth hours of mixing: the rest is skipped.
    const uint64_t cap = uint64_t(output_.rate) * 10;
    if (todo > cap) {
      // Skipped frames count as mixed, or the next call would try to catch up on them. A 60 s jump
      // skips 50 s and mixes 10; voices do not advance through the skipped part.
      framesMixed_ += todo - cap;
      todo = cap;
    }
    constexpr uint32_t kChunk = 1024;
    int16_t chunk[kChunk * 2];
    while (todo > 0) {
      const uint32_t n = uint32_t(std::min<uint64_t>(todo, kChunk));
      Mix(chunk, n, due);
      framesMixed_ += n;
      todo -= n;
      // The observer runs while `pumpMutex_` is held here, so it must not call Sync.
      Observe(chunk, n);
    }
  }
  // Notifications run outside every mixer lock, so they may call their buffer.
  for (auto& f : due) f();
}

void MixerCore::SetObserver(Observer observer) {
  // Waits for an observer call in progress, so the old observer is not called after this returns.
  // An observer cannot replace itself from inside its own call.
  std::lock_guard<std::mutex> lock(observerMutex_);
  observer_ = std::move(observer);
}

void MixerCore::Observe(const int16_t* frames, uint32_t count) {
  outputFrames_ += count;
  std::lock_guard<std::mutex> lock(observerMutex_);
  if (observer_) observer_(frames, count);
}

}  // namespace platform
