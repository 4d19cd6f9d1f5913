#pragma once
// A ring of entries handed from one writer to one reader (pictures, or
// decoded sound). Each entry is free or filled; the flags are the only
// hand-over, so the two sides may run on different threads.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace movie {

struct MovieQueueEntry {
  std::vector<uint8_t> data;  // only grows, in multiples of 4
  uint32_t size = 0;          // bytes held
  uint32_t left = 0;          // bytes still to take
  uint32_t readOffset = 0;
  std::atomic<bool> filled{false};

  bool Grow(uint32_t bytes);  // false: no memory
};

class CMovieQueue {
 public:
  int Create(int entries, uint32_t entrySize);  // 0, -5
  void Release() { entries_.clear(); }
  bool Allocated() const { return !entries_.empty(); }
  int Count() const { return int(entries_.size()); }

  // Writer side.
  MovieQueueEntry* WriteEntry() { return entries_[write_].get(); }
  bool WriteFree() const { return !entries_[write_]->filled; }
  void MarkFilled(uint32_t size);
  // Reader side.
  MovieQueueEntry* ReadEntry() { return entries_[read_].get(); }
  bool ReadFilled() const { return entries_[read_]->filled; }
  void ReleaseRead();
  bool Empty() const;

  MovieQueueEntry& Entry(int i) { return *entries_[size_t(i)]; }

 private:
  std::vector<std::unique_ptr<MovieQueueEntry>> entries_;
  size_t read_ = 0;
  size_t write_ = 0;
};

}  // namespace movie
