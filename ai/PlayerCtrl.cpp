/*
 * Keeps a clan's units, transports, settlements and agents, and files each new object where it
 * belongs. Units go to a settlement by place, by zone or by founding one; buildings do likewise by
 * place alone and are queued, so that a later merge check can join two settlements that both
 * contain one. The controller owns its settlements, agents and world access, and its state passes
 * to the clan's next controller through a stream saved on destruction and read on construction.
 * The cursor points into the settlement list, so changes to that list set it back to the start.
 */
#include "ai/PlayerCtrl.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "ai/AiLinks.h"
#include "ai/AiStream.h"
#include "ai/AiTables.h"
#include "ai/PlayerCtrlSeams.h"
#include "ai/WorldAccess.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/Zones.h"

namespace {
// Keyed by name for the tests' look-ups only; never iterated by the world.
std::map<std::string, int>& Calls() {
  static std::map<std::string, int> calls;
  return calls;
}

// The 31-bit value the clan block's aggression takes: a peek of the synced
// generator, which peers share; it leaves the world's sequence as it was, so
// making controllers (at load, at a season change) draws nothing.
uint32_t PeekRandom(CWorldAccess* world) {
  CGameMap* w = world ? world->World() : nullptr;
  return w ? w->Random().Peek() : 0u;
}
}  // namespace

void CPlayerCtrl::Count(const char* name) { ++Calls()[name]; }

int CPlayerCtrl::StubCalls(const std::string& name) {
  // Looking up with find keeps a mere question from adding a name to the table.
  auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}

void CPlayerCtrl::ResetStubCalls() { Calls().clear(); }

CPlayerCtrl::CPlayerCtrl(CWorldAccess* world, CClan* clan, int clanIndex)
    : world_(world),
      clan_(clan),
      clanIndex_(clanIndex),
      clanAgent_(PlayerCtrlSeam_NewClanAgent(world, 0, this)),
      params_(std::make_unique<CAiParams>(this, world ? world->GetFrameCount() : 0, PeekRandom(world))),
      cursor_(settlements_.end()) {
  // The stream is read last because it fills the parameter block made above. A derived constructor
  // finds its own record in the side buffer afterwards.
  CPlayerCtrl::LoadState();
}

// The tree goes first: its agents may still ask the world access.
CPlayerCtrl::~CPlayerCtrl() {
  // Saving comes first, as the stream is written from the parameters and agents deleted below.
  CPlayerCtrl::SaveState();
  // Units and transports are not deleted here; they only lose their pointer to this controller.
  for (CAiUnit* u : units_) u->SetController(nullptr);
  for (CAiBuilding* b : transports_) b->SetController(nullptr);
  units_.clear();
  transports_.clear();
  for (CAiSettlement* s : settlements_) AiLink_DeleteSettlement(s);
  settlements_.clear();
  for (CClanAgent* a : agents_) delete a;
  for (CClanAgent* a : restoredAgents_) delete a;
  delete clanAgent_;
  delete world_;
}

void CPlayerCtrl::SetClanAgent(CClanAgent* agent) {
  // Without this test, setting the present agent again would delete it and keep a dead pointer.
  if (agent == clanAgent_) return;
  delete clanAgent_;
  clanAgent_ = agent;
}

float CPlayerCtrl::GetRenown() const { return clan_ ? clan_->renown : 0.0f; }

float CPlayerCtrl::GetRelation(int clan) const {
  // A missing clan, relation table or entry reads as hostility 0.
  const ClanRelation* r = clan_ && clan_->relations ? clan_->relations->At(clan) : nullptr;
  return r ? r->hostility : 0.0f;
}

bool CPlayerCtrl::MayUseSourceAt(CAgentNode*, int, int) { return true; }

void CPlayerCtrl::AdoptObject(CAiUnit* unit, CAgentNode*) {
  CAgentNode* mailbox = unit ? unit->Mailbox() : nullptr;
  // A unit that already has an agent keeps it; a second tree on the same mailbox is not made.
  if (!mailbox || mailbox->Agent() || !clanAgent_) return;
  CAgent* agent = PlayerCtrlSeam_NewUnitAgent(mailbox);
  CAgent* group = PlayerCtrlSeam_NewGroupAgent();
  PlayerCtrlSeam_AdoptGroup(clanAgent_, group);
  PlayerCtrlSeam_AdoptUnit(group, agent);
}

void CPlayerCtrl::GiveAgentTree(CAiUnit* unit, CAiSettlement* settlement) {
  if (!unit || !unit->Mailbox()) return;
  unit->SetController(this);
  CAgent* agent = PlayerCtrlSeam_NewUnitAgent(unit->Mailbox());
  CAgent* group = PlayerCtrlSeam_NewGroupAgent();
  // The new group joins the settlement's army if there is one, else the controller's own clan
  // agent.
  if (CClanAgent* army = AiLink_SettlementAgent(settlement))
    PlayerCtrlSeam_AdoptGroup(army, group);
  else
    PlayerCtrlSeam_AdoptGroup(clanAgent_, group);
  // From here the unit belongs to the agent tree and no longer to a settlement.
  unit->SetSettlement(nullptr);
  PlayerCtrlSeam_AdoptUnit(group, agent);
}

void CPlayerCtrl::RemoveUnit(CAiUnit* unit) { units_.remove(unit); }

void CPlayerCtrl::RemoveAgent(CClanAgent* agent) {
  const size_t before = agents_.size();
  agents_.remove(agent);
  // Only an agent that was in the list is deleted; the change in size shows whether it was.
  if (agents_.size() != before) delete agent;
}

void CPlayerCtrl::AddTransport(CAiBuilding* record) {
  if (!record) return;
  record->SetController(this);
  transports_.push_back(record);
}

void CPlayerCtrl::RemoveTransport(CAiBuilding* record) { transports_.remove(record); }

bool CPlayerCtrl::IsLost(const CAiSettlement* settlement) const {
  return std::find(lost_.begin(), lost_.end(), settlement) != lost_.end();
}

void CPlayerCtrl::RemoveSettlement(CAiSettlement* settlement) {
  // The settlement is only taken off the lists, and deleting it stays with the caller. The cursor
  // is reset because it may have stood on the removed node.
  std::erase(lost_, settlement);
  settlements_.remove(settlement);
  cursor_ = settlements_.begin();
}

bool CPlayerCtrl::IsRecordFinished(CAiRecord* record) const {
  return record && world_ && world_->GetPoseStep(record->GetObject()) == 0;
}

CAiSettlement* CPlayerCtrl::CreateSettlement(int x, int y) {
  CAiSettlement* s = AiLink_NewSettlement(this, x, y);
  if (!s) return nullptr;
  settlements_.push_back(s);
  // During a restore settlements are made without agents, and FinishRestore hands them the saved
  // ones or new ones.
  if (!keepsNoAgents_) {
    auto* agent = PlayerCtrlSeam_NewClanAgent(world_, IsComputer() ? 1 : 0, this);
    AiLink_SettlementSetAgent(s, agent);
    agents_.push_back(agent);
  }
  cursor_ = settlements_.begin();
  return s;
}

CAiSettlement* CPlayerCtrl::FindSettlementAt(int x, int y) const {
  // Where settlements overlap, the first in list order wins.
  for (CAiSettlement* s : settlements_)
    if (AiLink_SettlementContains(s, x, y)) return s;
  return nullptr;
}

// The settlement of the unit's place, else the nearest one whose centre is in
// the unit's zone, else a new one.
void CPlayerCtrl::FileUnit(CAiUnit* unit, bool lostIfNew) {
  const int x = unit->GetX(), y = unit->GetY();
  CAiSettlement* home = FindSettlementAt(x, y);
  if (!home && world_ && world_->World()) {
    CGameMap* w = world_->World();
    const int zone = Zone_GetZoneOfCell(w->Zones(), x, y);
    // Also the limit of the search: a centre 100000 or more away is not taken.
    float best = 100000.0f;
    for (CAiSettlement* s : settlements_) {
      int cx = 0, cy = 0;
      AiLink_SettlementCentre(s, &cx, &cy);
      if (Zone_GetZoneOfCell(w->Zones(), cx, cy) != zone) continue;
      const float dx = float(x - cx), dy = float(y - cy);
      const float d = std::sqrt(dx * dx + dy * dy);
      // With the unit at 10, 10, a centre at 13, 14 is 5 away and beats one at 10, 20, which is 10
      // away. On a tie the earlier settlement stays.
      if (d < best) best = d, home = s;
    }
  }
  if (!home) {
    home = CreateSettlement(-1, -1);
    // Only a settlement founded for this unit can become lost; one that was found is left as it
    // is.
    if (home && lostIfNew) {
      lost_.push_back(home);
      AiLink_SettlementMarkLost(home, world_ ? world_->GetFrameCount() : 0);
    }
  }
  if (home) AiLink_SettlementAddUnit(home, unit);
}

void CPlayerCtrl::TakeUnit(CAiUnit* unit) {
  const int c = world_ ? world_->GetCreatureTag(unit->GetObject() ? unit->GetObject()->type : -1) : -1;
  // A tag outside 0..25 falls back to category 0, which keeps the shift below in range. Category 3
  // gives the bit value 8.
  const int category = c >= 0 && c < 26 ? c : 0;
  unit->categoryBit = 1u << category;
  unit->race = AiTable_RaceOfCategory(category);
  unit->SetController(this);
  unit->goal = nullptr;
  unit->SetWeights(0.0f, 1.2f);
}

void CPlayerCtrl::AddUnit(CAiUnit* unit) {
  if (!unit) return;
  TakeUnit(unit);
  units_.push_back(unit);
  FileUnit(unit, false);
}

CAiBuilding* CPlayerCtrl::MakeBuildingRecord(CAgentNode* mailbox) {
  CGameObject* o = mailbox ? mailbox->Owner() : nullptr;
  const int type = o ? o->type : -1;
  int race = -1, aiType = -1;
  if (world_) world_->GetBuildingTags(type, &race, &aiType);
  const bool boat = type >= 60 && type <= 71;
  const bool mobile = world_ && world_->World() && type >= 106 && type <= 314 && world_->World()->IsBoatHullType(type);
  // One missing tag is enough: types 60 to 71, and boat hulls among 106 to 314, then get both
  // values replaced.
  if ((race == -1 || aiType == -1) && (boat || mobile)) race = 3, aiType = 9;
  // A race above 6 lies outside the AI tables, so AI types 7, 9, 10 and 12 are given a fixed race.
  // Other AI types keep theirs.
  if (race > 6) {
    if (aiType == 7) race = 0;
    if (aiType == 9 || aiType == 10) race = 3;
    if (aiType == 12) race = 1;
  }
  auto* record = new CAiBuilding(mailbox, race, aiType);
  record->SetController(this);
  return record;
}

void CPlayerCtrl::AttachObject(CAgentNode* node) {
  if (!node) return;
  CAiBuilding* record = MakeBuildingRecord(node);
  // Transports belong to no settlement, so they skip both the filing and the merge queue.
  if (record->IsTransport()) {
    AddTransport(record);
    return;
  }
  CAiSettlement* s = FindSettlementAt(record->GetX(), record->GetY());
  if (!s) s = CreateSettlement(-1, -1);
  if (s) AiLink_SettlementAddBuilding(s, record);
  placedQueue_.push_back(record);
}

void CPlayerCtrl::CheckSettlementMerge() {
  size_t pending = placedQueue_.size();
  // Each queued building is taken off and tested once; if two settlements contain it, both are
  // replaced by a single new one.
  while (pending-- > 0 && !placedQueue_.empty()) {
    CAiBuilding* record = placedQueue_.front();
    placedQueue_.pop_front();
    CAiSettlement* first = nullptr;
    CAiSettlement* second = nullptr;
    for (CAiSettlement* s : settlements_) {
      if (!AiLink_SettlementContains(s, record->GetX(), record->GetY())) continue;
      if (!first)
        first = s;
      else if (!second)
        second = s;
    }
    if (!second) continue;
    std::vector<CAiBuilding*> buildings;
    std::vector<CAiUnit*> units;
    // Both are emptied before they are deleted, so their records can move into the merged
    // settlement.
    AiLink_SettlementTakeAll(first, &buildings, &units);
    AiLink_SettlementTakeAll(second, &buildings, &units);
    for (CAiSettlement* s : {first, second}) {
      RemoveSettlement(s);
      if (CClanAgent* a = AiLink_SettlementAgent(s)) {
        // The old agents go with their settlements, and CreateSettlement makes the merged one's
        // agent. The settlement lets go of its agent before that is deleted.
        AiLink_SettlementSetAgent(s, nullptr);
        RemoveAgent(a);
      }
      AiLink_DeleteSettlement(s);
    }
    CAiSettlement* merged = CreateSettlement(-1, -1);
    for (CAiBuilding* b : buildings) AiLink_SettlementAddBuilding(merged, b);
    for (CAiUnit* u : units) AiLink_SettlementAddUnit(merged, u);
    cursor_ = settlements_.begin();
    pending = placedQueue_.size();  // the check starts again from the top
  }
}

void CPlayerCtrl::CountUnits() {
  // The mask holds the categories up to 25 except 0, 3, 5, 7, 10, 13 and 16. Categories 21 to 25
  // and those a leader comes from are all in it, so moving a leader's bit does not change the
  // count.
  constexpr uint32_t kCombatants = 0x3FEDB56;
  combatants = 0;
  for (CAiUnit* u : units_)
    if (u->categoryBit & kCombatants) ++combatants;
  ratingSum = 0.0f;
  for (CAiSettlement* s : settlements_) ratingSum += AiLink_SettlementWealth(s);
  for (CAiSettlement* s : settlements_) AiLink_SettlementSumPresence(s);
}

void CPlayerCtrl::AfterLoad() {
  CheckSettlementMerge();
  CountUnits();
}

bool CPlayerCtrl::Update() {
  BuildPendingAgents();
  // Merging comes before counting, so the sums are taken over the settlements that remain.
  CheckSettlementMerge();
  CountUnits();
  return false;
}
