#pragma once
// Little-endian bytes of our file formats, read and written through one bounded
// reader and its writer twin. Both remember running past the end, so a reader
// of a record reads all its fields and checks once. Header-only and standard
// library only: the plug-ins (codec/, gfxdrv/) use it too.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Loads and stores for a block whose size the caller has already checked.
inline uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline void StoreLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreLe32(uint8_t* p, uint32_t v) {
  StoreLe16(p, v);
  StoreLe16(p + 2, v >> 16);
}

// Reads a span in sequence (U8, U16...) or at an offset (U8At, U16At...).
// A read that does not fit returns zeros and marks the reader overrun; the
// position then stays where it was, so later reads cannot wrap around.
class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}
  explicit ByteReader(std::span<const uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}

  size_t Size() const { return size_; }
  size_t Pos() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }
  const uint8_t* Data() const { return data_; }
  // False once any read, skip or seek ran past the end.
  bool Ok() const { return !overrun_; }
  bool Overrun() const { return overrun_; }

  // True when `count` bytes lie at `offset`; the only check that does not mark.
  bool Fits(size_t offset, size_t count) const { return offset <= size_ && count <= size_ - offset; }

  // In sequence.
  uint8_t U8() { return Advance(1) ? data_[pos_ - 1] : 0; }
  uint16_t U16() { return Advance(2) ? LoadLe16(data_ + pos_ - 2) : 0; }
  uint32_t U32() { return Advance(4) ? LoadLe32(data_ + pos_ - 4) : 0; }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // `count` raw bytes (an empty span past the end).
  std::span<const uint8_t> Bytes(size_t count) {
    return Advance(count) ? std::span<const uint8_t>(data_ + pos_ - count, count) : std::span<const uint8_t>();
  }
  // Copies `count` bytes out; zeros past the end.
  void Copy(void* out, size_t count) {
    if (Advance(count))
      std::memcpy(out, data_ + pos_ - count, count);
    else if (count)
      std::memset(out, 0, count);
  }
  // A fixed field of `count` bytes holding a text that ends at its first zero.
  std::string String(size_t count) {
    auto b = Bytes(count);
    std::string_view s(reinterpret_cast<const char*>(b.data()), b.size());
    return std::string(s.substr(0, s.find('\0')));
  }
  void Skip(size_t count) { Advance(count); }
  void Seek(size_t pos) {
    if (pos <= size_)
      pos_ = pos;
    else
      overrun_ = true;
  }
  // A reader of the next `count` bytes, which this one steps over.
  ByteReader Sub(size_t count) {
    if (!Advance(count)) return ByteReader();
    return ByteReader(data_ + pos_ - count, count);
  }

  // At an offset from the start; the position does not move.
  uint8_t U8At(size_t offset) { return Mark(offset, 1) ? data_[offset] : 0; }
  uint16_t U16At(size_t offset) { return Mark(offset, 2) ? LoadLe16(data_ + offset) : 0; }
  uint32_t U32At(size_t offset) { return Mark(offset, 4) ? LoadLe32(data_ + offset) : 0; }
  int16_t I16At(size_t offset) { return static_cast<int16_t>(U16At(offset)); }
  int32_t I32At(size_t offset) { return static_cast<int32_t>(U32At(offset)); }
  std::span<const uint8_t> BytesAt(size_t offset, size_t count) {
    return Mark(offset, count) ? std::span<const uint8_t>(data_ + offset, count) : std::span<const uint8_t>();
  }
  // True when the `count` bytes at `offset` equal `text` (e.g. a four-letter tag).
  bool MatchAt(size_t offset, std::string_view text) {
    auto b = BytesAt(offset, text.size());
    return b.size() == text.size() && (text.empty() || std::memcmp(b.data(), text.data(), text.size()) == 0);
  }

 private:
  bool Mark(size_t offset, size_t count) {
    if (Fits(offset, count)) return true;
    overrun_ = true;
    return false;
  }
  bool Advance(size_t count) {
    if (!Mark(pos_, count)) return false;
    pos_ += count;
    return true;
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool overrun_ = false;
};

// The twin: writes in sequence or at an offset, either into a growing vector
// or into a fixed span. A write that does not fit a fixed span writes nothing
// and marks the writer overrun.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& grow) : grow_(&grow), pos_(grow.size()) {}
  ByteWriter(void* data, size_t size) : fixed_(static_cast<uint8_t*>(data)), size_(data ? size : 0) {}
  explicit ByteWriter(std::span<uint8_t> bytes) : ByteWriter(bytes.data(), bytes.size()) {}

  size_t Pos() const { return pos_; }
  bool Ok() const { return !overrun_; }
  bool Overrun() const { return overrun_; }

  // In sequence.
  void U8(uint32_t v) {
    if (uint8_t* p = Advance(1)) p[0] = static_cast<uint8_t>(v);
  }
  void U16(uint32_t v) {
    if (uint8_t* p = Advance(2)) StoreLe16(p, v);
  }
  void U32(uint32_t v) {
    if (uint8_t* p = Advance(4)) StoreLe32(p, v);
  }
  void I16(int32_t v) { U16(static_cast<uint32_t>(v)); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Bytes(const void* data, size_t count) {
    if (uint8_t* p = Advance(count); p && count) std::memcpy(p, data, count);
  }
  void Text(std::string_view s) { Bytes(s.data(), s.size()); }
  // `s` in a fixed field of `count` bytes, cut to fit and padded with zeros.
  void String(std::string_view s, size_t count) {
    if (uint8_t* p = Advance(count); p && count) {
      const size_t n = s.size() < count ? s.size() : count;
      std::memcpy(p, s.data(), n);
      std::memset(p + n, 0, count - n);
    }
  }
  void Zeros(size_t count) {
    if (uint8_t* p = Advance(count); p && count) std::memset(p, 0, count);
  }

  // At an offset from the start (a growing vector grows to hold it).
  void U8At(size_t offset, uint32_t v) {
    if (uint8_t* p = At(offset, 1)) p[0] = static_cast<uint8_t>(v);
  }
  void U16At(size_t offset, uint32_t v) {
    if (uint8_t* p = At(offset, 2)) StoreLe16(p, v);
  }
  void U32At(size_t offset, uint32_t v) {
    if (uint8_t* p = At(offset, 4)) StoreLe32(p, v);
  }

 private:
  uint8_t* At(size_t offset, size_t count) {
    if (grow_) {
      if (count > SIZE_MAX - offset) return Fail();
      if (grow_->size() < offset + count) grow_->resize(offset + count);
      return grow_->data() + offset;
    }
    if (offset > size_ || count > size_ - offset) return Fail();
    return fixed_ + offset;
  }
  uint8_t* Advance(size_t count) {
    uint8_t* p = At(pos_, count);
    if (p) pos_ += count;
    return p;
  }
  uint8_t* Fail() {
    overrun_ = true;
    return nullptr;
  }

  std::vector<uint8_t>* grow_ = nullptr;
  uint8_t* fixed_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool overrun_ = false;
};

}  // namespace platform
