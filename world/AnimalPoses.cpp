// The pose rules of animals: the plain pose along a path, the sea animals'
// swim, dive and strike poses, and the roll of a dive.
#include "data/Pose.h"
#include "world/GameMap.h"

using namespace animalcfg;

namespace {
constexpr int kPlain = 1, kApproach = 41, kSwim = 57, kDive = 65;
constexpr int kDiveFrames = 33, kDiveSurfaceFrom = 9, kDiveSurfaceTo = 23;
constexpr int kSeaBits = 0x60;

bool IsMovingClass(int c) { return c >= 1 && c <= 3; }
}  // namespace

void CGameMap::RollDive(CGameObject* o) {
  const Row* r = AnimalRowOf(o);
  const int dives = r ? (*r)[kDiveFrequency] : 0;
  if (dives <= 0) return;
  SetDiveStart(o, SyncRandom(1) % dives == 0 ? frameCounter_ : 0);
}

void CGameMap::UpdateAnimalPose(CGameObject* o) {
  if (!AnimalRowOf(o)) return;
  const int d = GetPoseDirection(o->pose), c = PoseKind(o->pose);
  if (IsSharkKind(o)) {
    if (c == 5) SetObjectPose(o, d + kPlain);
  } else if (IsSerpentKind(o)) {
    if (c == 5) {
      CGameObject* t = o->linked && o->linked->life != 0 ? o->linked : nullptr;
      bool keep = false;
      if (t) {
        const int k = BestApproachPoint(o, t);
        int px = 0, py = 0;
        SerpentApproachPoint(t, k, &px, &py);
        keep = o->x == px && o->y == py && d == k && !IsApproachTaken(o, t, px, py);
      }
      if (!keep) SetObjectPose(o, d + kSwim);
    } else if (c == 8) {
      const int half = GetPoseFrameCount(o->type, o->pose) / 2;
      SetObjectPose(o, d + (o->animFrame > half ? kSwim : kApproach));
      o->animFrame = 0;
    }
  } else {
    SetObjectPose(o, d + kPlain);
  }
}

// The pose a sea animal shows: its moving pose stays what its path and its
// fight make it, the dive and the surfacing are shown on top of it.
int CGameMap::ChooseSeaPose(CGameObject* o) {
  if (!IsSeaAnimal(o)) return o->pose;
  const int d = GetPoseDirection(o->pose), c = PoseKind(o->pose);
  int pose = o->pose;
  CGameObject* t = o->linked && o->linked->life != 0 ? o->linked : nullptr;
  if (IsSharkKind(o)) {
    bool roll = true;
    const int32_t dive = DiveStart(o);
    if (!t && dive != 0 && frameCounter_ - dive < kDiveFrames) {
      const int e = frameCounter_ - dive;
      pose = d + (e < kDiveSurfaceFrom || e > kDiveSurfaceTo ? kDive : kSwim);
      roll = false;
    } else if (t && IsMovingClass(c)) {
      const int dx = t->x - o->x, dy = t->y - o->y;
      pose = d + (dx * dx + dy * dy < 17 ? kSwim : kDive);
    }
    if (roll) RollDive(o);
    // Read by the sprite choice: a shark under water is not drawn.
    if (IsMovingClass(PoseKind(pose)))
      o->selection |= kSelHidden;
    else
      o->selection &= uint8_t(~kSelHidden);
  } else if (IsSerpentKind(o)) {
    if (!t) {
      pose = d + kSwim;
    } else {
      if (IsMovingClass(c)) pose = d + kSwim;
      RollDive(o);
    }
  } else {
    const int x = (o->fineX + 8) >> 4, y = (o->fineY + 8) >> 4;
    const int mask = TerrainMaskAt(x, y, AnimalSize(o));
    if (mask != 0 && !(mask & ~kSeaBits)) pose = d + kSwim;
  }
  o->seaPose = uint16_t(pose);
  return pose;
}
