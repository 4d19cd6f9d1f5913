#pragma once
// The transport's stream is a sequence of frames: a 32-bit little-endian
// length, then that many bytes (1 to 64 KiB). The reader cuts frames out of
// whatever pieces the socket delivers; a length out of range spoils the
// stream for good, so the connection is dropped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

inline constexpr size_t kMaxFrameBody = 64 * 1024;

class FrameReader {
 public:
  void Feed(const uint8_t* data, size_t size);
  // The next whole frame's body; false when none is complete yet or the
  // stream went bad (Failed()).
  bool Next(std::vector<uint8_t>* body);
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // Bytes held that do not make a whole frame yet.
  size_t Pending() const { return buffer_.size() - start_; }

 private:
  std::vector<uint8_t> buffer_;
  size_t start_ = 0;
  std::string error_;
};

// Appends one frame holding `body` to `out`; false (nothing appended) for an
// empty or oversize body.
bool AppendFrame(std::vector<uint8_t>& out, const uint8_t* body, size_t size);

}  // namespace platform::net
