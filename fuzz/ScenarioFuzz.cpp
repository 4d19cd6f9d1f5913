// Scenario blocks of fuzzed bytes: the checks must refuse or accept without
// reading out of bounds; an accepted block is bound to a world and meets a
// report of every type (values from the input's last bytes), zone moves,
// the local-clan variables and text collection, and the writer parses it
// back and compiles it again into a block that passes the same checks.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/Scenario.h"
#include "ai/ScenarioBlock.h"
#include "ai/ScenarioPool.h"
#include "fuzz/FuzzQuiet.h"
#include "world/GameMap.h"

namespace {

int32_t Value(const uint8_t* data, size_t size, size_t i) {
  if (size < 4) return int32_t(i);
  const size_t at = size - 4 - (i % (size - 3));
  return scenario::ReadInt(data + at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  const std::vector<uint8_t> block(data, data + size);
  scenario::BlockShape shape;
  const std::string fault = scenario::CheckBlock(block, &shape);
  if (!fault.empty()) {
    CScenario refused;
    if (refused.Bind(block) != fault || refused.IsBound()) std::abort();
    return 0;
  }
  static CGameMap world(32, 32, 0, nullptr, nullptr, 1);
  if (!Scenario_BindBlock(world, block).empty()) std::abort();
  for (int clan = 0; clan < 16; ++clan) (void)Scenario_CollectTexts(world, clan);
  for (int j = 0; j < 16; ++j) Scenario_SetVariable(world, j, j & 1);
  size_t n = 0;
  for (int type = 0; type <= 30; ++type)
    for (int clan : {-1, int(n % 16)}) {
      Scenario_NotifyEvent(world, clan, type, Value(data, size, n), Value(data, size, n + 1), Value(data, size, n + 2));
      n += 3;
    }
  for (int i = 0; i < 8; ++i, n += 4)
    Scenario_CountZoneEntry(world, i, Value(data, size, n) & 255, Value(data, size, n + 1) & 255,
                            Value(data, size, n + 2) & 255, Value(data, size, n + 3) & 255);
  if (world.Scenario().Block().size() != block.size()) std::abort();
  for (int clan = 0; clan < 16; ++clan) (void)Scenario_CollectBlockTexts(block, clan);

  scenario::CScenarioPool pool;
  if (pool.LoadBlock(block) < 0) std::abort();
  const std::string text = pool.DumpText();
  const std::vector<uint8_t> again = pool.BuildBlock();
  if (!scenario::CheckBlock(again).empty()) std::abort();
  scenario::CScenarioPool reread;
  (void)reread.LoadText(text);
  world.Scenario().Free();
  return 0;
}
