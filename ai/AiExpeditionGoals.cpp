// The goals without settlement that move an expedition's units: the
// ferry, the march to a point and the army's command. They keep their units
// in the working list without counting them as assigned.
#include <algorithm>

#include "ai/AiExpedition.h"
#include "ai/AiRecord.h"
#include "ai/PlayerCtrl.h"
#include "ai/PlayerCtrlSeams.h"
#include "ai/WorldAccess.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/OrderMsg.h"
#include "world/Clan.h"
#include "world/GameObject.h"
#include "world/StateWalk.h"

namespace {
// Puts a unit back to the free state: no goal, role 0, value 0. It touches no list, so the caller
// has to unlist the unit as well.
void Free(CAiUnit* unit) {
  unit->SetGoal(nullptr);
  unit->SetRole(0);
  unit->SetValue(0.0f);
}
// Unlists and frees the unit; the count of assigned units stays.
void Drop(std::list<CAiUnit*>& working, CAiUnit* unit) {
  // A unit that is not in this list is left wholly alone, its goal included, so releasing one
  // twice or releasing another goal's unit does nothing.
  auto it = std::find(working.begin(), working.end(), unit);
  if (it == working.end()) return;
  working.erase(it);
  Free(unit);
}
// Does nothing without a controller, a world or an acting object, so callers can pass what they
// have unchecked. Orders that aim at an object or at nothing pass -1 for x and y.
void Act(CComputerPlayer* controller, int code, CGameObject* object, CGameObject* target, CGameObject* second, int x,
         int y, int extra) {
  CWorldAccess* world = controller ? controller->WorldAccess() : nullptr;
  if (world && object) world->ApplyAction(code, object, target, second, x, y, 0, extra);
}
// A unit agent in a group of its own under the clan agent; a unit still
// bound to an agent keeps it.
void JoinTree(CClanAgent* clan, CAiUnit* unit) {
  if (!clan || !unit->Mailbox() || unit->Mailbox()->Agent()) return;
  CAgent* agent = PlayerCtrlSeam_NewUnitAgent(unit->Mailbox());
  CAgent* group = PlayerCtrlSeam_NewGroupAgent();
  PlayerCtrlSeam_AdoptGroup(clan, group);
  if (agent) PlayerCtrlSeam_AdoptUnit(group, agent);
}
// Takes the message over. Without a clan agent or its mailbox the message is destroyed unsent.
void Post(CClanAgent* clan, std::unique_ptr<CAgentMsg> message) {
  if (clan && clan->Mailbox()) clan->Mailbox()->PostMessage(std::move(message));
}
}  // namespace

std::unique_ptr<CAgentMsg> CMsgType47::Clone() const { return Stamped(std::make_unique<CMsgType47>()); }

// ---- the ferry

CEmbarkGoal::CEmbarkGoal(CComputerPlayer* controller, int32_t x, int32_t y, int32_t kind)
    : CAiGoal(nullptr, kEmbark), controller_(controller), x_(x), y_(y), kind_(kind) {}

// A world that ends with boats at sea deletes the ferries first: the boat's
// record, freed later, must not call a goal that is gone.
CEmbarkGoal::~CEmbarkGoal() {
  // The record is cleared only while it still names this goal, since another goal may have taken
  // it over.
  if (transport_ && transport_->goal == this) transport_->goal = nullptr;
}

// Puts the unit straight into the working list, past the arriving list and Dispatch. Passengers
// must be added before the Update that orders boarding, because that order goes out only once.
void CEmbarkGoal::AddPassenger(CAiUnit* unit) {
  if (!unit) return;
  working_.push_back(unit);
  unit->SetGoal(this);
  unit->SetRole(17);
}

// Links both ways: the goal steers the boat through the record, and the record's goal pointer
// leads back here.
void CEmbarkGoal::SetTransport(CAiBuilding* record) {
  transport_ = record;
  if (record) record->goal = this;
}

void CEmbarkGoal::ReleaseUnit(CAiUnit* unit) { Drop(working_, unit); }

// Both links are cut before the controller hears of the abort, so at that moment the goal no
// longer points at the record.
void CEmbarkGoal::DetachBuilding(CAiBuilding* record) {
  if (record) record->goal = nullptr;
  if (record == transport_) transport_ = nullptr;
  if (controller_) controller_->OnEmbarkAborted(this);
}

void CEmbarkGoal::OrderTransport(int32_t x, int32_t y) {
  Act(controller_, 1, transport_ ? transport_->GetObject() : nullptr, nullptr, nullptr, x, y, -1);
}

// Takes the ferry one step further per call: order boarding, wait until everybody is aboard, sail,
// wait until the boat is empty, then unload goods or finish. The four flags hold the stage, and
// counter_ is shared by the boarding wait and the voyage.
void CEmbarkGoal::Update() {
  // This also ends a ferry whose passengers were all left ashore by the boarding step: the next
  // call finds the list empty.
  if (!transport_ || working_.empty()) {
    kind_ = 3;
    if (controller_) controller_->OnEmbarkDone(this);
    return;
  }
  CWorldAccess* world = controller_ ? controller_->WorldAccess() : nullptr;
  CGameObject* boat = transport_->GetObject();
  transport_->SetWeights(1000.0f, 1.0f);
  if (!ordered_) {
    // A unit that cannot take the order stays ashore: the transport would
    // wait for it for ever. The world's state decides, not whether this
    // machine queued the order, so every machine leaves the same units.
    for (auto it = working_.begin(); it != working_.end();) {
      CAiUnit* unit = *it;
      if (world && world->TakesOrders(unit->GetObject())) {
        Act(controller_, 28, unit->GetObject(), boat, nullptr, -1, -1, -1);
        ++it;
        continue;
      }
      // The unit is unlisted and freed before the controller is told, so the controller receives
      // one that has no goal.
      it = working_.erase(it);
      Free(unit);
      if (controller_) controller_->OnPassengerLeft(unit);
    }
    ordered_ = 1;
    counter_ = 0;
    return;
  }
  const int aboard = world ? world->CountOccupants(boat) : 0;
  if (!allAboard_) {
    allAboard_ = aboard == int(working_.size());
    // Everybody must be seen aboard 26 times before the transport leaves.
    if (allAboard_ && counter_ < 25) {
      // The first 25 sightings raise the counter from 0 to 25 and take the flag back; the 26th
      // finds 25 and lets it stand. A turn with somebody missing does not reset the counter, so
      // the sightings need not be consecutive.
      ++counter_;
      allAboard_ = 0;
    }
  }
  if (sailing_ && !arrived_) {
    ++counter_;
    // Repeats the sailing order on turns 80, 160 and so on after departure, but only to a boat
    // with an empty path, so one still under way is not disturbed.
    if (counter_ % 80 == 0 && boat && boat->path.empty()) OrderTransport(x_, y_);
    // Arrival means that nobody is left aboard; the boat's position is not compared with the
    // destination.
    arrived_ = aboard == 0;
  }
  // Departure happens once. The counter restarts here so that the 80-turn rhythm runs from the
  // moment of sailing.
  if (allAboard_ && !sailing_) {
    OrderTransport(x_, y_);
    sailing_ = 1;
    counter_ = 0;
    return;
  }
  if (!arrived_) return;
  // While TryUnload returns true the ferry lives on for another turn; the controller hears that it
  // is done only when nothing is left to carry.
  if ((kind_ == 3 || kind_ == 4) && TryUnload()) return;
  if (controller_) controller_->OnEmbarkDone(this);
}

// Handles one kind of goods per call and returns true while there is still something to unload. No
// store near the destination, no units or no portable goods gives false, which lets the ferry
// finish.
bool CEmbarkGoal::TryUnload() {
  if (!transport_ || transport_->aiType == 9 || !controller_) return false;
  CAiBuilding* store = controller_->FindStorehouse(x_, y_);
  if (!store || working_.empty()) return false;
  CWorldAccess* world = controller_->WorldAccess();
  CGameObject* boat = transport_->GetObject();
  transport_->SetWeights(0.0f, 0.0f);
  // Only units whose type holds the goods can carry them: others drop the
  // order at the transport, and goods nobody aboard can carry would keep the
  // ferry (and its units) unloading for ever. Such goods stay aboard.
  const auto carries = [&](int n) {
    for (CAiUnit* unit : working_)
      if (world->CanCarryResource(unit->GetObject(), n)) return true;
    return false;
  };
  int slot = -1;
  // Scans from slot 10 down and takes the first that has stock and a carrier. With stock in 7 and
  // 3 but carriers for 3 only, the result is 3. The world is tested first, so neither carries nor
  // the code below runs without one.
  for (int n = 10; n >= 0 && slot < 0; --n)
    if (world && world->GetResourceStock(boat, n) >= 1 && carries(n)) slot = n;
  if (slot < 0) return false;
  // Busy units are passed over, so a carrier on its way is not ordered again. The result is still
  // true, which keeps the ferry waiting for it.
  for (CAiUnit* unit : working_)
    if (world->IsIdle(unit->GetObject()) && world->CanCarryResource(unit->GetObject(), slot))
      Act(controller_, 17, unit->GetObject(), boat, store->GetObject(), -1, -1, slot);
  return true;
}

// What happens depends on the stage. Before boarding the ferry ends at once; under way the boat
// gets a new order. During boarding the new point is just stored and used at departure, and after
// arrival it only moves the search for a storehouse.
void CEmbarkGoal::Redirect(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
  kind_ = 3;
  if (transport_ && !ordered_) {
    if (controller_) controller_->OnEmbarkDone(this);
  } else if (transport_ && sailing_ && !arrived_) {
    OrderTransport(x, y);
  }
}

void CEmbarkGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("transport", transport_ ? transport_->ObjectId() : -1);
  v.I32("x", x_);
  v.I32("y", y_);
  v.I32("kind", kind_);
  v.I32("counter", counter_);
  // One bit per stage flag: a boat at sea with everybody aboard gives 1 + 2 + 4 = 7.
  v.U8("flags", uint32_t(ordered_) | uint32_t(allAboard_) << 1 | uint32_t(sailing_) << 2 | uint32_t(arrived_) << 3);
}

// ---- the march

CGroupTaskGoal::CGroupTaskGoal(CComputerPlayer* controller, int32_t x, int32_t y, int32_t kind)
    : CAiGoal(nullptr, kGroupTask),
      controller_(controller),
      agent_(PlayerCtrlSeam_NewClanAgent(controller ? controller->WorldAccess() : nullptr, 1, controller)),
      x_(x),
      y_(y),
      kind_(kind) {}

// This goal owns its clan agent, unlike the command, which borrows the controller's. The base
// destructor then frees the units without a stop order, as there is no settlement.
CGroupTaskGoal::~CGroupTaskGoal() {
  delete agent_;
  agent_ = nullptr;
}

void CGroupTaskGoal::AddMember(CAiUnit* unit) {
  if (!unit) return;
  working_.push_back(unit);
  unit->SetGoal(this);
  unit->SetRole(16);
  JoinTree(agent_, unit);
}

void CGroupTaskGoal::ReleaseUnit(CAiUnit* unit) { Drop(working_, unit); }

void CGroupTaskGoal::Update() {
  updated_ = 1;
  if (done_ || working_.empty()) {
    if (controller_) controller_->OnGroupTaskDone(this);
    return;
  }
  // The destination is posted once, ahead of the first Tick; later turns only tick the agent.
  if (!posted_) {
    posted_ = 1;
    Post(agent_, CGroupTaskMsg::InitAt(x_, y_, nullptr, 0, 4.0f));
    agent_->SetTarget(x_, y_);
  }
  agent_->Tick();
}

void CGroupTaskGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("x", x_);
  v.I32("y", y_);
  v.I32("kind", kind_);
  v.U8("flags", uint32_t(posted_) | uint32_t(updated_) << 1 | uint32_t(done_) << 2);
}

// ---- the command

CCommandGoal::CCommandGoal(CComputerPlayer* controller, int32_t x, int32_t y, int32_t, int32_t targetClan)
    : CAiGoal(nullptr, kCommand), controller_(controller), x_(x), y_(y), targetClan_(targetClan) {
  // The controller's clan agent goes to mode 1 as soon as the goal is made. The fourth parameter
  // is ignored.
  if (CClanAgent* agent = controller ? controller->GetClanAgent() : nullptr) agent->SetMode(1);
}

// Transports are not owned. Those that still name this goal forget it, so that no record calls
// back into a deleted goal.
CCommandGoal::~CCommandGoal() {
  for (CAiBuilding* t : transports_)
    if (t->goal == this) t->goal = nullptr;
  transports_.clear();
}

// Gives the unit order 2, the code CAiGoal::Stop uses, but does not put it under the clan agent;
// AddUnit does both.
void CCommandGoal::AddMember(CAiUnit* unit) {
  if (!unit) return;
  working_.push_back(unit);
  unit->SetGoal(this);
  unit->SetRole(12);
  Act(controller_, 2, unit->GetObject(), nullptr, nullptr, -1, -1, -1);
}

void CCommandGoal::AddToAgentTree(CAiUnit* unit) {
  if (unit) JoinTree(controller_ ? controller_->GetClanAgent() : nullptr, unit);
}

// Replaces the base version, which would list the unit as arriving and count it as assigned.
void CCommandGoal::AddUnit(CAiUnit* unit) {
  AddMember(unit);
  AddToAgentTree(unit);
}

// Same as AddUnit but without order 2, so whatever the unit is doing goes on.
void CCommandGoal::RestoreMember(CAiUnit* unit) {
  if (!unit) return;
  working_.push_back(unit);
  unit->SetGoal(this);
  unit->SetRole(12);
  AddToAgentTree(unit);
}

void CCommandGoal::AddTransport(CAiBuilding* record) {
  if (!record) return;
  transports_.push_back(record);
  record->goal = this;
}

void CCommandGoal::ReleaseUnit(CAiUnit* unit) { Drop(working_, unit); }

void CCommandGoal::DetachBuilding(CAiBuilding* record) {
  if (!record) return;
  record->goal = nullptr;
  // Clearing this flag makes the next Update post the messages of the current mode again.
  posted_ = 0;
  transports_.remove(record);
}

// Units and transports change goals without a new order and without moving in the agent tree. The
// other goal must exist and differ from this one: moving to itself would refill the list it
// empties and never end.
void CCommandGoal::MoveAllTo(CCommandGoal* other) {
  while (!working_.empty()) {
    CAiUnit* unit = working_.front();
    working_.pop_front();
    other->working_.push_back(unit);
    unit->SetGoal(other);
    unit->SetRole(12);
  }
  while (!transports_.empty()) {
    other->AddTransport(transports_.front());
    transports_.pop_front();
  }
}

void CCommandGoal::Update() {
  updated_ = 1;
  if (working_.empty() || done_) {
    if (controller_) controller_->OnCommandDone(this);
    return;
  }
  CClanAgent* agent = controller_ ? controller_->GetClanAgent() : nullptr;
  CWorldAccess* world = controller_ ? controller_->WorldAccess() : nullptr;
  CAiRecord* capital = controller_ ? controller_->FindEnemyCapital(targetClan_, x_, y_) : nullptr;
  const CClan* enemy = world ? world->GetClan(targetClan_) : nullptr;
  // Equal renown is not strength.
  const bool strong = capital && enemy && controller_->GetRenown() > enemy->renown;
  // With renown 50 against 50 the mode is 3, with 51 against 50 it is 1. An unknown enemy clan or
  // no capital also gives 3.
  mode_ = strong ? 1 : 3;
  // Messages go out only when the mode changes or posted_ was cleared. Each branch resets the
  // other's flag, so switching back posts again.
  if (mode_ == 1 && !(posted_ && subduePosted_)) {
    posted_ = 1;
    subduePosted_ = 1;
    fightPosted_ = 0;
    Post(agent, std::make_unique<CSubdueMsg>(capital->Mailbox(), nullptr));
    Post(agent, CGroupTaskMsg::InitAt(x_, y_, nullptr, 0, 4.0f));
    // From now on the goal's own point is the capital: later searches start there, and a later
    // switch to mode 3 heads there.
    x_ = capital->GetX();
    y_ = capital->GetY();
    if (agent) agent->SetTarget(x_, y_);
  } else if (mode_ == 3 && !(posted_ && fightPosted_)) {
    posted_ = 1;
    subduePosted_ = 0;
    fightPosted_ = 1;
    Post(agent, std::make_unique<CMsgType47>());
    Post(agent, CGroupTaskMsg::InitAt(x_, y_, nullptr, 0, 4.0f));
    if (agent) agent->SetTarget(x_, y_);
  }
  if (agent) agent->Tick();
}

void CCommandGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("x", x_);
  v.I32("y", y_);
  v.I32("mode", mode_);
  v.I32("targetClan", targetClan_);
  // Bit order is part of the walked state. Posted, subdue posted and updated together give 1 + 2 +
  // 8 = 11.
  v.U8("flags", uint32_t(posted_) | uint32_t(subduePosted_) << 1 | uint32_t(fightPosted_) << 2 |
                    uint32_t(updated_) << 3 | uint32_t(done_) << 4);
  v.BeginList("transports");
  for (const CAiBuilding* t : transports_) v.I32("", t->ObjectId());
  v.EndList();
}
