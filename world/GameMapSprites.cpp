// Object sprite file names and the world's sprite cache.
#include "data/ArchiveSet.h"
#include "data/Pose.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "gfx/WskImage.h"
#include "world/GameMap.h"

namespace {
const char* const kZoomDigit[3] = {"0", "1", "2"};
const char* const kSeasonLetter[2] = {"E", "H"};
const char* const kTideNames[5] = {"Marais\\Maflac.wsk", "Marais\\MaMaIlo4.wsk", "Marais\\MaMaIlo6.wsk",
                                   "Marais\\MaMaRoc.wsk", "Marais\\MaMaRos.wsk"};

// The cache slot of an object's pose (boats by direction).
int SlotOf(const CGameObject* o) {
  if (o->type >= 60 && o->type <= 71) return PoseDirection(o->pose) + 1;
  int pose = o->pose;
  // Poses 206 to 213 share the slots of poses 1 to 8.
  if (pose >= 206 && pose <= 213) pose -= 205;
  int slot = PoseToSlot(pose);
  // The shift wraps within 256 slots: 200 becomes 303 % 256 = 47.
  if (o->type >= 106 && o->type <= 530) slot = (slot + 103) % 256;
  return slot;
}

int KeyOf(const CGameObject* o) {
  // Only the low byte of the gear tells creature sprites apart. Type, pose, gear and phase
  // together find the entry, so a sprite has to be released before any of them changes in a way
  // that alters slot or key.
  if (o->type <= 59) return o->shownGear & 0xFF;
  if (o->type >= 701 && o->type <= 750) return o->animPhase;
  return 0;
}
}  // namespace

// Writes a prefix, mostly zoom digit plus season letter or N, and lets the type's table complete
// it. The zoom must be 0 to 2 to index the digits. A type in none of the ranges gives -1 with an
// empty name and the selector untouched.
int CGameMap::BuildSpriteFileName(CGameObject* o, int* selector, std::string* name, int* spriteType) {
  name->clear();
  const CTypeTable* types = TypeTable_Instance();
  const int z = Z(), season = GetSeason() ? 1 : 0;
  const int type = o->type;
  auto graphics = [&](int seasonArg) { *selector = GetGraphicsArchive(z, seasonArg); };
  if (!types) return -1;
  if ((type >= 106 && type <= 314) || (type >= 320 && type <= 530)) {
    *name = std::string(kZoomDigit[z]) + kSeasonLetter[season];
    // A boat hull takes its direction from savedPose, because its pose already selects the step;
    // other kinds pass 0.
    const int d = o->kind == ObjectKind::BoatHull ? PoseDirection(o->savedPose) + 1 : 0;
    int sprite = 0;
    const int r = types->BuildStepSpriteName(type, o->pose, *name, sprite, d);
    if (spriteType) *spriteType = sprite;
    graphics(season);
    return r;
  }
  if (type >= 531 && type <= 550) {
    *name = std::string(kZoomDigit[z]) + "N";
    graphics(-1);
    return types->BuildSpriteName(type, 0, *name, 0) ? 1 : -1;
  }
  if (type >= 551 && type <= 600) {
    *name = std::string(kZoomDigit[z]) + kSeasonLetter[season];
    graphics(-1);
    return types->BuildSpriteName(type, 0, *name, 0) ? 1 : -1;
  }
  if (type >= 601 && type <= 670) {
    const char* generic = types->GetGenericSpriteName(type - 601);
    *name = std::string(kZoomDigit[z]) + kSeasonLetter[season] + (generic ? generic : "");
    graphics(season);
    return 1;
  }
  // The range matches the five names exactly. Type 317 at zoom 1 with the season flag set gives
  // 1HMarais\MaMaIlo6.wsk.
  if (type >= 315 && type <= 319) {
    *name = std::string(kZoomDigit[z]) + kSeasonLetter[season] + kTideNames[type - 315];
    graphics(season);
    return 1;
  }
  if (type >= 60 && type <= 71) {
    // Poses 89 to 96 have seasonal images looked up by the pose itself; any other boat pose is
    // reduced to direction + 1.
    const bool sinking = o->pose >= 89 && o->pose <= 96;
    *name = std::string(kZoomDigit[z]) + (sinking ? kSeasonLetter[season] : "N");
    graphics(-1);
    return types->BuildSpriteName(type, sinking ? o->pose : PoseDirection(o->pose) + 1, *name, 0) ? 1 : -1;
  }
  if (type <= 59) {
    *name = std::string(kZoomDigit[z]) + "N";
    graphics(-1);
    return types->BuildSpriteName(type, o->pose, *name, o->shownGear) ? 1 : -1;
  }
  if (type >= 701 && type <= 750) {
    *name = std::string(kZoomDigit[z]) + "N";
    graphics(-1);
    const CSpellTable* spells = GetSpellTable();
    if (!spells) return -1;
    // Both are zero-based: type 703 in pose 2 asks for record 2, variant 1. The phase that picks
    // the builder below is also the cache key from KeyOf, so each phase has its own entry.
    const int record = type - 701, variant = o->pose - 1;
    int found = 0;
    switch (o->animPhase) {
      case 1:
        found = spells->BuildStartAnimName(record, variant, name);
        break;
      case 2:
        found = spells->BuildEndAnimName(record, variant, name);
        break;
      case 131:
        found = spells->BuildHitAnimName(record, variant, name);
        break;
      case 132:
        found = spells->BuildHitStartAnimName(record, variant, name);
        break;
      case 133:
        found = spells->BuildHitEndAnimName(record, variant, name);
        break;
      case 135:
        found = spells->AppendMissAnimName(name);
        break;
      case 136:
        found = spells->AppendCounterAnimName(name);
        break;
      default:
        found = spells->BuildTravelAnimName(record, variant, name);
        break;
    }
    return found ? 1 : -1;
  }
  if (type >= 762 && type <= 769) {
    *name = std::string("_") + kSeasonLetter[season] + "Nuages.wsk";
    *selector = GetGraphicsArchive(0, season);
    return 1;
  }
  if (type >= 770 && type <= 771) {
    // The pose becomes the number in the file name, so one outside 1 to 8 is refused before name
    // or selector is set.
    if (o->pose < 1 || o->pose > 8) return -1;
    *name = std::string(kSeasonLetter[season]) + "Vagues\\Vagues01_" + std::to_string(o->pose) + ".wsk";
    graphics(season);
    return 1;
  }
  return -1;
}

CWskImage* CGameMap::LoadObjectSprite(CGameObject* o, int* selector, const std::string& name, int frameSteps,
                                      int onDemand) {
  if (!o) return nullptr;
  SpriteCacheEntry* e = spriteCache_.Find(o->type, SlotOf(o), KeyOf(o), true);
  if (!e) return nullptr;
  if (e->image) return e->image.get();
  auto image = std::make_unique<CWskImage>(selector ? *selector : 0, name, onDemand);
  // The entry stays without an image after a failed load, so the next call tries again.
  if (!image->IsLoaded()) return nullptr;
  e->image = std::move(image);
  e->image->SetPlayDirection(1);
  // Starts at 1 because the image already stands on its first step: frameSteps 4 advances three
  // times, 0 or 1 not at all. An image found in the cache is returned above without being
  // advanced.
  for (int i = 1; i < frameSteps; ++i) e->image->NextFrame();
  ++e->uses;
  return e->image.get();
}

CWskImage* CGameMap::GetCachedSprite(int type, int pose, int key) {
  // A throwaway object lets SlotOf apply the same mapping as for real ones. The caller's key must
  // follow KeyOf, and nothing is loaded on a miss.
  CGameObject probe;
  probe.type = static_cast<int16_t>(type);
  probe.pose = static_cast<uint16_t>(pose);
  SpriteCacheEntry* e = spriteCache_.Find(type, SlotOf(&probe), key, false);
  return e ? e->image.get() : nullptr;
}

void CGameMap::ReleaseObjectSprite(CGameObject* o) {
  if (!o) return;
  SpriteCacheEntry* e = spriteCache_.Find(o->type, SlotOf(o), KeyOf(o), false);
  if (!e) return;
  if (e->uses > 1) {
    --e->uses;
  } else {
    spriteCache_.FreeImage(e);
  }
}

void CGameMap::FreeObjectSprite(CGameObject* o) {
  if (!o) return;
  // Frees the image whatever its use count, unlike ReleaseObjectSprite, which only counts down
  // while more than one use remains.
  SpriteCacheEntry* e = spriteCache_.Find(o->type, SlotOf(o), KeyOf(o), false);
  if (e && e->image) spriteCache_.FreeImage(e);
}

void CGameMap::FlushSpriteCache() { spriteCache_.Flush(); }

void CGameMap::FreeObjectChain(CGameObject* first) {
  // Objects are owned by the id table here; a chain is released object by
  // object through the normal deletion.
  std::vector<CGameObject*> chain;
  // The chain is collected first so that the walk never reads next from a deleted object.
  // Footprint entries are skipped, which also keeps the cast valid.
  for (CMapObject* e = first; e; e = e->next)
    if (!e->IsFootprintEntry()) chain.push_back(static_cast<CGameObject*>(e));
  for (CGameObject* o : chain) {
    // Comes before the deletion because the cache lookup reads the object's type, pose and key.
    FreeObjectSprite(o);
    DeleteObject(o, 0);
  }
}
