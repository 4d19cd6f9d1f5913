#pragma once
// A settlement of player 1 bound to a small world (two islands of heath),
// so that units given an order hold it: without a world every unit in a
// role reads as idle and is freed each turn. The records' objects stand
// outside the world; orders only queue on them.
// Then clans in a world of their own: a computer clan's controller with a
// settlement it made.

#include <gtest/gtest.h>

#include <memory>

#include "ai/AiParams.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/AgentNode.h"
#include "tests/ai/AiFixture.h"
#include "tests/support/WorldInstall.h"
#include "tests/support/WorldInstallMaps.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

namespace aitest {

class WorldSettlementFixture : public Records {
 public:
  WorldSettlementFixture() { Renew(); }
  // Orders queued on the records' objects go with the world that made them.
  ~WorldSettlementFixture() {
    settlement.reset();
    for (const auto& o : Objects()) world->ClearOrders(o.get());
  }
  // A fresh settlement on the same world.
  void Renew() {
    settlement.reset();
    settlement = std::make_unique<CAiSettlement>(access.get(), nullptr, 1, 8, 8);
  }
  CAiSettlement& S() { return *settlement; }
  // Planning turns far enough apart for freed units to be taken again.
  void Turns(int n) {
    for (int i = 0; i < n; ++i) {
      tick += 10;
      S().Params().tick = tick;
      S().Plan();
    }
  }

  std::unique_ptr<CGameMap> world = testsupport::BuildTextWorld(testsupport::SeaMap());
  std::unique_ptr<CWorldAccess> access = std::make_unique<CWorldAccess>(world.get());
  std::unique_ptr<CAiSettlement> settlement;
  int tick = 0;
};

// A clan made by one member of the type at (x, y), of the kind (2 a computer
// clan, 0 a person's). The member, or null.
inline CGameObject* MakeClan(CGameMap& world, int clan, int kind, int type, int x, int y) {
  CGameObject* o = CWorldBuilder(world).Place(type, x, y, 1, clan);
  if (o) world.GetClan(clan)->kind = kind;
  return o;
}

// The settlement the clan's controller makes at (x, y), its centre worked
// out; null without a controller.
inline CAiSettlement* SettleClan(CGameMap& world, int clan, int x, int y) {
  CPlayerCtrl* ctrl = world.GetClan(clan) ? world.GetClan(clan)->controller.get() : nullptr;
  CAiSettlement* settlement = ctrl ? ctrl->CreateSettlement(x, y) : nullptr;
  if (settlement) settlement->RecomputeCentre();
  return settlement;
}

// A 128 x 128 world of deep sea on the small install, whose clan 1 settles
// at (kCentre, kCentre) once a test has made the clans and controllers.
class ClanWorldTest : public ::testing::Test {
 protected:
  static constexpr int kCentre = 44;
  using WorldInstall = testsupport::WorldInstall;

  void SetUp() override { world = std::make_unique<CGameMap>(128, 128, 0, nullptr, nullptr); }
  // The clan made by a small creature far off, at (120, 120 - clan).
  void AddClan(int clan, int kind) {
    ASSERT_NE(MakeClan(*world, clan, kind, WorldInstall::kSmallCreature, 120, 120 - clan), nullptr);
  }
  // Clan 1's controller makes its settlement.
  void Settle() {
    settlement = SettleClan(*world, 1, kCentre, kCentre);
    ctrl = world->GetClan(1)->controller.get();
    ASSERT_NE(settlement, nullptr);
  }
  // A creature of the clan at (x, y) with a mailbox, as the clan's units have.
  CGameObject* Place(int type, int x, int y, int clan) {
    CGameObject* o = CWorldBuilder(*world).Place(type, x, y, 1, clan);
    if (o && !o->mailbox) o->mailbox = std::make_unique<CAgentNode>(o);
    return o;
  }

  WorldInstall install;
  std::unique_ptr<CGameMap> world;
  CPlayerCtrl* ctrl = nullptr;
  CAiSettlement* settlement = nullptr;
};

}  // namespace aitest
