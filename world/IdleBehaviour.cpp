// A creature with nothing to do: it looks around, shows and puts away its
// idle item, takes short walks and picks up its weapons. A swimmer heads
// for the nearest land, or drowns.
#include <algorithm>

#include "ai/AiParams.h"
#include "ai/PlayerCtrl.h"
#include "ai/Scenario.h"
#include "behaviour/AgentNode.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/TypeBands.h"

namespace {
// Runs one idle step for a creature without orders, path or agent. RunIdleBehaviour sends swimmers
// to SeekNearestLand and network games to SwitchGearWhenIdle; otherwise a signed countdown kept in
// the object decides when it poses, shows an item, walks or changes gear. Walks are written
// straight into the object's path by MakeIdlePath, while swimmers get ordinary move orders. Shared
// random draws must keep their number and order, so the network branch uses a local generator and
// countdown instead.
constexpr auto& kDir = CTerrainMap::kDirections;

bool InPoseGroup(int pose, int first, int last) { return pose >= first && pose <= last; }

// A divisor of 0 or less gives no random part.
}  // namespace

// Makes steps + 1 moves, so 0 still gives one. With steps 2 and draws 3, 5, 1 the bytes are 0x81,
// 0x85, 0x83 and pathStep is 2, the index of the first move. The destination is the start plus all
// the moves.
void CGameMap::MakeIdlePath(CGameObject* o, int steps, int direction) {
  // Stored backwards: the highest byte is walked first.
  std::vector<uint8_t> path(size_t(steps + 1));
  int x = o->x, y = o->y;
  for (int i = 0; i <= steps; ++i) {
    // Peers must draw alike: one draw per step, unless the direction is given.
    const int d = direction >= 0 ? direction : PeekRandom() % 8;
    x += kDir[size_t(d)][0];
    y += kDir[size_t(d)][1];
    path[size_t(steps - i)] = static_cast<uint8_t>(d | 0x80);
  }
  o->path = std::move(path);
  o->pathStep = static_cast<uint16_t>(steps);
  o->stateFlags &= static_cast<uint16_t>(~(kObjTurnCcw | kObjTurnCw));
  o->destX = static_cast<uint16_t>(x);
  o->destY = static_cast<uint16_t>(y);
}

int CGameMap::RunIdleBehaviour(CGameObject* o) {
  if (!o || (o->stateFlags & (kObjNoIdle | kObjOffGrid))) return 0;
  if (o->stateFlags & kObjWater) return SeekNearestLand(o);
  const CTypeTable* types = TypeTable_Instance();
  if (!types || o->orders || (o->subCounter & 0x80) || o->linked || o->container || !o->path.empty()) return 0;
  if (InPoseGroup(o->pose, 33, 40) || o->shownGear == 45) return 0;
  if (!o->mailbox || o->mailbox->Agent() || types->GetCreatureKind(o->type) > 2) return 0;
  // Leaves before the first shared draw below.
  if (IsNetworkGame()) return SwitchGearWhenIdle(o, -1, 0x8000);

  // Peers must draw alike: every R below is one draw at its place.
  if (InPoseGroup(o->pose, 105, 112)) MakeIdlePath(o, PeekRandom() & 3, -1);
  const int direction = GetObjectDirection(o);
  // The byte is read as signed. Above 0 it counts down to the next idle action, below -1 it counts
  // up through a pose, -1 ends the pose by setting direction + 1, and 0 draws a new wait of 68 to
  // 126 calls, which still fits in a signed byte.
  int8_t& c = reinterpret_cast<int8_t&>(o->stats[1]);
  if (c == -1) {
    SetObjectPose(o, direction + 1);
    c = 0;
    return 0;
  }
  if (c < -1) {
    // A negative odd count has remainder -1, hence the test against 0. The pose keeps its place in
    // the direction's pair: direction 3 and pose 24 give 17 + 6 + 1 = 24.
    if (c % 2 != 0 && PeekRandom() % 15 == 0) SetObjectPose(o, 17 + 2 * direction + (o->pose - 17) % 2);
    ++c;
    return 0;
  }
  if (c == 0) {
    c = static_cast<int8_t>(PeekRandom() % 59 + 68);
    return 0;
  }
  if (--c != 0) return 0;

  const int a = CheckTypeAction(o, 31);
  if (a > 0) {
    // The draw is made only while no gear is shown, so reordering this condition would change the
    // random sequence.
    if (o->shownGear == 0 && PeekRandom() % 2050 == 0) {
      SetShownGear(o, a);
      return 0;
    }
    if (o->shownGear == a && PeekRandom() % 5 == 0) SetShownGear(o, 0);
  }
  const int r = PeekRandom();
  // Passes unless bits 0 and 2 are both clear: 4 poses, 2 goes on to walking or gear.
  if (r & 5) {
    SetObjectPose(o, 17 + 2 * direction + PeekRandom() % 2);
    // Gives -2, -4, -6 or -8. From -4 three calls count up to -1, and the fourth restores the
    // standing pose.
    c = static_cast<int8_t>(-2 * (1 + PeekRandom() % 4));
    return 0;
  }
  const CClan* clan = GetClan(o->clan);
  if (clan && clan->controller && o->clan != LocalPlayerClan() && ClanWanderSetting(o->clan) != 0) {
    const int steps = PeekRandom() & 15;
    // One direction is drawn for the whole walk, so MakeIdlePath draws nothing more.
    MakeIdlePath(o, steps, PeekRandom() & 7);
    return 0;
  }
  if (o->clan == LocalPlayerClan() && a > 0) {
    int weapon = 0, thrown = 0, magic = 0, counter = 0;
    ChooseGearSlots(o, &weapon, &thrown, &magic, &counter);
    SetGearMode(thrown ? 2 : 1, o, 0, 0x8002);
  }
  return 0;
}

int CGameMap::SwitchGearWhenIdle(CGameObject* o, int, int mode) {
  if (!o || mode == 0x8002) return 0;
  if (!IsPlayedHere(o->clan)) return 0;
  // This machine's own countdown and generator: only the gear command it
  // sends is shared, so neither may enter the hashed state.
  if (localIdle_.size() <= o->id) localIdle_.resize(size_t(o->id) + 1, 0);
  // Taken after the resize, which could move the storage. New entries start at 0, so a newly met
  // id draws at once.
  int8_t& c = localIdle_[o->id];
  if (c == 0) {
    if ((localRandom_.Draw() & 5) == 0) {
      int weapon = 0, thrown = 0, magic = 0, counter = 0;
      ChooseGearSlots(o, &weapon, &thrown, &magic, &counter);
      if (thrown || weapon) SetGearMode(thrown ? 2 : 1, o, 0, 0x8000);
    }
    c = static_cast<int8_t>(localRandom_.Draw() % 65);
  }
  --c;
  return 0;
}

// Returns 1 when land was found or the creature drowned, 0 otherwise.
int CGameMap::SeekNearestLand(CGameObject* o) {
  if (!o || o->life == 0 || (o->selection & kSelHidden) || IsSeaAnimal(o)) return 0;
  if (o->selection & (kSelSelected | kSelSeveral)) QueueMarkerRedraw(o);
  if (!o->path.empty()) return 0;

  // In tiles of four cells: a radius of 24 gives 6, so rings 1 to 5 are searched. A radius below 4
  // falls back to 5.
  const int count = o->sightRadius / 4 ? o->sightRadius / 4 : 5;
  const int tx = o->x >> 2, ty = o->y >> 2;
  for (int r = 1; r < count; ++r) {
    const int x0 = std::max(tx - r, 0), x1 = std::min(tx + r, GetTileColumns() - 1);
    const int y0 = std::max(ty - r, 0), y1 = std::min(ty + r, GetTileRows() - 1);
    auto land = [&](int x, int y) {
      if (GetTileClass(x, y) != kTileClassLand) return false;
      // Aims inside the tile, not at its corner: tile 10 covers cells 40 to 43 and the order goes
      // to 42.
      GiveOrder(23, o, nullptr, 4 * x + 2, 4 * y + 2, 0, 0x8000);
      return true;
    };
    // Only the ring's edge is tested, as smaller rings have already failed. Within a ring the scan
    // order decides which land tile wins.
    for (int x = x0; x <= x1; ++x)
      if (land(x, y0) || land(x, y1)) return 1;
    for (int y = y0; y <= y1; ++y)
      if (land(x1, y) || land(x0, y)) return 1;
  }

  // Peers must draw alike: each R is one draw at its place.
  int d = GetObjectDirection(o);
  // 801 to 999 pass, so about one time in five the swimmer turns to a drawn direction.
  if (PeekRandom() % 1000 > 800) d = PeekRandom() % 8;
  const int s = o->sightShape / 4;
  const int ox = SafeMod(PeekRandom(), s) * kDir[size_t(d)][0];
  const int oy = SafeMod(PeekRandom(), s) * kDir[size_t(d)][1];
  GiveOrder(23, o, nullptr, o->x + ox, o->y + oy, 1, 0x8000);

  // Reached only when no ring held land; 0 to 9 out of 200 drown, about one call in twenty.
  if (PeekRandom() % 200 > 9) return 0;
  const CTypeTable* types = TypeTable_Instance();
  const int remains = types && types->GetDim(o->type) == 1 ? 551 : 552;
  if (CGameObject* body = CreateObject(o->x, o->y, remains, 1, 1)) {
    body->clan = 64;
    body->animFrame = 1;
    GetOrCreateClan(body, -1);
    const int half = types ? types->GetDelay(remains) / 2 : 0;
    // Dates the body back by less than half its delay: a delay of 100 takes off 0 to 49 frames.
    body->frameStamp = frameCounter_ - SafeMod(PeekRandom(), half);
  }
  BeginObjectRemoval(o);
  CClan* clan = GetClan(o->clan);
  // Clans from 16 up have no head count to lower, yet the creature is already being removed, so
  // the answer is still 1.
  if (o->clan >= 16 || !clan) return 1;
  HideAroundObject(o);
  if (types && types->GetCreatureKind(o->type) == 2) {
    // Lowered before the event is sent, which therefore carries the new count, never below 0.
    clan->Animals() = static_cast<int16_t>(clan->Animals() <= 1 ? 0 : clan->Animals() - 1);
    Scenario_NotifyEvent(*this, -1, 2, o->clan, 22, clan->Animals());
    MarkChange(o->clan, 22);
  } else {
    clan->People() = static_cast<int16_t>(clan->People() <= 1 ? 0 : clan->People() - 1);
    Scenario_NotifyEvent(*this, -1, 2, o->clan, 24, clan->People());
    MarkChange(o->clan, 24);
  }
  return 1;
}

// The four outputs must not be null. The test for 0 lets the first weapon in whatever its value:
// values 5, 8, 8 at items 3, 7, 9 choose 7. For the two magic slots the last match wins instead.
void CGameMap::ChooseGearSlots(const CGameObject* o, int* weapon, int* thrown, int* magic, int* counterMagic) const {
  *weapon = *thrown = *magic = *counterMagic = 0;
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !types || o->type < 0 || o->type > 59) return;
  int bestWeapon = 0, bestThrown = 0;
  for (int item = 0; item <= 28; ++item) {
    if (!types->HasInventoryItem(o->type, item)) continue;
    const int category = types->GetItemCategory(item);
    const int value = types->GetInventoryValue(o->type, item);
    // The first of equals: only a higher value replaces.
    if ((category == 3 || category == 4) && (*weapon == 0 || value > bestWeapon)) *weapon = item, bestWeapon = value;
    if (category == 5 && (*thrown == 0 || value > bestThrown)) *thrown = item, bestThrown = value;
    if (category == 1) *magic = item;
    if (category == 2) *counterMagic = item;
  }
}

// 0 also stands for a missing clan or one without a controller, so such clans do not wander.
int CGameMap::ClanWanderSetting(int clanIndex) {
  const CClan* clan = GetClan(clanIndex);
  return clan && clan->controller ? clan->controller->Params().wander : 0;
}
