// The game headless on the sample fight maps, as a player sees and hears
// them: the attack off screen is written on the event line and its horn
// sounds, the last message's key centres the view on it, and golden
// pictures of a blow struck and of a boat going down.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/InterfaceMsgTable.h"
#include "gfx/TimedTextLine.h"
#include "media/SoundDevice.h"
#include "media/SoundManager.h"
#include "media/VoicePlayer.h"
#include "tests/shell/GameShellSupport.h"
#include "tests/shell/InputSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/SampleSet.h"
#include "tools/sample/FightMaps.h"
#include "tools/sample/SampleCatalog.h"
#include "world/EventRing.h"
#include "world/GameMap.h"

namespace {

using namespace sample::fightmap;
using shelltest::ShellHarness;

constexpr int kGoToLastMessage = 43346;

// The software cursor draws from a timer of its own: the box it may have
// drawn in is blanked before a picture is compared.
void BlankCursorBox(platform::RgbImage& shot, platform::Point at) {
  constexpr int kBox = 32;
  for (int y = std::max(at.y, 0); y < std::min(at.y + kBox, shot.height); ++y)
    for (int x = std::max(at.x, 0); x < std::min(at.x + kBox, shot.width); ++x)
      for (int c = 0; c < 3; ++c) shot.rgb[size_t((y * shot.width + x) * 3 + c)] = 0;
}

shelltest::HarnessOptions OnMap(const char* map) {
  shelltest::HarnessOptions o;
  o.resolution = 1;
  o.map = (testsupport::SampleSet() / "Custom" / map).string();
  return o;
}

// Runs frames until `done` holds after one; false when it never did.
template <class Done>
bool RunUntil(ShellHarness& h, Done done, uint32_t frames) {
  const uint32_t last = h.State()->frameCounter + frames;
  while (h.State()->frameCounter < last) {
    const uint32_t now = h.State()->frameCounter;
    if (!h.PumpUntil([&] { return h.State()->frameCounter > now; }, 50)) return false;
    if (done()) return true;
  }
  return false;
}

// The names of the sounds playing now.
std::set<std::string> Playing(ShellHarness& h) {
  std::set<std::string> names;
  CSoundManager* sound = h.Context().sound;
  CSoundDevice* device = sound ? sound->GetDevice() : nullptr;
  if (!device) return names;
  for (int ch = 0; ch < CSoundDevice::kChannels; ++ch)
    if (device->IsPlaying(ch)) names.insert(sound->GetName(ch));
  return names;
}

TEST(FightOnSample, TheAttackOffScreenIsToldHeardAndFound) {
  ShellHarness h(OnMap(kFightMap));
  ASSERT_TRUE(shelltest::StartOnMap(h));
  h.Move(20, 20);
  CGameMap& world = *h.World();
  // Every duellist is on screen: the blows of one off screen would be told
  // too, every frame, and crowd the far fight's message out of the ring.
  const platform::Rect clip = world.ClipRect();
  for (const auto* ids : {&kOurWarriors, &kTheirWarriors})
    for (int id : *ids) {
      const CGameObject* o = world.GetObjectById(id);
      ASSERT_NE(o, nullptr);
      int sx = 0, sy = 0;
      world.CellToScreen(o->x, o->y, &sx, &sy, 0, 0, 0);
      EXPECT_TRUE(sx >= clip.left && sx <= clip.right && sy >= clip.top && sy <= clip.bottom)
          << "duellist " << id << " is off screen at " << sx << "," << sy << ", the view " << clip.left << ","
          << clip.top << " to " << clip.right << "," << clip.bottom;
    }
  const std::string told(data::InterfaceMsgTable().GetGeneralText(0));
  ASSERT_FALSE(told.empty()) << "the sample set names the attack message";
  ASSERT_NE(h.Context().voices, nullptr);
  const std::string horn = h.Context().voices->BuildName(sample::ids::kHornVoice);
  bool heard = false;
  ASSERT_TRUE(RunUntil(
      h,
      [&] {
        heard = heard || Playing(h).count(horn) > 0;
        // The far fight's message (blows near the melee may be told too
        // when they fall outside the view).
        const EventRingEntry e = EventRing_Entry(EventRing_ReadIndex());
        return Gfx_EventLine().Text() == told && std::abs(e.x - kFarX) <= 12 && std::abs(e.y - kFarY) <= 12;
      },
      400))
      << "the event line never told of the attack";
  ASSERT_TRUE(RunUntil(
                  h, [&] { return heard = heard || Playing(h).count(horn) > 0; }, 10) ||
              heard)
      << horn << " was not heard";

  int x = 0, y = 0;
  world.GetViewCentre(&x, &y);
  EXPECT_GT(std::abs(x - kFarX) + std::abs(y - kFarY), 60) << "the view opens on the melee";
  h.Command(kGoToLastMessage);
  ASSERT_TRUE(h.Pump(2));
  world.GetViewCentre(&x, &y);
  EXPECT_LE(std::abs(x - kFarX), 12) << x << "," << y;
  EXPECT_LE(std::abs(y - kFarY), 12) << x << "," << y;
}

// The part of the screen around an object (its sprite's middle), inside
// the map view and below the event line.
platform::RgbImage Around(ShellHarness& h, CGameObject* object) {
  platform::RgbImage shot = h.System().Screenshot();
  BlankCursorBox(shot, {20, 20});
  constexpr int kHalfW = 80, kHalfH = 60;
  int rect[4] = {};
  if (!h.World()->GetObjectSpriteRect(object, rect)) return {};
  const int cx = std::clamp((rect[0] + rect[2]) / 2, kHalfW, shot.width - kHalfW);
  const int cy = std::clamp((rect[1] + rect[3]) / 2, 60 + kHalfH, shot.height - kHalfH);
  return testsupport::CropRgb(shot, {cx - kHalfW, cy - kHalfH, cx + kHalfW, cy + kHalfH});
}

TEST(FightOnSample, GoldenPictureOfABlowStruck) {
  ShellHarness h(OnMap(kFightMap));
  ASSERT_TRUE(shelltest::StartForInput(h));
  h.Move(20, 20);
  CGameMap& world = *h.World();
  CGameObject* striker = nullptr;
  // The first blow of the first duel at its landing frame.
  ASSERT_TRUE(RunUntil(
      h,
      [&] {
        for (int id : kOurWarriors)
          if (CGameObject* o = world.GetObjectById(id); o && CGameMap::GetFightClass(o) == 2 && o->animFrame == 10) {
            striker = o;
            return true;
          }
        return false;
      },
      300));
  const platform::RgbImage picture = Around(h, striker);
  ASSERT_GT(picture.width, 0);
  testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/shell/golden") / "FightStrike.tga", picture);
}

TEST(FightOnSample, GoldenPictureOfABoatGoingDown) {
  ShellHarness h(OnMap(kCoastMap));
  ASSERT_TRUE(shelltest::StartForInput(h));
  h.Move(20, 20);
  CGameMap& world = *h.World();
  CGameObject* boat = world.GetObjectById(kWarBoat);
  ASSERT_NE(boat, nullptr);
  int sinking = -1;
  // Eight frames into its sinking.
  ASSERT_TRUE(RunUntil(
      h,
      [&] {
        if (boat->life == 0 && sinking < 0) sinking = int(h.State()->frameCounter);
        return sinking >= 0 && int(h.State()->frameCounter) >= sinking + 8;
      },
      400));
  EXPECT_EQ(boat->pose, 89 + CGameMap::GetObjectDirection(boat));
  const platform::RgbImage picture = Around(h, boat);
  ASSERT_GT(picture.width, 0);
  testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/shell/golden") / "FightBoatSinking.tga", picture);
}

}  // namespace
