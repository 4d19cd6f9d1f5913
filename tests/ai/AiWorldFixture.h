#pragma once
// A settlement of player 1 bound to a small world (two islands of heath),
// so that units given an order hold it: without a world every unit in a
// role reads as idle and is freed each turn. The records' objects stand
// outside the world; orders only queue on them.

#include <memory>

#include "ai/AiParams.h"
#include "ai/WorldAccess.h"
#include "tests/ai/AiFixture.h"
#include "tests/support/WorldInstallMaps.h"
#include "world/GameMap.h"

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

}  // namespace aitest
