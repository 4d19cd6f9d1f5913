/*
 * Walks a movie as nested lengths: a fixed header, then groups, each a 4-byte size followed by
 * chunks with an 8-byte head and a padded payload. Opening starts the base stream, then AfterOpen
 * reads and checks the header and caches its fields. The stream keeps its own position, so
 * readPos_ and groupLeft_ are advanced here in parallel, and a payload read must be followed by
 * SkipPadded.
 */
#include "media/MovieReader.h"

#include <algorithm>

namespace movie {
namespace {

uint32_t U32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

int CMovieReader::Open(const std::filesystem::path& name, const MovieSettings& settings) {
  if (int e = CMovieStream::Open(name, settings.bufferCount, settings.bufferKb * 1024, 0, settings.threaded)) return e;
  return AfterOpen(settings);
}

int CMovieReader::OpenStream(std::FILE* stream, const MovieSettings& settings) {
  if (!stream) return kMovieCannotOpen;
  uint8_t head[kMovieHeaderSize];
  const long at = std::ftell(stream);
  if (at < 0) return kMovieBadSeek;
  const size_t got = std::fread(head, 1, sizeof head, stream);
  // The header is only peeked at. The base stream takes the current position as its start, so the
  // file must stand at the first header byte again.
  if (std::fseek(stream, at, SEEK_SET) != 0) return kMovieBadSeek;
  if (got != sizeof head) return kMovieNotZmv6;
  const uint32_t end = U32(head + 12);
  if (int e = CMovieStream::OpenStream(stream, end, settings.bufferCount, settings.bufferKb * 1024, settings.threaded))
    return e;
  return AfterOpen(settings);
}

int CMovieReader::AfterOpen(const MovieSettings& settings) {
  readPos_ = 0;
  groupLeft_ = 0;
  int e = SetPriority(settings.readerPriority);
  if (e == kMovieOk) e = ReadHeader();
  if (e == kMovieOk) e = Movie_CheckHeader(headerBytes_);
  if (e == kMovieOk && (fileKind_ = Movie_CheckMagic(headerBytes_)) != kFileKindZmv6) e = kMovieNotZmv6;
  if (e != kMovieOk) {
    Close();
    return e == kMovieEnd ? kMovieNotZmv6 : e;
  }
  header_ = Movie_ParseHeader(headerBytes_);
  // The data ends with the file even when the header claims more.
  endPos_ = std::min<uint64_t>(header_.endPosition, EndPosition());
  frameCount_ = header_.frameCount;
  picturesDecoded_ = 0;
  soundFlags_ = header_.soundFlags;
  channels_ = header_.Channels();
  rate_ = header_.SampleRate();
  return kMovieOk;
}

int CMovieReader::ReadHeader() {
  const int e = Read(headerBytes_, kMovieHeaderSize);
  readPos_ += kMovieHeaderSize;
  return e;
}

int CMovieReader::ReadGroupSize() {
  uint8_t b[4];
  const int e = Read(b, 4);
  readPos_ += 4;
  if (e != kMovieOk) return e;
  // The stored size counts its own 4 bytes: 100 leaves 96 for chunks. The result is signed, so a
  // stored size below 4 turns negative and GroupUsedUp holds.
  groupLeft_ = int64_t(U32(b)) - 4;
  return kMovieOk;
}

int CMovieReader::ReadChunkHead() {
  uint8_t b[8];
  const int e = Read(b, 8);
  readPos_ += 8;
  if (e != kMovieOk) return e;
  const uint32_t size = U32(b);
  chunkTag_ = uint16_t(b[4] | b[5] << 8);
  chunkPayload_ = size - 8;
  // A head that ends the data has no payload in it, whatever its size says.
  if (readPos_ >= endPos_) chunkPayload_ = 0;
  if (readPos_ < endPos_) {
    if (!Movie_IsSoundTag(chunkTag_) && !Movie_IsPictureTag(chunkTag_)) {
      chunkTag_ = 0;
      return kMovieBadTag;
    }
    groupLeft_ -= 8;
    // A size below its own head, or beyond its group or the data, would
    // have the player read other chunks as this one's payload.
    const uint64_t padded = (uint64_t(size) + 3) / 4 * 4 - 8;
    // A size of 21 pads to 24 and needs 16 bytes after the head. Sizes below 8 are tested first,
    // since padded may have wrapped for them.
    if (size < 8 || int64_t(padded) > groupLeft_ || readPos_ + padded > endPos_) {
      chunkPayload_ = 0;
      return kMovieBadTag;
    }
  }
  return kMovieOk;
}

void CMovieReader::SkipPadded(uint32_t payload) {
  const uint32_t padded = (payload + 3) & ~3u;
  readPos_ += padded;
  groupLeft_ -= padded;
}

}  // namespace movie
