// Channel reuse, eviction and positional volume and pan.
#include "media/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "media/Adpcm.h"
#include "media/WaveFile.h"
#include "platform/Paths.h"

namespace {

// Computed once, as the positional pan formula wants them.
const double kPi = std::acos(-1.0);
const double kHalfPi = kPi / 2;
const double kQuarterPi = kPi / 4;

}  // namespace

// Remembers the wave-out volume before SetMasterVolume can change it. The destructor puts it back,
// but only if it could be read here.
CSoundManager::CSoundManager() {
  hasSavedWaveOut_ = platform::GetWaveOutVolume(&savedWaveOutLeft_, &savedWaveOutRight_);
}

CSoundManager::~CSoundManager() {
  for (int i = 0; i < kChannels; ++i) Forget(i);
  if (device_) device_->ReleaseAll();
  device_.reset();
  if (hasSavedWaveOut_) platform::SetWaveOutVolume(savedWaveOutLeft_, savedWaveOutRight_);
}

bool CSoundManager::Open(platform::Window* mainWindow) {
  Adpcm_Init(kAdpcmLibraryVersion);
  device_ = std::make_unique<CSoundDevice>();
  if (!device_->Create(mainWindow, 22050, 16, true)) {
    // Without an output there is no device at all, and the null device_ is what the other methods
    // test for.
    device_.reset();
    return false;
  }
  return true;
}

// A name alone proves nothing, since others can release or refill a slot through GetDevice. The
// serial stored by GetSlot must match the buffer now in the slot. The channel must be within 0-15;
// it is not checked here.
bool CSoundManager::Holds(int channel) const {
  if (!device_ || names_[channel].empty() || device_->IsReserved(channel)) return false;
  const platform::SoundBuffer* b = device_->GetChannel(channel);
  return b && b->Serial() == serials_[channel];
}

void CSoundManager::Forget(int channel) {
  names_[channel].clear();
  serials_[channel] = 0;
}

int CSoundManager::Play(std::string_view name, int priority, int volume, int pan, bool loop) {
  if (!device_) return -1;
  const int channel = GetSlot(name, priority);
  if (channel < 0) return -1;
  // Maps 0..100 to -5000..0: volume 50 becomes -2500. Pan is scaled alike below, from -100..100 to
  // -5000..5000.
  device_->SetVolume(channel, (volume - 100) * 5000 / 100);
  const int p = swap_ ? -pan : pan;
  device_->SetPan(channel, p * 5000 / 100);
  // Volume 0 only prepares the sample.
  if (volume != 0) device_->Play(channel, loop);
  return channel;
}

int CSoundManager::PlayAt(std::string_view name, int priority, int volume, int x, int y, bool loop) {
  // Widened before subtracting and squaring, so distant coordinates do not overflow an int.
  const int64_t dx = int64_t(x) - listenerX_, dy = int64_t(y) - listenerY_;
  const int64_t d2 = dx * dx + dy * dy;
  // Out of range ends here, before any slot is looked for or evicted.
  if (d2 >= int64_t(radius_) * radius_) return -1;
  const int64_t dist = int64_t(std::sqrt(double(d2)));
  int factor = 100, pan = 0;
  // Closer than 6 the sound is centred at full volume. Beyond that it loses at most a quarter:
  // with radius 106 and distance 56 the factor is 100 - 50 * 25 / 100 = 88, with integer division.
  if (dist >= 6) {
    // dist < radius here, so radius > 6.
    factor = int(std::clamp<int64_t>(100 + (6 - dist) * 25 / (int64_t(radius_) - 6), 0, 100));
    double a = dx == 0 ? (dy > 0 ? kHalfPi : -kHalfPi) : std::atan2(double(dy), double(dx));
    // Turning by 45 degrees puts the pan's extremes on the diagonals: near 100 where dx and dy are
    // equal and positive, near -100 in the opposite direction, about 50 straight along positive x.
    a -= kQuarterPi;
    // Brings the angle back into -pi..pi, so its absolute value stays within pi and the pan within
    // -100..100.
    if (a < -kPi) a += 2 * kPi;
    pan = int(-(std::fabs(a) - kHalfPi) * 100 / kHalfPi);
  }
  return Play(name, priority, volume * factor / 100, pan, loop);
}

// Tries the cheapest way first: an idle channel with this sample, then a copy of a loaded one,
// then the file. The slot comes back silent with its name, serial and priority recorded; starting
// it is up to the caller.
int CSoundManager::GetSlot(std::string_view name, int priority) {
  if (!device_) return -1;
  const int idle = FindIdleSlot(name);
  if (idle >= 0) {
    priorities_[idle] = priority;
    return idle;
  }
  // Room is made before looking for a loaded copy, because the eviction may release the very
  // channel that would have been duplicated. If loading then fails, the evicted sample is gone all
  // the same.
  if (!FreeSlot(priority)) return -1;
  const int loaded = FindLoadedSlot(name);
  const int channel = loaded >= 0 ? device_->DuplicateChannel(loaded) : LoadSample(name);
  // The separate loader errors all become -1 here.
  if (channel < 0) return -1;
  names_[channel] = std::string(name);
  serials_[channel] = device_->GetChannel(channel)->Serial();
  priorities_[channel] = priority;
  return channel;
}

int CSoundManager::FindIdleSlot(std::string_view name) const {
  if (!device_) return -1;
  for (int i = 0; i < kChannels; ++i) {
    if (Holds(i) && platform::EqualsNoCase(names_[i], name) && !device_->IsPlaying(i)) return i;
  }
  return -1;
}

// Playing channels count too, as they can still be duplicated.
int CSoundManager::FindLoadedSlot(std::string_view name) const {
  for (int i = 0; i < kChannels; ++i) {
    if (Holds(i) && platform::EqualsNoCase(names_[i], name)) return i;
  }
  return -1;
}

// Ensures one empty slot, in three steps: an existing one, else the first silent channel from the
// cursor on, else the playing channel of lowest priority. Only the last step depends on the
// requested priority.
bool CSoundManager::FreeSlot(int priority) {
  if (!device_) return false;
  // Channels the music took are never counted, chosen or stopped here.
  for (int i = 0; i < kChannels; ++i) {
    if (!device_->GetChannel(i) && !device_->IsReserved(i)) return true;
  }
  int chosen = -1;
  for (int k = 0; k < kChannels && chosen < 0; ++k) {
    const int i = (cursor_ + k) % kChannels;
    if (!device_->IsReserved(i) && !device_->IsPlaying(i)) chosen = i;
  }
  if (chosen < 0) {
    for (int k = 0; k < kChannels; ++k) {
      const int i = (cursor_ + k) % kChannels;
      // The strict comparison leaves ties to the channel met first, counting from the cursor.
      if (!device_->IsReserved(i) && (chosen < 0 || priorities_[i] < priorities_[chosen])) chosen = i;
    }
    // Equal priority is enough to evict: a request of 5 replaces a 5 but not a 6. On refusal
    // nothing has been stopped.
    if (chosen < 0 || priorities_[chosen] > priority) return false;
    device_->Stop(chosen);
  }
  // Moves one step per eviction, wherever the victim was, so the search does not favour the low
  // slots.
  cursor_ = (cursor_ + 1) % kChannels;
  device_->ReleaseChannel(chosen);
  Forget(chosen);
  return true;
}

int CSoundManager::LoadSample(std::string_view name) {
  if (!device_) return kErrLock;
  const size_t sep = name.find_last_of("\\/");
  const size_t dot = name.find_last_of('.');
  // A dot counts only after the last separator: in "a.ksa/b" it belongs to the folder, so the
  // sample is read as WAV, like every name without a "ksa" ending.
  const bool hasExt = dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep);
  if (hasExt && platform::EqualsNoCase(name.substr(dot + 1), "ksa")) return LoadKsa(name);
  return LoadWave(name);
}

std::unique_ptr<CSampleFile> CSoundManager::OpenSample(std::string_view name) const {
  if (!source_) return nullptr;
  auto file = source_();
  if (!file || !file->Open(name)) return nullptr;
  return file;
}

int CSoundManager::LoadKsa(std::string_view name) {
  if (!device_) return kErrOpen;
  auto file = OpenSample(name);
  if (!file) return kErrOpen;
  const uint32_t length = file->GetLength();
  // At least one byte, so an empty file still has a buffer to pass on. Without memory the result
  // is null, not an exception.
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[std::max<uint32_t>(length, 1)]);
  if (!buffer) return kErrMemory;
  // A short read leaves a shorter buffer; the header is checked against what arrived.
  const uint32_t got = length ? file->Read(buffer.get(), length) : 0;
  file->Close();
  uint32_t pcmSize = 0, frequency = 0;
  int stereo = 0;
  // Checked before a channel is allocated, so a bad file has nothing to release.
  if (Adpcm_ReadHeader(buffer.get(), got, &pcmSize, &frequency, &stereo) != 0) return kErrFormat;
  const int channel = device_->AllocChannel(frequency, 16, stereo != 0, pcmSize);
  if (channel < 0) return kErrChannel;
  uint8_t* data = nullptr;
  uint32_t locked = 0;
  // The decoder is not told the size of its target, so the locked region must be exactly the size
  // from the header.
  if (!device_->LockChannel(channel, &data, &locked) || locked != pcmSize) {
    device_->ReleaseChannel(channel);  // no nameless channel is left behind
    return kErrLock;
  }
  Adpcm_Decode(buffer.get(), got, data);
  device_->UnlockChannel(channel);
  return channel;
}

int CSoundManager::LoadWave(std::string_view name) {
  auto file = OpenSample(name);
  if (!file) return kErrOpen;
  const uint32_t length = file->GetLength();
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[std::max<uint32_t>(length, 1)]);
  if (!buffer) return kErrMemory;
  const uint32_t got = length ? file->Read(buffer.get(), length) : 0;
  file->Close();
  if (got != length) return kErrFormat;  // a short read is a damaged member
  WaveLayout w;
  std::string error;
  if (!Wave_ReadLayout({buffer.get(), length}, w, error)) return kErrFormat;
  if (!device_) return kErrLock;
  // Only plain PCM in one or two channels can be played; anything else gets no channel.
  if ((w.tag != 1 && w.tag != 0xFFFE) || (w.channels != 1 && w.channels != 2)) return kErrChannel;
  uint32_t frameBytes = w.channels * (w.bits / 8);
  // Sample sizes below 8 bits give 0 here, and the remainder below would divide by it.
  if (frameBytes == 0) frameBytes = 1;
  // A data size beyond the member is cut to what the member holds.
  uint32_t dataBytes = uint32_t(w.dataSize);
  // Cuts to whole frames: 4098 bytes of 16-bit stereo become 4096.
  dataBytes -= dataBytes % frameBytes;
  const int channel = device_->AllocChannel(w.rate, w.bits, w.channels == 2, dataBytes);
  if (channel < 0) return kErrChannel;
  uint8_t* data = nullptr;
  uint32_t locked = 0;
  if (!device_->LockChannel(channel, &data, &locked) || locked != dataBytes) {
    // AllocChannel already filled the slot, and without a name it could not be found again for
    // reuse.
    device_->ReleaseChannel(channel);
    return kErrLock;
  }
  if (dataBytes) std::memcpy(data, buffer.get() + w.dataOffset, dataBytes);
  device_->UnlockChannel(channel);
  return channel;
}

void CSoundManager::SetMasterVolume(int volume) {
  uint16_t l, r;
  if (!device_ || !platform::GetWaveOutVolume(&l, &r)) return;
  // Scales 0..100 to 0..65535, rounding down, the same for both sides. 50 becomes 32767.
  const uint16_t v = uint16_t(std::clamp(volume, 0, 100) * 65535 / 100);
  platform::SetWaveOutVolume(v, v);
}

int CSoundManager::GetMasterVolume() const {
  uint16_t l = 0, r = 0;
  if (!device_ || !platform::GetWaveOutVolume(&l, &r)) return 0;
  // Averages the two sides and rounds down again, so a volume set as 50 reads back as 49.
  return int((uint32_t(l) + r) / 2 * 100 / 65535);
}
