#pragma once
// Streams a movie file through a ring of buffers filled ahead of the
// consumer. The filling is a step (one buffer a call) so a stepped runner
// can drive it on the caller's thread; threaded, it loops on its own thread.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/File.h"
#include "platform/Thread.h"

namespace movie {

class CMovieStream {
 public:
  enum class Fill { Filled, WaitingFree, Ended };

  CMovieStream() = default;
  ~CMovieStream();
  CMovieStream(const CMovieStream&) = delete;
  CMovieStream& operator=(const CMovieStream&) = delete;

  // threaded: the ring is filled by a thread of its own; else by FillStep,
  // and a read that finds its buffer empty fills it itself.
  int Open(const std::filesystem::path& name, int count, int size, int64_t start, bool threaded);
  // A C stream the caller opened, read from its current position.
  int OpenStream(std::FILE* stream, uint32_t endPosition, int count, int size, bool threaded);
  int Read(void* destination, uint32_t bytes);
  int Seek(int64_t position);
  void Close();
  int SetPriority(int priority);
  void Suspend() { suspended_ = true; }
  void Resume() { suspended_ = false; }

  // One unit of the producer's work.
  Fill FillStep();

  uint32_t EndPosition() const { return end_; }
  uint64_t ConsumerPosition() const { return consumerPos_; }
  bool IsOpen() const { return !buffers_.empty(); }
  bool ThreadEnded() const { return threadEnded_; }
  // Buffers that hold data not yet read (tests watch the ring).
  int FilledBuffers() const;

  void SetReadPause(uint32_t ms) { pauseMs_ = ms; }

 private:
  struct Buffer {
    uint8_t* data = nullptr;
    uint32_t held = 0;
    uint64_t lastByte = 0;
    uint32_t readOffset = 0;
    std::atomic<bool> filled{false};  // set by the producer, cleared by the consumer
  };

  int Start(int count, int size, uint64_t start, bool threaded);
  int64_t SourceRead(void* to, uint32_t bytes);
  bool SourceSeek(uint64_t position);
  void StopThread();
  void StartThread();
  void ThreadBody();

  platform::File file_;
  std::FILE* stream_ = nullptr;
  int64_t streamStart_ = 0;
  uint32_t pauseMs_ = 0;
  uint32_t size_ = 0;
  std::vector<uint8_t> memory_;
  std::vector<std::unique_ptr<Buffer>> buffers_;
  std::atomic<uint32_t> end_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> threadEnded_{true};
  std::atomic<bool> suspended_{false};
  bool threaded_ = false;
  std::unique_ptr<platform::Thread> thread_;
  // Wake the other side; waits are wall-clock slices that also watch stop_.
  platform::Event freed_{platform::Event::Reset::Auto};
  platform::Event filledSignal_{platform::Event::Reset::Auto};
  uint64_t consumerPos_ = 0;
  uint64_t producerPos_ = 0;
  size_t consumerIndex_ = 0;
  size_t producerIndex_ = 0;
};

}  // namespace movie
