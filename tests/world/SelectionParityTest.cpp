// Selection orders in a network game: each interface code goes out as one
// code, comes back in the frame's batch and leaves the queues that the
// single-player game leaves at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/PermitsSupport.h"
#include "tests/world/SpellSupport.h"
#include "tests/world/WorldFixture.h"
#include "world/GameMap.h"

using testsupport::WorldInstall;

namespace {

struct Sent {
  int code;
  CGameObject *object, *target, *second;
  int x, y, item, byte, mode;
};

// Keeps what the world sends; Replay gives it back as the frame's batch does.
struct Session : IWorldSession {
  std::vector<Sent> sent;
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int code, CGameObject* object, CGameObject* target, CGameObject* second, int x, int y, int item,
                int byte, int mode, int, int, int) override {
    sent.push_back({code, object, target, second, x, y, item, byte, mode});
    return 1;
  }
  void Replay(CGameMap& world) {
    for (const Sent& s : sent)
      world.ExecuteNetOrder(s.code, s.object, s.target, s.second, s.x, s.y, s.item, s.byte, s.mode);
    sent.clear();
  }
};

struct Node {
  int code, target, x, y, source, destination, item, amount;
  bool operator==(const Node&) const = default;
};
struct Unit {
  std::vector<Node> orders, pending;
  uint16_t link;
  bool operator==(const Unit&) const = default;
};

int IdOf(const CGameObject* o) { return o ? o->id : -1; }

std::vector<Node> Nodes(const COrderNode* n) {
  std::vector<Node> out;
  for (; n; n = n->next) {
    const CGroupOrderData* g = n->group;
    out.push_back({n->code, IdOf(n->target), n->x, n->y, g ? IdOf(g->source) : -1, g ? IdOf(g->destination) : -1,
                   g ? g->item : -1, g ? g->amount : -1});
  }
  return out;
}

// Three units of clan 0 (the first its caster), an enemy, two own buildings.
struct Scene {
  explicit Scene(IWorldSession* session) : world(std::make_unique<CGameMap>(64, 64, 0, nullptr, session, 5)) {
    // Heath: on the bare map (deep sea) the units would swim.
    EXPECT_TRUE(testsupport::PaintTerrainPicture(*world, std::vector<std::string>(16, std::string(16, '.'))));
    CWorldBuilder b(*world);
    for (int i = 0; i < 3; ++i) units.push_back(b.Place(WorldInstall::kSmallCreature, 8 + 4 * i, 8, 4, 0));
    enemy = b.Place(WorldInstall::kSmallCreature, 30, 8, 4, 1);
    store = b.Place(WorldInstall::kBuilding, 40, 40, 153, 0);
    workshop = b.Place(WorldInstall::kBuilding, 20, 40, 153, 0);
    world->GetClan(0)->special = units[0];
    units[0]->chosenSpell = 705;
    for (CGameObject* u : units) {
      u->linked = enemy;  // every unit holds something to let go of
      world->GiveOrder(2, u, nullptr, -1, -1, 0, 0x8002);
      u->pendingOrders = new COrderNode;  // parked by an earlier order
      u->pendingOrders->code = 1;
      world->SelectObject(u);
    }
  }
  std::vector<Unit> Units() const {
    std::vector<Unit> out;
    for (const CGameObject* u : units)
      out.push_back({Nodes(u->orders), Nodes(u->pendingOrders), static_cast<uint16_t>(IdOf(u->linked))});
    return out;
  }
  std::unique_ptr<CGameMap> world;
  std::vector<CGameObject*> units;
  CGameObject *enemy, *store, *workshop;
};

}  // namespace

class SelectionParityTest : public WorldTest {};

TEST_F(SelectionParityTest, EveryInterfaceCodeLeavesTheQueuesOfSinglePlayer) {
  enum Target { kNone, kEnemy, kStore };
  struct Case {
    int code;
    Target target;
    bool second;
  } cases[] = {
      {1, kNone, false},   {1, kStore, false}, {2, kNone, false},   {3, kStore, false}, {5, kEnemy, false},
      {6, kNone, false},   {9, kStore, true},  {10, kStore, false}, {12, kStore, true}, {12, kEnemy, true},
      {19, kStore, false}, {21, kNone, false}, {22, kStore, false}, {29, kEnemy, true}, {32, kStore, false},
      {33, kEnemy, false}, {34, kNone, false}, {35, kEnemy, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " target " << c.target);
    Scene single(nullptr);
    Session session;
    Scene net(&session);
    auto pick = [&](Scene& s) { return c.target == kEnemy ? s.enemy : c.target == kStore ? s.store : nullptr; };
    const int x = 24, y = 28;
    const int r1 = single.world->OrderSelection(c.code, &single.world->Selection(), pick(single),
                                                c.second ? single.workshop : nullptr, x, y, 0);
    const auto before = net.Units();
    const int r2 = net.world->OrderSelection(c.code, &net.world->Selection(), pick(net),
                                             c.second ? net.workshop : nullptr, x, y, 0);
    EXPECT_EQ(r1, r2);
    // Nothing changes on the sending machine: every machine acts alike.
    EXPECT_EQ(net.Units(), before);
    session.Replay(*net.world);
    std::vector<Unit> expected = single.Units();
    for (size_t i = 0; i < expected.size(); ++i) {
      // Links are not compared: the network codes let go where their
      // expansion says, not where the sender would have.
      expected[i].link = net.Units()[i].link;
      // The sender changes nothing, so 19 and 22 keep a parked queue.
      if (c.code == 19 || c.code == 22) expected[i].pending = before[i].pending;
      for (auto* queue : {&expected[i].orders, &expected[i].pending})
        for (Node& n : *queue) {
          if (c.code == 1) n.target = net.units[i]->id;     // the network move targets the mover
          if (c.code == 5 || c.code == 32) n.x = n.y = -1;  // attack (57) and go into (70) carry no point
        }
    }
    EXPECT_EQ(net.Units(), expected);
  }
}

TEST_F(SelectionParityTest, TheMoveMarkerIsMadeOnlyInASinglePlayerGame) {
  testsupport::TempDir dir;
  auto marker = spelltest::MakeSpellTable(dir.path(), spelltest::MarkerSpell());
  for (bool network : {false, true}) {
    CGameMap::ResetStubCalls();
    Session session;
    Scene s(network ? &session : nullptr);
    s.world->SetSpellTable(marker.get());
    EXPECT_EQ(s.world->OrderSelection(1, &s.world->Selection(), nullptr, nullptr, 24, 28, 0), 1);
    EXPECT_EQ(s.world->OrderSelectionAtPoint(&s.world->Selection(), 24, 28, 0), 1);
    EXPECT_EQ(spelltest::SpellObjects(*s.world).size(), network ? 0u : 2u) << network;
    if (network) {
      ASSERT_EQ(session.sent.size(), 6u);
      for (const Sent& m : session.sent) EXPECT_EQ(m.code, 62);
      // The right-click move names the mover as its own target.
      for (size_t i = 3; i < 6; ++i) EXPECT_EQ(session.sent[i].target, session.sent[i].object);
    }
  }
}

namespace {

// The clan-0 units of the orders fixture: queues, pending queues and gear.
struct FixtureUnits {
  std::vector<Unit> units;
  std::vector<int> gear;
  bool operator==(const FixtureUnits&) const = default;
};

FixtureUnits Capture(CGameMap& world) {
  FixtureUnits out;
  for (int id = 0; id <= permits::F::kLongship; ++id) {
    const CGameObject* u = world.GetObjectById(id);
    out.units.push_back({Nodes(u->orders), Nodes(u->pendingOrders), 0});
    out.gear.push_back(u->shownGear);
  }
  return out;
}

}  // namespace

class SelectionParityFixtureTest : public permits::PermitsTest {};

TEST_F(SelectionParityFixtureTest, FightersArchersAndABoatGetTheSameOrdersEitherWay) {
  using permits::F;
  struct Case {
    int code, target;
  } cases[] = {{1, -1},  {2, -1},        {5, F::kEnemy}, {6, -1}, {21, -1}, {21, F::kFighters[2]},
               {25, -1}, {29, F::kPrey}, {34, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    Session session;
    FixtureUnits result[2];
    int landed[2] = {};
    for (int net = 0; net < 2; ++net) {
      auto world = f.LoadMap(net ? &session : nullptr);
      world->GetObjectById(F::kLongship)->pose = 198;  // landed
      // The boat is selected last, so it comes first.
      for (int id = 0; id <= F::kLongship; ++id) world->SelectObject(world->GetObjectById(id));
      CGameObject* target = c.target < 0 ? nullptr : world->GetObjectById(c.target);
      CGameMap::ResetStubCalls();
      world->OrderSelection(c.code, &world->Selection(), target, nullptr, 40, 44, 0);
      session.Replay(*world);
      result[net] = Capture(*world);
      // Landed: the boat turned into its hull building.
      const int type = world->GetObjectById(F::kLongship)->type;
      landed[net] = type >= 106 && type <= 314;
      // The documented differences: the network move targets the mover, the
      // network attack has no point.
      for (Unit& u : result[net].units)
        for (auto* queue : {&u.orders, &u.pending})
          for (Node& n : *queue) {
            if (c.code == 1) n.target = 0;
            if (c.code == 5) n.x = n.y = 0;
          }
    }
    EXPECT_EQ(result[1], result[0]);
    EXPECT_EQ(landed[1], landed[0]);
    // Only the first selected object, the boat, lands.
    EXPECT_EQ(landed[0], c.code == 25);
    // The orders did arrive: a move queued, an attack parked for the formation.
    const Unit& fighter = result[0].units[F::kFighters[0]];
    if (c.code == 1) EXPECT_EQ(fighter.orders.size(), 1u);
    if (c.code == 5) EXPECT_EQ(fighter.pending.size(), 1u);
  }
}
