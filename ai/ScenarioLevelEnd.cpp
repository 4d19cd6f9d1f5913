// A saved game's level end. A fired victory or defeat marks its clan's
// change cell once; the interface takes the mark and the level ends after
// the timed message. A game saved while the message showed has already lost
// that mark, and its trigger never fires again: loading it marks the clans
// of its fired level ends anew.
#include "ai/Scenario.h"
#include "ai/ScenarioBlock.h"
#include "world/GameMap.h"

using namespace scenario;

void CScenario::MarkFiredLevelEnds(CGameMap& world) const {
  for (int clan = 0; clan < kClans; ++clan)
    ForEachTrigger(block_, clan, [&](int32_t, size_t t) {
      if (ReadInt(t) != -1) return;
      for (size_t q : PartsOf(block_, t).consequences) {
        if (ReadInt(q) < 1) continue;
        if (block_[q + 4] == kDefeat) world.ScenarioMarkHud45(clan);
        if (block_[q + 4] == kVictory) world.ScenarioMarkHud46(clan);
      }
    });
}
