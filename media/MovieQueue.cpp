/*
 * Keeps a ring of growable entries between one writer and one reader. The writer fills the entry
 * at write_ and marks it, the reader empties the entry at read_ and releases it, and each side
 * advances its own index modulo the entry count.
 */
#include "media/MovieQueue.h"

#include <new>

#include "media/MovieFile.h"

namespace movie {

bool MovieQueueEntry::Grow(uint32_t bytes) {
  const size_t want = (size_t(bytes) + 3) & ~size_t{3};
  if (want <= data.size()) return true;
  try {
    data.resize(want);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int CMovieQueue::Create(int entries, uint32_t entrySize) {
  entries_.clear();
  read_ = write_ = 0;
  if (entries <= 0) return kMovieNoQueue;
  for (int i = 0; i < entries; ++i) {
    entries_.push_back(std::make_unique<MovieQueueEntry>());
    if (!entries_.back()->Grow(entrySize)) return kMovieNoMemory;
  }
  return kMovieOk;
}

void CMovieQueue::MarkFilled(uint32_t size) {
  MovieQueueEntry& e = *entries_[write_];
  e.size = e.left = size;
  e.readOffset = 0;
  // Set after the sizes, because a reader that sees the flag may use them at once.
  e.filled = true;
  write_ = (write_ + 1) % entries_.size();
}

void CMovieQueue::ReleaseRead() {
  MovieQueueEntry& e = *entries_[read_];
  e.size = e.left = e.readOffset = 0;
  e.filled = false;
  read_ = (read_ + 1) % entries_.size();
}

bool CMovieQueue::Empty() const {
  for (const auto& e : entries_)
    if (e->filled) return false;
  return true;
}

}  // namespace movie
