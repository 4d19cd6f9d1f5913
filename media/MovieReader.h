#pragma once
// Reads a movie's header, frame groups and chunk heads from its stream.

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "media/MovieFile.h"
#include "media/MovieSettings.h"
#include "media/MovieStream.h"

namespace movie {

class CMovieReader : public CMovieStream {
 public:
  int Open(const std::filesystem::path& name, const MovieSettings& settings);
  int OpenStream(std::FILE* stream, const MovieSettings& settings);
  int ReadHeader();
  int ReadGroupSize();
  // Reads a chunk head: the payload size, the tag. A tag none of the four,
  // or a size the group or the data cannot hold, gives -3.
  int ReadChunkHead();
  int ReadPayload(void* destination, uint32_t bytes) { return Read(destination, bytes); }
  // After a payload: the read position and the group move on by its
  // length padded to 4 bytes.
  void SkipPadded(uint32_t payload);

  bool AtEnd() const { return readPos_ >= endPos_; }
  bool GroupUsedUp() const { return groupLeft_ <= 0; }
  bool AllPicturesRead() const { return frameCount_ == 0 || picturesDecoded_ + 1 >= frameCount_; }

  const MovieHeader& Header() const { return header_; }
  const uint8_t (&HeaderBytes() const)[kMovieHeaderSize] { return headerBytes_; }
  uint32_t ChunkPayload() const { return chunkPayload_; }
  uint16_t ChunkTag() const { return chunkTag_; }
  int64_t GroupLeft() const { return groupLeft_; }
  uint64_t ReadPosition() const { return readPos_; }
  uint32_t FrameCount() const { return frameCount_; }
  int Channels() const { return channels_; }
  uint32_t SampleRate() const { return rate_; }
  uint8_t SoundFlags() const { return soundFlags_; }
  uint32_t picturesDecoded_ = 0;  // counted by the player

 private:
  int AfterOpen(const MovieSettings& settings);

  uint64_t endPos_ = 0;
  uint64_t readPos_ = 0;
  uint32_t frameCount_ = 0;
  int fileKind_ = 0;
  uint8_t headerBytes_[kMovieHeaderSize] = {};
  MovieHeader header_;
  int64_t groupLeft_ = 0;
  uint32_t chunkPayload_ = 0;
  uint16_t chunkTag_ = 0;
  int channels_ = 1;
  uint32_t rate_ = 0;
  uint8_t soundFlags_ = 0;
};

}  // namespace movie
