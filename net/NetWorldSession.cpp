#include "net/NetWorldSession.h"

#include <algorithm>

#include "ai/Scenario.h"
#include "platform/Log.h"
#include "world/GameMap.h"
#include "world/GameObject.h"

namespace {

constexpr uint32_t kNoRowFlags = CPlayerRow::kComputer | CPlayerRow::kNoHuman;
constexpr int kKindHuman = 5, kKindComputer = 3;
constexpr int kLocalClanVariables = 16;

int IdOf(const CGameObject* o) { return o ? o->id : -1; }

}  // namespace

CNetWorldSession::CNetWorldSession(CGameSession& session, INetOrderWorld* orders)
    : session_(session), orders_(orders ? *orders : WorldNetOrders()) {
  session_.SetOrderCheck(this);
}

CNetWorldSession::~CNetWorldSession() { session_.SetOrderCheck(nullptr); }

const CPlayerRow* CNetWorldSession::RowOf(int clan) const {
  const auto& rows = session_.Rows();
  return clan >= 0 && static_cast<size_t>(clan) < rows.size() ? &rows[static_cast<size_t>(clan)] : nullptr;
}

uint32_t CNetWorldSession::PlayerFlags(int clan) const {
  const CPlayerRow* row = RowOf(clan);
  return row ? row->flags : kNoRowFlags;
}

int CNetWorldSession::PlayerId(int clan) const {
  const CPlayerRow* row = RowOf(clan);
  return row ? row->id : -1;
}

int CNetWorldSession::SendOrder(int code, CGameObject* object, CGameObject* target, CGameObject* second, int x, int y,
                                int item, int byte, int mode, int x2, int y2, int extra) {
  OrderArgs a;
  a.type = code;
  a.obj1 = IdOf(object);
  a.obj2 = IdOf(target);
  a.obj3 = IdOf(second);
  a.x = x;
  a.y = y;
  a.prod = item & 0xFFFF;
  a.prodSlot = a.prod == 0xFFFF ? -1 : NetItemSlot(a.prod);
  a.nbr = byte;
  a.tag = mode;
  a.x2 = x2;
  a.y2 = y2;
  a.transac = extra & 0xFFFF;
  return session_.SendOrder(PackOrder(a));
}

int CNetWorldSession::ValidateChantier(int x, int y, int clan, int type, int locM) {
  return session_.SendOrder(MakeSiteRequest(locM, x, y, type, clan));
}

int CNetWorldSession::ValidateTransaction(int kind, int product, int clan, const CGameObject* building) {
  if (!building) return 0;
  return session_.SendOrder(MakeTransactionRequest(building->id, product, kind, clan));
}

int CNetWorldSession::ValidateStockMove(int kind, int product, int clan, const CGameObject* building) {
  if (!building) return 0;
  return session_.SendOrder(MakeStockRequest(building->id, product, kind, clan));
}

int CNetWorldSession::Sync(uint32_t frame, uint32_t lastHash) {
  const int r = session_.SyncFrame(frame, lastHash);
  if (r == 0) ready_ = true;
  return r;
}

uint32_t CNetWorldSession::FrameSeed(int32_t) const { return ready_ ? session_.Batch().seed : 0; }

void CNetWorldSession::ExecuteFrameOrders(CGameMap& world, int32_t) {
  if (!ready_) return;
  ready_ = false;
  refused_ = 0;
  // The batch's order is the host's, the same on every peer: orders and
  // answers interleaved as they were collected, then the paths.
  const FrameBatch& batch = session_.Batch();
  for (const COrderPacket& p : batch.orders)
    if (!orders_.ExecuteNetOrder(world, p)) ++refused_;
  for (const auto& path : batch.paths) orders_.ApplyNetPathEvent(world, path);
}

void CNetWorldSession::StartWorld(CGameMap& world) const {
  // The start seed travels with the start message: every peer begins alike.
  world.Random().Seed(session_.Seed());
  SetClanKinds(world, *this);
  // Variables 240-255: every human row's clan, alike on every machine (the
  // scenario runs in the simulation; which row is this one's is not its
  // business).
  for (int j = 0; j < kLocalClanVariables; ++j)
    Scenario_SetVariable(world, j, RowOf(j) && (PlayerFlags(j) & kNoRowFlags) == 0 ? 1 : 0);
}

void CNetWorldSession::SetClanKinds(CGameMap& world, const IWorldSession& session) {
  for (int j = 0; j < std::min(world.ClanCount(), 32); ++j)
    if (CClan* clan = world.GetClan(j))
      clan->kind = static_cast<uint8_t>((session.PlayerFlags(j) & 0x5u) != 0 ? kKindComputer : kKindHuman);
}

intptr_t CNetWorldSession::AnswerRequest(CGameMap& world, const CSessionEvent& event) {
  if (event.type != kNetEventRequest || event.data.size() != COrderPacket::kSize) return 0;
  return orders_.CheckRequest(world, COrderPacket::Read(event.data.data()));
}

bool CNetWorldSession::RowPlaysObject(int row, int objectId) const {
  const CGameObject* o = world_ ? world_->GetObjectById(objectId) : nullptr;
  // An object gone by now is refused by the world when its order runs.
  return !o || o->clan == row;
}

bool CNetWorldSession::SenderPlays(int row, const COrderPacket& order) {
  const CPlayerRow* own = RowOf(row);
  if (!own || own->ComputerPlayed()) return false;
  if (order.IsRequest() || order.IsAnswer()) {
    // The requesting clan (Group) is the low half of word 3.
    return static_cast<int>(order.words[3] & 0xFFFF) == row;
  }
  // An alliance value is only ever the sender's own clan's.
  if (order.Type() == COrderPacket::kAllianceCode) return static_cast<int>(order.words[2] & 0xFFFF) == row;
  if (!(order.Flags() & COrderPacket::kObj1)) return true;
  return RowPlaysObject(row, order.Obj1());
}

bool CNetWorldSession::SenderPlaysPath(int row, const PathBlock& path) {
  const CPlayerRow* own = RowOf(row);
  return own && !own->ComputerPlayed() && RowPlaysObject(row, static_cast<int>(path.object));
}
