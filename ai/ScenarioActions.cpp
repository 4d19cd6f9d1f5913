// The consequences of a fired trigger: the timer and variables here, the
// rest through the world's operations. The clan is the firing trigger's.
#include <cstdint>

#include "ai/Scenario.h"
#include "ai/ScenarioBlock.h"
#include "world/GameMap.h"

using namespace scenario;

namespace {
// Result of the zone lookup below; ok stays false when there is no usable centre, so callers test
// it before using x and y.
struct Centre {
  bool ok = false;
  int x = 0, y = 0;
};
}  // namespace

// Here at is the offset of the type byte and length counts that byte too, so operands start at at
// + 1. A record of no length or one running past the block is ignored.
void CScenario::RunOne(CGameMap& world, int clan, size_t at, int32_t length) {
  if (length < 1 || at + size_t(length) > block_.size()) return;
  const uint8_t type = block_[at];
  const uint8_t* p = &block_[at + 1];
  const std::string text = IsTextType(type) ? std::string(reinterpret_cast<const char*>(p)) : std::string();
  // Centre of a zone in cells, halves truncated toward zero, times `scale`;
  // an unused zone, or one whose centre lies off the map, has none.
  auto centre = [&](int zone, int scale) {
    Centre c;
    if (zone < 1 || zone > zoneCount_) return c;
    const size_t r = size_t(zoneOffset_) + kZoneRecordBytes * size_t(zone - 1);
    // Widened to 64 bits so that the subtraction and scaling cannot overflow. Edges 3 and 8 give 3
    // + 5 / 2 = 5, which is 20 at scale 4.
    const int64_t x0 = ReadInt(r), y0 = ReadInt(r + 4), x1 = ReadInt(r + 8), y1 = ReadInt(r + 12);
    if (x0 == -1 || x1 == -1) return c;
    const int64_t x = (x0 + (x1 - x0) / 2) * scale, y = (y0 + (y1 - y0) / 2) * scale;
    // The map size is in positions, four to a cell, so the limit follows the scale: a width of 64
    // allows x below 16 at scale 1 and below 64 at scale 4.
    const int64_t width = int64_t(world.GetMapWidth()) * scale / 4, height = int64_t(world.GetMapHeight()) * scale / 4;
    if (x < 0 || y < 0 || x >= width || y >= height) return c;
    c.ok = true;
    c.x = int(x);
    c.y = int(y);
    return c;
  };
  switch (type) {
    case kTimer:
      // The new time is stored before the report goes out to all clans, so triggers tested by that
      // report already see it.
      WriteInt(kTimerAt, scenario::ReadInt(p));
      Scenario_NotifyEvent(world, -1, kTimer, 0, 0, 0);
      break;
    case kVariable:
      // Variables are numbered from 1 and take one byte each: number 3 lies at variableOffset_ +
      // 2. Number 0 or one above the count writes nothing.
      if (p[0] >= 1 && p[0] <= variableCount_) block_[size_t(variableOffset_) + p[0] - 1] = p[1];
      if (p[1] != 0) variableChanged_ = true;
      break;
    case kClanCounter:
      world.ScenarioGive(p[0], p[1], scenario::ReadInt(p + 3));
      break;
    case kClanJoin:
      world.MergeClanInto(clan, p[0], 1);
      break;
    case kDefeat:
      world.ScenarioMarkHud45(clan);
      break;
    case kVictory:
      world.ScenarioMarkHud46(clan);
      break;
    case kTimedMessage:
      world.StartScenarioMessage(clan, text);
      break;
    case kNextMap:
      world.SetScenarioText(clan, text);
      break;
    case kAiTimedTarget:
      world.ScenarioSetAiTarget(clan, p[0], scenario::ReadInt(p + 1), scenario::ReadInt(p + 5));
      break;
    case kZoneSpare:
      // Scale 1 passes the point in cells; the view and rally cases use scale 4 for map positions.
      if (const Centre c = centre(p[0], 1); c.ok) world.ScenarioMarkPoint(clan, c.x, c.y);
      break;
    case kAiRatio:
      world.ScenarioSetAiRatio(clan, p[0], scenario::ReadInt(p + 1));
      break;
    case kCentreView:
      if (const Centre c = centre(p[0], 4); c.ok) world.ScenarioCentreView(c.x, c.y);
      break;
    case kAiEnable:
    case kAiBuildingAllowed:
    case kAiSpecialEnabled:
    case kAiSpecialSwitch:
      // Four types share this call, so the type goes along to tell the world which flag is meant.
      world.ScenarioSetAiFlag(clan, type, p[0]);
      break;
    case kAiAttackClan:
      world.ScenarioAiAttackPlayer(clan, p[0]);
      break;
    case kAiRallyPoint:
      if (const Centre c = centre(p[0], 4); c.ok) world.ScenarioAiRallyPoint(clan, c.x, c.y);
      break;
    case kAiClanWeight:
      world.ScenarioSetAiClanWeight(clan, p[0], p[5], scenario::ReadInt(p + 1));
      break;
    default:
      // 12 is read by the text collection; 15 and 16 do nothing.
      break;
  }
}
