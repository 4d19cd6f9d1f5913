// Where scenario binding reaches the world's scenario (its block and
// texts). Each counts its calls.
#include "ai/Scenario.h"
#include "world/GameMap.h"

const std::vector<uint8_t>* CGameMap::BoundTriggerBlock() const {
  return scenario_.IsBound() ? &scenario_.Block() : nullptr;
}

void CGameMap::FreeTriggerBlock() { scenario_.Free(); }

std::string CGameMap::SeamBindScenario(std::vector<uint8_t> block) {
  CountStubCall("Scenario_BindBlock");
  return Scenario_BindBlock(*this, std::move(block));
}

std::string CGameMap::SeamCollectScenarioTexts(int clan) {
  CountStubCall("Scenario_CollectTexts");
  // The texts fill at most 8192 bytes with their ending zero.
  std::string text = Scenario_CollectTexts(*this, clan);
  if (text.size() > 8191) text.resize(8191);
  return text;
}
