// Spell effects drawn over the drawing scene: the frame by phase (backwards
// where the spell plays a phase reversed), the fog rule, the hidden aura,
// the lobbed missile at its arc point, the frame sound, and a world left
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "data/ArchiveFile.h"
#include "gfx/WskImage.h"
#include "gfx/WskWriter.h"
#include "tests/world/DrawScene.h"
#include "tests/world/SpellSupport.h"
#include "tests/world/WorldFixture.h"
#include "world/SpellObject.h"

namespace {

// A travel played forwards, a hit played backwards (INVERSE), an aura, the
// move marker.
const char* const kSpells = R"(
TYPE: PROJECTILE_001 NOM: Bolt RACINE: - TYPE_JET: VERS_CIBLE TYPE_DEPL: LINEAIRE TYPE_COL: SUBLIFE VITESSE: 100
  ANIM_DEPL: BOLT5.wsk ANIM_COL: INVERSE BURN6.wsk DUREE_SORT: 1 MANA: 0
TYPE: ZONE NOM: Aura RACINE: - ANIM_DEPL: AURA4.wsk DUREE_SORT: INFINI MANA: 0
TYPE: MARKMOVE NOM: Marker RACINE: - TYPE_JET: SUR_CIBLE CIBLES: TERRAIN ANIM_DEPL: MARK3.wsk DUREE_SORT: 1
  MANA: 0
MAX_MANA: 255
)";

// Frame 3 of the bolt's five has a neighbour on both sides, so the sound test can try the frame
// before and the frame after.
constexpr int kSoundSample = 9, kSoundFrame = 3;

// Pictures of n frames, each frame a square of its own colour; the bolt
// plays its sample on frame 3. Other names come from the install.
bool ServeSpellArt(int archive, std::string_view name, std::vector<uint8_t>& out) {
  // File names are compared in upper case. The cast to unsigned char is needed because toupper is
  // undefined for negative values.
  const std::string upper = [&] {
    std::string s(name);
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }();
  int frames = 0;
  // The first two characters of a requested name are skipped before the comparison; the length
  // test keeps substr from throwing on a shorter name.
  for (auto [file, n] :
       {std::pair{"BOLT5.WSK", 5}, std::pair{"BURN6.WSK", 6}, std::pair{"AURA4.WSK", 4}, std::pair{"MARK3.WSK", 3}})
    if (upper.size() > 2 && upper.substr(2) == file) frames = n;
  if (!frames) return ReadArchiveMember(archive, name, out);
  WskFileData f;
  f.palette.assign(768, 0);
  // Every colour part lies between 40 and 239, so no entry is black: index 100 gives 140, 40, 140.
  // The tests take a pixel of 0 as not drawn, and a black entry would be missed.
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) f.palette[size_t(3 * i + k)] = uint8_t(40 + (i * (k + 3)) % 200);
  for (int i = 0; i < frames; ++i) {
    std::vector<uint8_t> pixels(64, uint8_t(100 + i)), opacity(64, 31);
    // The offsets are half the width and the whole height of the square.
    f.frames.push_back(Wsk_MakeFrame8(8, 8, pixels, opacity, -4, -8, false));
  }
  // The bolt's travel picture is the one file with a sample, so the other animations stay silent.
  if (upper.find("BOLT") != std::string::npos) {
    f.samples[0] = kSoundSample;
    f.triggerFrames[0] = kSoundFrame;
  }
  out = Wsk_Write(f);
  return true;
}

// Notes each sample number it is asked to play while the guard byte is zero, and leaves that byte
// alone. PlayAt does not look at the switch, so an empty list with the sound off means that the
// drawing code asked SoundOn and held back.
struct FakeSound : IWorldSound {
  bool on = true;
  std::vector<int> played;
  bool SoundOn() const override { return on; }
  void PlayAt(int, int, int number, uint8_t* guard, int) override {
    if (!*guard) played.push_back(number);
  }
  int PickRandom(const int16_t*, int) override { return 0; }
};

// Draws single spell objects over a finished scene and judges them by the pixels left on the
// display and by the frame left current in the cached sprite. The world is given a bare pointer to
// the spell table, so the table has to outlive it.
class SpellDrawTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    previousReader = CWskImage::GetMemberReader();
    // The reader is shared by all images, so it is swapped before the scene is built and the old
    // one is kept for TearDown.
    CWskImage::SetMemberReader(ServeSpellArt);
    GiveBuildingFootprint();
    scene = BuildDrawScene(*world);
    spells = spelltest::MakeSpellTable(install.Root(), kSpells);
    world->SetSpellTable(spells.get());
    world->zoomLevel = 0;
    world->CreateSurfaces(320, 240);
    world->SetClipRect(0, 0, 320, 240);
    // Spell() puts its objects at this point, so they fall inside the view.
    world->CentreViewOn(kX, kY);
    world->DrawViewFrame();
  }
  void TearDown() override {
    // A test's FakeSound is a local that is already gone here, so the world must let go of it
    // before anything else happens.
    world->SetSound(nullptr);
    // The world goes before the members do, while the spell table it points to still exists.
    world.reset();
    CWskImage::SetMemberReader(previousReader);
  }

  // Makes an object directly, without a cast, so a test can choose any phase and frame. Frames
  // count from 1. A failed creation is reported and returned as null.
  CGameObject* Spell(int type, int phase, int frame) {
    CGameObject* o = world->CreateObject(kX, kY, type, 1, 1);
    EXPECT_NE(o, nullptr);
    if (!o) return o;
    spell::PhaseOf(*o) = uint8_t(phase);
    o->animFrame = uint16_t(frame);
    return o;
  }
  // The local player's view of the spell's tile.
  void SeeTile(const CGameObject* o, bool explored, int edge) {
    // Sixteenths to map units, then four units to a tile: 24 is 384 sixteenths, which gives tile
    // 6.
    const int tx = (o->fineX >> 4) >> 2, ty = (o->fineY >> 4) >> 2;
    // Bits 11 to 15 are cleared and set anew: bit 15 for explored, the four below for the edge
    // value from 0 to 15. The rest of the word is kept.
    const uint32_t word = world->GetTileWord(tx, ty) & ~0xF800u;
    world->SetTileWord(tx, ty, word | (explored ? 0x8000u : 0u) | uint32_t(edge) << 11);
  }
  // Draws the object alone in a fresh pass on a cleared display; the sum
  // of the pixels it left (0: nothing drawn).
  uint64_t DrawAlone(CGameObject* o) {
    const auto& d = world->Display();
    std::fill(d.pixels, d.pixels + d.width * d.height, uint16_t(0));
    // Tests draw the same object several times, and each call has to count as a pass of its own.
    o->stateFlags &= uint16_t(~kObjViewPhase);
    world->DrawSpellEffect(o);
    // The sum also tells dim from full light. It has 64 bits because 320 * 240 pixels of 65535
    // come to about 5.03 billion, more than 32 bits hold.
    uint64_t sum = 0;
    for (int i = 0; i < d.width * d.height; ++i) sum += d.pixels[i];
    return sum;
  }
  // The columns of the display the last draw touched (first, last).
  std::pair<int, int> DrawnColumns() {
    const auto& d = world->Display();
    // With nothing drawn the pair stays at the width and -1, so first is greater than last.
    int first = d.width, last = -1;
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x)
        if (d.pixels[y * d.width + x]) first = std::min(first, x), last = std::max(last, x);
    return {first, last};
  }

  // The object types of the table's Bolt and Aura entries; the marker is 750.
  static constexpr int kX = 24, kY = 24, kBolt = 701, kAura = 749;
  WskMemberReader previousReader = nullptr;
  DrawScene scene;
  std::unique_ptr<CSpellTable> spells;
};

// In a reversed phase the frame shown is the count plus one less the object's frame: of 6 frames,
// frame 2 shows 5 and frame 6 shows 1. The object's own counter runs forwards in both phases.
TEST_F(SpellDrawTest, TheFrameCountsBackInReversedPhases) {
  struct Case {
    int phase, frame, shown;
  };
  // The travel plays forwards; the hit (6 frames) is marked reversed.
  const Case cases[] = {
      {spell::kTravel, 1, 1}, {spell::kTravel, 4, 4}, {spell::kHit, 1, 6}, {spell::kHit, 2, 5}, {spell::kHit, 6, 1}};
  for (const Case& c : cases) {
    CGameObject* o = Spell(kBolt, c.phase, c.frame);
    SeeTile(o, true, 15);
    EXPECT_GT(DrawAlone(o), 0u) << c.phase << "/" << c.frame;
    // Sprites are cached by type, pose and phase, and the draw leaves its frame current in them.
    CWskImage* image = world->GetCachedSprite(kBolt, 1, c.phase);
    ASSERT_NE(image, nullptr) << c.phase;
    EXPECT_EQ(image->GetCurrentFrameNumber(), c.shown) << "phase " << c.phase << " frame " << c.frame;
    EXPECT_EQ(world->SpellEffectFrame(o, image->GetFrameCount()), c.shown);
    world->DeleteObject(o, 1);
  }
}

TEST_F(SpellDrawTest, SpellsOfOneTypeInTwoPhasesShowTheirOwnAnimations) {
  CGameObject* flying = Spell(kBolt, spell::kTravel, 2);
  CGameObject* striking = Spell(kBolt, spell::kHit, 2);
  SeeTile(flying, true, 15);
  // Both drawn in the same pass, each from its phase's sprite.
  for (CGameObject* o : {flying, striking, flying}) {
    EXPECT_GT(DrawAlone(o), 0u);
    CWskImage* image = world->GetCachedSprite(kBolt, 1, spell::PhaseOf(*o));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFrameCount(), o == flying ? 5 : 6);
    EXPECT_EQ(image->GetCurrentFrameNumber(), o == flying ? 2 : 5);
  }
}

TEST_F(SpellDrawTest, OnlyWhereTheLocalPlayerSees) {
  CGameObject* bolt = Spell(kBolt, spell::kTravel, 1);
  SeeTile(bolt, true, 15);
  // Full light serves as the measure: the same picture dimmed by fog gives another sum.
  const uint64_t full = DrawAlone(bolt);
  ASSERT_GT(full, 0u);
  struct Case {
    bool explored;
    int edge;
    bool drawn, fullLight;
  };
  // An unexplored tile hides the bolt even at edge 15, and so does edge 0 on an explored one. Edge
  // 7 draws it, but not at full light.
  const Case cases[] = {
      {false, 15, false, false}, {true, 0, false, false}, {true, 7, true, false}, {true, 15, true, true}};
  for (const Case& c : cases) {
    SeeTile(bolt, c.explored, c.edge);
    const uint64_t sum = DrawAlone(bolt);
    EXPECT_EQ(sum > 0, c.drawn) << c.explored << "/" << c.edge;
    if (c.drawn) EXPECT_EQ(sum == full, c.fullLight) << c.explored << "/" << c.edge;
  }
  // The move marker shows in the fog too, at full light.
  CGameObject* marker = Spell(750, spell::kTravel, 1);
  SeeTile(marker, true, 15);
  const uint64_t seen = DrawAlone(marker);
  EXPECT_GT(seen, 0u);
  // The tile is now unexplored as well, which would hide a bolt at either edge value.
  for (int edge : {0, 7}) {
    SeeTile(marker, false, edge);
    EXPECT_EQ(DrawAlone(marker), seen) << edge;
  }
}

TEST_F(SpellDrawTest, AnAuraHidesWhileItsCasterIsMarked) {
  CGameObject* aura = Spell(kAura, spell::kTravel, 1);
  // The scene's selected unit is both caster and target, so the mark set below concerns this aura.
  spell::Target(*aura) = spell::Caster(*aura) = scene.selected;
  SeeTile(aura, true, 15);
  EXPECT_GT(DrawAlone(aura), 0u);
  scene.selected->selection |= 0x40;
  EXPECT_EQ(DrawAlone(aura), 0u);
  // Taking the bit away brings the aura back, so the rule is asked at each draw and not stored in
  // the aura.
  scene.selected->selection &= uint8_t(~0x40);
  EXPECT_GT(DrawAlone(aura), 0u);
}

TEST_F(SpellDrawTest, ALobbedMissileIsDrawnAtItsArcPointInItsDirectionPose) {
  CGameObject* bolt = Spell(kBolt, spell::kTravel, 2);
  SeeTile(bolt, true, 15);
  // The direction differs from the object's pose of 1, so finding a sprite for pose 5 shows which
  // of the two the draw used.
  spell::Direction(*bolt) = 5;
  spell::ArcX(*bolt) = bolt->fineX;
  // 64 sixteenths, four map units away from the object's own point, which itself does not move in
  // this test.
  spell::ArcY(*bolt) = bolt->fineY - 64;
  ASSERT_GT(DrawAlone(bolt), 0u);
  EXPECT_NE(world->GetCachedSprite(kBolt, 5, spell::kTravel), nullptr) << "the direction pose's sprite";
  const auto before = DrawnColumns();
  spell::ArcX(*bolt) += 48;  // three map units east: further right on screen
  ASSERT_GT(DrawAlone(bolt), 0u);
  const auto after = DrawnColumns();
  EXPECT_GT(after.first, before.first);
  EXPECT_EQ(bolt->pose, 1) << "the pose is only borrowed";
}

TEST_F(SpellDrawTest, TheFrameSoundPlaysOnItsFrameOnly) {
  FakeSound sound;
  world->SetSound(&sound);
  CGameObject* bolt = Spell(kBolt, spell::kTravel, 1);
  SeeTile(bolt, true, 15);
  struct Case {
    int frame;
    bool on;
    size_t plays;
  };
  const Case cases[] = {
      {kSoundFrame, true, 1}, {kSoundFrame + 1, true, 0}, {kSoundFrame - 1, true, 0}, {kSoundFrame, false, 0}};
  for (const Case& c : cases) {
    // The travel plays forwards, so the object's frame is also the frame shown. In a reversed
    // phase the two would differ.
    bolt->animFrame = uint16_t(c.frame);
    sound.on = c.on;
    // Emptied for each row, so the count belongs to that row's single draw.
    sound.played.clear();
    DrawAlone(bolt);
    EXPECT_EQ(sound.played.size(), c.plays) << "frame " << c.frame << (c.on ? "" : " sound off");
    for (int n : sound.played) EXPECT_EQ(n, kSoundSample);
  }
}

TEST_F(SpellDrawTest, DrawingLeavesTheWorldAsItWas) {
  // A reversed hit and a lobbed missile with a borrowed pose: the two cases in which the picture
  // differs from what the object itself holds.
  CGameObject* bolt = Spell(kBolt, spell::kHit, 2);
  CGameObject* lobbed = Spell(kBolt, spell::kTravel, 3);
  spell::ArcX(*lobbed) = lobbed->fineX + 20;
  spell::ArcY(*lobbed) = lobbed->fineY - 40;
  spell::Direction(*lobbed) = 3;
  SeeTile(bolt, true, 15);
  // Taken after the last change to objects and tiles, so that what follows up to the second hash
  // is drawing.
  const uint32_t hash = world->ComputeStateHash();
  DrawAlone(bolt);
  DrawAlone(lobbed);
  world->DrawViewFrame();
  EXPECT_EQ(world->ComputeStateHash(), hash);
}

}  // namespace
