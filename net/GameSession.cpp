/*
 * Drives the session's life from choosing a provider to preparing the game, and holds the player
 * table, the alliances and the event queue. Calls go down to the link, which exists only after
 * EnumServiceProviders; what arrives comes back through LinkCallback. News for the window is
 * stored in events_ by NewEvent, handed over by PostEvent, and kept there until ProcessEvent
 * removes it. The lobby fills the table with SetPlayerTable before PrepareGameStart, which finds
 * the own row that the alliance calls depend on.
 */
#include "net/GameSession.h"

#include <algorithm>
#include <random>

#include "net/NetEnvelope.h"
#include "net/NetMessages.h"
#include "net/SessionName.h"
#include "platform/ByteSpan.h"
#include "platform/Log.h"

namespace {

void LinkCallback(void* context, int code, int player, int hasData) {
  static_cast<CGameSession*>(context)->OnLinkEvent(code, player, hasData != 0);
}

}  // namespace

CGameSession::CGameSession(const platform::net::AppId& app, GameSessionSettings settings)
    : app_(app), settings_(std::move(settings)) {
  seedState_ = settings_.seedSource;
  if (seedState_ == 0) {
    std::random_device random;
    // The generator in DrawSeed would stay at zero for good if it began there, so the lowest bit
    // is forced on.
    seedState_ = random() | 1;
  }
}

CGameSession::~CGameSession() {
  // The published pointer is withdrawn before the link is destroyed, and only if it is this
  // session's link, so another session's stays in place.
  if (link_ && NetPlay_Published() == link_.get()) NetPlay_Publish(nullptr);
  link_.reset();
}

uint32_t CGameSession::DrawSeed() {
  // The host's own choice, broadcast with the frame: peers never draw it.
  uint32_t s = seedState_;
  // A xorshift step; the full 32-bit state is kept and only the result is reduced to 0..32767.
  // From state 1 the new state is 270369 and the seed returned is 8225.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  seedState_ = s;
  return s % 32768;
}

int CGameSession::EnumServiceProviders() {
  // The assignment below destroys the old link, so it must no longer be published by then.
  if (link_ && NetPlay_Published() == link_.get()) NetPlay_Publish(nullptr);
  link_ = std::make_unique<CPlayLink>(app_, LinkCallback, this, settings_.link);
  NetPlay_Publish(link_.get());
  // The new link has no provider set up yet; forgetting the kind makes the next InitConnection
  // call the link even for the same one.
  providerKind_ = -1;
  if (window_) {
    while (const int kind = link_->NextServiceProvider()) window_->OnProvider(kind);
    window_->OnProvider(0);
  }
  return 1;
}

int CGameSession::InitConnection(int kind, INetEventTarget* window, const std::string* playerName) {
  if (!link_) return 0;
  // Repeating the current kind skips the link and only updates window and name. A null argument
  // keeps the earlier value, and a failed connection changes neither.
  if (kind != providerKind_) {
    if (link_->InitConnection(kind) != kLinkOk) return 0;
    providerKind_ = kind;
  }
  if (window) window_ = window;
  if (playerName) playerName_ = *playerName;
  return 1;
}

int CGameSession::EnumSessions(int kind) {
  if (!link_ || link_->EnumSessions(kind) != kLinkOk) return 0;
  while (const uint8_t* handle = link_->NextSession()) {
    const char* name = link_->GetSessionName(handle);
    // Event layout: 16 handle bytes, the name, a closing zero. A session without a name gives 17
    // bytes.
    std::vector<uint8_t> data(handle, handle + 16);
    if (name) data.insert(data.end(), name, name + std::char_traits<char>::length(name));
    data.push_back(0);
    PostEvent(NewEvent(0, kNetEventSession, data));
  }
  return 1;
}

void CGameSession::AttachWindow(INetEventTarget* window) {
  window_ = window;
  if (window_) FlushEvents();
}

int CGameSession::CreateSession(const std::string& game, const std::string& player, int maxPlayers, uint32_t setting1,
                                uint32_t setting2, const std::string& notes) {
  if (!link_) return 0;
  // The old session is left before the new name is built, so a failure below leaves the player in
  // no session at all.
  LeaveSession();
  const std::string name =
      FormatSessionName(SessionNameFields{game, player, 1, static_cast<uint32_t>(maxPlayers),
                                          static_cast<uint32_t>(maxPlayers - 1), setting1, setting2, notes});
  if (name.empty() || link_->CreateSession(name, player, maxPlayers, true) != kLinkOk) return 0;
  // Stored only after the link succeeded; UpdateSessionDesc rebuilds the whole session name from
  // these fields.
  gameName_ = game;
  playerName_ = player;
  notes_ = notes;
  maxPlayers_ = maxPlayers;
  playersInSession_ = 1;
  freeSlots_ = maxPlayers - 1;
  setting1_ = setting1;
  setting2_ = setting2;
  host_ = true;
  hostIndex_ = 0;
  lobbyMembers_.clear();
  return 1;
}

int CGameSession::UpdateSessionDesc(int players, int freeSlots) {
  if (!link_ || !host_ || players < 0 || freeSlots < 0) return 0;
  const std::string name = FormatSessionName(
      SessionNameFields{gameName_, playerName_, static_cast<uint32_t>(players), static_cast<uint32_t>(maxPlayers_),
                        static_cast<uint32_t>(freeSlots), setting1_, setting2_, notes_});
  // The counts change only once the new name is set, so they match what was last announced.
  if (name.empty() || link_->SetSessionName(name) != kLinkOk) return 0;
  playersInSession_ = players;
  freeSlots_ = freeSlots;
  return 1;
}

int CGameSession::JoinSession(const uint8_t* handle) {
  // The name is checked before leaving, so a bad one keeps the current session.
  if (!link_ || !IsValidPlayerName(playerName_)) return 0;
  LeaveSession();
  // A result of 1 means only that the link joined; joined_ becomes true when the host's acceptance
  // arrives.
  return link_->JoinSession(handle, playerName_) == kLinkOk ? 1 : 0;
}

int CGameSession::JoinAddress(const std::string& host, uint16_t port) {
  if (!link_ || !IsValidPlayerName(playerName_)) return 0;
  LeaveSession();
  return link_->JoinAddress(host, port, playerName_) == kLinkOk ? 1 : 0;
}

int CGameSession::LeaveSession() {
  if (!link_ || !link_->IsOpen()) {
    joined_ = host_ = started_ = false;
    hostIndex_ = 0;
    return 0;
  }
  // After the start the last sends (a final end mark, orders) still go out.
  const uint32_t flushMs = started_ ? 1500 : 0;
  // Cleared only now because the flush time above depends on it.
  started_ = false;
  link_->CloseSession(flushMs);
  host_ = joined_ = false;
  hostIndex_ = 0;
  return 1;
}

int CGameSession::KickPlayer(int player) {
  if (!link_ || !host_) return 0;
  return link_->DestroyPlayer(player) == kLinkOk ? 1 : 0;
}

void CGameSession::SetPlayerTable(std::vector<CPlayerRow> rows) {
  if (rows.size() > static_cast<size_t>(kMaxLobbyRows)) rows.resize(kMaxLobbyRows);
  rows_ = std::move(rows);
}

int CGameSession::PrepareGameStart() {
  if (!link_) return 0;
  // The host closes the session to newcomers first; if that fails, nothing below has been reset.
  if (host_ && link_->DisableJoin() != kLinkOk) return 0;
  pending_.clear();
  pendingBy_.clear();
  startSent_ = false;
  expectedOrders_ = expectedParts_ = -1;
  inProgress_ = false;
  retries_ = 0;
  syncState_ = 0;
  frame_ = 0;
  endReported_ = 0;
  receivedOrders_ = 0;
  // The own row is the first with id 0 that no computer plays, since computer rows may carry id 0
  // too. If there is none it stays -1 and the alliance calls refuse.
  ownRow_ = -1;
  for (size_t r = 0; r < rows_.size() && ownRow_ < 0; r++)
    if (rows_[r].id == 0 && !rows_[r].ComputerPlayed()) ownRow_ = static_cast<int>(r);
  for (size_t r = 0; r < rows_.size(); r++)
    if (rows_[r].ComputerPlayed()) {
      char name[16];
      // Row 3 becomes "IA #03"; the name follows from the row index alone.
      std::snprintf(name, sizeof name, "IA #%02u", static_cast<unsigned>(r));
      rows_[r].name = name;
    }
  return 1;
}

int CGameSession::FindPlayerRow(int player) const {
  for (size_t r = 0; r < rows_.size(); r++)
    if (rows_[r].id == player) return static_cast<int>(r);
  return -1;
}

int CGameSession::SetRowComputer(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || rows_[row].ComputerPlayed()) return 0;
  // Only the flag changes. The row keeps its id and name, so FindPlayerRow still finds a player
  // who has left.
  rows_[row].flags |= CPlayerRow::kNoHuman;
  return 1;
}

void CGameSession::SetRowComputerById(int player) {
  // The own row (id 0) is never another player's.
  if (player != 0) SetRowComputer(FindPlayerRow(player));
}

bool CGameSession::GetPlayerName(int player, std::string* name) const {
  *name = {};
  // The table's name counts only after the start; before it, or when the row has no name, the link
  // is asked.
  const int row = FindPlayerRow(player);
  if (started_ && row >= 0) *name = rows_[row].name;
  if (name->empty() && link_)
    if (const char* n = link_->GetPlayerName(player)) *name = n;
  if (!name->empty()) return true;
  *name = "_Inconnu_";
  // The placeholder is already in *name, so a caller that ignores the result still has something
  // to show.
  return false;
}

int CGameSession::SendChatTo(int player, const std::string& text) {
  return link_ && link_->SendText(text, player) == kLinkOk ? 1 : 0;
}

int CGameSession::SendChat(const std::string& text, bool alliesOnly) {
  // Player -1 addresses everyone.
  if (!alliesOnly) return SendChatTo(-1, text);
  // Without an own row there are no allies to look up: nothing is sent, yet the result is 1.
  // Failed sends to single allies are not reported either.
  if (ownRow_ < 0) return 1;
  for (size_t r = 0; r < rows_.size() && r < 8; r++)
    if (rows_[ownRow_].alliance[r] != 0 && rows_[r].id != 0) SendChatTo(rows_[r].id, text);
  return 1;
}

int CGameSession::RequestAlliance(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || ownRow_ < 0 || rows_[row].id == 0) return 0;
  if (host_ && (rows_[row].flags & CPlayerRow::kNoHuman)) return 0;
  // Any nonzero value means an alliance already stands. The request itself leaves the own table
  // unchanged.
  if (rows_[ownRow_].alliance[row] != 0) return 0;
  return SendNetMessage(rows_[row].id, WSKNETMSG_ALLYREQ, nullptr, 0);
}

int CGameSession::SetAllianceValue(int row, int32_t value) {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || ownRow_ < 0 || row == ownRow_ ||
      rows_[ownRow_].alliance[row] != 0)
    return 0;
  uint8_t payload[4];
  platform::StoreLe32(payload, static_cast<uint32_t>(value));
  // The other player is told first; if the send fails, the own table stays as it was. Replacing a
  // nonzero value takes a CancelAlliance before this call.
  if (!SendNetMessage(rows_[row].id, WSKNETMSG_ALLYVALUE, payload, 4)) return 0;
  SetOwnAlliance(row, value);
  return 1;
}

int CGameSession::CancelAlliance(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || ownRow_ < 0 || rows_[ownRow_].alliance[row] == 0) return 0;
  if (!SendNetMessage(rows_[row].id, WSKNETMSG_ALLYCANCEL, nullptr, 0)) return 0;
  SetOwnAlliance(row, 0);
  return 1;
}

void CGameSession::SetOwnAlliance(int row, int32_t value) {
  int32_t& own = rows_[static_cast<size_t>(ownRow_)].alliance[row];
  // A repeated message brings no second order into the frames.
  if (own == value) return;
  own = value;
  // Every machine records it in its world at the same frame (rows are
  // clan indexes): the simulation never reads this machine's table.
  if (started_) SendOrder(MakeAllianceOrder(ownRow_, row, value));
}

int CGameSession::SendNetMessage(int player, int type, const void* payload, size_t length) {
  if (!link_) return 0;
  const std::vector<uint8_t> m = BuildEnvelope(type, payload, length);
  if (m.empty()) return 0;
  const NetMessageRule* rule = FindMessageRule(type);
  // A type without a rule is sent as ordinary data, not as part of the frame protocol.
  return link_->SendData(m.data(), m.size(), player, rule && rule->frameProtocol) == kLinkOk ? 1 : 0;
}

int CGameSession::SendFrameMessage(int player, int type, const std::vector<uint8_t>& payload) {
  return SendNetMessage(player, type, payload.data(), payload.size());
}

void CGameSession::Poll() {
  if (link_) link_->ReceiveAll();
}

// Copies the data and gives the event to events_. The returned pointer is borrowed and holds until
// ProcessEvent erases the event.
CSessionEvent* CGameSession::NewEvent(int sender, int type, std::span<const uint8_t> data) {
  auto e = std::make_unique<CSessionEvent>();
  e->type = type;
  e->sender = sender;
  e->data.assign(data.begin(), data.end());
  events_.push_back(std::move(e));
  return events_.back().get();
}

void CGameSession::PostEvent(CSessionEvent* event) {
  if (!window_) return;  // it waits in the queue for a window
  // Marked before the hand-over: a window may call ProcessEvent from inside PostNetEvent, which
  // frees the event, so it is not touched afterwards.
  event->posted = true;
  window_->PostNetEvent(event);
}

int CGameSession::FlushEvents() {
  if (!window_) return 0;
  int count = 0;
  // Posting may make new events; they are posted by their own PostEvent.
  std::vector<CSessionEvent*> waiting;
  // Gathered first, because posting can lead to ProcessEvent, which erases from the list this loop
  // walks.
  for (auto& e : events_)
    if (!e->posted) waiting.push_back(e.get());
  for (CSessionEvent* e : waiting) {
    PostEvent(e);
    count++;
  }
  return count;
}
