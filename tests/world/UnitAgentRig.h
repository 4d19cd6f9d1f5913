#pragma once
// A unit agent in a group that writes down what reaches it, under a clan
// agent that hands out a world access (or none): the unit's questions to
// the world go to that world, its reports land in the journal.
#include <memory>
#include <vector>

#include "ai/WorldAccess.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "tests/world/AgentProbe.h"

namespace unittest {

// Clan agent -> holding agent -> group -> unit, as the world files a unit.
// The unit lives on `object`'s mailbox; deleting the root deletes the tree
// and leaves the object's mailbox without agent.
struct UnitRig {
  UnitRig(CGameObject* object, CWorldAccess* access = nullptr) {
    root = std::make_unique<CClanAgent>(access);
    group = new agenttest::CProbeAgent("group", &journal);
    root->AddGroupAgent(group);
    unit = new CUnitAgent(object);
    group->AddUnitAgent(unit);
  }
  // A second member of the same group on `object`.
  CUnitAgent* AddMember(CGameObject* object) {
    auto* other = new CUnitAgent(object);
    group->AddUnitAgent(other);
    return other;
  }
  // Reports (type 2) the group heard, by code.
  std::vector<int> Reports() const {
    std::vector<int> codes;
    for (const auto& entry : journal)
      if (entry.rfind("group:2/", 0) == 0) codes.push_back(std::stoi(entry.substr(8)));
    return codes;
  }
  // Messages queued in the group's mailbox, by type (urgent first).
  std::vector<int> Queued() const {
    std::vector<int> types;
    auto seen = [&types](CAgentMsg& m) { types.push_back(m.type); };
    group->onMessage = seen;
    group->Mailbox()->UrgentQueue().Dispatch();
    group->Mailbox()->NormalQueue().Dispatch();
    group->onMessage = nullptr;
    return types;
  }
  // Queues absolute waypoints as the unit's own moves.
  void Queue(const std::vector<std::pair<int, int>>& points) {
    for (auto [x, y] : points) unit->AppendWaypoint(x, y, unit->Mailbox());
  }
  std::vector<std::pair<int, int>> Points() const {
    std::vector<std::pair<int, int>> points;
    for (const auto& w : unit->Waypoints()) points.emplace_back(w->x, w->y);
    return points;
  }

  agenttest::Journal journal;
  std::unique_ptr<CClanAgent> root;
  agenttest::CProbeAgent* group = nullptr;
  CUnitAgent* unit = nullptr;
};

}  // namespace unittest
