// CD audio over the install's track files, played on the CD line.
#include "media/CdAudio.h"

#include <mutex>

#include "data/DataFolders.h"
#include "data/TextFormat.h"
#include "media/Adpcm.h"
#include "media/Music.h"
#include "platform/Paths.h"
#include "platform/audio/CdLine.h"
#include "platform/window/Window.h"

namespace {

// Highest track number TrackPath accepts, and so where the count in Open stops.
constexpr int kMaxTracks = 99;
// The line's output; tracks of another rate are resampled by the mixer.
const platform::PcmFormat kLineFormat{2, 22050, 16};

// Loads the whole packed file and reads only its header, so a track's length can be had without
// decoding. `pcm` receives the decoded size in bytes. PlayTrack decodes from the same `file` bytes
// afterwards.
bool ReadTrack(const std::string& path, std::vector<uint8_t>& file, uint32_t* pcm, uint32_t* rate, int* stereo) {
  if (path.empty() || TL_LoadFile(path, file) != 0) return false;
  if (Adpcm_Init(kAdpcmLibraryVersion) != ADPCM_OK) return false;
  return Adpcm_ReadHeader(file.data(), uint32_t(file.size()), pcm, rate, stereo) == ADPCM_OK;
}

}  // namespace

// Where a finished track's notification goes. The mixer calls back on its
// own thread, so the target is read under a lock, and a buffer that was
// replaced or stopped no longer counts (its generation is past).
struct CCdAudio::Notify {
  std::mutex mutex;
  platform::Window* window = nullptr;
  // Raised by each PlayTrack and by the destructor. A callback keeps the value it was armed with
  // and posts only while the two still match.
  uint64_t generation = 0;
  int device = -1;
};

// If the level cannot be read, auxDevice_ stays -1: Open then fails, SetVolume does nothing,
// GetVolume gives 0 and the destructor restores nothing.
CCdAudio::CCdAudio() : notify_(std::make_shared<Notify>()) {
  if (platform::GetCdLineVolume(&savedLeft_, &savedRight_)) auxDevice_ = 0;
}

CCdAudio::~CCdAudio() {
  if (IsOpen()) Stop();
  {
    // A callback holds its own reference to this state and may outlive the object, so the window
    // is cleared under the lock before the buffer goes.
    std::lock_guard<std::mutex> lock(notify_->mutex);
    notify_->window = nullptr;
    ++notify_->generation;
  }
  // The buffer is released before the line that created it.
  buffer_.reset();
  line_.reset();
  device_ = -1;
  if (auxDevice_ >= 0) platform::SetCdLineVolume(savedLeft_, savedRight_);
}

// An empty path means no such track; Open ends its count on it and ReadTrack refuses it.
std::string CCdAudio::TrackPath(int track) const {
  if (track < 2 || track > kMaxTracks) return {};
  const std::string name = data::FormatText("Audio\\Track%02d.ksa", {track});
  std::string path;
  if (GetFileOnCd(name, &path) != 0) return path;
  if (auto found = platform::ResolvePath(GetInstallFolder(), name); found && platform::FileExists(*found))
    return found->string();
  return {};
}

bool CCdAudio::Open(platform::Window* notify) {
  if (auxDevice_ < 0) return false;
  // Counting starts at 1 for the data track and stops at the first gap: with Track02, Track03 and
  // Track05 present the count is 3, and track 5 cannot be played.
  int count = 1;
  while (count < kMaxTracks && !TrackPath(count + 1).empty()) ++count;
  if (count < 2) return false;
  line_ = platform::OpenCdLineDevice(kLineFormat);
  if (!line_) return false;
  trackCount_ = count;
  device_ = 1;
  window_ = notify;
  std::lock_guard<std::mutex> lock(notify_->mutex);
  notify_->window = notify;
  notify_->device = device_;
  return true;
}

void CCdAudio::PlayTrack(int track, bool loop) {
  if (!IsOpen()) return;
  track_ = track;
  loop_ = loop;
  paused_ = false;
  {
    std::lock_guard<std::mutex> lock(notify_->mutex);
    // Raised before the old buffer is released, so a notification of it still under way no longer
    // matches.
    ++notify_->generation;
  }
  buffer_.reset();
  // A track that cannot be read plays nothing, as a failed length query would.
  std::vector<uint8_t> file;
  uint32_t pcm = 0, rate = 0;
  int stereo = 0;
  if (track < 2 || track > trackCount_ || !ReadTrack(TrackPath(track), file, &pcm, &rate, &stereo)) return;
  const platform::PcmFormat format{uint16_t(stereo ? 2 : 1), rate, 16};
  // A track shorter than one frame is refused, because the notification offset below, pcm minus
  // one frame, would wrap around.
  if (!format.IsPlayable() || pcm < format.BlockAlign()) return;
  buffer_ = line_->CreateBuffer(format, pcm, true);
  if (!buffer_) return;
  uint8_t* data = nullptr;
  uint32_t length = 0;
  if (buffer_->Lock(0, pcm, &data, &length) != platform::BufferResult::Ok) {
    buffer_.reset();
    return;
  }
  // The decoder is given no size for its target, so it runs only when the lock covers the whole
  // track.
  if (length == pcm) Adpcm_Decode(file.data(), uint32_t(file.size()), data);
  buffer_->Unlock();
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(notify_->mutex);
    generation = notify_->generation;
  }
  // The last frame played: the track's natural end.
  buffer_->SetNotifications({{pcm - format.BlockAlign(), [state = notify_, generation] {
                                std::lock_guard<std::mutex> lock(state->mutex);
                                if (state->window && state->generation == generation)
                                  state->window->Post(kMciNotifyMessage, kMciNotifySuccessful, state->device);
                              }}});
  PlayFrom(0);
}

void CCdAudio::PlayFrom(uint32_t position) {
  if (!buffer_) return;
  buffer_->SetPosition(position);
  buffer_->Play(false);
}

uint32_t CCdAudio::NextRandom() {
  // Full-period xorshift, as everywhere; this one is the CD's own.
  random_ ^= random_ << 13;
  // Shifts and xors turn zero into zero for ever, which is why SeedRandom replaces a zero seed.
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // Dropping the top bit keeps the result within 31 bits.
  return random_ & 0x7FFFFFFF;
}

void CCdAudio::PlayRandomTrack() {
  const int n = GetTrackCount();
  if (n < 2) return;
  // The count includes the data track: with n = 5 the remainder is 0 to 3, giving tracks 2 to 5.
  PlayTrack(int(NextRandom() % uint32_t(n - 1)) + 2, false);
}

void CCdAudio::Pause() {
  if (!IsOpen() || paused_) return;
  // Read before the buffer stops; Resume starts again from this byte offset.
  pausePosition_ = GetPosition();
  if (buffer_) buffer_->Stop();
  paused_ = true;
}

void CCdAudio::Resume() {
  if (!IsOpen() || !paused_) return;
  PlayFrom(pausePosition_);
  paused_ = false;
}

void CCdAudio::Stop() {
  if (!IsOpen() || !IsPlaying()) return;
  buffer_->Stop();
  loop_ = false;
  paused_ = false;
}

bool CCdAudio::IsPlaying() const {
  if (!IsOpen() || !buffer_) return false;
  if (line_) line_->Pump();
  return buffer_->IsPlaying();
}

uint32_t CCdAudio::GetPosition() const {
  if (!buffer_) return 0;
  if (line_) line_->Pump();
  return buffer_->GetPosition();
}

int CCdAudio::GetTrackCount() const { return IsOpen() ? trackCount_ : 0; }

int CCdAudio::GetTrackSeconds(int track) const {
  if (!IsOpen() || track < 2 || track > trackCount_) return 0;
  std::vector<uint8_t> file;
  uint32_t pcm = 0, rate = 0;
  int stereo = 0;
  if (!ReadTrack(TrackPath(track), file, &pcm, &rate, &stereo) || rate == 0) return 0;
  // Samples are 16-bit, so a frame is 4 bytes in stereo and 2 in mono: 2646000 stereo bytes at
  // 22050 Hz are 661500 frames, or 30 seconds. Fractions are dropped.
  return int(pcm / (stereo ? 4u : 2u) / rate);
}

void CCdAudio::OnNotify(int code) {
  // Looping is a fresh PlayTrack, which reads and decodes the file again and arms a new
  // notification.
  if (IsOpen() && code == kMciNotifySuccessful && loop_) PlayTrack(track_, true);
}

void CCdAudio::SetVolume(int volume) {
  if (auxDevice_ < 0) return;
  // Percent to the line's 16-bit scale: 100 gives 65535 and 50 gives 32767.
  const uint16_t v = uint16_t(std::clamp(volume, 0, 100) * 65535 / 100);
  platform::SetCdLineVolume(v, v);
}

int CCdAudio::GetVolume() const {
  uint16_t l = 0, r = 0;
  if (auxDevice_ < 0 || !platform::GetCdLineVolume(&l, &r)) return 0;
  // The two sides are averaged, as the line may have been set unevenly elsewhere.
  return int((uint32_t(l) + r) / 2 * 100 / 65535);
}
