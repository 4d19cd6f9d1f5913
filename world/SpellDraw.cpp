// Drawing spell effects: the frame by phase (some phases play backwards),
// the fog rule, the lobbed missile over its shadow, and the frame sound.
//
// Drawing only reads the simulation: the view phase and the sound guard are
// this machine's marks, and what a frame sound picks comes from the sound
// player's own generator, never the synchronised one (peers must draw
// alike).
#include <algorithm>

#include "data/SpellTable.h"
#include "gfx/WskImage.h"
#include "world/GameMap.h"
#include "world/SpellObject.h"

namespace {
constexpr int kAuraType = 749, kMarkerType = 750;
// Selection bit 6 of the object an aura circles: its aura is hidden.
constexpr uint8_t kSelAuraHidden = 0x40;
// Water sub-cells: the shadow keeps the sprite's own colours there.
bool IsWaterCode(int code) { return code == 5 || code == 6; }

// The animation a phase plays, as the spell table's bits name it.
int ReverseBitOf(int phase) {
  switch (phase) {
    case spell::kTravel:
      return kSpellAnimBits[SpellDef::kTravel];
    case spell::kStart:
      return kSpellAnimBits[SpellDef::kStart];
    case spell::kTravelEnd:
      return kSpellAnimBits[SpellDef::kEnd];
    case spell::kHit:
      return kSpellAnimBits[SpellDef::kHit];
    case spell::kHitStart:
      return kSpellAnimBits[SpellDef::kHitStart];
    case spell::kHitEnd:
      return kSpellAnimBits[SpellDef::kHitEnd];
    default:
      return 0;
  }
}

// Borrows the pose for one draw (the missile of a lobbed spell is drawn in
// its direction pose).
struct PoseLoan {
  CGameObject* o;
  uint16_t pose;
  PoseLoan(CGameObject* object, int newPose) : o(object), pose(object->pose) { o->pose = uint16_t(newPose); }
  ~PoseLoan() { o->pose = pose; }
};
}  // namespace

int CGameMap::SpellEffectFrame(const CGameObject* o, int frameCount) const {
  const int frame = o->animFrame;
  const CSpellTable* spells = GetSpellTable();
  const SpellDef* def = spells ? spells->Record(o->type - 701) : nullptr;
  const int bit = ReverseBitOf(o->animPhase);
  if (!def || !bit || !(def->reverseFlags & bit) || frameCount < 1) return frame;
  // Frame 1 shows the last picture, and so on back to the first.
  return std::clamp(frameCount + 1 - frame, 1, frameCount);
}

void CGameMap::DrawSpellEffect(CGameObject* o) {
  if (!o || !TakeViewPhase(o)) return;
  if (o->type < 701 || o->type > kMarkerType) return;
  // Where the local player sees: the tile's explored bit and a fog edge
  // code (15 fully in view). The move marker shows everywhere.
  int edge = 15;
  if (o->type != kMarkerType) {
    const uint32_t word = GetTileWord((o->fineX >> 4) >> 2, (o->fineY >> 4) >> 2);
    edge = int((word >> 11) & 15);
    if (word == kTileOffMap || !(word & 0x8000) || edge == 0) return;
  }
  if (o->type == kAuraType) {
    const CGameObject* circled = spell::Target(*o);
    if (circled && (circled->selection & kSelAuraHidden)) return;
  }
  CWskImage* image = ObjectSpriteFor(o);
  if (!image) return;
  const bool inView = edge == 15;
  const int light = (o->type == kMarkerType || inView) ? 31 : 15;
  CWskImage* previous = GetWskImage();
  AttachWskImage(image, nullptr);
  GoToFrame(SpellEffectFrame(o, image->GetFrameCount()));
  if (spell::ArcX(*o) == -1) {
    DrawSpriteAtPos(o->fineX, o->fineY, light, 31, 0, 0);
  } else {
    // A lobbed spell: its shadow on the ground, the missile up at its arc
    // point in its direction pose.
    if (inView) {
      const bool water = IsWaterCode(GetSubCellCode(o->fineX >> 4, o->fineY >> 4));
      DrawTranslucentSpriteAt(o->fineX, o->fineY, water ? nullptr : image->GetBaseColourTable());
    }
    PoseLoan loan(o, spell::Direction(*o));
    if (CWskImage* missile = ObjectSpriteFor(o)) {
      AttachWskImage(missile, nullptr);
      GoToFrame(SpellEffectFrame(o, missile->GetFrameCount()));
      DrawSpriteAtPos(spell::ArcX(*o), spell::ArcY(*o), light, 31, 0, 0);
    }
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
      if (o->animFrame == frames[pick]) sound_->PlayAt(o->x, o->y, samples[pick], &o->soundGuard, 0);
    }
  }
  AttachWskImage(previous, nullptr);
  RedrawOccluders(o);
}
