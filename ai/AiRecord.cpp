/*
 * Keeps the computer players' notes on objects and carries news between an object's mailbox and
 * the AI. The constructor hooks a record into the mailbox, so messages that fall through to it
 * reach OnMessage, which passes attacks to the controller or settlement and type 39 messages to
 * the goal. The AI side finds a record again through AiRecordOf and its kin. Buildings also turn
 * world stock and costs into a need factor per slot, which GetSlotPriority multiplies by the
 * slot's weight. A dying record leaves its mailbox first and then tells its goal, settlement or
 * controller.
 */
#include "ai/AiRecord.h"

#include "ai/AiLinks.h"
#include "ai/AiTables.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/AgentMsg.h"
#include "behaviour/OrderMsg.h"
#include "world/GameObject.h"

namespace {
// The attacker a type-22 message names: the unit it tells to strike back.
CAgentNode* AttackerOf(CAgentMsg& message) {
  auto* attack = dynamic_cast<CAttackMsg*>(&message);
  return attack ? attack->Target() : nullptr;
}
}  // namespace

// Null for no mailbox, an empty one, or a fallback handler that is no AI record; the two functions
// below pass that null through their own cast.
CAiRecord* AiRecordOf(const CAgentNode* mailbox) {
  return mailbox ? dynamic_cast<CAiRecord*>(mailbox->Fallback()) : nullptr;
}
CAiUnit* AiUnitOf(const CAgentNode* mailbox) { return dynamic_cast<CAiUnit*>(AiRecordOf(mailbox)); }
CAiBuilding* AiBuildingOf(const CAgentNode* mailbox) { return dynamic_cast<CAiBuilding*>(AiRecordOf(mailbox)); }

CAiRecord::CAiRecord(CAgentNode* mailbox) : mailbox_(mailbox) {
  if (!mailbox_) return;
  // A record already held goes: one record per object.
  if (CAgentFallback* old = mailbox_->Fallback()) {
    // Emptied before the delete, so nothing finds the dying record through the mailbox while its
    // destructor notifies others.
    mailbox_->SetFallback(nullptr);
    delete old;
  }
  mailbox_->SetFallback(this);
}

CAiRecord::~CAiRecord() { Detach(); }

void CAiRecord::Detach() {
  // The test keeps a record that was already replaced from removing its successor. A second call
  // does nothing, which matters because the derived destructors detach before the base one does.
  // settlement_ and controller_ stay set for them to use.
  if (mailbox_ && mailbox_->Fallback() == this) mailbox_->SetFallback(nullptr);
  mailbox_ = nullptr;
}

void CAiRecord::SetWeights(float a, float b) {
  weightA = a;
  weightB = b;
}
void CAiRecord::SetValue(float a) { weightA = a; }
void CAiRecord::SetSettlement(CAiSettlement* settlement) { settlement_ = settlement; }
void CAiRecord::OnMessage(CAgentMsg&) {}

CGameObject* CAiRecord::GetObject() const { return mailbox_ ? mailbox_->Owner() : nullptr; }
int CAiRecord::GetX() const { return GetObject() ? GetObject()->x : 0; }
int CAiRecord::GetY() const { return GetObject() ? GetObject()->y : 0; }
int CAiRecord::ObjectId() const { return GetObject() ? int(GetObject()->id) : -1; }

// ---- units

CAiUnit::CAiUnit(CAgentNode* mailbox) : CAiRecord(mailbox) { weightA = 0.0f, weightB = 1.2f; }

CAiUnit::~CAiUnit() {
  Detach();
  if (controller_) controller_->RemoveUnit(this);
  if (CAiGoal* g = goal) {
    goal = nullptr;
    AiLink_GoalReleaseUnit(g, this);
  }
  if (CAiSettlement* s = settlement_) {
    categoryBit = 1;
    AiLink_SettlementUnitLost(s, this);
    settlement_ = nullptr;
  }
}

int CAiUnit::Category() const {
  // The lowest set bit wins: 0x60 gives 5.
  for (int c = 0; c < 26; ++c)
    if (categoryBit & (1u << c)) return c;
  return 0;
}

void CAiUnit::SetSettlement(CAiSettlement* settlement) {
  settlement_ = settlement;
  if (!settlement) goal = nullptr;
}

void CAiUnit::SetRole(int value) {
  // Compared before the new role is stored, so setting the same role again keeps the old time.
  if (settlement_ && value != role) timeChanged = AiLink_SettlementTick(settlement_);
  role = value;
  weightB = value == 8 ? 2.4f : value == 3 ? 1.8f : 1.2f;
}

void CAiUnit::SetGoal(CAiGoal* value) {
  if (settlement_ && value != goal) timeChanged = AiLink_SettlementTick(settlement_);
  goal = value;
}

void CAiUnit::UpdateCarry() {
  if (!settlement_ || !controller_) {
    carriesRaw = 1;
    return;
  }
  carriesRaw = controller_->WorldAccess()->GetCarriedItemValue(GetObject()) != -1;
}

void CAiUnit::OnMessage(CAgentMsg& message) {
  if (message.type == 22) {
    constexpr uint32_t kCombatants = 0x3FEDB56;
    // Only a unit in these categories whose mailbox has no agent is handed to the controller;
    // AttackerOf may give null.
    if (mailbox_ && !mailbox_->Agent() && (categoryBit & kCombatants) && controller_)
      controller_->AdoptObject(this, AttackerOf(message));
  } else if (message.type == 39 && goal) {
    AiLink_GoalNotice(goal, this);
  }
}

// ---- buildings

CAiBuilding::CAiBuilding(CAgentNode* mailbox, int raceValue, int type)
    : CAiRecord(mailbox), race(raceValue), aiType(type) {}

CAiBuilding::~CAiBuilding() {
  Detach();
  if (CAiGoal* g = goal) {
    goal = nullptr;
    AiLink_GoalBuildingGone(g, this);
  }
  if (IsTransport()) {
    if (controller_) controller_->RemoveTransport(this);
  } else if (CAiSettlement* s = settlement_) {
    settlement_ = nullptr;
    AiLink_SettlementRemoveBuilding(s, this);
  }
}

void CAiBuilding::SetWeights(float a, float b) {
  CAiRecord::SetWeights(a, b);
  for (SlotPair& p : slots) p.weight = a;
}

void CAiBuilding::SetValue(float a) {
  CAiRecord::SetValue(a);
  for (SlotPair& p : slots) p.weight = a;
}

void CAiBuilding::OnMessage(CAgentMsg& message) {
  if (message.type == 22) {
    if (IsTransport()) {
      if (controller_) controller_->OnTransportAttacked(this, AttackerOf(message));
    } else if (settlement_) {
      AiLink_SettlementWatch(settlement_, AttackerOf(message), 8.0f);
    }
  } else if (message.type == 39 && goal) {
    AiLink_GoalDone(goal);
  }
}

float CAiBuilding::GetSlotPriority(int slot) const {
  if (slot < 0 || slot >= kAiSlots) return 0.0f;
  return slots[size_t(slot)].weight * slots[size_t(slot)].need;
}

int CAiBuilding::GetNeed(int slot) const {
  if (slot < 0 || slot >= kAiSlots) return 0;
  const int32_t n = required[size_t(slot)] - stock[size_t(slot)];
  return n > 0 ? n : 0;
}

void CAiBuilding::SetSlotNeed(int slot, float value) {
  if (slot >= 0 && slot < kAiSlots) slots[size_t(slot)].need = value;
}

bool CAiBuilding::IsFinished() {
  // Without a controller the last known step stands; the initial -1 counts as unfinished.
  constructionStep = controller_ ? controller_->WorldAccess()->GetPoseStep(GetObject()) : constructionStep;
  return constructionStep == 0;
}

bool CAiBuilding::IsUnfinished() { return !IsFinished(); }

void CAiBuilding::UpdateNeeds() {
  if (!settlement_ || !controller_) return;
  CWorldAccess* world = controller_->WorldAccess();
  for (int s = 0; s < kAiSlots; ++s) {
    const int held = world->GetResourceStock(GetObject(), s);
    stock[size_t(s)] = held > 0 ? held : 0;
  }
  if (!IsFinished()) {
    for (SlotPair& p : slots) p.need = 1.01f;
    return;
  }
  if (aiType == 5) {
    for (SlotPair& p : slots) p.need = 1.0f;
    return;
  }
  if (IsTransport()) return;
  ApplyCosts();
}

void CAiBuilding::ApplyCosts() {
  // Costs come as up to two pairs of slot and amount; a negative slot means no cost.
  const int r0 = AiTable_CostOf(race, aiType, 0), a0 = AiTable_CostOf(race, aiType, 1);
  const int r1 = AiTable_CostOf(race, aiType, 2), a1 = AiTable_CostOf(race, aiType, 3);
  if (level > 0 && weightA > 0.0f) {
    if (r0 < 0) {
      weightB = 0.0f;
      return;
    }
    // Need falls from 1.1 at a stock of cost + 1 to 0 at the required stock.
    auto need = [&](int r, int a) {
      int32_t& req = required[size_t(r)];
      // For a cost of 4 the required stock is 5 at level 1 and 9 from level 2 up. With 9 required,
      // a stock of 7 gives a need of 1.1 - 2 * 1.1 / 5 = 0.66.
      req = level > 2 ? 2 * a + 1 : a * level + 1;
      const int held = stock[size_t(r)];
      float f = 1.1f;
      if (held > a + 1) f = 1.1f - float(held - a - 1) * 1.1f / float(req - a);
      slots[size_t(r)].need = f > 0.0f ? f : 0.0f;
      return held >= a;
    };
    stockEnough = need(r0, a0);
    // need stands left of && so that it runs and sets the second slot's values even when the first
    // stock fell short.
    if (r1 >= 0) stockEnough = need(r1, a1) && stockEnough;
    weightB = 1.1f;
  } else {
    // At level 0 or without a positive weight the building asks for nothing in its cost slots:
    // GetNeed answers 0 there, and weightB makes GetWeight 0.
    if (r0 >= 0) required[size_t(r0)] = 0;
    if (r1 >= 0) required[size_t(r1)] = 0;
    weightB = 0.0f;
  }
}
