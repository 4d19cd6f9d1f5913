#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AiRecord.h"
#include "ai/PlayerCtrl.h"
#include "behaviour/AgentNode.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/WorldFixture.h"
#include "world/EventRing.h"

using testsupport::WorldInstall;

namespace {
struct NoSession : IWorldSession {
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 1;
  }
};

// Two creatures and a building in one clan of the given kind.
void Populate(CGameMap& world, int clan, int kind) {
  // Heath: on the bare map (deep sea) the units would swim.
  EXPECT_TRUE(testsupport::PaintTerrainPicture(world, std::vector<std::string>(16, std::string(16, '.'))));
  CWorldBuilder b(world);
  b.Place(WorldInstall::kSmallCreature, 8, 8 + 4 * clan, 1, clan);
  b.Place(WorldInstall::kSmallCreature, 10, 8 + 4 * clan, 1, clan);
  b.Place(WorldInstall::kBuilding, 20, 8 + 4 * clan, 153, clan);
  world.GetClan(clan)->kind = static_cast<uint8_t>(kind);
}

// Gives every creature of the clan a move order on a dying object of clan 3.
CGameObject* AimAtADyingTarget(CGameMap& world, int clan) {
  CGameObject* target = CWorldBuilder(world).Place(WorldInstall::kSmallCreature, 30, 30, 1, 3);
  target->stateFlags |= kObjDying;
  for (ClanListNode* n = world.GetClan(clan)->creatures.Head(); n; n = n->next)
    world.GiveOrder(1, n->object, target, -1, -1, 2, 0x8002);
  return target;
}

// How many creatures of the clan still aim at the target.
int CountAiming(CGameMap& world, int clan, const CGameObject* target) {
  int count = 0;
  for (ClanListNode* n = world.GetClan(clan)->creatures.Head(); n; n = n->next)
    if (n->object->orders && n->object->orders->target == target) ++count;
  return count;
}

bool IsComputer(const CPlayerCtrl* c) { return dynamic_cast<const CComputerPlayer*>(c) != nullptr; }

// The record the controller gave the clan's first building.
const CAiBuilding* BuildingRecord(const CGameMap& w, int clan) {
  const ClanListNode* n = w.GetClan(clan)->buildings.Head();
  return n && n->object->mailbox ? AiBuildingOf(n->object->mailbox.get()) : nullptr;
}
}  // namespace

class ControllerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    CPlayerCtrl::ResetStubCalls();
  }
};

TEST_F(ControllerTest, KindPicksTheControllerAndMembersAreHandedOver) {
  struct Case {
    int kind;
    bool computer;
  };
  const Case cases[] = {{0, false}, {5, false}, {1, true}, {2, true}, {3, true}, {4, true}};
  for (const Case& c : cases) {
    CPlayerCtrl::ResetStubCalls();
    CGameMap w(64, 64, 0, nullptr, nullptr);
    Populate(w, 0, c.kind);
    w.CreateClanController(0, 0);
    const CPlayerCtrl* ctrl = w.GetClan(0)->controller.get();
    ASSERT_NE(ctrl, nullptr) << c.kind;
    EXPECT_EQ(IsComputer(ctrl), c.computer) << c.kind;
    EXPECT_EQ(ctrl->ClanIndex(), 0);
    EXPECT_EQ(ctrl->Units().size(), 2u) << c.kind;
    EXPECT_NE(BuildingRecord(w, 0), nullptr) << c.kind;
  }
}

TEST_F(ControllerTest, MembersGetNewMailboxesAndDeletionDropsThem) {
  Populate(*world, 0, 3);
  CGameObject* first = world->GetClan(0)->creatures.Head()->object;
  const CAgentNode* before = first->mailbox.get();
  world->CreateClanController(0, 0);
  EXPECT_NE(first->mailbox.get(), nullptr);
  EXPECT_NE(first->mailbox.get(), before);
  world->DeleteClanController(0);
  EXPECT_EQ(world->GetClan(0)->controller, nullptr);
  EXPECT_EQ(first->mailbox, nullptr);
  world->DeleteClanController(7);  // no record: nothing
  world->CreateClanController(7, 0);
  EXPECT_EQ(world->GetClan(7), nullptr);
}

TEST_F(ControllerTest, DeadAndSwimmingCreaturesAreNotHandedOver) {
  // The terrain mode is the water state of the flag word (either bit); the
  // creature's own second byte is a countdown and says nothing of it.
  struct Case {
    uint16_t flags;
    uint8_t countdown;
    int handedOver;
  };
  for (const Case& c : {Case{0x1000, 0, 0}, Case{0x2000, 0, 0}, Case{0x3000, 0, 0}, Case{0, 0x30, 1}}) {
    CPlayerCtrl::ResetStubCalls();
    CGameMap w(64, 64, 0, nullptr, nullptr);
    Populate(w, 0, 0);
    ClanListNode* n = w.GetClan(0)->creatures.Head();
    n->object->life = 0;
    n->next->object->stateFlags |= c.flags;
    n->next->object->creatureBytes[1] = c.countdown;
    const CGameObject* target = AimAtADyingTarget(w, 0);
    w.CreateClanController(0, 1);
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(w.GetClan(0)->controller->Units().size(), size_t(c.handedOver));
    EXPECT_NE(BuildingRecord(w, 0), nullptr);
    // Only a creature handed over forgets its dead target.
    EXPECT_EQ(CountAiming(w, 0, target), 2 - c.handedOver);
  }
}

TEST_F(ControllerTest, StartMovesTheHomeAndForgetsDeadTargets) {
  Populate(*world, 0, 0);
  CClan* clan = world->GetClan(0);
  CGameObject* building = clan->buildings.Head()->object;
  clan->nextHome = building;
  const CGameObject* target = AimAtADyingTarget(*world, 0);
  CGameMap::ResetMessages();
  world->CreateClanController(0, 1);
  EXPECT_EQ(clan->home, building);
  EXPECT_EQ(clan->nextHome, nullptr);
  EXPECT_EQ(CountAiming(*world, 0, target), 0);  // both forgot it
  // The general message 2 (no table here: no text, no voice).
  EXPECT_EQ(EventRing_Entry(EventRing_ReadIndex()).kind, 1);
  CGameMap::ResetMessages();
}

TEST_F(ControllerTest, RecreateAllKeepsOneControllerPerClan) {
  Populate(*world, 0, 0);
  Populate(*world, 1, 3);
  world->RecreateAllControllers(0);
  world->RecreateAllControllers(1);
  EXPECT_FALSE(IsComputer(world->GetClan(0)->controller.get()));
  EXPECT_TRUE(IsComputer(world->GetClan(1)->controller.get()));
  EXPECT_EQ(world->GetClan(0)->controller->Units().size(), 2u);
  EXPECT_EQ(world->GetClan(1)->controller->Units().size(), 2u);
}

TEST_F(ControllerTest, NetworkGameGivesEveryClanAPlayerControllerWithoutMembers) {
  NoSession session;
  CGameMap net(64, 64, 0, nullptr, &session);
  Populate(net, 0, 3);
  net.CreateClanController(0, 0);
  EXPECT_FALSE(IsComputer(net.GetClan(0)->controller.get()));
  EXPECT_TRUE(net.GetClan(0)->controller->Units().empty());
  // Loading a saved game's controller in network play: mailboxes, no controller.
  net.DeleteClanController(0);
  EXPECT_EQ(net.LoadClanController(0, nullptr, 0), 0);
  EXPECT_EQ(net.GetClan(0)->controller, nullptr);
  EXPECT_NE(net.GetClan(0)->creatures.Head()->object->mailbox, nullptr);
}

TEST_F(ControllerTest, LoadingReadsTheSectionAndHandsMembersOver) {
  Populate(*world, 0, 2);
  EXPECT_EQ(world->LoadClanController(0, nullptr, 0), 1);
  ASSERT_TRUE(IsComputer(world->GetClan(0)->controller.get()));
  EXPECT_EQ(world->GetClan(0)->controller->Units().size(), 2u);
  EXPECT_EQ(world->LoadClanController(9, nullptr, 0), 0);
}
