// Drawing a boat: the hull with its clan colour, the wake under it, the oar
// pairs of each bank around the hull (far bank first) or the sail.
//
// Drawing only reads the simulation: the wake counter and the raised-oar
// frame are stepped by the frame step for every boat, and the sinking
// boat's removal is the frame step's too.
#include <algorithm>
#include <string>

#include "data/ArchiveSet.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "gfx/WskImage.h"
#include "world/Clan.h"
#include "world/GameMap.h"

namespace {
// Sprite names begin with the zoom digit, then the season letter, or N for the oars and sails,
// which do not change with the season: zoom 1 with a season other than 0 starts "1H".
const char* const kZoomDigit[3] = {"0", "1", "2"};
const char* const kSeasonLetter[2] = {"E", "H"};
// Bit k set: pair k is drawn, by the number of rowing pairs.
constexpr int kOarPairBits[5] = {0xFF, 1, 3, 7, 15};
}  // namespace

// Opposite headings share an axis through direction & 3, and headingSign turns it round: heading 5
// with sign -1 and pair 2 gives (-34, 0). A diagonal step of 12 by 12 is about 17 long, so the
// pairs keep the same spacing on every heading. Pair 0 sits at the boat's own position.
void CGameMap::OarPairOffset(int direction, int headingSign, int pair, int* dx, int* dy) {
  const int step = headingSign * pair;
  switch (direction & 3) {
    case 0:
      *dx = 12 * step, *dy = -12 * step;
      break;
    case 1:
      *dx = 17 * step, *dy = 0;
      break;
    case 2:
      *dx = 12 * step, *dy = 12 * step;
      break;
    default:
      *dx = 0, *dy = 17 * step;
      break;
  }
}

// Parts are cached under their own type and pose. On a miss the boat's type and pose are lent to
// the part while LoadObjectSprite runs, and must be put back whether or not an image comes out, or
// the simulation would go on with a boat turned into an oar or a sail.
CWskImage* CGameMap::LoadBoatPart(CGameObject* boat, int partType, int partPose, const std::string& name,
                                  int selector) {
  if (CWskImage* cached = GetCachedSprite(partType, partPose, 0)) return cached;
  const int16_t type = boat->type;
  const uint16_t pose = boat->pose;
  boat->type = static_cast<int16_t>(partType);
  boat->pose = static_cast<uint16_t>(partPose);
  CWskImage* image = LoadObjectSprite(boat, &selector, name, 1, 0);
  boat->type = type;
  boat->pose = pose;
  return image;
}

void CGameMap::DrawBoat(CGameObject* boat) {
  if (!boat || !TakeViewPhase(boat)) return;
  const CTypeTable* types = TypeTable_Instance();
  CWskImage* previous = GetWskImage();
  const int d = GetObjectDirection(boat);
  const int kind = PoseKind(boat->pose);
  CWskImage* hull = nullptr;
  {
    const uint16_t pose = boat->pose;
    // Except for kind 11, the hull sprite depends only on the heading: headings 0 to 7 become
    // poses 1 to 8. The real pose is put back below, before anything else reads it.
    if (kind != 11) boat->pose = static_cast<uint16_t>(d + 1);
    hull = ObjectSpriteFor(boat);
    const CClan* clan = GetClan(boat->clan);
    if (hull && clan) hull->ApplyClanColour(clan->colour, clan->colour);
    boat->pose = pose;
  }
  if (!hull) return;
  if (boat->selection & (kSelSelected | kSelGroup)) DrawObjectBar(boat, hull, 1, 0, 0);
  AttachWskImage(hull, nullptr);
  // Drawn only where the local player sees the water under it.
  const int tx = boat->x >> 2, ty = boat->y >> 2;
  // One seen tile of the two by two at the boat is enough. A tile is four map cells wide, and
  // tiles off the map do not count as seen.
  bool seen = false;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const uint32_t word = GetTileWord(tx + i, ty + j);
      seen = seen || (word != kTileOffMap && ((word >> 11) & 15) != 0);
    }
  // The hull is attached again each time because the wake and the oars attach their own images
  // before it is drawn.
  auto drawHull = [&] {
    AttachWskImage(hull, nullptr);
    GoToFrame(1);
    DrawSpriteAtPos(boat->fineX, boat->fineY, 31, 31, 0, 0);
  };
  if (seen) {
    // These poses show the hull alone, without wake, oars or sail. They include 198 to 205, which
    // TransformObjectType sets as heading + 198.
    if (kind == 11 || (boat->pose >= 182 && boat->pose <= 205)) {
      drawHull();
    } else {
      // The wake comes before the hull so that it lies under it.
      BuildBoatSprite(boat, hull);
      DrawBoatWake(boat);
      const int state = boat->boatState;
      // Pairs with direction & 3 in OarPairOffset: headings 4 to 7 use the axes of 0 to 3,
      // reversed.
      const int sign = d < 4 ? 1 : -1;
      // States 1 to 4 show oars, other states the sail if the type has one. The right oar type
      // alone decides whether either bank is drawn.
      if (state >= 1 && state <= 4) {
        if (types && types->GetRightOarType(boat->type) > 0) {
          // The far bank is hidden behind the hull: left first for headings 1-3.
          const bool leftFar = d >= 1 && d <= 3;
          leftFar ? DrawLeftOars(boat, sign) : DrawRightOars(boat, sign);
          drawHull();
          leftFar ? DrawRightOars(boat, sign) : DrawLeftOars(boat, sign);
        } else {
          drawHull();
        }
      } else {
        drawHull();
        if (types && types->GetSailType(boat->type) > 0) DrawBoatSail(boat);
      }
    }
  }
  AttachWskImage(previous, nullptr);
}

// Draws the hull in its pose as it stands, with no view phase, clan colour, visibility test, wake,
// oars or sail.
void CGameMap::DrawBoatPlain(CGameObject* boat) {
  if (!boat) return;
  CWskImage* previous = GetWskImage();
  if (CWskImage* hull = ObjectSpriteFor(boat)) {
    AttachWskImage(hull, nullptr);
    GoToFrame(1);
    DrawSpriteAtPos(boat->fineX, boat->fineY, 31, 31, 0, 0);
  }
  AttachWskImage(previous, nullptr);
}

void CGameMap::DrawBoatWake(CGameObject* boat) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types || !IsWaterBlock(boat->x, boat->y)) return;
  const int z = Z(), season = GetSeason() ? 1 : 0, d = GetObjectDirection(boat);
  std::string name = std::string(kZoomDigit[z]) + kSeasonLetter[season];
  int wakeType = 0;
  // Pose kind 2 takes the moving wake, other kinds the still one. The name builder also supplies
  // wakeType, under which the sprite is then cached.
  const bool moving = PoseKind(boat->pose) == 2;
  const int named = moving ? types->BuildMovingWakeName(boat->type, d + 1, name, wakeType)
                           : types->BuildStillWakeName(boat->type, d + 1, name, wakeType);
  if (!named || wakeType <= 0) return;
  CWskImage* wake = LoadBoatPart(boat, wakeType, d + 1, name, GetGraphicsArchive(z, season));
  if (!wake) return;
  AttachWskImage(wake, nullptr);
  // Bits 2-3 of the counter as a signed two-bit number.
  const int bits = (boat->wakeCounter >> 2) & 3, frame = bits >= 2 ? bits - 4 : bits;
  // Counter values 4 to 7 give frame 1, 8 to 11 give -2, 12 to 15 give -1 and 0 to 3 give 0. Only
  // frame 1 is set here; for the others the image stays on the frame it has.
  if (frame > 0) GoToFrame(frame);
  DrawSpriteAtPos(boat->fineX, boat->fineY, 31, 31, 0, 0);
}

void CGameMap::DrawBoatSail(CGameObject* boat) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return;
  // Sail poses count from state 5, which is pose 1.
  const int sail = types->GetSailType(boat->type), pose = boat->boatState - 4;
  const int z = Z();
  std::string name = std::string(kZoomDigit[z]) + "N";
  if (sail <= 0 || !types->BuildWakeSailName(sail, pose, name)) return;
  CWskImage* image = LoadBoatPart(boat, sail, pose, name, GetGraphicsArchive(z, -1));
  if (!image) return;
  AttachWskImage(image, nullptr);
  GoToFrame(1);
  DrawSpriteAtPos(boat->fineX, boat->fineY, 31, 31, 0, 0);
}

// Draws one bank with a single sprite repeated for each pair. A bank that is not rowing shows its
// raised oars, which have types of their own; a boat without pairs or a type without such oars
// draws nothing.
void CGameMap::DrawBankOars(CGameObject* boat, int headingSign, bool left) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types || boat->oarPairs == 0) return;
  const int state = boat->boatState;
  // Both banks row in state 1, the right alone in 2, the left alone in 3 and neither in 4.
  const bool rowing = left ? (state == 1 || state == 3) : (state == 1 || state == 2);
  int oarType = 0;
  if (left)
    oarType = rowing ? types->GetLeftOarType(boat->type) : types->GetRaisedLeftOarType(boat->type);
  else
    oarType = rowing ? types->GetRightOarType(boat->type) : types->GetRaisedRightOarType(boat->type);
  if (oarType <= 0) return;
  const int z = Z(), d = GetObjectDirection(boat);
  std::string name = std::string(kZoomDigit[z]) + "N";
  types->BuildOarName(oarType, d + 1, name);
  CWskImage* image = LoadBoatPart(boat, oarType, d + 1, name, GetGraphicsArchive(z, -1));
  if (!image) return;
  AttachWskImage(image, nullptr);
  // Rowing follows the boat's animation; raised oars have their own frame, held to at least 1 as
  // it may still be 0.
  GoToFrame(rowing ? boat->animFrame : std::max<int>(boat->oarFrame, 1));
  DrawOarPairs(boat, headingSign);
}

void CGameMap::DrawLeftOars(CGameObject* boat, int headingSign) { DrawBankOars(boat, headingSign, true); }

void CGameMap::DrawRightOars(CGameObject* boat, int headingSign) { DrawBankOars(boat, headingSign, false); }

void CGameMap::DrawOarPairs(CGameObject* boat, int headingSign) {
  // More than four pairs are drawn as four, which also keeps the index inside the table. Two pairs
  // give bits 3, so pairs 0 and 1 are drawn.
  const int bits = kOarPairBits[std::min<int>(boat->oarPairs, 4)];
  const int d = GetObjectDirection(boat);
  for (int k = 0; k < 4; ++k) {
    if (!(bits & (1 << k))) continue;
    int dx = 0, dy = 0;
    OarPairOffset(d, headingSign, k, &dx, &dy);
    DrawSpriteAtPos(boat->fineX + dx, boat->fineY + dy, 31, 31, 0, 0);
  }
}
