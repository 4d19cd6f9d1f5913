// The season clock: a countdown in frames, and the change of season that
// swaps the graphics, the zone tables and the quadtrees, gives seasonal
// objects their season's step and moves boats out of the ice.
#include "ai/AiStream.h"
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr int kIceSubCell = 7;
constexpr int kMooredPose = 198, kLastMooredPose = 205;

bool IsSeasonalType(int type) { return type >= 106 && type <= 530; }
bool IsBoatType(int type) { return type >= 60 && type <= 71; }
}  // namespace

void CGameMap::SetSeasonDefaults(int length0, int length1) {
  // A damaged file's negative length counts as left unset.
  if (seasonClock_[0] <= 0) seasonClock_[0] = length0;
  if (seasonClock_[1] <= 0) seasonClock_[1] = length1;
  if (seasonClock_[2] == 0) seasonClock_[2] = seasonClock_[GetSeason() ? 1 : 0];
}

void CGameMap::StepSeasonClock(int) {
  // A world whose seasons were never given lengths keeps its season: it
  // would change every frame otherwise.
  if (seasonClock_[0] <= 0 && seasonClock_[1] <= 0) return;
  if (--seasonClock_[2] > 0) return;
  ApplySeasonChange();
  const int season = GetSeason() ? 1 : 0;
  // The first time a season begins, the player is shown it (not in network
  // play, where the cell would follow one machine's interface).
  if (!IsNetworkGame() && mapCounters_[static_cast<size_t>(season)] == 0) MarkChange(0, season == 0 ? 50 : 51);
  ++mapCounters_[static_cast<size_t>(season)];
  seasonClock_[2] = seasonClock_[static_cast<size_t>(season)];
  // The game tick redraws the view right after this step.
  InvalidateViewCache();
}

void CGameMap::ApplySeasonChange() {
  ToggleSeason();
  ReloadOverlays(zoomLevel);
  const int season = GetSeason() ? 1 : 0;
  if (const auto& tables = fileState_.seasonZones[static_cast<size_t>(season)]) Zone_SetTables(Zones(), *tables);
  const CTypeTable* types = TypeTable_Instance();
  // Objects by id: every peer changes them in the same order.
  for (int id = 0; id < kIdSlots; ++id) {
    CGameObject* o = GetObjectById(id);
    if (!o) continue;
    if (IsSeasonalType(o->type) && types) {
      const int step = types->GetSeasonStep(o->type, season);
      if (step >= 0) {
        SetObjectPose(o, step);
        if (types->StepIsDead(o->type, step) && !(o->stateFlags & kObjDying)) BeginObjectRemoval(o);
        // Stamped now: a removal begun here ends in this tick's deletion pass.
        o->frameStamp = frameCounter_;
        ListAddOrRemove(&highlightList_, o, 1, 0);
        o->stateFlags |= kObjRefresh;
      }
      UpdateObjectZone(o);
    }
    if (IsBoatType(o->type)) {
      RefitBoatAfterSeasonChange(o);
    } else if (o->type >= 106 && o->type <= 314 && IsBoatHullType(o->type)) {
      OrientToShore(o, 1);
      UpdateObjectZone(o);
    }
    UpdateWaterState(o, o->x, o->y, 0);
  }
  // A season whose set still follows the world keeps it; else it is built.
  EnsureQuadTrees();
  RebuildControllers(1);
  AiStream_FreeAll();
}

void CGameMap::RefitBoatAfterSeasonChange(CGameObject* boat) {
  if (!boat) return;
  bool iced = false;
  if (const FootprintRecord* fp = Footprint_Get(boat->type, boat->pose)) {
    for (int row = 0; row < fp->height && !iced; ++row)
      for (int column = 0; column < fp->width && !iced; ++column) {
        const int cell = fp->cells[static_cast<size_t>(row * fp->width + column)];
        const int x = boat->x + fp->anchorX + column, y = boat->y + fp->anchorY + row;
        if (cell >= 1 && cell <= 3 && x >= 0 && y >= 0 && x < GetMapWidth() && y < GetMapHeight())
          iced = GetSubCellCode(x, y) == kIceSubCell;
      }
  }
  int mooringX = -1, mooringY = -1;
  const int ring = FindMooringPlace(boat, boat->x, boat->y, &mooringX, &mooringY);
  if (ring == 0) {
    OccupyFootprint(boat, 0);
    RestorePreviousPose(boat, 1);
    if (!iced) QueuePanelRefresh(boat);
    UpdateObjectZone(boat);
    return;
  }
  // Open water keeps a boat afloat unless it was moored already.
  if (!iced && (boat->pose < kMooredPose || boat->pose > kLastMooredPose)) return;
  RestorePreviousPose(boat, 1);
  OrientToShore(boat, 1);
  TransformObjectType(boat);
  SetObjectPose(boat, kMooredPose + GetObjectDirection(boat));
  UpdateObjectZone(boat);
}
