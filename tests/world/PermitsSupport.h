#pragma once
// The orders fixture for the permission tests, and agents standing in for
// the groups that player orders make and a session of a network game.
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

// A network session that keeps what the world sends.
class RecordingSession : public IWorldSession {
 public:
  struct Sent {
    int code, object, x, y, item;
    int mode = 0;
  };
  uint32_t PlayerFlags(int) const override { return 0; }
  // Clan 0 is played here, the others elsewhere.
  int PlayerId(int clan) const override { return clan == 0 ? 0 : 1; }
  bool IsHost() const override { return false; }
  int SendOrder(int code, CGameObject* object, CGameObject*, CGameObject*, int x, int y, int item, int, int mode, int,
                int, int) override {
    sent.push_back({code, object ? object->id : -1, x, y, item, mode});
    return 1;
  }
  std::vector<Sent> sent;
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
