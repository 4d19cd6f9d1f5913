/*
 * Reads a file or a caller's C stream ahead into a ring of equal buffers and hands the bytes out
 * in order. FillStep is the producer and Read the consumer; each has its own index and position,
 * and a buffer's filled flag says whose turn it is. Threaded, ThreadBody repeats FillStep;
 * otherwise Read calls it when its buffer is empty. Seek and Close join the thread before they
 * touch the buffers.
 */
#include "media/MovieStream.h"

#include <algorithm>
#include <cstring>

#include "media/MovieFile.h"
#include "platform/Clock.h"

namespace movie {

CMovieStream::~CMovieStream() { Close(); }

int CMovieStream::Open(const std::filesystem::path& name, int count, int size, int64_t start, bool threaded) {
  Close();
  if (name.empty() || !file_.Open(name, platform::FileMode::Read)) return kMovieCannotOpen;
  const int64_t length = file_.Length();
  if (start < 0 || start >= length || file_.Seek(start, platform::SeekFrom::Begin) != start) {
    file_.Close();
    return kMovieBadSeek;
  }
  // A header may claim more than the file holds: the data ends with the file.
  end_ = uint32_t(std::min<int64_t>(length, 0xFFFFFFFF));
  return Start(count, size, uint64_t(start), threaded);
}

int CMovieStream::OpenStream(std::FILE* stream, uint32_t endPosition, int count, int size, bool threaded) {
  Close();
  if (!stream) return kMovieCannotOpen;
  streamStart_ = std::ftell(stream);
  if (streamStart_ < 0 || std::fseek(stream, 0, SEEK_END) != 0) return kMovieBadSeek;
  const long length = std::ftell(stream);
  if (length < 0 || std::fseek(stream, streamStart_, SEEK_SET) != 0) return kMovieBadSeek;
  stream_ = stream;
  // Positions count from where the stream stood: opened at byte 1000 of a 5000-byte file, the data
  // ends at 4000 at the latest.
  end_ = uint32_t(std::min<int64_t>(int64_t(length) - streamStart_, endPosition));
  return Start(count, size, 0, threaded);
}

int CMovieStream::Start(int count, int size, uint64_t start, bool threaded) {
  // Multiplied in 64 bits so that the product cannot overflow before it is compared with the 1 GB
  // limit; 64 buffers of 8192 bytes take 512 KB.
  if (count <= 0 || size <= 0 || int64_t(count) * size > (int64_t{1} << 30)) {
    file_.Close();
    stream_ = nullptr;
    return kMovieNoMemory;
  }
  size_ = uint32_t(size);
  memory_.assign(size_t(count) * size_, 0);
  buffers_.clear();
  for (int i = 0; i < count; ++i) {
    buffers_.push_back(std::make_unique<Buffer>());
    buffers_.back()->data = memory_.data() + size_t(i) * size_;
  }
  consumerPos_ = producerPos_ = start;
  consumerIndex_ = producerIndex_ = 0;
  threaded_ = threaded;
  threadEnded_ = false;
  StartThread();
  return kMovieOk;
}

void CMovieStream::StartThread() {
  stop_ = false;
  threadEnded_ = false;
  if (threaded_) thread_ = std::make_unique<platform::Thread>([this] { ThreadBody(); });
}

void CMovieStream::ThreadBody() {
  while (!stop_) {
    if (suspended_) {
      freed_.Wait(10);
      continue;
    }
    if (pauseMs_) platform::SleepMs(pauseMs_);
    const Fill f = FillStep();
    if (f == Fill::Ended) break;
    // Waits watch the stop flag in short slices.
    if (f == Fill::WaitingFree) freed_.Wait(10);
  }
  threadEnded_ = true;
}

int64_t CMovieStream::SourceRead(void* to, uint32_t bytes) {
  if (stream_) return int64_t(std::fread(to, 1, bytes, stream_));
  return file_.Read(to, bytes);
}

bool CMovieStream::SourceSeek(uint64_t position) {
  if (stream_) return std::fseek(stream_, long(streamStart_ + int64_t(position)), SEEK_SET) == 0;
  return file_.Seek(int64_t(position), platform::SeekFrom::Begin) == int64_t(position);
}

CMovieStream::Fill CMovieStream::FillStep() {
  if (threadEnded_ || buffers_.empty()) return Fill::Ended;
  Buffer& b = *buffers_[producerIndex_];
  if (b.filled) return Fill::WaitingFree;
  const int64_t got = SourceRead(b.data, size_);
  const uint32_t n = got > 0 ? uint32_t(got) : 0;
  b.held = n;
  b.readOffset = 0;
  b.lastByte = producerPos_ + n - 1;
  const uint64_t reached = producerPos_ + n;
  // Moves by a whole buffer even after a short read, which does no harm because a short read also
  // ends the filling.
  producerPos_ += size_;
  producerIndex_ = (producerIndex_ + 1) % buffers_.size();
  // A short read ends the data where the file ends.
  if (n < size_ && reached < end_) end_ = uint32_t(reached);
  // Hands the buffer over, so its fields and a lowered end_ are stored first. threadEnded_
  // follows, because Read takes an ended producer with an unfilled buffer as the end of the data.
  // With 8192-byte buffers and 20000 bytes of data, the third fill holds 3616 bytes and ends.
  b.filled = true;
  filledSignal_.Set();
  if (reached >= end_) {
    threadEnded_ = true;
    return Fill::Ended;
  }
  return Fill::Filled;
}

// Copies across as many buffers as the request spans. A read that uses up the data exactly gives
// kMovieOk; the next one gives kMovieEnd and leaves the destination untouched.
int CMovieStream::Read(void* destination, uint32_t bytes) {
  if (buffers_.empty()) return kMovieEnd;
  auto* to = static_cast<uint8_t*>(destination);
  if (consumerPos_ >= end_) return kMovieEnd;
  while (bytes > 0) {
    Buffer& b = *buffers_[consumerIndex_];
    while (!b.filled) {
      if (stop_) return kMovieStopped;
      if (!threaded_) {
        // The last fill reports Ended although it has just filled this buffer, so the flag is
        // tested as well.
        if (FillStep() == Fill::Ended && !b.filled) return kMovieEnd;
      } else if (threadEnded_) {
        // The producer marks its last buffer before it says it ended.
        if (!b.filled) return kMovieEnd;
      } else {
        filledSignal_.Wait(10);
      }
    }
    const uint32_t left = b.held - b.readOffset;
    // Strictly greater: a request that takes exactly what is left falls through, so that the
    // emptied buffer goes back to the producer.
    if (left > bytes) {
      std::memcpy(to, b.data + b.readOffset, bytes);
      b.readOffset += bytes;
      consumerPos_ += bytes;
      return kMovieOk;
    }
    std::memcpy(to, b.data + b.readOffset, left);
    to += left;
    bytes -= left;
    consumerPos_ += left;
    const bool shortBuffer = b.held < size_;
    b.held = 0;
    b.readOffset = 0;
    b.filled = false;
    freed_.Set();
    consumerIndex_ = (consumerIndex_ + 1) % buffers_.size();
    // Past the data's end the rest is zero and the caller learns the end.
    if (bytes > 0 && (shortBuffer || consumerPos_ >= end_)) {
      std::memset(to, 0, bytes);
      return kMovieEnd;
    }
  }
  return kMovieOk;
}

void CMovieStream::StopThread() {
  stop_ = true;
  // Wakes a producer that waits for a free buffer, so the join need not sit out its 10 ms slice.
  freed_.Set();
  thread_.reset();  // joins
  threadEnded_ = true;
}

int CMovieStream::Seek(int64_t position) {
  if (buffers_.empty() || position <= 0 || position >= int64_t(end_)) return kMovieBadSeek;
  // The producer must be gone before the flags and both indices are reset, as it uses them without
  // a lock.
  StopThread();
  for (auto& b : buffers_) {
    b->held = 0;
    b->readOffset = 0;
    b->filled = false;
  }
  if (!SourceSeek(uint64_t(position))) return kMovieBadSeek;
  consumerPos_ = producerPos_ = uint64_t(position);
  consumerIndex_ = producerIndex_ = 0;
  StartThread();
  return kMovieOk;
}

void CMovieStream::Close() {
  // The thread writes into memory_, so it is joined before that is cleared. A caller's C stream is
  // only let go of, and closing it stays with the caller.
  StopThread();
  buffers_.clear();
  memory_.clear();
  file_.Close();
  stream_ = nullptr;
}

int CMovieStream::SetPriority(int priority) {
  // Thread priorities are not ours to raise here: only normal and below.
  if (priority < -2 || priority > 0) return kMovieBadPriority;
  return kMovieOk;
}

// With a running producer the flags can change during the count, so the result is a snapshot.
int CMovieStream::FilledBuffers() const {
  int n = 0;
  for (const auto& b : buffers_) n += b->filled ? 1 : 0;
  return n;
}

}  // namespace movie
