// What a fired trigger does to the world: gifts, level-end marks, the next
// map, the view and the computer players' settings. The timed message is
// in world/ScenarioMessage.cpp.
#include "ai/Scenario.h"
#include "ai/ScenarioSeams.h"
#include "data/Geometry.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
constexpr int kGoldCode = 19, kFirstStockCode = 26, kLastStockCode = 41;
constexpr int kItemBase = 782;
// Start value of the nearest search in ScenarioGive; a building whose squared distance reaches it
// is not picked.
constexpr int32_t kFarAway = 1000000000;

bool IsBuildingType(int type) { return type >= 106 && type <= 530; }

// A next map comes from a data file: one file name, no folder.
bool IsBareFileName(const std::string& name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  // Read as unsigned char so that bytes from 0x80 up do not turn negative and fail the control
  // character test.
  for (unsigned char c : name)
    if (c < 0x20 || c == '/' || c == '\\' || c == ':') return false;
  return true;
}
}  // namespace

// Gold goes straight to the clan. A stock code from 26 to 41 becomes a slot (code 28 is slot 2)
// and then an item, which is put into the nearest building that can take it. Other codes, and
// clans outside 0 to 15, are ignored.
void CGameMap::ScenarioGive(int index, int code, int amount) {
  CClan* clan = GetClan(index);
  if (!clan || index < 0 || index > 15) return;
  if (code == kGoldCode) {
    // The gold changes silently: a gold condition waits for a real report.
    clan->gold += amount;
    MarkChange(index, kGoldCode);
    return;
  }
  if (code < kFirstStockCode || code > kLastStockCode) return;
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return;
  const int slot = code - kFirstStockCode;
  const int item = types->GetResourceItem(slot);
  // Both a negative number and 0xFFFF mean that the slot has no item to give.
  if (item < 0 || item == 0xFFFF) return;
  // Distances are measured from the clan's special object, or from the map origin when it has
  // none.
  const CGameObject* reference = clan->special;
  const int rx = reference ? reference->x : 0, ry = reference ? reference->y : 0;
  // Members in list order, the first kept on ties: peers pick alike.
  CGameObject* best = nullptr;
  int32_t nearest = kFarAway;
  for (ClanListNode* n = clan->allMembers.Head(); n; n = n->next) {
    CGameObject* o = n->object;
    if (!o || !o->HasStore() || !IsBuildingType(o->type)) continue;
    if (!HasStockRoom(o, kItemBase + item)) continue;
    // The building must be in a production step at its current pose, so the same building can
    // qualify at one moment and not at another.
    const typedb::CycleStep* step = types->Step(o->type, o->pose);
    if (!step || !(step->flags & typedb::kStepProduction)) continue;
    if (!types->IsStockItem(o->type, kItemBase + item)) continue;
    const int32_t d = Math_DistanceSquared(o->x, o->y, rx, ry);
    if (d < nearest) {
      nearest = d;
      best = o;
    }
  }
  // Without a fitting building the gift is dropped: no event, no mark and no upgrade follow.
  if (!best) return;
  AddToStock(best, kItemBase + item, amount);
  QueuePanelRefresh(best);
  // The event carries the clan's total for this slot, or 0 when the clan keeps no totals.
  const int32_t total = clan->resourceTotals ? (*clan->resourceTotals)[size_t(slot)] : 0;
  Scenario_NotifyEvent(*this, -1, 2, index, code, total);
  MarkChange(index, code);
  ApplyClanUpgrade(index, item);
}

void CGameMap::ScenarioMarkHud45(int clan) { MarkChange(clan, 45); }

void CGameMap::ScenarioMarkHud46(int clan) { MarkChange(clan, 46); }

// A refused name leaves the earlier next map standing, so an empty name cannot clear it.
void CGameMap::SetScenarioText(int, const std::string& name) {
  if (IsBareFileName(name)) nextMap_ = name;
}

void CGameMap::ScenarioCentreView(int x, int y) {
  CentreViewOn(x, y);
  viewMoved_ = true;
}

// Like the other computer player settings below, this packs its arguments behind a leading number
// for AiParams_Apply, and does nothing for a clan that is absent or has no controller.
void CGameMap::ScenarioSetAiTarget(int clan, int selector, int value, int delay) {
  if (const CClan* c = GetClan(clan); c && c->controller) AiParams_Apply(*c->controller, {18, selector, value, delay});
}

void CGameMap::ScenarioSetAiRatio(int clan, int selector, int percentage) {
  if (const CClan* c = GetClan(clan); c && c->controller) AiParams_Apply(*c->controller, {20, selector, percentage, 0});
}

// Here the caller's type itself is the leading number, where the neighbouring methods each put a
// fixed one.
void CGameMap::ScenarioSetAiFlag(int clan, int type, int value) {
  if (const CClan* c = GetClan(clan); c && c->controller) AiParams_Apply(*c->controller, {type, value, 0, 0});
}

void CGameMap::ScenarioSetAiClanWeight(int clan, int target, int enabled, int percentage) {
  if (const CClan* c = GetClan(clan); c && c->controller)
    AiParams_Apply(*c->controller, {28, target, enabled, percentage});
}

void CGameMap::ScenarioAiAttackPlayer(int clan, int target) {
  if (const CClan* c = GetClan(clan); c && c->controller) AiParams_Apply(*c->controller, {24, target, 0, 0});
}

void CGameMap::ScenarioAiRallyPoint(int clan, int x, int y) {
  if (const CClan* c = GetClan(clan); c && c->controller) AiParams_Apply(*c->controller, {25, x, y, 0});
}

void CGameMap::ScenarioMarkPoint(int clan, int x, int y) {
  if (const CClan* c = GetClan(clan); c && c->controller) AiParams_Apply(*c->controller, {19, x, y, 0});
}
