// The sample ScriptMagie.cfg reads with no warning against the sample's own
// spell sprites, and every name the table builds is among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "data/SpellTable.h"
#include "gfx/Affiche.h"
#include "platform/File.h"
#include "tests/data/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SpellSample.h"

namespace {

std::map<std::pair<int, std::string>, std::vector<uint8_t>>& Archive() {
  static std::map<std::pair<int, std::string>, std::vector<uint8_t>> members;
  return members;
}

bool ReadMember(int archive, std::string_view name, std::vector<uint8_t>& out) {
  auto it = Archive().find({archive, std::string(name)});
  if (it == Archive().end()) return false;
  out = it->second;
  return true;
}

TEST(SpellSample, ReadsWithoutAWarningAgainstItsSprites) {
  Archive().clear();
  std::set<std::string> names;
  for (const auto& s : sample::BuildSampleSpellSprites()) {
    std::string why;
    auto bytes = Wsk_Write(s.file, &why);
    ASSERT_FALSE(bytes.empty()) << s.member << ": " << why;
    Archive()[{s.zoom == 0 ? 1 : 0, s.member}] = std::move(bytes);
    names.insert(s.member);
  }
  const WskMemberReader previous = CWskImage::GetMemberReader();
  CWskImage::SetMemberReader(ReadMember);
  Gfx_InstallSpellFrameCounter();
  testsupport::TempDir dir;
  const auto path = dir.path() / "ScriptMagie.cfg";
  ASSERT_TRUE(platform::WriteWholeFile(path, sample::BuildSampleScriptMagie()));
  {
    testsupport::LogCapture log;
    CSpellTable table(path);
    EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
    EXPECT_TRUE(log.boxes.empty());
    ASSERT_EQ(table.BlockCount(), 8);
    const SpellDef* fire = table.Record(0);
    EXPECT_EQ(fire->name, "Boule de feu ");
    EXPECT_EQ(fire->frameCounts[SpellDef::kTravel], 2);
    EXPECT_EQ(fire->frameCounts[SpellDef::kHit], 6);
    EXPECT_EQ(fire->duration, 6);
    // The bolt comes first: a clan's caster has a spell against foes from
    // the start; the heals come with its magic.
    EXPECT_EQ(table.DefenceList(), (std::vector<int16_t>{703, 702, 706, 705}));
    EXPECT_EQ(table.SharedAnimFrames(2), 4);
    // The archer's arrow flies straight at its target and takes life; it
    // costs no mana and no clan casts it as a spell.
    const SpellDef* arrow = table.Record(sample::ids::kArrow - 701);
    EXPECT_EQ(arrow->throwKind, 1);
    EXPECT_EQ(arrow->travelKind, 1);
    EXPECT_EQ(arrow->impactKind, 1);
    EXPECT_EQ(arrow->mana, 0);
    EXPECT_EQ(table.GetPowerRank(sample::ids::kArrow), -1);
    EXPECT_EQ(arrow->frameCounts[SpellDef::kTravel], 1);
    EXPECT_EQ(table.Record(sample::ids::kFireRing - 701)->throwKind, 3);
    EXPECT_EQ(table.Record(sample::ids::kStorm - 701)->throwKind, 4);
    EXPECT_EQ(table.Record(sample::ids::kMoveMarker - 701)->throwKind, 2);
    EXPECT_EQ(table.Record(sample::ids::kMoveMarker - 701)->frameCounts[SpellDef::kHit], 6);
    // Every sprite name the table builds exists at each zoom level.
    for (int rec = 0; rec < 50; ++rec)
      for (int v = 0; v < 16; ++v) {
        std::string built;
        int (CSpellTable::*builders[])(int, int, std::string*) const = {
            &CSpellTable::BuildStartAnimName,    &CSpellTable::BuildTravelAnimName, &CSpellTable::BuildEndAnimName,
            &CSpellTable::BuildHitStartAnimName, &CSpellTable::BuildHitAnimName,    &CSpellTable::BuildHitEndAnimName};
        for (auto b : builders) {
          built.clear();
          if (!(table.*b)(rec, v, &built)) continue;
          for (int zoom = 0; zoom < 3; ++zoom)
            EXPECT_TRUE(names.count(std::string(1, char('0' + zoom)) + "N" + built)) << built;
        }
      }
  }
  SpellTable_SetFrameCounter(nullptr);
  CWskImage::SetMemberReader(previous);
}

TEST(SpellSample, EveryCutOfTheFileLoadsSafely) {
  const std::string text = sample::BuildSampleScriptMagie();
  testsupport::TempDir dir;
  const auto path = dir.path() / "ScriptMagie.cfg";
  for (size_t n = 0; n < text.size(); n += 5) {
    std::string cut = text.substr(0, n);
    if (n % 3 == 0 && n > 0) cut[n / 2] = 'X';  // a damaged word too
    ASSERT_TRUE(platform::WriteWholeFile(path, cut));
    testsupport::LogCapture log;
    CSpellTable table(path);
    EXPECT_LE(table.BlockCount(), 8);
    EXPECT_LE(table.PowerCount(), 5);
  }
}

}  // namespace
