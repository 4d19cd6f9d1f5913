#pragma once
// The defence goal of a computer clan's creature attacked outside the army:
// the unit leaves its settlement and work, fights back under a clan agent of
// the goal's own and, once its agents have nothing left to do, goes home to
// the controller.

#include <cstdint>

#include "ai/AiGoal.h"

class CClanAgent;
class CComputerPlayer;

class CAgentTickGoal : public CAiGoal {
 public:
  CAgentTickGoal(CComputerPlayer* controller, CAiUnit* unit);
  // Deletes its clan agent (the unit's agents go with it).
  ~CAgentTickGoal() override;

  CAiUnit* GetUnit() const { return working_.empty() ? nullptr : working_.front(); }
  CClanAgent* Agent() const { return agent_; }
  void ReleaseUnit(CAiUnit* unit) override;
  void Update() override;
  // A notice before the first update is ignored.
  void OnUnitNotice(CAiUnit*) override { done_ = updated_; }
  void WalkOwnState(IStateVisitor& v) const override;

  int32_t HomeX() const { return homeX_; }
  int32_t HomeY() const { return homeY_; }
  bool Done() const { return done_ != 0; }

 private:
  CComputerPlayer* controller_;
  CClanAgent* agent_ = nullptr;  // owned
  int32_t homeX_ = 0, homeY_ = 0;
  uint8_t done_ = 0, updated_ = 0;
};
