#pragma once
// The orders fixture for the permission tests, and agents standing in for
// the groups that player orders make.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "tests/support/OrdersFixture.h"
#include "world/GameMap.h"

namespace permits {

using F = testsupport::OrdersFixture;

// A unit's agent: its group is its parent's members, in their order.
class CMemberAgent : public CAgent {
 public:
  std::vector<CAgentNode*> GetGroupMailboxes() override {
    std::vector<CAgentNode*> boxes;
    if (Parent())
      for (CAgent* m : Parent()->Members()) boxes.push_back(m->Mailbox());
    return boxes;
  }
};

class PermitsTest : public ::testing::Test {
 protected:
  void SetUp() override { CGameMap::ResetStubCalls(); }
  // Groups go before the fixture's objects.
  void TearDown() override { groups.clear(); }

  CGameMap& W() { return *f.World(); }
  CGameObject* O(int id) { return f.Object(id); }

  // A group agent of its own over unit agents bound to the objects.
  CAgent* MakeGroup(std::initializer_list<int> ids) {
    auto group = std::make_unique<CAgent>();
    for (int id : ids) {
      auto* unit = new CMemberAgent;
      unit->InitWithNode(O(id)->mailbox.get());
      group->AddMemberAgent(unit);
    }
    groups.push_back(std::move(group));
    return groups.back().get();
  }

  // A selection of the given objects, built as the player's clicks build it.
  void Select(std::initializer_list<int> ids) {
    W().ClearSelection();
    for (int id : ids) W().SelectObject(O(id));
  }

  F f;
  std::vector<std::unique_ptr<CAgent>> groups;
};

}  // namespace permits
