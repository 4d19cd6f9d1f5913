/*
 * Turns what stands around the settlement into three lists of known threats and keeps the army
 * goal told of changes. Watch collects objects and sorts each into group, building or unit; the
 * Add methods move a threat that is still there from its current list to the new one, or append it
 * if unknown. What is left in the current lists was not seen again, so ForgetAll reports it gone,
 * and only then do the new lists take their place. AddAttacker enters a group between turns by the
 * same path.
 */
#include <algorithm>

#include "ai/AiArmy.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/WorldAccess.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/OrderMsg.h"
#include "data/TypeTable.h"
#include "world/GameObject.h"
#include "world/ObjectList.h"
#include "world/StateWalk.h"

namespace {
bool IsBoat(const CGameObject* o) { return o && o->type >= 60 && o->type <= 71; }
bool IsMobileType(const CGameObject* o) {
  const CTypeTable* types = TypeTable_Instance();
  return o && types && o->type >= 106 && o->type <= 314 && types->IsMobile(o->type) != 0;
}
// Where a threat stands: the object, or its group's first member.
const CGameObject* PlaceOf(CAgentNode* mailbox) {
  // An empty group has no place and yields null, which InRange treats as out of range.
  if (!mailbox) return nullptr;
  if (const CGameObject* o = mailbox->Owner()) return o;
  const CAgent* agent = mailbox->Agent();
  if (!agent || agent->Members().empty()) return nullptr;
  const CAgentNode* first = agent->Members().front()->Mailbox();
  return first ? first->Owner() : nullptr;
}
CAgentNode* NodeOf(const std::unique_ptr<CMsgType40>& ref) { return ref->Node(); }
}  // namespace

CAiArmyWatch::CAiArmyWatch(CAiSettlement* settlement) : goal_(new CArmyGoal(settlement)), settlement_(settlement) {
  // Both sides hold a pointer to the other, so whichever goes first has to clear it: the goal
  // through GoalGone, the watch in its destructor.
  goal_->SetWatch(this);
  if (settlement) settlement->RegisterGoal(goal_);
}

CAiArmyWatch::~CAiArmyWatch() {
  if (CArmyGoal* goal = goal_) {
    // The goal's back link is cut before the delete, so its destructor does not call into a watch
    // that is itself being destroyed. If the settlement has deleted the goal already, goal_ is
    // null and nothing happens.
    goal->SetWatch(nullptr);
    goal_ = nullptr;
    delete goal;
  }
}

void CAiArmyWatch::AttachAgent(CClanAgent* agent) {
  if (goal_) goal_->AttachAgent(agent);
}

bool CAiArmyWatch::InRange(CAgentNode* mailbox, int32_t reach) const {
  const CGameObject* o = PlaceOf(mailbox);
  if (!o || !settlement_) return false;
  // 64-bit: far objects on big maps must not wrap.
  const int64_t dx = int64_t(o->x) - settlement_->CentreX(), dy = int64_t(o->y) - settlement_->CentreY();
  // Squares are compared to avoid a root, and the edge counts as inside. With radius 20 and reach
  // 15, r is 35: an object at dx 21, dy 28 gives 441 + 784 = 1225 = 35 * 35 and is in range.
  const int64_t r = int64_t(settlement_->Radius()) + reach;
  return dx * dx + dy * dy <= r * r;
}

// There are three outcomes: a known threat moves over (true, moved), one already entered this turn
// stays put (true, not moved), and an unknown one is left to the caller (false). Callers report
// only in the first and last case, so a threat met twice in one scan is told once. An entry whose
// object died has a null node, matches no mailbox and stays in the current list.
bool CAiArmyWatch::Carry(ThreatList& current, ThreatList& news, CAgentNode* mailbox, bool* moved) {
  *moved = false;
  auto same = [mailbox](const std::unique_ptr<CMsgType40>& r) { return NodeOf(r) == mailbox; };
  if (auto it = std::find_if(current.begin(), current.end(), same); it != current.end()) {
    news.splice(news.end(), current, it);
    *moved = true;
    return true;
  }
  return std::any_of(news.begin(), news.end(), same);
}

void CAiArmyWatch::AddGroupThreat(CAgentNode* group, float weight, ThreatList* news) {
  if (groupWeight == 0.0f || !group || !goal_ || !InRange(group, groupReach)) return;
  bool moved = false;
  // The product is cut to a whole number: 1.5 * 1.5 = 2.25 is reported as 2.
  const int32_t value = int32_t(weight * groupWeight);
  if (Carry(groups_, *news, group, &moved)) {
    if (moved) goal_->ReportThreat(group, value, true);
    return;
  }
  news->push_back(std::make_unique<CMsgType40>(group));
  goal_->ReportThreat(group, value, true);
}

void CAiArmyWatch::AddBuildingThreat(CAgentNode* mailbox) {
  if (buildingWeight == 0.0f || !mailbox || !goal_ || !InRange(mailbox, buildingReach)) return;
  bool moved = false;
  if (Carry(buildings_, newBuildings_, mailbox, &moved)) {
    if (moved) goal_->ReportThreat(mailbox, int32_t(groupWeight), true);
    return;
  }
  newBuildings_.push_back(std::make_unique<CMsgType40>(mailbox));
  goal_->ReportThreat(mailbox, int32_t(buildingWeight), true);
}

void CAiArmyWatch::AddUnitThreat(CAgentNode* mailbox) {
  if (unitWeight == 0.0f || !mailbox || !goal_) return;
  const CGameObject* o = mailbox->Owner();
  const CWorldAccess* world = settlement_ ? settlement_->World() : nullptr;
  const int category = o && world ? world->GetCreatureTag(o->type) : -1;
  // The range test comes first because it keeps the shift valid; a missing object or world gives
  // -1 and is no combatant. Category 3, for example, tests bit 3 of the mask.
  const bool combatant = category >= 0 && category < 26 && (AiTable_CategoryMask(4) >> category & 1u);
  const bool dangerous = combatant || IsBoat(o) || IsMobileType(o);
  // A harmless unit must come closer than a dangerous one: with the default reaches it counts only
  // inside the settlement radius itself, a dangerous one up to 15 beyond it.
  if (!InRange(mailbox, dangerous ? groupReach : unitReach)) return;
  const int32_t value = int32_t(dangerous ? groupWeight : unitWeight);
  bool moved = false;
  if (Carry(units_, newUnits_, mailbox, &moved)) {
    if (moved) goal_->ReportThreat(mailbox, int32_t(groupWeight), true);
    return;
  }
  newUnits_.push_back(std::make_unique<CMsgType40>(mailbox));
  goal_->ReportThreat(mailbox, value, true);
}

void CAiArmyWatch::AddAttacker(CAgentNode* group, float weight) {
  if (!group || !group->Agent()) return;
  ThreatList news;
  // If the group is known, it is moved from groups_ into the local list and spliced back below, so
  // it is reported again but never listed twice.
  AddGroupThreat(group, weight, &news);
  groups_.splice(groups_.end(), news);
}

void CAiArmyWatch::ForgetAll() {
  for (ThreatList* list : {&groups_, &buildings_, &units_}) {
    while (!list->empty()) {
      // A threat whose object died is gone already: the attack order
      // watching it dropped it.
      if (CAgentNode* node = NodeOf(list->front()); node && goal_) goal_->ReportGone(node);
      list->pop_front();
    }
  }
}

void CAiArmyWatch::Forget(CAgentNode* mailbox) {
  if (!mailbox) return;
  if (goal_) goal_->ForgetTarget(mailbox);
  for (ThreatList* list : {&groups_, &buildings_, &units_}) {
    auto it = std::find_if(list->begin(), list->end(), [mailbox](const auto& r) { return NodeOf(r) == mailbox; });
    if (it == list->end()) continue;
    list->erase(it);
    return;
  }
}

void CAiArmyWatch::Watch() {
  CClanAgent* agent = GetAgent();
  if (turn_ != 1 || !agent || !settlement_) return;
  CWorldAccess* world = settlement_->World();
  const int32_t cx = settlement_->CentreX(), cy = settlement_->CentreY();
  CollectQuery query;
  query.x = int16_t(cx);
  query.y = int16_t(cy);
  // The clamp keeps the radius within 16 bits: 40000 becomes 32767 instead of turning negative.
  query.half = int16_t(std::clamp(settlement_->Radius(), 0, 0x7FFF));
  query.spare = 1;
  query.player = int16_t(settlement_->Player());
  CObjectList* found = world ? world->CollectObjects(&query, 1) : nullptr;

  std::unique_ptr<CGroupTaskMsg> hold = CGroupTaskMsg::InitAt(cx, cy, nullptr, 0, 4.0f);
  // This goes out every turn, before it is known whether anything was found. The agent handles it
  // directly instead of through its mailbox.
  agent->HandleMessage(*hold);
  hold.reset();

  if (!found || found->count == 0) {
    // An empty list still has to be given back to the world.
    if (found) world->FreeObjectList(&found);
    agent->DropKind45Task();
    if (!groups_.empty() || !buildings_.empty() || !units_.empty()) ForgetAll();
    return;
  }
  newBuildings_.clear();
  newGroups_.clear();
  newUnits_.clear();
  const int zone = world->GetZoneOfPoint(cx, cy);
  for (const ObjectListNode* n = found->head; n; n = n->next) {
    CGameObject* o = n->object;
    if (!o || !o->mailbox) continue;
    // Objects in another zone than the settlement's centre are passed over, except boats and
    // mobile types, which count wherever they stand.
    if (world->GetZoneOfPoint(o->x, o->y) != zone && !IsBoat(o) && !IsMobileType(o)) continue;
    const int kind = world->GetCreatureTypeValue(o);
    if (kind == 2 || kind == 3) continue;  // domestic and wild animals
    CAgentNode* mailbox = o->mailbox.get();
    // A member is entered under its group's address, so members sharing that address make one
    // threat.
    if (mailbox->Agent())
      AddGroupThreat(GroupAddressOf(mailbox), 1.0f, &newGroups_);
    else if (world->IsBuilding(o))
      AddBuildingThreat(mailbox);
    else
      AddUnitThreat(mailbox);
  }
  // This must come before the swaps, while the current lists hold only what the scan did not carry
  // over. With groups A and B known and B and C seen, B moves over, C is added, A is reported gone
  // here, and groups_ ends as B and C.
  ForgetAll();
  world->FreeObjectList(&found);
  groups_.swap(newGroups_);
  buildings_.swap(newBuildings_);
  units_.swap(newUnits_);
  // Objects were found, but none of them counted as a threat.
  if (groups_.empty() && buildings_.empty() && units_.empty()) agent->ResetOrderAgents();
}

void CAiArmyWatch::WalkState(IStateVisitor& v) const {
  auto list = [&v](const char* name, const ThreatList& threats) {
    v.BeginList(name);
    for (const auto& r : threats) {
      const CAgentNode* node = r->Node();
      const CGameObject* o = PlaceOf(const_cast<CAgentNode*>(node));
      // A threat with no object to stand for it is written as -1, so the list keeps its length.
      v.I32("", o ? o->id : -1);
    }
    v.EndList();
  };
  v.BeginGroup("army");
  list("groups", groups_);
  list("buildings", buildings_);
  list("units", units_);
  v.EndGroup();
}
