// A boat under way: its displacement each frame (by oars from the hull
// sprite's frames, or by sail from the wind), the oar banks raised near the
// shore and beside other boats, and the approach to its landing place.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/Pose.h"
#include "data/TypeTable.h"
#include "gfx/WskImage.h"
#include "world/DirectionChoice.h"
#include "world/GameMap.h"
#include "world/GameMapMoveSupport.h"
#include "world/PathFinder.h"

namespace {
constexpr auto& kDir = CTerrainMap::kDirections;
// Indexed by the boat's oar pairs and counted in 256ths of the hull sprite's own movement, so 256
// would move the boat exactly as far as its frames do.
constexpr int kRowingSpeed[5] = {15, 200, 300, 350, 450};
// Three rows of four: the row is the wind strength from 1 to 3, the column the alignment from 0 to
// 3. Strength 2 with alignment 3 reads entry 1 * 4 + 3 = 7, a speed of 10.
constexpr int kSailingSpeed[12] = {1, 2, 4, 8, 2, 3, 6, 10, 3, 4, 8, 16};

bool IsBoatType(int type) { return type >= 60 && type <= 71; }

// A 12-bit destination field read as a signed number (4095: none).
int Signed12(uint16_t v) {
  // Bit 11 is the sign: 4095 reads as -1 and 4092 as -4, while 2047 stays 2047.
  const int x = v & 0x0FFF;
  return x >= 0x800 ? x - 0x1000 : x;
}

// Twelve types, eight directions and three zooms give the slots 0 to 287; type 61, direction 2,
// zoom 1 is (8 + 2) * 3 + 1 = 31. Only the direction is masked here, so type and zoom must be in
// range already.
int TableIndex(int type, int direction, int zoom) { return ((type - 60) * 8 + (direction & 7)) * 3 + zoom; }
}  // namespace

// The pointer leads into the map's own table, so a caller that finds it empty can run
// BuildBoatSprite and read on through the same pointer.
const std::vector<int32_t>* CGameMap::BoatDisplacement(int type, int direction, int zoom, bool y) const {
  if (!IsBoatType(type) || zoom < 0 || zoom > 2) return nullptr;
  return &boatDisplacement_[size_t(TableIndex(type, direction, zoom))][y ? 1 : 0];
}

// Measures how far the hull's hot spot wanders from frame to frame and stores it in map terms for
// the boat's type, direction and the current zoom. WanderStep turns these offsets into rowing
// movement.
void CGameMap::BuildBoatSprite(CGameObject* boat, CWskImage* hull) {
  if (!boat || !IsBoatType(boat->type)) return;
  auto& tables = boatDisplacement_[size_t(TableIndex(boat->type, GetObjectDirection(boat), Z()))];
  if (!tables[0].empty() && !tables[1].empty()) return;
  tables[0].clear();
  tables[1].clear();
  std::unique_ptr<CWskImage> loaded;
  // Without a hull from the caller the sprite is loaded just for the measuring and freed on
  // return. If that fails the tables stay empty, and a later call tries again.
  if (!hull) {
    int selector = 0, spriteType = 0;
    std::string name;
    if (BuildSpriteFileName(boat, &selector, &name, &spriteType) < 0 || name.empty()) return;
    loaded = std::make_unique<CWskImage>(selector, name, 0);
    if (!loaded->IsLoaded()) return;
    hull = loaded.get();
  }
  const int n = hull->GetFrameCount();
  if (n <= 0) return;
  // The measuring walks through the frames of a sprite the caller may be showing, so its current
  // frame is put back at the end.
  const int current = hull->GetCurrentFrameNumber();
  WskFrameInfo first;
  hull->GoToFrame(1);
  hull->GetFrameInfo(&first);
  tables[0].assign(size_t(n + 1), 0);
  tables[1].assign(size_t(n + 1), 0);
  for (int i = 2; i <= n; ++i) {
    WskFrameInfo info;
    hull->GoToFrame(i);
    hull->GetFrameInfo(&info);
    int mx = 0, my = 0;
    // Each offset is taken from frame 1, not from the frame before; entry i - 1 belongs to frame
    // i, and entry 0 stays 0 for the first frame.
    ScreenDeltaToMap(info.hotX - first.hotX, info.hotY - first.hotY, &mx, &my);
    tables[0][size_t(i - 1)] = mx;
    tables[1][size_t(i - 1)] = my;
  }
  if (current > 0) hull->GoToFrame(current);
}

// Gives this frame's displacement in fine units and the sail to show; a sail index of -1 means the
// boat rows. Wind is tried first, and the oars only count when it gives no alignment.
void CGameMap::WanderStep(CGameObject* boat, int* dx, int* dy, int* sailIndex) {
  *dx = *dy = 0;
  *sailIndex = -1;
  if (!boat) return;
  const CTypeTable* types = TypeTable_Instance();
  const int d = GetObjectDirection(boat);
  int alignment = 0;
  int heading = Dir_NextDirection(d, windDirection_ - 1, &alignment);
  // A type without a left oar part cannot row, so it gets a positive alignment whatever the wind
  // and always stays under sail.
  if (types && types->GetLeftOarType(boat->type) == 0) {
    // Peers must draw alike: the shared value, not advanced.
    heading = alignment = PeekRandom() % 2 + 2;
  }
  if (alignment <= 0) heading = -1;
  *sailIndex = heading;
  // The sail index is already set at this point, so a boat on its first frame shows the right sail
  // though it does not move yet.
  if (boat->animFrame == 1 || !IsBoatType(boat->type)) return;
  if (heading >= 0) {
    // At strength 3 and alignment 3 the speed is 16 fine units, one whole map unit along each axis
    // of the heading. Larger alignments share the last column.
    const int speed = kSailingSpeed[(windStrength_ - 1) * 4 + std::min(alignment, 3)];
    *dx = kDir[size_t(d)][0] * speed;
    *dy = kDir[size_t(d)][1] * speed;
    return;
  }
  if (boat->oarPairs == 0) return;
  // The simulation reads the tables of one zoom for every machine: the
  // view's zoom is this player's and would steer the boat.
  const int zoom = GetZoomMin();
  const std::vector<int32_t>* xs = BoatDisplacement(boat->type, d, zoom, false);
  const std::vector<int32_t>* ys = BoatDisplacement(boat->type, d, zoom, true);
  // The build works for the current zoom, so the zoom level is switched for the call and put back
  // straight after. If the sprite cannot be loaded the tables stay empty and the range test below
  // leaves the boat where it is.
  if (xs->empty() || ys->empty()) {
    const int saved = zoomLevel;
    zoomLevel = zoom;
    BuildBoatSprite(boat, nullptr);
    zoomLevel = saved;
  }
  // Frame 2 gives f = 1, the difference between entries 1 and 0: the hull's movement from frame 1
  // to frame 2.
  const int f = boat->animFrame - 1;
  if (f < 1 || f >= int(xs->size()) || f >= int(ys->size())) return;
  // Five or more pairs row like four. A sprite movement of 10 with three pairs gives 10 * 350 /
  // 256 = 13 fine units.
  const int speed = kRowingSpeed[std::min<int>(boat->oarPairs, 4)];
  *dx = ((*xs)[size_t(f)] - (*xs)[size_t(f - 1)]) * speed / 256;
  *dy = ((*ys)[size_t(f)] - (*ys)[size_t(f - 1)]) * speed / 256;
}

// Lets go of the oar and sail sprites held for the present heading when the new key differs. It
// does not turn the boat: type and pose leave as they came.
int CGameMap::SetBoatDirection(CGameObject* boat, int newDirectionKey) {
  if (!boat || !IsBoatType(boat->type)) return boat ? boat->pose : 0;
  const CTypeTable* types = TypeTable_Instance();
  const int c = GetObjectDirection(boat);
  const int16_t type = boat->type;
  const uint16_t pose = boat->pose;
  // ReleaseObjectSprite is given only the object, so the boat briefly takes on the part's type and
  // pose. The type is restored here, the pose only at the end of the method.
  auto release = [&](int partType, int partPose) {
    if (partType <= 0) return;
    boat->type = static_cast<int16_t>(partType);
    boat->pose = static_cast<uint16_t>(partPose);
    ReleaseObjectSprite(boat);
    boat->type = type;
  };
  // Keys run from 1 to 8 and directions from 0 to 7, hence the + 1. The boat state tells which
  // banks are raised and so which oar parts are in use.
  if (types && c + 1 != newDirectionKey) {
    boat->pose = static_cast<uint16_t>(c + 1);
    switch (boat->boatState) {
      case 1:
        release(types->GetLeftOarType(type), c + 1);
        release(types->GetRightOarType(type), c + 1);
        break;
      case 2:
        release(types->GetRaisedLeftOarType(type), c + 1);
        release(types->GetRightOarType(type), c + 1);
        break;
      case 3:
        release(types->GetRaisedRightOarType(type), c + 1);
        release(types->GetLeftOarType(type), c + 1);
        break;
      case 4:
        release(types->GetRaisedLeftOarType(type), c + 1);
        release(types->GetRaisedRightOarType(type), c + 1);
        break;
      default:
        break;
    }
  }
  // States 5 to 12 stand for sail poses 1 to 8: state 7 holds the sail of pose 3, which is kept if
  // the new key is 3.
  if (types && boat->boatState >= 5 && boat->boatState <= 12 && boat->boatState - 4 != newDirectionKey)
    release(types->GetSailType(type), boat->boatState - 4);
  boat->type = type;
  boat->pose = pose;
  return boat->pose;
}

// Works out the oar state from the land around x, y and returns it without storing it: 1 both
// banks rowing, 2 left raised, 3 right raised, 4 both.
int CGameMap::StepBoat(CGameObject* boat, int x, int y) {
  if (!boat) return 0;
  const int state = boat->boatState;
  // States 2 and 4 and the sail states come back unchanged; state 3 goes on because land may still
  // raise the left bank too.
  if (state != 1 && state != 3) return state;
  // Which land sides raise the near and far bank, by heading.
  static constexpr int kFirst[4] = {1, 3, 2, 10}, kSecond[4] = {8, 12, 4, 5};
  const int d = GetObjectDirection(boat);
  const int sides = GetLandSides(x, y);
  bool left = false, right = state == 3;
  // Opposite headings share an entry and differ only in which bank it raises: land side 2 gives
  // state 2 on heading 1 but state 3 on heading 5.
  const bool first = (sides & kFirst[d & 3]) != 0, second = (sides & kSecond[d & 3]) != 0;
  // Headings 0-3 meet the first land on the left bank, 4-7 on the right.
  if (d < 4) {
    left = left || first;
    right = right || second;
  } else {
    right = right || first;
    left = left || second;
  }
  return left && right ? 4 : left ? 2 : right ? 3 : 1;
}

void CGameMap::UpdateBoatOars(CGameObject* boat) {
  if (!boat || boat->boatState == 4) return;
  const int d = GetObjectDirection(boat);
  if (d % 2 != 0) return;  // only diagonal headings pass close to another boat
  // The cells probed lie one heading step to either side, 8 map units away, which is the width of
  // a hull. Heading 0 looks along 7 and 1.
  const auto& l = kDir[size_t((d + 7) & 7)];
  const auto& r = kDir[size_t((d + 1) & 7)];
  const bool left = FindBoatInCell(boat->x + 8 * l[0], boat->y + 8 * l[1]) != 0;
  const bool right = FindBoatInCell(boat->x + 8 * r[0], boat->y + 8 * r[1]) != 0;
  // With no boat on either side the state is left as it was.
  if (left)
    boat->boatState = right ? 4 : 2;
  else if (right)
    boat->boatState = 3;
}

void CGameMap::AdvanceBoat(CGameObject* boat) {
  int dx = 0, dy = 0, sail = -1;
  WanderStep(boat, &dx, &dy, &sail);
  if (sail >= 0) {
    // Sail index 2 becomes state 7; SetBoatDirection takes 4 off again to find the sail's pose.
    boat->boatState = static_cast<uint8_t>(sail + 5);
  } else {
    // Rowing: the banks are raised afresh each frame for what lies around.
    boat->boatState = 1;
    // Boats are looked at before land because StepBoat keeps a bank that is already raised. The
    // other way round, a boat on the right would overwrite a left bank raised for the shore.
    UpdateBoatOars(boat);
    boat->boatState = static_cast<uint8_t>(StepBoat(boat, boat->startX, boat->startY));
  }
  boat->fineX += dx;
  boat->fineY += dy;
}

// Replaces x, y by the free water place 8 units around it that lies nearest the target. Without
// one it returns 0 and leaves x, y alone.
int CGameMap::BestNeighbourStep(int* x, int* y, int targetX, int targetY) {
  int best = 100000, bx = 0, by = 0;
  bool found = false;
  for (const auto& d : kDir) {
    const int px = *x + 8 * d[0], py = *y + 8 * d[1];
    // No object is excepted from the test, so a place overlapped by the very boat that is asking
    // counts as taken too.
    if (px < 0 || py < 0 || !IsWaterBlock(px, py) || FindFreeCellNear(nullptr, px, py, nullptr) != 0) continue;
    const int ex = px - targetX, ey = py - targetY, dist = ex * ex + ey * ey;
    // Equal distances keep the earlier direction, so the choice depends only on the order of the
    // table.
    if (dist < best) best = dist, bx = px, by = py, found = true;
  }
  if (!found) return 0;
  *x = bx;
  *y = by;
  return 1;
}

// Far from its destination the boat is ordered to water beside it; within 8 units on both axes it
// starts to come alongside, or looks for another place if the landing point is taken.
void CGameMap::StepTowardDestination(CGameObject* boat) {
  if (!boat) return;
  const int destX = Signed12(boat->boatDestX), destY = Signed12(boat->boatDestY);
  // Boats stand on multiples of 4, so the distance is taken from the rounded position: 13 counts
  // as 12.
  const int placeX = boat->x & ~3, placeY = boat->y & ~3;
  const int ax = std::abs(destX - placeX), ay = std::abs(destY - placeY);
  auto clearDestination = [&] { boat->boatDestX = boat->boatDestY = 4095; };
  auto setDestination = [&](int x, int y) {
    boat->boatDestX = static_cast<uint16_t>(x & 0x0FFF);
    boat->boatDestY = static_cast<uint16_t>(y & 0x0FFF);
  };
  if (ax > 8 || ay > 8) {
    const int head = boat->orders ? boat->orders->code : -1;
    int rx = 0, ry = 0;
    // A boat whose first order is 1 or 23 keeps it; a new order each call would start its journey
    // over.
    if (FindFreeCellAround(destX, destY, boat->x, boat->y, &rx, &ry) && head != 1 && head != 23) {
      setDestination(rx, ry);
      int nx = rx, ny = ry;
      if (BestNeighbourStep(&nx, &ny, boat->x, boat->y)) {
        StopMoving(boat);
        GiveOrder(23, boat, nullptr, nx, ny, 0, 0x8000);
      }
    }
    // The path-ended state is spent.
    boat->boatDestY &= 0x0FFF;
    return;
  }
  if (PoseKind(boat->pose) == 20) return;
  if (IsLandingPoint(destX, destY) && FindBoatInCell(destX, destY) == 0 &&
      FindFreeCellNear(boat, destX, destY, nullptr) == 0) {
    // Both distances are at most 8 here, so the divisions leave only -1, 0 or 1 per axis.
    const int h = CPathFinder::DirectionOf((destX - placeX) / 8, (destY - placeY) / 8);
    SetObjectPose(boat, h + 182);
    StopMoving(boat);
    boat->animFrame = (placeX == destX && placeY == destY) ? 16 : 0;
    // The start fields hold the place the slide leads to; StepBoatLanding copies them into x and y
    // when it ends.
    boat->startX = static_cast<int16_t>(boat->x + 8 * kDir[size_t(h & 7)][0]);
    boat->startY = static_cast<int16_t>(boat->y + 8 * kDir[size_t(h & 7)][1]);
    boat->destX = boat->destY = 0xFFFF;
    clearDestination();
    return;
  }
  int rx = 0, ry = 0;
  if (FindFreeCellAround(destX, destY, boat->x, boat->y, &rx, &ry)) {
    setDestination(rx, ry);
    StopMoving(boat);
    int nx = rx, ny = ry;
    if (BestNeighbourStep(&nx, &ny, boat->x, boat->y)) GiveOrder(23, boat, nullptr, nx, ny, 1, 0x8000);
  } else {
    // No free cell around the landing point either: the destination is given up.
    clearDestination();
  }
}

// The clamps keep the sailing speed index within its twelve entries and the direction, less 1,
// within 0 to 7.
void CGameMap::SetWind(int direction, int strength) {
  windDirection_ = std::clamp(direction, 1, 8);
  windStrength_ = std::clamp(strength, 1, 3);
}

void CGameMap::StepBoatMarks(CGameObject* boat) {
  if (!boat) return;
  if (IsWaterBlock(boat->x, boat->y)) {
    // The wake phase sits in the low four bits and wraps from 15 to 0 while the boat moves; in
    // other poses it is held at 1. The upper bits are carried over untouched.
    const int next = PoseKind(boat->pose) == 2 ? (boat->wakeCounter + 1) & 0xF : 1;
    boat->wakeCounter = static_cast<uint16_t>((boat->wakeCounter & ~0xF) | next);
  }
  // Raised oars play their raise once; rowing again starts it over.
  if (boat->boatState == 1)
    boat->oarFrame = 0;
  else if (boat->boatState >= 2 && boat->boatState <= 4 && boat->oarFrame < 5)
    ++boat->oarFrame;
}
