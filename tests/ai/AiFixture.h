#pragma once
// Records on bare objects for the settlement and goal tests: every object
// has a mailbox that owns its record; no world is bound unless a test binds
// one, so the world's questions get their neutral answers.

#include <memory>
#include <vector>

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "behaviour/AgentNode.h"
#include "world/GameObject.h"

namespace aitest {

class Records {
 public:
  CGameObject* Object(int x, int y) {
    auto o = std::make_unique<CGameObject>();
    o->x = int16_t(x);
    o->y = int16_t(y);
    o->id = uint16_t(objects_.size() + 1);
    o->mailbox = std::make_unique<CAgentNode>(o.get());
    objects_.push_back(std::move(o));
    return objects_.back().get();
  }
  CAiUnit* Unit(int category, int x = 0, int y = 0) {
    auto* u = new CAiUnit(Object(x, y)->mailbox.get());
    u->categoryBit = 1u << category;
    u->race = AiTable_RaceOfCategory(category);
    return u;
  }
  // Finished unless told otherwise (with no world none is asked).
  CAiBuilding* Building(int race, int aiType, int x = 0, int y = 0, bool finished = true) {
    auto* b = new CAiBuilding(Object(x, y)->mailbox.get(), race, aiType);
    b->constructionStep = finished ? 0 : 1;
    return b;
  }

  const std::vector<std::unique_ptr<CGameObject>>& Objects() const { return objects_; }

 private:
  std::vector<std::unique_ptr<CGameObject>> objects_;  // declared first: outlive the settlement
};

// A settlement of player 1 without a world.
class SettlementFixture : public Records {
 public:
  std::unique_ptr<CAiSettlement> settlement = std::make_unique<CAiSettlement>(nullptr, nullptr, 1, -1, -1);
  CAiSettlement& S() { return *settlement; }
};

}  // namespace aitest
