#pragma once
// A clan tree without a world for order agents and group tasks: a clan
// agent of a chosen mode, groups of unit agents on objects' mailboxes, and
// combat values read from the objects' hit points.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ai/WorldAccess.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/GroupTaskSeams.h"
#include "behaviour/GroupTasks.h"
#include "behaviour/OrderAgentKinds.h"
#include "behaviour/UnitAgent.h"
#include "tests/world/AgentProbe.h"
#include "tests/world/GroupSupport.h"

namespace tasktest {

using grouptest::kArcher;
using grouptest::kFighter;
using grouptest::kWorker;

inline int LifeAsCombatValue(const CGameObject* o) { return o->life; }

class TaskTree : public ::testing::Test {
 protected:
  TaskTree() { taskseam::SetCombatValueSource(&LifeAsCombatValue); }
  ~TaskTree() override {
    clan.reset();
    units.clear();
    taskseam::SetCombatValueSource(nullptr);
  }

  // An object of `type` at (x, y) whose combat value and health are `life`.
  CGameObject* Object(int type, int x, int y, int life = 10) {
    objects.push_back(agenttest::MakeObject());
    CGameObject* o = objects.back().get();
    o->type = static_cast<int16_t>(type);
    o->x = static_cast<int16_t>(x);
    o->y = static_cast<int16_t>(y);
    o->life = static_cast<uint8_t>(life);
    return o;
  }
  // A group of `n` units of `type` at (x, y), filed under `parent` (the
  // holding agent when null).
  CGroupAgent* Group(int n, int x = 40, int y = 40, COrderAgent* parent = nullptr, int type = kFighter) {
    auto* group = new CGroupAgent();
    if (parent)
      parent->AddGroupAgent(group);
    else
      clan->AddGroupAgent(group);
    for (int k = 0; k < n; ++k) group->AddUnitAgent(new CUnitAgent(Object(type, x, y)));
    group->originX = static_cast<int16_t>(x);
    group->originY = static_cast<int16_t>(y);
    return group;
  }
  void UseMode(int mode) { clan = std::make_unique<CClanAgent>(&access, mode); }
  template <class T>
  T* Agent(int kind) {
    auto* agent = dynamic_cast<T*>(clan->FindOrderAgent(kind));
    if (!agent) agent = dynamic_cast<T*>(clan->MakeOrderAgent(kind));
    return agent;
  }
  COrderAgent* Hold() { return clan->FindOrderAgent(kOrderHold); }
  // The types of the messages waiting in a mailbox, urgent ones first.
  static std::vector<int> Queued(CAgent* agent) {
    std::vector<int> types;
    for (const CMsgQueue* q : {&agent->Mailbox()->UrgentQueue(), &agent->Mailbox()->NormalQueue()})
      for (const auto& m : q->Messages()) types.push_back(m->type);
    return types;
  }

  grouptest::CategoryTypes types;
  std::vector<std::unique_ptr<CGameObject>> objects;  // outlive the tree
  std::vector<std::unique_ptr<CAgent>> units;         // agents outside the tree
  CWorldAccess access{nullptr};
  std::unique_ptr<CClanAgent> clan = std::make_unique<CClanAgent>(&access, 0);
};

}  // namespace tasktest
