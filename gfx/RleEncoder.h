#pragma once
// Rows of (count, value) pairs: count 1..255, a run never crosses a row end,
// so every row starts a new pair. No header: the reader knows the unpacked
// length and the packed length is stored beside the data.
#include <cstddef>
#include <cstdint>
#include <memory>

// A shared handle on a byte block (the encoder keeps one; in its uses it
// never receives a block).
class CRleBuffer {
 public:
  CRleBuffer() = default;
  virtual ~CRleBuffer() = default;
  virtual void Assign(const CRleBuffer& other);
  virtual uint8_t* GetData() const { return data_ ? data_.get() : nullptr; }
  virtual uint8_t* GetDataAt(size_t offset) const { return data_ ? data_.get() + offset : nullptr; }

 private:
  std::shared_ptr<uint8_t[]> data_;
};

class CRleEncoder {
 public:
  // Packs length bytes (length >= 1) of rows of rowWidth bytes. scratch must
  // hold 2 x length bytes. Returns a new block of exactly GetLength() bytes,
  // or null (length left as it was) when source or scratch is missing.
  std::unique_ptr<uint8_t[]> Encode(uint8_t* scratch, const uint8_t* source, size_t length, size_t rowWidth);
  size_t GetLength() const { return length_; }

 private:
  CRleBuffer buffer_;
  size_t length_ = 0;
};
