/*
 * Splits a byte stream into length-prefixed frames and builds such frames for sending. Feed
 * appends what arrived, then the caller repeats Next until it returns false. A bad length sets the
 * error, after which both do nothing.
 */
#include "platform/net/FrameReader.h"

#include "platform/ByteSpan.h"

namespace platform::net {

void FrameReader::Feed(const uint8_t* data, size_t size) {
  if (Failed() || size == 0) return;
  // Drop what was consumed before growing, so a long session keeps one
  // frame's worth of buffer.
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), data, data + size);
}

bool FrameReader::Next(std::vector<uint8_t>* body) {
  if (Failed() || Pending() < 4) return false;
  const uint32_t length = LoadLe32(buffer_.data() + start_);
  // Checked before the body has arrived, so a bad length cannot make the reader wait for it.
  if (length == 0 || length > kMaxFrameBody) {
    error_ = "frame length " + std::to_string(length) + " out of range";
    return false;
  }
  // Nothing is consumed yet; the same header is read again after the next Feed.
  if (Pending() - 4 < length) return false;
  const uint8_t* p = buffer_.data() + start_ + 4;
  body->assign(p, p + length);
  start_ += 4 + length;
  return true;
}

bool AppendFrame(std::vector<uint8_t>& out, const uint8_t* body, size_t size) {
  if (size == 0 || size > kMaxFrameBody) return false;
  uint8_t head[4];
  StoreLe32(head, static_cast<uint32_t>(size));
  out.insert(out.end(), head, head + 4);
  out.insert(out.end(), body, body + size);
  return true;
}

}  // namespace platform::net
