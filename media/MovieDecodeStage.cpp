// The decode stage: pictures from the queue into the surface ring, timed
// on the movie clock, posted to the host to present.
#include <cstring>

#include "codec/Vx6Plugin.h"
#include "media/MovieCodec.h"
#include "media/MoviePlayer.h"

namespace movie {

void CMoviePlayer::Advance() {
  previous_ = current_;
  current_ = (current_ + 1) % int(slots_.size());
}

void CMoviePlayer::Show() {
  ++counts_.shown;
  if (host_.post) {
    // The host holds the slot until it has presented it.
    *held_[size_t(current_)] = true;
    Post(kNotifyPicture, current_);
  }
  Advance();
}

StageResult CMoviePlayer::DecodeStep() {
  if (decodeEnded_ || !started_) return {StageResult::Ended};
  // Ending is work: the reader waits for it.
  if (stop_) {
    decodeEnded_ = true;
    return {StageResult::Worked};
  }
  if (settings_.pauseRequested && !paused_) {
    Pause();
    pausedByRequest_ = true;
    return {StageResult::Waiting};
  }
  if (paused_) {
    if (!pausedByRequest_ || settings_.pauseRequested) return {StageResult::Waiting};
    pausedByRequest_ = false;
    Resume();
  }
  if (phase_ == Phase::WaitDue) {
    if (MovieClock() < due_) return {StageResult::Due, due_};
    Show();
    phase_ = Phase::Next;
    return {StageResult::Worked};
  }
  const uint32_t frames = reader_.FrameCount();
  if (frames == 0 || uint32_t(counts_.decoded) + 1 >= frames) {
    decodeEnded_ = true;
    return {StageResult::Worked};
  }
  // The reader marks its last entry before it says the data ended.
  const bool dataEnded = dataEnded_;
  if (!pictureQueue_.ReadFilled()) {
    if (dataEnded) {
      decodeEnded_ = true;
      return {StageResult::Worked};
    }
    return {StageResult::Waiting};
  }
  if (*held_[size_t(current_)]) return {StageResult::Waiting};
  if (settings_.soundEnabled && !soundFirstPart_ && !soundEnded_)
    return {StageResult::Waiting};  // the first part not yet filled

  MovieQueueEntry* entry = pictureQueue_.ReadEntry();
  uint16_t* target = slots_[size_t(current_)].data();
  const uint16_t* previous = slots_[size_t(previous_)].data();
  if (codec_ && codec::FrameRecordFits(entry->data.data(), entry->size)) {
    codec_->Decode(entry->data.data(), previous, target);
  } else {
    // A record its chunk cannot hold is not decoded: the picture stays.
    std::memcpy(target, previous, slots_[0].size() * sizeof(uint16_t));
    ++counts_.refused;
  }
  pictureQueue_.ReleaseRead();
  ++counts_.decoded;
  reader_.picturesDecoded_ = uint32_t(counts_.decoded);

  if (!firstShown_) {
    firstShown_ = true;
    if (soundReady_ && host_.audio) {
      host_.audio->Play(true);
      soundPlaying_ = true;
    }
    startTime_ = MovieClock();
    shownCount_ = 0;
    Show();
    return {StageResult::Worked};
  }
  ++shownCount_;
  const double rate =
      settings_.soundEnabled && settings_.soundFrameRate > 0 ? settings_.soundFrameRate : settings_.frameRate;
  due_ = shownCount_ * 1000.0 / (rate > 0 ? rate : 15.0) + startTime_;
  const double now = MovieClock();
  if (settings_.dropLate && now > due_) {
    ++counts_.dropped;
    Advance();
    return {StageResult::Worked};
  }
  if (now >= due_) {
    Show();
    return {StageResult::Worked};
  }
  phase_ = Phase::WaitDue;
  return {StageResult::Due, due_};
}

}  // namespace movie
