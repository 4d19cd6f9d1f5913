// A client's half of the lockstep frames.
#include "net/GameSession.h"
#include "net/NetMessages.h"
#include "platform/ByteSpan.h"
#include "platform/Clock.h"

// Called repeatedly until it returns 0, when the batch is ready to run; 1 means waiting and 2 that
// missing pieces were asked for again. State 0 has received nothing, 1 has some pieces, 3 has the
// whole frame and 5 has reported its end.
int CGameSession::SyncFrameClient(uint32_t frame, uint32_t lastHash) {
  const uint32_t now = platform::TickCount();
  if (!inProgress_) {
    FlushPaths();
    inProgress_ = true;
    frame_ = frame;
    syncState_ = 0;
    lastTick_ = now;
    retries_ = 0;
    // Taken from the first call of a frame only; the hash passed by later calls for the same frame
    // is not used.
    lastHash_ = lastHash;
    uint8_t begin[4];
    platform::StoreLe32(begin, frame);
    if (hostIndex_) SendNetMessage(hostIndex_, WSKNETMSG_FRAMEBEGIN, begin, 4);
    DeliverFrame();  // a frame that arrived whole before its begin mark went
  }
  if (syncState_ == 3) {
    endReported_ = frame_;
    endSent_ = true;
    // The end is reported before this frame runs, so the hash it carries describes the world after
    // the previous frame.
    endHash_ = lastHash_;
    syncState_ = 5;
    uint8_t end[8];
    platform::StoreLe32(end, endReported_);
    platform::StoreLe32(end + 4, endHash_);
    if (hostIndex_) SendNetMessage(hostIndex_, WSKNETMSG_FRAMEEND, end, 8);
    inProgress_ = false;
    return 0;
  }
  if (now - lastTick_ > settings_.retryMs && (syncState_ == 0 || syncState_ == 1)) {
    lastTick_ = now;
    retries_++;
    RequestMissingParts();
    return 2;
  }
  return 1;
}

void CGameSession::OnFrameOrders(std::span<const uint8_t> p) {
  if (host_ || !inProgress_ || platform::LoadLe32(p.data()) != frame_ || syncState_ > 1) return;
  syncState_ = 1;
  // A repeated message restarts the wait too, so missing pieces are asked for only after a quiet
  // retry period.
  lastTick_ = platform::TickCount();
  // The size tells head from part: a head has 12 bytes, while a part has 8 plus 16 for each order,
  // so at least 24.
  if (p.size() == kFrameHeadSize) {
    if (expectedParts_ >= 0) return;  // a repeated head
    const FrameHead h = ReadFrameHead(p);
    expectedOrders_ = h.count;
    expectedParts_ = h.parts;
    seed_ = h.seed;
  } else {
    const uint32_t index = platform::LoadLe32(p.data() + 4);
    // A part beyond the announced count waits for no head: it is dropped.
    if (expectedParts_ >= 0 && index >= static_cast<uint32_t>(expectedParts_)) return;
    // Before the head arrives the index is not limited by a count here; it relies on
    // CheckFrameOrders having kept it below kMaxFrameParts, the size of this list.
    if (partReceived_[index]) return;  // duplicates change nothing
    parts_[index] = ReadOrdersPart(p);
    partReceived_[index] = true;
    receivedOrders_ += static_cast<int>(parts_[index].size());
  }
  DeliverFrame();
}

void CGameSession::OnFramePaths(std::span<const uint8_t> p) {
  if (host_ || !inProgress_ || platform::LoadLe32(p.data()) != frame_ || syncState_ > 1) return;
  syncState_ = 1;
  lastTick_ = platform::TickCount();
  if (p.size() == kFrameHeadSize) {
    if (expectedPaths_ >= 0) return;
    const FrameHead h = ReadFrameHead(p);
    expectedPaths_ = h.count;
    seed_ = h.seed;
  } else {
    const uint32_t index = platform::LoadLe32(p.data() + 4);
    if (expectedPaths_ >= 0 && index >= static_cast<uint32_t>(expectedPaths_)) return;
    if (pathReceived_[index]) return;
    // Stored whole, with frame number and index in front, so the client's batch holds paths in the
    // same form as the host's.
    receivedPathMessages_[index].assign(p.begin(), p.end());
    pathReceived_[index] = true;
    receivedPaths_++;
  }
  DeliverFrame();
}

// Tried after each new piece and does nothing until both heads, the announced orders and the
// announced paths are there. For 40 orders, parts of 16, 16 and 8 must have come.
void CGameSession::DeliverFrame() {
  if (host_ || syncState_ > 1 || expectedParts_ < 0 || expectedPaths_ < 0) return;
  if (expectedOrders_ != receivedOrders_ || expectedPaths_ != receivedPaths_) return;
  // Parts past the count (sent before a smaller head) never count.
  for (int i = 0; i < expectedParts_; i++)
    if (!partReceived_[i]) return;
  syncState_ = 2;
  batch_ = FrameBatch{frame_, seed_, {}, {}};
  for (int i = 0; i < expectedParts_; i++)
    batch_.orders.insert(batch_.orders.end(), parts_[i].begin(), parts_[i].end());
  for (int i = 0; i < expectedPaths_; i++) batch_.paths.push_back(std::move(receivedPathMessages_[i]));
  std::fill(partReceived_.begin(), partReceived_.end(), false);
  std::fill(pathReceived_.begin(), pathReceived_.end(), false);
  for (auto& part : parts_) part.clear();
  receivedOrders_ = receivedPaths_ = 0;
  // Back to "no head yet" for the next frame. State 3 then keeps late repeats of this frame from
  // filling the cleared lists again.
  expectedOrders_ = expectedParts_ = expectedPaths_ = -1;
  syncState_ = 3;
}

// Without a head the number of pieces is unknown, so only the head is asked for, as index -1. With
// 3 parts announced and part 1 missing, a single request for index 1 goes out.
void CGameSession::RequestMissingParts() {
  if (!hostIndex_) return;
  if (expectedParts_ < 0) {
    SendFrameMessage(hostIndex_, WSKNETMSG_ASKORDERS, WriteAsk(frame_, -1));
  } else {
    for (int i = 0; i < expectedParts_; i++)
      if (!partReceived_[i]) SendFrameMessage(hostIndex_, WSKNETMSG_ASKORDERS, WriteAsk(frame_, i));
  }
  if (expectedPaths_ < 0) {
    SendFrameMessage(hostIndex_, WSKNETMSG_ASKPATHS, WriteAsk(frame_, -1));
  } else {
    for (int i = 0; i < expectedPaths_; i++)
      if (!pathReceived_[i]) SendFrameMessage(hostIndex_, WSKNETMSG_ASKPATHS, WriteAsk(frame_, i));
  }
}
