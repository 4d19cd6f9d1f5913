/*
 * Runs a clan for the computer: it restores saved state, files units into settlements, keeps goals
 * going and plans one settlement per update. Update drives it all, first building saved agents,
 * then running the goals, then dropping empty settlements, and only then giving orders and
 * planning at the cursor. The side buffer carries the own record between this class and the base
 * class, which reads and writes the clan's stream. Whatever erases a settlement must also reset
 * the cursor.
 */
#include <algorithm>
#include <limits>

#include "ai/AiLinks.h"
#include "ai/AiTables.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "platform/ByteSpan.h"
#include "world/Clan.h"
#include "world/GameObject.h"

CComputerPlayer::CComputerPlayer(CWorldAccess* world, CClan* clan, int clanIndex)
    : CPlayerCtrl(world, clan, clanIndex) {
  AiTable_BuildCostTables(world);
  params_->wander = 1;
  if (clanAgent_) clanAgent_->SetMode(1);
  // The base constructor has already read the clan's stream, so the side buffer holds the own
  // record if there was one.
  CComputerPlayer::LoadState();
}

CComputerPlayer::~CComputerPlayer() {
  EndDefenceGoals();
  // The record is written while the military goals still exist; the base destructor then puts the
  // side buffer into the clan's stream.
  CComputerPlayer::SaveState();
  EndMilitaryGoals();
  leader = nullptr;
}

void CComputerPlayer::SaveState() {
  sideBuffer_ = std::make_unique<std::vector<uint8_t>>();
  WriteOwnRecord(*sideBuffer_);
}

void CComputerPlayer::LoadState() {
  if (!sideBuffer_) return;
  platform::ByteReader in(sideBuffer_->data(), sideBuffer_->size());
  ReadOwnRecord(in, nullptr);
  sideBuffer_.reset();
}

bool CComputerPlayer::MayUseSourceAt(CAgentNode* unit, int x, int y) {
  const CAiRecord* record = AiRecordOf(unit);
  CAiSettlement* s = record ? record->Settlement() : nullptr;
  if (!s) return false;
  int cx = 0, cy = 0;
  AiLink_SettlementCentre(s, &cx, &cy);
  // The area is a square: with radius 100, a source 163 away on an axis is accepted and one 164
  // away is not.
  const int reach = AiLink_SettlementRadius(s) + 64;
  return std::abs(x - cx) < reach && std::abs(y - cy) < reach;
}

void CComputerPlayer::AddUnit(CAiUnit* unit) {
  if (!unit) return;
  // Taking the unit clears its goal, so this has to come before a saved goal may claim it.
  TakeUnit(unit);
  unit->role = 0;
  unit->timeChanged = 0;
  if (std::find(units_.begin(), units_.end(), unit) == units_.end()) units_.push_back(unit);
  if (HandToSavedGoal(unit)) return;
  // A unit that acts under an agent tree already is no settlement's.
  if (unit->Mailbox() && unit->Mailbox()->Agent()) return;
  const int id = unit->ObjectId();
  // Once updates have begun, or if the unit's id was saved as lost, a settlement newly made for it
  // is marked lost.
  const bool lost =
      running || std::find(lostSettlementIds.begin(), lostSettlementIds.end(), id) != lostSettlementIds.end();
  FileUnit(unit, lost);
}

void CComputerPlayer::AttachObject(CAgentNode* node) {
  CPlayerCtrl::AttachObject(node);
  HandSavedTransport(AiBuildingOf(node));
}

void CComputerPlayer::OnTransportAttacked(CAiBuilding* record, CAgentNode* attacker) {
  CGameObject* o = record ? record->GetObject() : nullptr;
  if (!o || o->type < 106 || o->type > 314) return;
  if (CAiSettlement* s = FindSettlementAt(record->GetX(), record->GetY())) AiLink_SettlementWatch(s, attacker, 8.0f);
}

CGameObject* CComputerPlayer::GetStorehouseOf(CAgentNode* node) {
  const CAiUnit* unit = AiUnitOf(node);
  if (!unit || !unit->Settlement() || !unit->goal || AiLink_GoalKind(unit->goal) != 2) return nullptr;
  return AiLink_SettlementStorehouse(unit->Settlement());
}

void CComputerPlayer::CountUnits() {
  // The leader's category bit moves into a leader category while it leads.
  auto back = [](uint32_t bit) -> uint32_t {
    constexpr std::pair<int, int> kBack[] = {{21, 2}, {22, 6}, {23, 9}, {24, 12}, {25, 15}};
    for (auto [from, to] : kBack)
      if (bit == 1u << from) return 1u << to;
    return bit;
  };
  // The last count's move is undone first, so a unit that no longer leads gets its own category
  // back; one that still leads goes from 21 to 2 and to 21 again.
  if (leader) leader->categoryBit = back(leader->categoryBit);
  leader = nullptr;
  CGameObject* special = clan_ ? clan_->special : nullptr;
  if (CAiUnit* rec = special ? AiUnitOf(special->mailbox.get()) : nullptr) {
    constexpr std::pair<int, int> kLead[] = {{2, 21}, {6, 22}, {9, 23}, {12, 24}, {15, 25}};
    for (auto [from, to] : kLead)
      if (rec->categoryBit == 1u << from) rec->categoryBit = 1u << to;
    leader = rec;
    leaderMainKind = rec->categoryBit == 1u << 22 ? 0 : 1;
  }
  CPlayerCtrl::CountUnits();
  surplusSum = 0;
  // Only the part above 4 counts: settlements with 3 and 10 add 0 and 6.
  for (CAiSettlement* s : settlements_) surplusSum += std::max(0, AiLink_SettlementS2Count(s) - 4);
}

void CComputerPlayer::RunGoals() {
  UpdateDefenceGoals();
  // This needs the agents that Update has just built from the saved bytes.
  if (restoring) FinishRestore();
  // A saved clock may stand at its limit: it stays there.
  int32_t& clock = params_->expeditionClock;
  clock = expeditionMode ? 0 : clock < std::numeric_limits<int32_t>::max() ? clock + 1 : clock;
  CheckSettlementMerge();
  CountUnits();
  if (!params_->enabled) return;
  for (CAiSettlement* s : settlements_) AiLink_SettlementRefreshArmy(s);
  UpdateMilitaryGoals();
  // Copied first: a step may end an agent's settlement.
  std::vector<CClanAgent*> agents(agents_.begin(), agents_.end());
  for (CClanAgent* a : agents) a->Tick();
}

void CComputerPlayer::AfterLoad() {
  CheckSettlementMerge();
  CountUnits();
}

bool CComputerPlayer::Update() {
  BuildPendingAgents();
  commandFinished = 0;
  running = 1;
  RunGoals();
  for (auto it = settlements_.begin(); it != settlements_.end();) {
    CAiSettlement* s = *it;
    CClanAgent* army = AiLink_SettlementAgent(s);
    // An empty settlement stays as long as its army still has units.
    if (!AiLink_SettlementIsEmpty(s) || (army && army->CountUnits() > 0)) {
      ++it;
      continue;
    }
    it = settlements_.erase(it);
    std::erase(lost_, s);
    if (army) {
      // The agent is unhooked before it is deleted, so the settlement is not left with a dead
      // pointer.
      AiLink_SettlementSetAgent(s, nullptr);
      RemoveAgent(army);
    }
    AiLink_DeleteSettlement(s);
    // The cursor may have stood on the erased node.
    cursor_ = settlements_.begin();
  }
  if (!params_->enabled) return false;
  const int count = int(settlements_.size());
  // A pending order waits for more plans than there are settlements: with 3, until the fourth is
  // done.
  if (rallyPending && planCount > count) {
    rallyPending = 0;
    RallyTo(rallyX, rallyY);
  }
  if (attackPending && planCount > count) {
    attackPending = 0;
    TargetClan(attackClan);
  }
  for (CAiSettlement* s : settlements_)
    if (IsLost(s)) SendHelp(s);
  if (!settlements_.empty()) params_->Update();
  if ((tickCounter + 10) % 31 == 0) {
    if (expeditionMode) {
      CAiSettlement* source = FindSettlementAt(sourceX, sourceY);
      // Three quarters of the count, rounded down, must reach the size less one: size 10 needs 12,
      // as 12 * 3 / 4 is 9 while 11 gives 8.
      if (source && AiLink_SettlementS2Count(source) * 3 / 4 >= expeditionSize - 1 && !launched) {
        launched = 1;
        LaunchExpedition(source, AiTable_CategoryMask(4), expeditionSize, 100, targetX, targetY, 1);
      }
    } else {
      ChooseTargets();
      AttackBestTarget();
    }
  }
  ++tickCounter;
  if ((tickCounter + 21) % 101 == 0 && !expeditionMode) BalanceForces();
  if (settlements_.size() == 1 || cursor_ == settlements_.end()) cursor_ = settlements_.begin();
  if (settlements_.empty()) return false;
  AiLink_SettlementPlan(*cursor_);
  ++planCount;
  // The result is true while the round has settlements left and false once the cursor wraps.
  if (++cursor_ == settlements_.end()) {
    cursor_ = settlements_.begin();
    return false;
  }
  return true;
}
