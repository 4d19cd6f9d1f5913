// The reader stage: groups and chunks into the picture and sound queues.
#include <algorithm>

#include "media/MoviePlayer.h"
#include "media/MovieSound.h"

namespace movie {

// Sends the stage to its last step. With dataEnded_ set, SoundStep takes an empty queue as the end
// of the sound instead of waiting for more.
StageResult CMoviePlayer::EndReader(int code) {
  code_ = code;
  step_ = Step::End;
  dataEnded_ = true;
  return {StageResult::Worked};
}

// Reads the padding along with the payload so that the stream lands on the next chunk head, while
// size reports the unpadded length: a payload of 5 reads 8 bytes and gives 5.
int CMoviePlayer::ReadPayloadInto(std::vector<uint8_t>& to, uint32_t& size) {
  size = reader_.ChunkPayload();
  const uint32_t padded = (size + 3) & ~3u;
  if (to.size() < padded) to.resize(padded);
  const int e = reader_.ReadPayload(to.data(), padded);
  reader_.SkipPadded(size);
  return e;
}

StageResult CMoviePlayer::ReaderStep() {
  if (readerEnded_ || !started_) return {StageResult::Ended};
  // The test for Step::End keeps the code of an ending already under way.
  if (stop_ && step_ != Step::End) {
    step_ = Step::End;
    code_ = 2;
  }
  if (paused_) return {StageResult::Waiting};
  switch (step_) {
    case Step::First:
      step_ = Step::Group;
      return {StageResult::Worked};
    case Step::Group:
      if (reader_.AtEnd() || reader_.ReadGroupSize() != kMovieOk) return EndReader(2);
      step_ = reader_.GroupUsedUp() ? Step::Group : Step::Chunk;
      return {StageResult::Worked};
    case Step::Chunk: {
      const int e = reader_.ReadChunkHead();
      if (e == kMovieBadTag) return EndReader(5);
      // A head that ends the data: nothing left to read for it.
      if (e != kMovieOk || reader_.AtEnd()) return EndReader(2);
      step_ = Movie_IsSoundTag(reader_.ChunkTag()) ? Step::Sound : Step::Picture;
      return {StageResult::Worked};
    }
    case Step::Picture: {
      // Tested before any byte is read, so a full queue leaves the stream at the payload and the
      // same step can be tried again.
      if (!pictureQueue_.WriteFree()) return {StageResult::Waiting};
      MovieQueueEntry* entry = pictureQueue_.WriteEntry();
      if (!entry->Grow(reader_.ChunkPayload())) return EndReader(5);
      uint32_t size = 0;
      const int e = ReadPayloadInto(entry->data, size);
      pictureQueue_.MarkFilled(size);
      if (e != kMovieOk || reader_.AtEnd()) return EndReader(2);
      step_ = reader_.GroupUsedUp() ? Step::Group : Step::Chunk;
      return {StageResult::Worked};
    }
    case Step::Sound: {
      // The order of the tests matters: without an output StartSound clears soundEnabled and
      // releases the queue, and WriteFree would then index an empty ring.
      if (soundStarted_ && settings_.soundEnabled && !soundQueue_.WriteFree()) return {StageResult::Waiting};
      const int e = ReadPayloadInto(soundChunk_, soundChunkSize_);
      // A chunk cut off by the end of the data is still decoded; the stage ends after it. With
      // sound disabled the payload is read all the same, to get past it.
      if (e != kMovieOk && e != kMovieEnd) return EndReader(2);
      if (settings_.soundEnabled) {
        const int s = soundStarted_ ? DecodeSoundChunk() : StartSound();
        if (s != kMovieOk) return EndReader(5);
      }
      if (e == kMovieEnd || reader_.AtEnd()) return EndReader(2);
      step_ = reader_.GroupUsedUp() ? Step::Group : Step::Chunk;
      return {StageResult::Worked};
    }
    case Step::End:
      return EndStep();
  }
  return {StageResult::Ended};
}

StageResult CMoviePlayer::EndStep() {
  // The sound and decode stages drain their queues and end themselves.
  if (!decodeEnded_ || !soundEnded_) return {StageResult::Waiting};
  // The flag makes the end notice go out once, after both other stages have ended.
  if (!endPosted_) {
    endPosted_ = true;
    readerEnded_ = true;
    Post(kNotifyEnded, 0);
  }
  return {StageResult::Ended};
}

}  // namespace movie
