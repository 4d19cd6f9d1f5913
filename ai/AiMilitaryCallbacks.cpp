// Where the expedition goals hand their units on when they end, and the
// per-frame step of the goals that live in the controller.
#include <algorithm>
#include <cmath>

#include "ai/AiExpedition.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/PlayerCtrl.h"
#include "ai/PlayerCtrlSeams.h"
#include "ai/WorldAccess.h"
#include "behaviour/ClanAgent.h"

namespace {
// Detaches a unit from the settlement that holds it; a unit with no settlement passes through
// untouched.
void TakeOut(CAiUnit* unit) {
  if (CAiSettlement* s = unit->Settlement()) s->RemoveUnit(unit);
}
}  // namespace

// Built on first need from the expedition fields as they stand at that moment. An existing goal
// comes back unchanged, so a later change of targetX or targetY does not reach it from here.
CCommandGoal* CComputerPlayer::EnsureCommandGoal() {
  if (!commandGoal_) commandGoal_ = new CCommandGoal(this, targetX, targetY, expeditionModeWord, targetClan);
  return commandGoal_;
}

// The settlement is looked up once for the whole group. Where none lies at the point, RemoveUnit
// followed by AddUnit files each unit with the controller afresh.
void CComputerPlayer::SettleUnits(const std::list<CAiUnit*>& units, int x, int y) {
  CAiSettlement* there = FindSettlementAt(x, y);
  for (CAiUnit* unit : units) {
    if (there) {
      there->AddUnit(unit);
    } else {
      RemoveUnit(unit);
      AddUnit(unit);
    }
  }
}

// Turns a gathered expedition into its next stage, chosen by kind and zone link: units join the
// command goal, march as a group task, or board ferries. The goal leaves expeditionGoals_ first
// and is deleted at the end on both branches.
void CComputerPlayer::OnExpeditionAssembled(CZoneExpeditionGoal* goal) {
  expeditionGoals_.remove(goal);
  // The exchange works on the goal's own list and leaves it empty, so from here the boats are held
  // by this local list alone.
  std::list<CAiBuilding*> boats = std::exchange(goal->TakeTransports(), {});
  const int kind = goal->ExpeditionKind();
  if (kind == 2 || goal->Working().empty()) {
    // The goal's deletion frees the units.
    for (CAiBuilding* b : boats) b->goal = nullptr;
    // An army that never gathered would keep the clan in expedition mode
    // for good: no command goal will ever end it.
    if (kind == 1 && !commandGoal_) EndExpedition();
  } else {
    const std::list<CAiUnit*> units = goal->TakeWorking();
    int x = goal->TargetX(), y = goal->TargetY();
    // Kind 0 is support and heads for the expedition's source, kind 1 for its target, both read
    // from the current fields. Other kinds keep the point stored in the goal.
    if (kind == 0) x = sourceX, y = sourceY;
    if (kind == 1) x = targetX, y = targetY;
    auto next = units.begin();
    // Any link other than 1 is covered without boats. Setting next to the end afterwards keeps the
    // cleanup loop below from freeing units that have just been handed on.
    if (goal->ZoneLink() != 1) {
      if (kind == 1) {
        CCommandGoal* command = EnsureCommandGoal();
        for (CAiUnit* unit : units) {
          TakeOut(unit);
          command->AddUnit(unit);
        }
      } else {
        auto* march = new CGroupTaskGoal(this, x, y, kind);
        groupTaskGoals_.push_back(march);
        for (CAiUnit* unit : units) {
          TakeOut(unit);
          march->AddMember(unit);
        }
      }
      next = units.end();
    } else {
      // Counts the units still without a boat. With 15 units and two boats the first takes 13,
      // since 15 % 14 is 1, and the second takes 2; with 28 units both take 14.
      int left = int(units.size());
      while (!boats.empty()) {
        auto* ferry = new CEmbarkGoal(this, x, y, kind);
        embarkGoals_.push_back(ferry);
        ferry->SetTransport(boats.front());
        boats.pop_front();
        // Never leave a single unit for the last boat.
        const int crew = left % 14 == 1 ? 13 : std::min(left, 14);
        // The end test matters when one unit is left: crew is then 13, but the loop stops after
        // that unit.
        for (int i = 0; i < crew && next != units.end(); ++i, ++next, --left) {
          TakeOut(*next);
          ferry->AddPassenger(*next);
        }
      }
    }
    // Units no boat took go free.
    for (; next != units.end(); ++next) {
      (*next)->SetGoal(nullptr);
      (*next)->SetRole(0);
    }
  }
  // Cuts the goal's tie to this controller before deletion; it was already taken off
  // expeditionGoals_ at the top.
  goal->ForgetController();
  delete goal;
}

// Files the unit by where its game object stands now, not by the ferry's destination. A null unit
// or one without an object is ignored.
void CComputerPlayer::OnPassengerLeft(CAiUnit* unit) {
  const CGameObject* o = unit ? unit->GetObject() : nullptr;
  if (o) SettleUnits({unit}, o->x, o->y);
}

// Everything still needed is copied out before the goal is deleted. Clearing the transport's goal
// matters because FindTransports passes over a transport that has one. For kind 1 the boat goes on
// with the army into the command goal; for other kinds it stays free and the units settle at the
// destination.
void CComputerPlayer::OnEmbarkDone(CEmbarkGoal* goal) {
  embarkGoals_.remove(goal);
  CAiBuilding* transport = goal->Transport();
  if (transport) transport->goal = nullptr;
  const std::list<CAiUnit*> units = goal->TakeWorking();
  const int kind = goal->ExpeditionKind();
  const int x = goal->DestX(), y = goal->DestY();
  delete goal;
  if (kind == 1) {
    CCommandGoal* command = EnsureCommandGoal();
    for (CAiUnit* unit : units) command->AddUnit(unit);
    if (transport) command->AddTransport(transport);
  } else {
    SettleUnits(units, x, y);
  }
}

// The units are taken out before the goal is deleted, then refiled through the controller, since
// the destination was not reached.
void CComputerPlayer::OnEmbarkAborted(CEmbarkGoal* goal) {
  embarkGoals_.remove(goal);
  const std::list<CAiUnit*> units = goal->TakeWorking();
  delete goal;
  for (CAiUnit* unit : units) {
    RemoveUnit(unit);
    AddUnit(unit);
  }
}

void CComputerPlayer::OnGroupTaskDone(CGroupTaskGoal* goal) {
  groupTaskGoals_.remove(goal);
  const std::list<CAiUnit*> units = goal->TakeWorking();
  const int kind = goal->ExpeditionKind();
  const int x = goal->PointX(), y = goal->PointY();
  // Its agents go first: a unit with an agent is filed nowhere.
  delete goal;
  // Kinds 0, 3 and 5 are the transfers between own settlements that PlanExpedition, SendHelp and
  // BalanceForces launch, so their units join the settlement at the march's end point.
  if (kind == 0 || kind == 3 || kind == 5) {
    SettleUnits(units, x, y);
  } else {
    for (CAiUnit* unit : units) {
      RemoveUnit(unit);
      AddUnit(unit);
    }
  }
}

// Ends the attack in a fixed order: new clan agent, boats released, ferries turned back, then
// either a march home or a full disbanding. A goal that is not the current command goal is
// ignored.
void CComputerPlayer::OnCommandDone(CCommandGoal* goal) {
  if (goal != commandGoal_) return;
  commandFinished = 1;
  // The army's agents go with the old clan agent.
  SetClanAgent(PlayerCtrlSeam_NewClanAgent(world_, 1, this));
  for (CAiBuilding* b : goal->TakeTransports()) b->goal = nullptr;
  goal->TakeTransports().clear();
  for (auto it = embarkGoals_.begin(); it != embarkGoals_.end();) {
    CEmbarkGoal* ferry = *it++;  // a ferry not yet boarded ends here
    if (ferry->ExpeditionKind() == 1) ferry->Redirect(sourceX, sourceY);
  }
  // The two fallbacks differ on purpose of the test below: without a world, -1 never equals -2 and
  // the army is disbanded on the spot.
  const int zs = world_ ? world_->GetZoneOfPoint(sourceX, sourceY) : -1;
  const int zg = world_ ? world_->GetZoneOfPoint(goal->GetX(), goal->GetY()) : -2;
  const float dx = float(sourceX - goal->GetX()), dy = float(sourceY - goal->GetY());
  // The army marches home when it is in the source's zone and more than 64 away. An offset of (40,
  // 40) gives about 56.6 and disbands it; (80, 0) gives 80 and sends it back under a new command
  // goal.
  if (zs == zg && std::sqrt(dx * dx + dy * dy) > 64.0f && !goal->Working().empty()) {
    auto* back = new CCommandGoal(this, sourceX, sourceY, 3, goal->TargetClan());
    goal->MoveAllTo(back);
    commandGoal_ = back;
    delete goal;
    targetX = sourceX;
    targetY = sourceY;
    expeditionSize = 0;
    // The clan agent was replaced above, so the units moved to the new goal have to be entered in
    // the new agent tree.
    for (CAiUnit* unit : back->Working()) back->AddToAgentTree(unit);
    return;
  }
  const std::list<CAiUnit*> units = goal->TakeWorking();
  commandGoal_ = nullptr;
  delete goal;
  for (CAiUnit* unit : units) {
    unit->SetGoal(nullptr);
    RemoveUnit(unit);
    AddUnit(unit);
  }
  EndExpedition();
}

// Clearing expeditionMode is what lets RallyTo, TargetClan and AttackBestTarget plan again.
// targetClan and commandFinished keep their values.
void CComputerPlayer::EndExpedition() {
  expeditionModeWord = 0;
  sourceX = sourceY = targetX = targetY = 0;
  expeditionSize = 0;
  expeditionMode = 0;
  launched = 0;
}

// The command goal is stepped last, so one created by a ferry that finishes in this pass gets its
// first step in the same call.
void CComputerPlayer::UpdateMilitaryGoals() {
  // Each list position is taken before the call: a goal may end itself.
  for (auto it = embarkGoals_.begin(); it != embarkGoals_.end();) (*it++)->Update();
  for (auto it = groupTaskGoals_.begin(); it != groupTaskGoals_.end();) (*it++)->Update();
  if (commandGoal_) commandGoal_->Update();
}

// Expedition goals are merely dropped from the list, while ferries, marches and the command goal
// are deleted here. Deleting a null command goal does nothing.
void CComputerPlayer::EndMilitaryGoals() {
  // Expedition goals belong to their settlements: they only forget us.
  for (CZoneExpeditionGoal* g : expeditionGoals_) g->ForgetController();
  expeditionGoals_.clear();
  while (!embarkGoals_.empty()) {
    delete embarkGoals_.front();
    embarkGoals_.pop_front();
  }
  while (!groupTaskGoals_.empty()) {
    delete groupTaskGoals_.front();
    groupTaskGoals_.pop_front();
  }
  delete commandGoal_;
  commandGoal_ = nullptr;
}
