// What arrives: the link's events, the checks every message passes (envelope,
// sender, payload), the dispatch by type, and the events windows pass back.
#include <algorithm>

#include "net/GameSession.h"
#include "net/NetEnvelope.h"
#include "net/NetMessages.h"
#include "platform/ByteSpan.h"
#include "platform/Log.h"

// Only writes the log line; the caller abandons the message by returning. A type without a rule
// appears by its number.
void CGameSession::Drop(int sender, int type, const char* reason) {
  const NetMessageRule* rule = FindMessageRule(type);
  platform::LogWarning("net: dropped " + (rule ? std::string(rule->name) : "type " + std::to_string(type)) +
                       " from player " + std::to_string(sender) + ": " + reason);
}

void CGameSession::OnLinkEvent(int code, int player, bool hasData) {
  std::vector<uint8_t> payload;
  if (hasData && link_) {
    // The size is asked first so that the buffer fits the copy. A negative size discards the whole
    // event, not just its data.
    const int size = link_->GetMessageSize();
    if (size < 0) return;
    payload.resize(static_cast<size_t>(size));
    uint8_t header[kLinkHeaderSize];
    link_->GetMessage(payload.data(), header);
  }
  switch (code) {
    case kLinkData:
      OnDataMessage(player, payload);
      break;
    case kLinkText:
      if (!payload.empty()) OnChatText(player, payload);
      break;
    case kLinkLocalPlayerDestroyed:
    case kLinkSessionLost:
      // On the host these two codes change nothing.
      if (!host_) {
        PostEvent(NewEvent(0, kNetEventLost, {}));
        hostIndex_ = 0;
        joined_ = false;
      }
      break;
    case kLinkPlayerDestroyed:
      // A player who leaves becomes a computer-played row everywhere, so no
      // frame waits for it; only the host's going ends a client's game.
      std::erase(lobbyMembers_, player);
      // Done before the event is posted, so the window already finds the row computer-played. A
      // player without a row changes nothing in the table.
      SetRowComputerById(player);
      PostEvent(NewEvent(player, host_ ? kNetEventLeft : kNetEventOtherLeft, {}));
      // When the host goes, a client's window gets two events, first the departure and then the
      // loss.
      if (!host_ && player == hostIndex_) {
        PostEvent(NewEvent(0, kNetEventLost, {}));
        hostIndex_ = 0;
        joined_ = false;
      }
      break;
    case kLinkPlayerCreated:
      // The newcomer is not a member yet; ProcessEvent adds it to lobbyMembers_ once the window
      // has said yes.
      if (host_) PostEvent(NewEvent(player, kNetEventJoined, {}));
      break;
    default:
      break;
  }
}

// The type must have a rule, since the pointer is used unchecked; OnDataMessage makes sure of that
// first.
bool CGameSession::SenderAllowed(int sender, int type) {
  const NetMessageRule* rule = FindMessageRule(type);
  const bool member = std::find(lobbyMembers_.begin(), lobbyMembers_.end(), sender) != lobbyMembers_.end();
  const int row = FindPlayerRow(sender);
  // While there is no table and no game, acceptance in the lobby stands in for a row. Player 3,
  // once accepted, passes on that alone, but after a table without id 3 is set it is refused.
  const bool hasRow = sender != 0 && (started_ || !rows_.empty() ? row >= 0 : member);
  switch (rule->sender) {
    case NetSender::Host:
      // Compared with the fixed index, because hostIndex_ is still 0 when the acceptance that sets
      // it arrives.
      return !host_ && sender == platform::net::kHostIndex;
    case NetSender::Joiner:
      return host_;
    case NetSender::ClientWithRow:
      return host_ && hasRow;
    case NetSender::PlayerWithRow:
      return started_ && row >= 0 && sender != 0;
  }
  return false;
}

void CGameSession::OnDataMessage(int sender, std::span<const uint8_t> message) {
  const OpenedEnvelope e = OpenEnvelope(message);
  // Taken from the raw bytes so that a message with a broken envelope can still be logged by type.
  const int type = message.empty() ? 0 : message[0];
  if (e.error) return Drop(sender, type, e.error);
  if (!FindMessageRule(e.type)) return Drop(sender, e.type, "unknown type");
  if (!SenderAllowed(sender, e.type)) return Drop(sender, e.type, "not a type this sender may send here");
  // Must come before the switch, whose cases read the payload at fixed offsets.
  if (const char* why = CheckPayload(e.type, e.payload)) return Drop(sender, e.type, why);
  const std::span<const uint8_t> p = e.payload;
  // Cases that return are finished here; those that break also reach the window through the
  // PostEvent at the end.
  switch (e.type) {
    case WSKNETMSG_GAMEDESC: {
      std::vector<uint8_t> desc(p.begin(), p.end());
      // The number under which the link knows the sender replaces whatever the description carried
      // in these four bytes.
      platform::StoreLe32(desc.data() + 548, static_cast<uint32_t>(sender));
      PostEvent(NewEvent(sender, e.type, desc));
      return;
    }
    case WSKNETMSG_READY: {
      // A lobby member can send this while the table is still empty, and there would be no row to
      // mark.
      if (FindPlayerRow(sender) < 0) return Drop(sender, e.type, "no row yet");
      CPlayerRow& row = rows_[FindPlayerRow(sender)];
      // A repeated ready mark sets the same flag again, and startSent_ prevents a second start.
      row.flags |= CPlayerRow::kReady;
      row.beginReached = 0;
      CheckAllReady();
      return;
    }
    case WSKNETMSG_SRVORDER: {
      const COrderPacket order = COrderPacket::Read(p.data());
      const int row = FindPlayerRow(sender);
      // Without a check installed, or without a row for the sender, the order goes through.
      if (orderCheck_ && row >= 0 && !orderCheck_->SenderPlays(row, order))
        return Drop(sender, e.type, "the sender does not play the order's clan");
      QueueOrder(sender, order);
      return;
    }
    case WSKNETMSG_SRVPATH: {
      const int row = FindPlayerRow(sender);
      if (orderCheck_ && row >= 0 && !orderCheck_->SenderPlaysPath(row, ReadPathBlock(p)))
        return Drop(sender, e.type, "the sender does not play the path's object");
      FilePath(std::vector<uint8_t>(p.begin(), p.end()), !inProgress_);
      return;
    }
    case WSKNETMSG_JOINREFUSED:
      // The link closes at once, but the refusal still goes on to the window as an event.
      link_->CloseSession();
      hostIndex_ = 0;
      joined_ = false;
      break;
    case WSKNETMSG_JOINACCEPTED:
      hostIndex_ = sender;
      joined_ = true;
      break;
    case WSKNETMSG_FRAMEBEGIN:
      return OnFrameBegin(sender, p);
    case WSKNETMSG_FRAMEEND:
      return OnFrameEnd(sender, p);
    case WSKNETMSG_FRAMEORDERS:
      return OnFrameOrders(p);
    case WSKNETMSG_FRAMEPATHS:
      return OnFramePaths(p);
    case WSKNETMSG_ASKBEGIN:
      // Nothing of the frame has come: the begin mark may be lost.
      if (inProgress_ && platform::LoadLe32(p.data()) == frame_ && syncState_ == 0) {
        uint8_t begin[4];
        platform::StoreLe32(begin, frame_);
        SendNetMessage(hostIndex_, WSKNETMSG_FRAMEBEGIN, begin, 4);
      }
      return;
    case WSKNETMSG_ASKEND:
      // Only an end already reported is repeated: frame 0 is not over before its first mark.
      if (endSent_ && platform::LoadLe32(p.data()) <= endReported_) {
        uint8_t end[8];
        // The answer carries the latest end reported, not the one asked for: asked for 5 after
        // reporting 7, it sends 7 with the hash of that mark.
        platform::StoreLe32(end, endReported_);
        platform::StoreLe32(end + 4, endHash_);
        SendNetMessage(hostIndex_, WSKNETMSG_FRAMEEND, end, 8);
      }
      return;
    case WSKNETMSG_ASKORDERS:
      return ResendOrders(sender, p);
    case WSKNETMSG_ASKPATHS:
      return ResendPaths(sender, p);
    case WSKNETMSG_ALLYVALUE:
    case WSKNETMSG_ALLYCANCEL: {
      // The other player's change is mirrored in the own row, with 0 for a cancel. Once the game
      // runs, SetOwnAlliance also turns a real change into an order.
      const int row = FindPlayerRow(sender);
      if (ownRow_ >= 0 && row >= 0 && row < 8 && row != ownRow_)
        SetOwnAlliance(row, e.type == WSKNETMSG_ALLYVALUE ? static_cast<int32_t>(platform::LoadLe32(p.data())) : 0);
      break;
    }
    default:
      break;
  }
  PostEvent(NewEvent(sender, e.type, p));
}

void CGameSession::OnChatText(int sender, std::span<const uint8_t> text) {
  // Copied by its length, control characters out, cut at 255.
  std::string line;
  for (uint8_t c : text) {
    if (c == 0) break;
    // Bytes from 0x80 up are kept, so accented letters survive. A tab is removed without a space
    // in its place: "A", tab, "B" becomes "AB".
    if (c >= 0x20 && c != 0x7F) line.push_back(static_cast<char>(c));
    if (line.size() == 255) break;
  }
  std::string name;
  GetPlayerName(sender, &name);
  // The limit of 255 covers the text alone; the name comes on top.
  const std::string full = name + ": " + line;
  std::vector<uint8_t> data(full.begin(), full.end());
  data.push_back(0);
  PostEvent(NewEvent(sender, kNetEventChat, data));
}

// The window calls this once it is done with an event. The event is freed at the end, so the
// caller must not use the pointer again. What the answer means depends on the type: yes or no, or
// an address.
void CGameSession::ProcessEvent(CSessionEvent* event, intptr_t answer) {
  if (!event) return;
  switch (event->type) {
    case kNetEventJoined:
      if (host_) {
        SendNetMessage(event->sender, answer ? WSKNETMSG_JOINACCEPTED : WSKNETMSG_JOINREFUSED, nullptr, 0);
        // A refused player leaves the session even if it ignores the refusal,
        // so it holds no place a later joiner needs.
        if (!answer) link_->DestroyPlayer(event->sender);
        // A second yes for the same player must not list it twice.
        if (answer && std::find(lobbyMembers_.begin(), lobbyMembers_.end(), event->sender) == lobbyMembers_.end())
          lobbyMembers_.push_back(event->sender);
      }
      break;
    case kNetEventStart:
      // Data of another length starts nothing, but the event is still removed.
      if (event->data.size() == 4) {
        seed_ = platform::LoadLe32(event->data.data());
        ResetLockstep();
        started_ = true;
      }
      break;
    case WSKNETMSG_DESCREQ:
      // Here the answer is the address of a description of kGameDescSize bytes, which must stay
      // valid during the call; 0 sends nothing.
      if (host_ && answer)
        SendNetMessage(event->sender, WSKNETMSG_GAMEDESC, reinterpret_cast<const void*>(answer), kGameDescSize);
      break;
    case kNetEventRequest:
      if (host_ && event->data.size() == COrderPacket::kSize)
        AnswerValidation(COrderPacket::Read(event->data.data()), answer != 0);
      break;
    default:
      break;
  }
  // Comes last because the cases above still read the event's sender and data.
  events_.remove_if([event](const std::unique_ptr<CSessionEvent>& e) { return e.get() == event; });
}

void CGameSession::CheckAllReady() {
  // Runs after every ready mark and from BeginGame. An empty table would otherwise count as all
  // ready.
  if (!host_ || rows_.empty() || startSent_) return;
  for (const CPlayerRow& r : rows_)
    if (!(r.flags & CPlayerRow::kReady)) return;
  startSent_ = true;
  uint8_t seed[4];
  // Peers and the host's own start event get the same four bytes, so the seed is drawn once. The
  // host's started_ turns true only when its window passes that event to ProcessEvent.
  platform::StoreLe32(seed, DrawSeed());
  SendNetMessage(-1, WSKNETMSG_START, seed, 4);
  PostEvent(NewEvent(0, kNetEventStart, seed));
}

void CGameSession::BeginGame() {
  ResetLockstep();
  if (host_) {
    // The host's own row and the rows nobody plays from another machine are ready.
    for (CPlayerRow& r : rows_)
      if (r.id == 0 || r.ComputerPlayed()) r.flags |= CPlayerRow::kReady;
    // Needed even if no ready mark follows: the clients' marks may already be in, or every other
    // row may be computer-played.
    CheckAllReady();
  } else if (hostIndex_) {
    SendNetMessage(hostIndex_, WSKNETMSG_READY, nullptr, 0);
  }
}
