#pragma once
// The computer players' view of one clan object: a unit record per creature,
// a building record per building, boat or mobile object. A record lives in
// its object's mailbox (as the mailbox's fallback handler, which owns it) and
// reaches the object back through that mailbox.

#include <array>
#include <cstdint>

#include "behaviour/AgentNode.h"

class CAgentMsg;
class CAiGoal;
class CAiSettlement;
class CGameObject;
class CPlayerCtrl;

inline constexpr int kAiSlots = 11;  // resource slots 0..10; 0..4 raw

class CAiRecord : public CAgentFallback {
 public:
  // Registers itself in the mailbox (which may be null in tests).
  explicit CAiRecord(CAgentNode* mailbox);
  // Clears the mailbox's record field when the mailbox still names it.
  ~CAiRecord() override;
  CAiRecord(const CAiRecord&) = delete;
  CAiRecord& operator=(const CAiRecord&) = delete;

  virtual float GetWeight() const { return weightA * weightB; }  // slot 1
  virtual void SetWeights(float a, float b);                     // slot 2
  virtual void SetValue(float a);                                // slot 3
  virtual void SetSettlement(CAiSettlement* settlement);         // slot 4
  virtual void OnMessage(CAgentMsg& message);                    // slot 5: ignored
  void HandleFallbackMessage(CAgentMsg& message) override { OnMessage(message); }

  CAgentNode* Mailbox() const { return mailbox_; }
  CGameObject* GetObject() const;
  int GetX() const;  // 0 without an object
  int GetY() const;
  CPlayerCtrl* Controller() const { return controller_; }
  void SetController(CPlayerCtrl* controller) { controller_ = controller; }
  CAiSettlement* Settlement() const { return settlement_; }
  // The object's id in the world, -1 without one.
  int ObjectId() const;
  virtual bool IsUnit() const { return false; }

  float weightA = 1.0f;
  float weightB = 1.0f;

 protected:
  // The mailbox, settlement and controller go; used by the destructors.
  void Detach();
  CAgentNode* mailbox_ = nullptr;
  CPlayerCtrl* controller_ = nullptr;
  CAiSettlement* settlement_ = nullptr;
};

class CAiUnit : public CAiRecord {
 public:
  // Weight pair (0, 1.2), role 0, no controller, settlement or goal.
  explicit CAiUnit(CAgentNode* mailbox);
  // Leaves the controller's unit list, its goal and its settlement.
  ~CAiUnit() override;

  void SetSettlement(CAiSettlement* settlement) override;  // none also drops the goal
  void OnMessage(CAgentMsg& message) override;
  bool IsUnit() const override { return true; }

  void SetRole(int role);
  void SetGoal(CAiGoal* goal);
  void UpdateCarry();
  CAiGoal* Goal() const { return goal; }
  int Role() const { return role; }
  // The category (0..25) of the category bit; 0 when none is set.
  int Category() const;

  int32_t race = -1;
  CAiGoal* goal = nullptr;  // not owned
  uint32_t categoryBit = 0;
  int32_t timeChanged = 0;  // settlement tick of the last goal or role change
  int32_t role = 0;
  uint8_t carriesRaw = 0;
};

class CAiBuilding : public CAiRecord {
 public:
  struct SlotPair {
    float weight = 1.0f;
    float need = 0.0f;
  };
  CAiBuilding(CAgentNode* mailbox, int race, int aiType);
  // Tells the attached goal, then leaves the transport list or settlement.
  ~CAiBuilding() override;

  void SetWeights(float a, float b) override;  // weight a into every slot pair
  void SetValue(float a) override;
  void OnMessage(CAgentMsg& message) override;

  // Weight x need factor of the slot; 0 outside 0..10. The world's store
  // searches read it as the slot's reserve value.
  float GetSlotPriority(int slot) const;
  int GetNeed(int slot) const;  // max(0, required - stock)
  void SetSlotNeed(int slot, float value);
  bool IsFinished();  // asks the world for the construction step
  bool IsUnfinished();
  void UpdateNeeds();
  // Step 4 of UpdateNeeds: required stock and need factors from the costs of
  // the record's race and AI type.
  void ApplyCosts();
  bool IsTransport() const { return aiType == 9 || aiType == 10; }

  int32_t race = 0;
  std::array<int32_t, kAiSlots> required{};
  std::array<int32_t, kAiSlots> stock{};
  int32_t aiType = 0;
  CAiGoal* goal = nullptr;  // not owned
  int32_t constructionStep = -1;
  std::array<SlotPair, kAiSlots> slots{};
  int32_t level = 0;
  uint8_t stockEnough = 0;
};

// The record a mailbox holds, or null.
CAiRecord* AiRecordOf(const CAgentNode* mailbox);
CAiUnit* AiUnitOf(const CAgentNode* mailbox);
CAiBuilding* AiBuildingOf(const CAgentNode* mailbox);
