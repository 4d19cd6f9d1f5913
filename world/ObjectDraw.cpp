// Drawing creatures: the frame by pose kind, clan colour, life bars, the
// magic glow and emblem markers, and the sounds tied to animation frames.
//
// Drawing only reads the simulation. A swimming unit is drawn in its
// swimming pose without gear, but keeping its agent and gear is the frame
// step's business; here the pose and gear are only borrowed for the draw.
#include <algorithm>
#include <string>

#include "data/ArchiveSet.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "gfx/WskImage.h"
#include "world/Clan.h"
#include "world/GameMap.h"

namespace {
bool IsCreature(int type) { return type >= 0 && type < 60; }

// Borrows an object's pose and gear for one draw and puts them back.
struct PoseLoan {
  CGameObject* o;
  uint16_t pose;
  int16_t gear;
  PoseLoan(CGameObject* object, int newPose, int newGear) : o(object), pose(object->pose), gear(object->shownGear) {
    o->pose = uint16_t(newPose);
    o->shownGear = int16_t(newGear);
  }
  ~PoseLoan() {
    o->pose = pose;
    o->shownGear = gear;
  }
};

// The shift of a fighting creature: unit offsets per direction, as the
// pose directions turn (0 up-right, clockwise).
constexpr int kOffset[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
}  // namespace

bool CGameMap::TakeViewPhase(CGameObject* object) {
  const int phase = ViewPhase();
  if ((object->stateFlags & kObjViewPhase) == phase) return false;
  object->stateFlags = uint16_t((object->stateFlags & ~kObjViewPhase) | phase);
  return true;
}

CWskImage* CGameMap::ObjectSpriteFor(CGameObject* o) {
  // The cache keys creatures by their gear and spell effects by their phase.
  const bool spell = o->type >= 701 && o->type <= 750;
  const int key = IsCreature(o->type) ? o->shownGear & 0xFF : spell ? o->animPhase : 0;
  if (CWskImage* image = GetCachedSprite(o->type, o->pose, key)) return image;
  int selector = 0, spriteType = 0;
  std::string name;
  if (BuildSpriteFileName(o, &selector, &name, &spriteType) < 0) return nullptr;
  return LoadObjectSprite(o, &selector, name, 1, 0);
}

CWskImage* CGameMap::EmblemSprite(int kind, bool special) {
  const CTypeTable* types = TypeTable_Instance();
  const int z = Z();
  if (kind < 1 || kind > 2 || !types) return nullptr;
  const int index = (kind - 1) * 2 + (special ? 1 : 0);
  if (!emblemsTried_[z][index]) {
    emblemsTried_[z][index] = true;
    const std::string& name = types->EmblemName(index);
    if (!name.empty()) {
      auto image = std::make_unique<CWskImage>(GetGraphicsArchive(z, -1), std::to_string(z) + "N" + name, 0);
      if (image->IsLoaded()) emblems_[z][index] = std::move(image);
    }
  }
  return emblems_[z][index].get();
}

CGameMap::UnitFrame CGameMap::ChooseUnitFrame(const CGameObject* unit, int n) const {
  UnitFrame r;
  const int frame = unit->animFrame;
  int f = frame;
  switch (PoseKind(unit->pose)) {
    case 15:
      f = std::max(frame > 9 ? 10 - frame / 2 : frame / 2, 1);
      break;
    case 16: {
      const CTypeTable* types = TypeTable_Instance();
      const int stun = types ? types->GetStunDelay(unit->type) : 0;
      if (frame <= 10)
        f = std::max(frame / 2, 1);
      else if (frame <= stun)
        f = 6;
      else
        f = std::max(n, 1);  // past the stun delay: the pose's last frame
      break;
    }
    case 5:
    case 6:
    case 17:
      f = std::max(frame * 11 / 16, 1);
      break;
    case 10:
      f = frame < 2 ? 1 : frame / 2;
      break;
    case 4:
      f = std::max(frame < n / 2 ? frame + 1 : n - frame, 1);
      break;
    case 26:
      if (frame > 10) f = 11;
      break;
    case 8:
      f = frame < n / 2 ? frame : n - frame;
      break;
    case 13:
      r.light = 0, r.bars = false;
      break;
    case 12:
      r.light = frame < 7 ? 31 - 5 * frame : 0, r.bars = false;
      break;
    case 14:
      r.light = frame <= 7 ? 0 : frame >= 15 ? 31 : 5 * frame - 40, r.bars = false;
      break;
    default:
      break;
  }
  r.frame = f;
  return r;
}

void CGameMap::ChooseObjectSprite(CGameObject* unit) {
  if (!unit || !TakeViewPhase(unit)) return;
  if (unit->selection & kSelHidden) return;
  const CTypeTable* types = TypeTable_Instance();
  const bool swimming = (unit->stateFlags & kObjWater) != 0;
  int pose = unit->pose, gear = unit->shownGear, swimFrame = 0;
  // A sea animal shows the pose its frame chose (a dive, a surfacing).
  if (unit->seaPose != 0 && IsSeaAnimal(unit)) pose = unit->seaPose;
  if (swimming) {
    swimFrame = PoseKind(unit->pose) == 2 ? std::clamp(unit->animFrame / 3, 1, 15) : 1;
    pose = PoseDirection(unit->pose) + 57;
    gear = 0;
  }
  PoseLoan loan(unit, pose, gear);
  CWskImage* image = ObjectSpriteFor(unit);
  if (!image) return;
  const CClan* clan = GetClan(unit->clan);
  if (unit->clan <= 16 && clan) image->ApplyClanColour(clan->colour, clan->colour);
  image->SetPlayDirection(0);

  UnitFrame uf = ChooseUnitFrame(unit, GetPoseFrameCount(unit->type, unit->pose));
  if (swimming) uf = {swimFrame, 31, true};
  // Fighting creatures of the larger kinds lean into their blow.
  int shiftX = 0, shiftY = 0;
  bool glow = false;
  const int kind = PoseKind(loan.pose);
  if (!swimming && (kind == 5 || kind == 6 || kind == 17) && types) {
    glow = types->GetItemCategory(unit->carriedItem) == 1;
    if (types->GetCreatureKind(unit->type) > 2 && types->GetDim(unit->type) == 2) {
      const int d = PoseDirection(loan.pose) & 7, t = (d == 2 || d == 6) ? 10 : 7;
      shiftX = kOffset[d][0] * t, shiftY = kOffset[d][1] * t;
      const CGameObject* other = unit->linked;
      if (other && types->GetDim(other->type) == 1) {
        if (d == 1 || d == 5) shiftY += unit->y < other->y ? 6 : -6;
        if (d == 3) shiftX = unit->x >= other->x ? shiftX - 8 : shiftX + 6;
        if (d == 7) shiftX = unit->x >= other->x ? shiftX - 6 : shiftX + 6;
      }
    }
  }

  if (uf.bars && (unit->selection & (kSelSelected | kSelGroup))) {
    DrawObjectBar(unit, image, 1, shiftX, shiftY);
    if (clan && clan->special == unit) DrawObjectBar(unit, image, 2, shiftX + 3, shiftY - 3);
  }

  // A sound tied to a frame plays on this machine only.
  if (sound_ && sound_->SoundOn()) {
    int16_t samples[4] = {};
    int frames[4] = {}, count = 0;
    for (int j = 0; j < 4; ++j)
      if (const int s = image->GetSoundSample(j))
        samples[count] = int16_t(s), frames[count++] = image->GetSoundFrame(j);
    if (count > 0) {
      const int pick = std::clamp(count > 1 ? sound_->PickRandom(samples, count) : 0, 0, count - 1);
      const int at = frames[pick], frame = unit->animFrame;
      if (frame == at || (frame == at + 1 && unit->soundGuard == 0))
        sound_->PlayAt(unit->x, unit->y, samples[pick], &unit->soundGuard, 0);
    }
  }

  // Drawn only where the local player sees: the tile's explored bit and a
  // fog edge code; half light at the edge of the fog.
  const int px = unit->fineX + shiftX, py = unit->fineY + shiftY;
  const uint32_t word = GetTileWord((px >> 4) >> 2, (py >> 4) >> 2);
  const int edge = int((word >> 11) & 15);
  const bool visible = word != kTileOffMap && (word & 0x8000) && edge != 0;
  int light = uf.light;
  if (visible && edge != 15 && (unit->subCounter & 15) == 0) light /= 2;
  CWskImage* previous = GetWskImage();
  if (light > 0 && visible) {
    AttachWskImage(image, nullptr);
    GoToFrame(uf.frame);
    DrawSpriteAtPos(px, py, light, 31, 0, 0);
    // The glow of a magic item comes with the spell sprites.
    (void)glow;
    const typedb::CreatureTypeDef* record = types ? types->Creature(unit->type) : nullptr;
    const int emblem = record ? record->emblem : 0;
    if (unit->life && (emblem == 1 || emblem == 2)) {
      if (CWskImage* marker = EmblemSprite(emblem, clan && clan->special == unit)) {
        AttachWskImage(marker, nullptr);
        const int count = marker->GetFrameCount();
        if (unit->markerFrame < 1 || unit->markerFrame > count) unit->markerFrame = 1;
        GoToFrame(unit->markerFrame);
        DrawSpriteAtPos(px, py, 31, 31, 0, 0);
        unit->markerFrame = uint8_t(unit->markerFrame >= count ? 1 : unit->markerFrame + 1);
      }
    }
  }
  AttachWskImage(previous, nullptr);
  RedrawOccluders(unit);
}

void CGameMap::DrawObjectBar(CGameObject* object, CWskImage* image, int bar, int dx, int dy) {
  if (!object || !image) return;
  const CTypeTable* types = TypeTable_Instance();
  const int z = Z();
  int x = 0, y = 0;
  MapToScreen(object->fineX + dx, object->fineY + dy, &x, &y, 0);
  x += gridOriginX, y += gridOriginY;
  const int current = image->GetCurrentFrameNumber();
  image->GoToFrame(1);
  WskFrameInfo info;
  image->GetFrameInfo(&info);
  if (current > 0) image->GoToFrame(current);
  // The sprite's top edge: its hot spot lies above the fine position.
  y += info.hotY >> z;
  x += 7 >> z;
  const int h = GetTileHeight();
  const bool boat = object->type >= 60 && object->type <= 71;
  if (types && IsCreature(object->type) && types->GetDim(object->type) == 2) x += h / 2;
  if (boat) x += h / 2 + 2 * h;
  y -= 8 >> z;
  const int width = boat ? 128 : 32;
  int value = 0;
  if (bar == 0) value = object->secondBar;
  if (bar == 1) value = object->life;
  // The special count against the world's total comes with the special
  // members' rules; until then a total of 0: full while alive.
  if (bar == 2) value = object->life ? 255 : 0;
  if (value <= 0) return;
  static constexpr int kFrameHeight[3] = {4, 3, 1}, kBarHeight[3] = {2, 1, 1};
  FillRect(x, y, (width + 2) >> z, kFrameHeight[z], 0x202020, 0, 0);
  const uint32_t colour = uint32_t(255 - value) << 16 | uint32_t(value) << 8 | 100;
  FillRect(x + 1, y + (kFrameHeight[z] - kBarHeight[z]) / 2, std::max(1, value * width / 255) >> z, kBarHeight[z],
           colour, 0, 0);
}
