// The sound stage: the first chunk starts the sound and fixes the frame
// rate, later chunks are decoded into the sound queue, and the queue is fed
// to the output a part at a time.
#include <algorithm>
#include <cstring>

#include "media/MovieSound.h"

namespace movie {

double Movie_SoundFrameRate(uint32_t rate, int channels, uint32_t adpcmBytes) {
  const uint32_t per = adpcmBytes / 32 * 4;
  if (per == 0) return 0;
  return double(rate) * channels * 2 / per;
}

int CMoviePlayer::StartSound() {
  soundStarted_ = true;
  auto s = std::make_unique<SoundState>();
  if (Adpcm_Init(kAdpcmLibraryVersion) != ADPCM_OK ||
      Adpcm_InitDecodeStream(soundChunk_.data(), soundChunkSize_, &s->stream) != ADPCM_OK)
    return kMovieBadSound;
  const int a = reader_.Channels();
  // A chunk of another format than the header's would overrun its entries.
  if ((s->stream.fStereo ? 2 : 1) != a || s->stream.frequency != reader_.SampleRate()) return kMovieBadSound;
  // The header counts the whole soundtrack; the decoder cut it to this
  // chunk's codes, later chunks continue the stream.
  const uint8_t* h = soundChunk_.data() + 12;
  const uint32_t declared = uint32_t{h[0]} | uint32_t{h[1]} << 8 | uint32_t{h[2]} << 16 | uint32_t{h[3]} << 24;
  s->stream.totalFrames = s->stream.remainingFrames = std::min<uint32_t>(declared, 0x3FFFFFFF);
  const uint32_t b = soundChunkSize_ - kKsaHeaderSize;
  const double fps = Movie_SoundFrameRate(reader_.SampleRate(), a, b);
  if (fps <= 0) return kMovieBadSound;
  s->channels = a;
  soundC_ = 2 * uint32_t(a) * b;
  soundR_ = uint32_t(std::max(1, int(settings_.soundRingChunks))) * soundC_;
  const uint32_t parts = uint32_t(std::max(1, int(settings_.soundParts)));
  soundS_ = soundR_ / parts;
  if (soundS_ == 0 || !host_.audio || !host_.audio->Open(a, reader_.SampleRate())) {
    // No output: the movie plays silently at the settings' rate.
    settings_.soundEnabled = 0;
    soundQueue_.Release();
    return kMovieOk;
  }
  settings_.soundFrameRate = float(fps);
  if (!soundQueue_.WriteEntry()->Grow(soundC_)) return kMovieNoMemory;
  for (int i = 0; i < soundQueue_.Count(); ++i)
    if (!soundQueue_.Entry(i).Grow(soundC_ / 32)) return kMovieNoMemory;
  s->part.assign(soundS_, 0);
  sound_ = std::move(s);
  const uint32_t frames = 2 * b / uint32_t(a);
  MovieQueueEntry* entry = soundQueue_.WriteEntry();
  if (!entry->Grow(4 * b)) return kMovieNoMemory;
  int16_t* out = reinterpret_cast<int16_t*>(entry->data.data());
  uint32_t leftover = 0;
  if (Adpcm_DecodeStream(&out, &sound_->stream, frames, &leftover) != ADPCM_OK) return kMovieBadSound;
  std::memset(entry->data.data() + size_t(frames - leftover) * a * 2, 0, size_t(leftover) * a * 2);
  soundQueue_.MarkFilled(4 * b);
  soundReady_ = true;  // published last: the sound stage may take it now
  return kMovieOk;
}

int CMoviePlayer::DecodeSoundChunk() {
  if (!sound_) return kMovieOk;
  const int a = sound_->channels;
  const uint32_t frames = 2 * soundChunkSize_ / uint32_t(a);
  const uint32_t bytes = frames * uint32_t(a) * 2;
  MovieQueueEntry* entry = soundQueue_.WriteEntry();
  if (!entry->Grow(bytes)) return kMovieNoMemory;
  sound_->stream.in = soundChunk_.data();
  sound_->stream.inEnd = soundChunk_.data() + soundChunkSize_;
  int16_t* out = reinterpret_cast<int16_t*>(entry->data.data());
  uint32_t leftover = 0;
  if (Adpcm_DecodeStream(&out, &sound_->stream, frames, &leftover) != ADPCM_OK) return kMovieBadSound;
  // A stream that ended early is padded with silence.
  std::memset(entry->data.data() + size_t(frames - leftover) * a * 2, 0, size_t(leftover) * a * 2);
  soundQueue_.MarkFilled(bytes);
  return kMovieOk;
}

StageResult CMoviePlayer::SoundStep() {
  if (soundEnded_ || !started_) return {StageResult::Ended};
  if (stop_) {
    if (host_.audio && soundReady_) host_.audio->Play(false);
    soundEnded_ = true;
    return {StageResult::Worked};
  }
  if (!soundReady_) {
    // Silent after all (no output), or the data ended before any sound.
    if (!settings_.soundEnabled || dataEnded_) {
      soundEnded_ = true;
      return {StageResult::Worked};
    }
    return {StageResult::Waiting};
  }
  if (paused_) return {StageResult::Waiting};
  SoundState& s = *sound_;
  IMovieAudioOut& out = *host_.audio;
  if (s.finishing) {
    // Every part played: the sound ends.
    if (out.Queued() > 0) return {StageResult::Waiting};
    out.Play(false);
    soundEnded_ = true;
    return {StageResult::Worked};
  }
  if (out.Room() < soundS_) return {StageResult::Waiting};
  const bool dataEnded = dataEnded_;
  if (!soundQueue_.ReadFilled()) {
    if (!dataEnded) return {StageResult::Waiting};
    // The end of the data: the part is finished with silence.
    if (s.partFilled > 0) {
      std::fill(s.part.begin() + s.partFilled, s.part.end(), 0);
      out.Write(s.part.data(), soundS_);
      s.partFilled = 0;
    }
    soundFirstPart_ = true;
    s.finishing = true;
    return {StageResult::Worked};
  }
  MovieQueueEntry* e = soundQueue_.ReadEntry();
  const uint32_t take = std::min(e->left, soundS_ - s.partFilled);
  std::memcpy(s.part.data() + s.partFilled, e->data.data() + e->readOffset, take);
  e->readOffset += take;
  e->left -= take;
  s.partFilled += take;
  if (e->left == 0) soundQueue_.ReleaseRead();
  if (s.partFilled == soundS_) {
    out.Write(s.part.data(), soundS_);
    s.partFilled = 0;
    // Pictures start once the first part is filled.
    soundFirstPart_ = true;
  }
  return {StageResult::Worked};
}

}  // namespace movie
