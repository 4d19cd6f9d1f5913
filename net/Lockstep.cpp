// The lockstep frames. The host collects every player's orders, waits until
// every row has begun the frame, broadcasts the batch with the frame's seed,
// and lets its own frame run when every row has it. A client reports its
// begin, gathers the batch, reports its end with its last frame's hash and
// runs the frame. Whatever is missing is asked for again every retry period.
#include <algorithm>

#include "net/GameSession.h"
#include "net/NetMessages.h"
#include "platform/ByteSpan.h"
#include "platform/Clock.h"
#include "platform/Log.h"

void CGameSession::ResetLockstep() {
  inProgress_ = false;
  syncState_ = 0;
  frame_ = 0;
  endReported_ = 0;
  endSent_ = false;
  retries_ = 0;
  // -1 means that no head has arrived. 0 cannot stand for that, because a frame without orders or
  // paths is a real frame whose head says 0.
  expectedOrders_ = expectedParts_ = expectedPaths_ = -1;
  receivedOrders_ = receivedPaths_ = 0;
  // The lists get their full size at once, so a client can store a part or path at its own index
  // in whatever order they arrive.
  parts_.assign(kMaxFrameParts, {});
  partReceived_.assign(kMaxFrameParts, false);
  pathReceived_.assign(kMaxFramePaths, false);
  receivedPathMessages_.assign(kMaxFramePaths, {});
  outgoingPaths_.clear();
  if (host_) {
    pathLists_[0].clear();
    pathLists_[1].clear();
  }
  pathList_ = 0;
  batch_ = FrameBatch{};
  hashes_.clear();
  desyncReported_.clear();
}

// The host's own orders skip the network and are queued under sender 0. A client returns 0 when it
// has no host, otherwise the result of the send.
int CGameSession::SendOrder(const COrderPacket& order) {
  if (host_) {
    QueueOrder(0, order);
    return 1;
  }
  if (!hostIndex_) return 0;
  uint8_t bytes[COrderPacket::kSize];
  order.Write(bytes);
  return SendNetMessage(hostIndex_, WSKNETMSG_SRVORDER, bytes, sizeof bytes);
}

// Requests become events for the host to decide and do not enter the stack here. Other orders are
// stacked until CollectOrders takes them into a frame's batch.
void CGameSession::QueueOrder(int sender, const COrderPacket& order) {
  if (order.IsRequest()) {
    // The host's world decides; its answer comes back through ProcessEvent.
    uint8_t bytes[COrderPacket::kSize];
    order.Write(bytes);
    // The host's own requests come in as sender 0, but the event has to name a player index, so 0
    // is replaced by the host's index.
    PostEvent(NewEvent(sender ? sender : platform::net::kHostIndex, kNetEventRequest, bytes));
    return;
  }
  // A flooding sender cannot grow the stack without bound.
  size_t& mine = pendingBy_[sender];
  // The count is kept per sender and CollectOrders lowers it again, so one player reaching the
  // limit does not use up another's share.
  if (mine >= settings_.maxPendingPerSender) {
    Drop(sender, WSKNETMSG_SRVORDER, "too many orders waiting");
    return;
  }
  mine++;
  pending_.push_back(Pending{sender, order});
}

// The request is a copy, so the caller's packet stays as it was. The answer is queued under sender
// 0 and thus does not count against the player who asked.
void CGameSession::AnswerValidation(COrderPacket request, bool accepted) {
  request.Answer(accepted);
  QueueOrder(0, request);
}

// Paths wait here until the next frame starts, when FlushPaths files or sends them. With 512
// already waiting the path is not kept and the caller gets 0.
int CGameSession::AddPath(const PathBlock& path) {
  if (outgoingPaths_.size() >= 512) return 0;
  outgoingPaths_.push_back(WritePathBlock(path));
  return 1;
}

void CGameSession::FilePath(std::vector<uint8_t> block, bool current) {
  // A path message: 8 bytes for the frame and index, then the block; the
  // newest at the head of its list.
  std::vector<uint8_t> message(8, 0);
  message.insert(message.end(), block.begin(), block.end());
  // There are two lists: pathList_ names the one the next broadcast sends, and the other gathers
  // paths for the frame after it. The eight zero bytes stay blank until that broadcast, because
  // each insertion at the head shifts the indexes of the paths behind it.
  auto& list = pathLists_[current ? pathList_ : 1 - pathList_];
  if (list.size() >= static_cast<size_t>(kMaxFramePaths)) {
    platform::LogWarning("net: a frame's paths are full; a path waits for the next");
    pathLists_[1 - pathList_].insert(pathLists_[1 - pathList_].begin(), std::move(message));
    return;
  }
  list.insert(list.begin(), std::move(message));
}

// On the host its own paths join the current list and go out with the frame being started; a
// client sends its paths to the host instead.
void CGameSession::FlushPaths() {
  for (auto& block : outgoingPaths_) {
    if (host_)
      FilePath(std::move(block), true);
    else if (hostIndex_)
      SendFrameMessage(hostIndex_, WSKNETMSG_SRVPATH, block);
  }
  outgoingPaths_.clear();
}

void CGameSession::CollectOrders() {
  // Newest first; a frame takes at most 16384, the older rest waits.
  const size_t count = std::min(pending_.size(), static_cast<size_t>(kMaxFrameOrders));
  batch_.orders.clear();
  for (size_t i = 0; i < count; i++) {
    const Pending& p = pending_[pending_.size() - 1 - i];
    batch_.orders.push_back(p.order);
    pendingBy_[p.sender]--;
  }
  // The orders taken were the last ones in the stack, so cutting the tail removes exactly those
  // and leaves the older rest in order.
  pending_.resize(pending_.size() - count);
}

// Sends the order head, the order parts, the path head and the paths, and keeps each of them so
// that ResendOrders and ResendPaths can repeat what was sent. The orders must already be in the
// batch.
void CGameSession::BroadcastFrame() {
  batch_.frame = frame_;
  batch_.seed = seed_;
  const int count = static_cast<int>(batch_.orders.size());
  const int parts = PartsFor(count);
  sentOrderHead_ = WriteFrameHead(FrameHead{frame_, static_cast<uint16_t>(parts), static_cast<uint16_t>(count), seed_});
  SendFrameMessage(-1, WSKNETMSG_FRAMEORDERS, sentOrderHead_);
  sentParts_.clear();
  for (int i = 0; i < parts; i++) {
    // With 40 orders, part 2 starts at order 32 and takes the remaining 8.
    const size_t first = static_cast<size_t>(i) * kMaxOrdersPerPart;
    const size_t n = std::min<size_t>(kMaxOrdersPerPart, batch_.orders.size() - first);
    sentParts_.push_back(WriteOrdersPart(frame_, static_cast<uint32_t>(i),
                                         std::span<const COrderPacket>(batch_.orders.data() + first, n)));
    SendFrameMessage(-1, WSKNETMSG_FRAMEORDERS, sentParts_.back());
  }
  auto& list = pathLists_[pathList_];
  sentPathHead_ = WriteFrameHead(FrameHead{frame_, 0, static_cast<uint16_t>(list.size()), seed_});
  SendFrameMessage(-1, WSKNETMSG_FRAMEPATHS, sentPathHead_);
  batch_.paths.clear();
  for (size_t i = 0; i < list.size(); i++) {
    // The order of the list is final now, so the frame number and index can be written into the
    // blank first eight bytes.
    platform::StoreLe32(list[i].data(), frame_);
    platform::StoreLe32(list[i].data() + 4, static_cast<uint32_t>(i));
    SendFrameMessage(-1, WSKNETMSG_FRAMEPATHS, list[i]);
    // The message moves into the batch with its eight bytes still in front, which lets ResendPaths
    // send it again unchanged.
    batch_.paths.push_back(std::move(list[i]));
  }
  list.clear();
  // The list that gathered paths for the following frame becomes the current one, and the emptied
  // list takes over its role.
  pathList_ = 1 - pathList_;
}

// Called repeatedly until it returns 0, which lets the host run the frame; 1 means still waiting
// and 2 that missing marks were just asked for again. State 4 waits for the begins and state 5 for
// the ends. The frame argument is read only when no frame is in progress.
int CGameSession::SyncFrameHost(uint32_t frame) {
  const uint32_t now = platform::TickCount();
  if (!inProgress_) {
    FlushPaths();
    CollectOrders();
    seed_ = DrawSeed();
    inProgress_ = true;
    frame_ = frame;
    lastTick_ = now;
    retries_ = 0;
    for (CPlayerRow& r : rows_)
      if (r.id == 0 || r.ComputerPlayed()) {
        // The host (id 0) and the computer rows send no marks, so theirs are set in advance;
        // otherwise the waits below would not end.
        r.beginReached = r.endReached = 1;
        r.beginFrame = r.endFrame = static_cast<int32_t>(frame);
      }
    syncState_ = 4;
  }
  if (syncState_ == 4) {
    const bool all = std::all_of(rows_.begin(), rows_.end(), [&](const CPlayerRow& r) {
      return r.ComputerPlayed() || (r.beginReached && r.beginFrame == static_cast<int32_t>(frame_));
    });
    if (all) {
      // Cleared here and not when the frame closes: a quick client may already send its begin for
      // the next frame while the host still waits in state 5 for another player, and that mark
      // must survive.
      for (CPlayerRow& r : rows_) r.beginReached = 0;
      BroadcastFrame();
      lastTick_ = now;
      syncState_ = 5;
    }
  }
  // This is a separate test and not an else, so a game with only the host and computer rows passes
  // both states and returns 0 in a single call.
  if (syncState_ == 5) {
    // A row nobody plays any more never holds the frame.
    for (CPlayerRow& r : rows_)
      if (r.ComputerPlayed()) {
        r.endReached = 1;
        r.endFrame = static_cast<int32_t>(frame_);
      }
    const bool all = std::all_of(rows_.begin(), rows_.end(), [&](const CPlayerRow& r) {
      return r.endReached && r.endFrame == static_cast<int32_t>(frame_);
    });
    if (all) {
      for (CPlayerRow& r : rows_) r.endReached = 0;
      inProgress_ = false;
      syncState_ = 0;
      return 0;
    }
  }
  // The broadcast restarts this wait as well, so clients have a full retry period to report their
  // end before they are asked for it.
  if (now - lastTick_ <= settings_.retryMs) return 1;
  lastTick_ = now;
  retries_++;
  uint8_t number[4];
  platform::StoreLe32(number, frame_);
  for (const CPlayerRow& r : rows_) {
    if (r.id == 0 || r.ComputerPlayed()) continue;
    if (syncState_ == 4 && !(r.beginReached && r.beginFrame == static_cast<int32_t>(frame_)))
      SendNetMessage(r.id, WSKNETMSG_ASKBEGIN, number, 4);
    if (syncState_ == 5 && !(r.endReached && r.endFrame == static_cast<int32_t>(frame_)))
      SendNetMessage(r.id, WSKNETMSG_ASKEND, number, 4);
  }
  return 2;
}

// Accepted in any state, since a begin may come before the host has started that frame. A repeat
// of the same frame changes nothing and an older one is ignored.
void CGameSession::OnFrameBegin(int sender, std::span<const uint8_t> p) {
  const int row = FindPlayerRow(sender);
  const int32_t frame = static_cast<int32_t>(platform::LoadLe32(p.data()));
  if (row < 0 || frame < rows_[row].beginFrame) return;
  rows_[row].beginFrame = frame;
  rows_[row].beginReached = 1;
}

// Ends count only while the host waits for them in state 5. Reading the hash relies on the 8-byte
// payload that CheckPayload demands.
void CGameSession::OnFrameEnd(int sender, std::span<const uint8_t> p) {
  const int row = FindPlayerRow(sender);
  const uint32_t frame = platform::LoadLe32(p.data());
  if (row < 0 || !inProgress_ || syncState_ != 5 || static_cast<int32_t>(frame) < rows_[row].endFrame) return;
  rows_[row].endFrame = static_cast<int32_t>(frame);
  rows_[row].endReached = 1;
  // The client's world after its last frame must be the host's.
  const uint32_t hash = platform::LoadLe32(p.data() + 4);
  // Frame 0 has no frame before it, so there is no hash to compare.
  if (frame == 0) return;
  for (const auto& [f, h] : hashes_)
    if (f == frame - 1 && h != hash &&
        std::find(desyncReported_.begin(), desyncReported_.end(), sender) == desyncReported_.end()) {
      // Each player is reported once until ResetLockstep empties the list. The end of frame 8
      // carries the hash after frame 7 and is compared with the host's entry for 7; if that entry
      // is gone, nothing is compared.
      desyncReported_.push_back(sender);
      // The window that gets the event says it to the player; here it is a note.
      platform::LogInfo("net: player " + std::to_string(sender) + " differs after frame " + std::to_string(f));
      uint8_t data[8];
      platform::StoreLe32(data, f);
      platform::StoreLe32(data + 4, static_cast<uint32_t>(sender));
      PostEvent(NewEvent(sender, kNetEventDesync, data));
    }
}

// Keeps the newest 64 entries, which is ample for OnFrameEnd, as it looks up just the frame before
// the one being ended.
void CGameSession::RecordFrameHash(uint32_t frame, uint32_t hash) {
  hashes_.emplace_back(frame, hash);
  if (hashes_.size() > 64) hashes_.erase(hashes_.begin());
}

// Answers only for the frame now in state 5, because the next broadcast replaces the kept
// messages. Index -1 asks for the head, and an index past the sent parts gets no answer.
void CGameSession::ResendOrders(int asker, std::span<const uint8_t> p) {
  const int32_t index = static_cast<int32_t>(platform::LoadLe32(p.data() + 4));
  if (!inProgress_ || syncState_ != 5 || platform::LoadLe32(p.data()) != frame_) return;
  if (index == -1)
    SendFrameMessage(asker, WSKNETMSG_FRAMEORDERS, sentOrderHead_);
  else if (index >= 0 && static_cast<size_t>(index) < sentParts_.size())
    SendFrameMessage(asker, WSKNETMSG_FRAMEORDERS, sentParts_[index]);
}

// The paths come from the batch itself, so the batch must keep them until the frame has closed.
void CGameSession::ResendPaths(int asker, std::span<const uint8_t> p) {
  const int32_t index = static_cast<int32_t>(platform::LoadLe32(p.data() + 4));
  if (!inProgress_ || syncState_ != 5 || platform::LoadLe32(p.data()) != frame_) return;
  if (index == -1)
    SendFrameMessage(asker, WSKNETMSG_FRAMEPATHS, sentPathHead_);
  else if (index >= 0 && static_cast<size_t>(index) < batch_.paths.size())
    SendFrameMessage(asker, WSKNETMSG_FRAMEPATHS, batch_.paths[index]);
}
