// Where scenario binding and the season change reach work built elsewhere:
// the scenario code's trigger block and text collector. Each counts its
// calls.
#include <memory>

#include "world/GameMap.h"
#include "world/GameMapFile.h"

namespace {
// The program's one trigger block, as the scenario code will own it.
std::unique_ptr<std::vector<uint8_t>>& TriggerBlock() {
  static std::unique_ptr<std::vector<uint8_t>> block;
  return block;
}
}  // namespace

const std::vector<uint8_t>* CGameMap::BoundTriggerBlock() { return TriggerBlock().get(); }

void CGameMap::FreeTriggerBlock() { TriggerBlock().reset(); }

void CGameMap::SeamBindScenario(std::vector<uint8_t> block) {
  CountStubCall("Scenario_BindBlock");
  TriggerBlock() = std::make_unique<std::vector<uint8_t>>(std::move(block));
}

std::string CGameMap::SeamCollectScenarioTexts(int clan) {
  CountStubCall("Scenario_CollectTexts");
  const std::vector<uint8_t>* block = BoundTriggerBlock();
  // The texts fill at most 8192 bytes with their ending zero.
  std::string text = block ? CollectScenarioTexts(*block, clan) : std::string();
  if (text.size() > 8191) text.resize(8191);
  return text;
}
