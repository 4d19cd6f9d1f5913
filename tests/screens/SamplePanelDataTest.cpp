// The interface panel's data in the sample set: every picture name the
// panel, its information panel and its sub-pages build resolves in archive
// 0, the button sets have their entries and lie where the panel can show
// them at each resolution, and the script gives the texts and references the
// panel reads. It also writes a picture of the panel at each resolution
// (background, minimap frame, bars, information panel, buttons with their
// icons) into the working folder, to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "data/ExternalStrings.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "data/Vaultix.h"
#include "gfx/PixelFormat.h"
#include "gfx/WskImage.h"
#include "platform/video/Tga.h"
#include "tests/platform/HeadlessScreen.h"
#include "tests/support/SampleArchiveReader.h"
#include "tests/support/SampleSet.h"
#include "ui/GuiScript.h"
#include "ui/SkinBackBuffer.h"
#include "ui/SkinCtrl.h"

namespace {

using testsupport::ReadFromSampleArchive;

struct Box {
  int left, top, right, bottom;
  bool Meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

constexpr int kSetCounts[4] = {4, 4, 19, 21};
constexpr int kButtonW[4] = {32, 32, 32, 42}, kButtonH[4] = {23, 25, 32, 42};
constexpr int kScreenH[3] = {480, 600, 768}, kInfoTop[3] = {187, 247, 327};
constexpr int kMinimapBottom = 154;  // the horizontal bar: 139 + 15
constexpr int kItemBase = 782, kItemCodes = 102;

class SamplePanelData : public ::testing::Test {
 protected:
  SamplePanelData() : archive_(kVaultixVersion), script_("INTERF.CFG") {}

  void SetUp() override {
    dir_ = testsupport::SampleSet();
    ASSERT_FALSE(dir_.empty());
    ASSERT_EQ(script_.Load(dir_), 1);
    for (int i = 0; i < 5; ++i) {
      ASSERT_NE(script_.FindPath(i), nullptr) << i;
      paths_[i] = *script_.FindPath(i);
    }
    ui::SkinCtrl_SetBitmapPrefix(paths_[0]);
    ASSERT_EQ(archive_.OpenArchive(dir_ / "ORLO00.BIG"), kVaultixOk);
    testsupport::g_sampleArchive = &archive_;
    previous_ = CWskImage::GetMemberReader();
    CWskImage::SetMemberReader(ReadFromSampleArchive);
  }
  void TearDown() override {
    CWskImage::SetMemberReader(previous_);
    testsupport::g_sampleArchive = nullptr;
    ui::SkinCtrl_SetBitmapPrefix("");
  }

  // The picture of a base name as the panel loads it; false when missing.
  bool Load(const std::string& name, CWskImage& image) {
    ui::CSkinCtrl ctrl;
    ctrl.LoadBitmap(name, &image);
    return image.IsLoaded();
  }
  WskFrameInfo Size(const std::string& name) {
    CWskImage image;
    WskFrameInfo info{};
    if (Load(name, image)) image.GetFrameInfo(&info);
    return info;
  }
  std::string Icon(int set, int entry) {
    std::optional<std::string> icon;
    script_.GetButtonValue(set, entry, icon);
    return icon.value_or("");
  }
  Box Button(int set, int entry, int res) {
    uint32_t x = 0, y = 0;
    int ys[3] = {};
    EXPECT_TRUE(script_.GetButtonPoint(set, entry, x, y)) << set << "/" << entry;
    script_.GetSetValues(set, ys);
    const int top = int(y) + ys[res];
    return {int(x), top, int(x) + kButtonW[set], top + kButtonH[set]};
  }

  // Every picture name the panel builds for the sample set, by the panel's rules.
  std::vector<std::string> PictureNames() {
    std::vector<std::string> names = {"ItfMapC", "MapTest", "ItfSldV",  "ItfSldH",  "ItfBt3UH", "ItfBt3DH",
                                      "ItfBtPP", "ItfBtNP", "ItfBtAbo", "IDlgLanR", "IDlgRamo"};
    for (const char* twoState :
         {"ItfThbV", "ItfThbH", "ItfArVS", "ItfArVA", "ItfArHS", "ItfArHA", "ItfBt1", "ItfBt2", "ItfBt3", "ItfBt6"})
      for (char state : {'U', 'D'}) names.push_back(ui::SkinCtrl_StateName(twoState, state));
    for (int n = 0; n < 40; ++n) {
      char blazon[16];
      std::snprintf(blazon, sizeof blazon, "Blaz%02dS", n);
      names.push_back(blazon);
    }
    // Command icons by their name, tabs and orders under the icon folder, the
    // orders' "Rol" pictures under the information panel's folder.
    for (int e = 0; e < 4; ++e) names.push_back(Icon(0, e));
    for (int e = 0; e < 4; ++e) names.push_back(paths_[4] + Icon(1, e));
    for (int e = 0; e < 19; ++e) {
      const std::string icon = Icon(2, e);
      names.push_back(paths_[4] + icon);
      names.push_back(paths_[1] + "Rol" + (icon.size() > 3 ? icon.substr(3) : ""));
    }
    for (const char* info :
         {"ROBarVie", "ROBarMana", "ROMart", "ROEpee", "ROFlec", "ROArmu", "ROMagi", "ROAnti", "ROTSun", "ROTSnow"})
      names.push_back(paths_[1] + info);

    // The types: item pictures in all their forms, collectors, building icons.
    CTypeTable types(dir_ / "System" / "Creature.cfg");
    EXPECT_TRUE(types.HasStream());
    types.Parse();
    int items = 0, buildings = 0;
    for (int code = 0; code < kItemCodes; ++code) {
      std::string text;
      types.GetInterfaceText(kItemBase + code, text);
      if (text.empty()) continue;
      ++items;
      for (const char* form : {"", "G", "S", "SG"}) names.push_back(paths_[1] + text + form);
    }
    for (int id = 1; id < kItemBase; ++id) {
      std::string collector;
      types.GetCollectorName(id, collector);
      if (!collector.empty())
        for (const char* form : {"", "G"}) names.push_back(paths_[1] + collector + form);
      if (id < 106 || id > 313 || !types.GetTypeName(id, true)) continue;
      std::string panel;
      types.GetOrderPanelName(id, panel);
      EXPECT_FALSE(panel.empty()) << "building " << id << " has no order-panel name for its icon";
      names.push_back(paths_[2] + panel);
      ++buildings;
    }
    EXPECT_GE(items, 8);
    EXPECT_GE(buildings, 5);

    // The spells a clan casts (those of the power list; arrows and markers
    // are no spells of the page): the page's icon and the cast button's.
    CSpellTable spells(dir_ / "System" / "ScriptMagie.cfg");
    EXPECT_GE(spells.PowerCount(), 3);
    for (int rec = 0; rec < 50; ++rec)
      for (int kind : {3, 6}) {
        if (spells.GetPowerRank(701 + rec) < 0) continue;
        std::string icon;
        EXPECT_EQ(spells.BuildIconName(&icon, rec, kind), 1) << rec;
        names.push_back(paths_[3] + icon);
      }

    return names;
  }

  std::filesystem::path dir_;
  CVaultix archive_;
  ui::CGuiScript script_;
  std::string paths_[5];
  WskMemberReader previous_ = nullptr;
};

TEST_F(SamplePanelData, EveryPictureNameThePanelBuildsResolves) {
  const std::vector<std::string> names = PictureNames();
  std::set<std::vector<uint8_t>> blazons;
  for (const std::string& name : names) {
    CWskImage image;
    EXPECT_TRUE(Load(name, image)) << name;
    std::vector<uint8_t> bytes;
    if (name.rfind("Blaz", 0) == 0 && ReadFromSampleArchive(0, paths_[0] + name + ".wsk", bytes)) blazons.insert(bytes);
  }
  EXPECT_EQ(blazons.size(), 40u) << "every blazon is its own";
}

TEST_F(SamplePanelData, PicturesHaveTheSizesThePanelUses) {
  struct Case {
    std::string name;
    int w, h;
  };
  const Case cases[] = {
      {"ItfFond0", 160, 480}, {"ItfFond1", 160, 600}, {"ItfFond2", 160, 768}, {"ItfMapC", 132, 132},
      {"ItfHBox", 148, 82},   {"ItfSldV", 15, 132},   {"ItfSldH", 132, 15},   {"ItfBt1U", 32, 23},
      {"ItfBt2U", 32, 25},    {"ItfBt3U", 32, 32},    {"ItfBt3UH", 32, 32},   {"ItfBt6U", 42, 42},
      {"ItfThbVU", 12, 16},   {"ItfThbHU", 16, 12},   {"Blaz07S", 13, 22},
  };
  for (const Case& c : cases) {
    const WskFrameInfo info = Size(c.name);
    EXPECT_EQ(info.width, c.w) << c.name;
    EXPECT_EQ(info.height, c.h) << c.name;
  }
  // Every icon fits inside its button.
  for (int set = 0; set < 3; ++set)
    for (int e = 0; e < kSetCounts[set]; ++e) {
      const std::string name = set == 0 ? Icon(0, e) : paths_[4] + Icon(set, e);
      const WskFrameInfo info = Size(name);
      EXPECT_GT(info.width, 0) << name;
      EXPECT_LE(info.width, kButtonW[set] - 4) << name;
      EXPECT_LE(info.height, kButtonH[set] - 4) << name;
    }
  for (const char* icon : {"ItfBtPP", "ItfBtNP", "ItfBtAbo"}) EXPECT_LE(Size(icon).width, kButtonW[3] - 4) << icon;
}

TEST_F(SamplePanelData, ButtonSetsFitThePanelAtEveryResolution) {
  for (int set = 0; set < 4; ++set) {
    ASSERT_NE(script_.GetButtonSet(set), nullptr) << set;
    EXPECT_GE(script_.GetSetCapacity(set), kSetCounts[set]) << set;
    EXPECT_GE(int(script_.GetButtonSet(set)->entries.size()), kSetCounts[set]) << set;
    for (int e = 0; e < kSetCounts[set]; ++e) {
      std::optional<std::string> tip;
      EXPECT_TRUE(script_.GetButtonText(set, e, tip) && tip && !tip->empty()) << set << "/" << e << " has no BULLE";
    }
  }
  for (int res = 0; res < 3; ++res) {
    const Box info{6, kInfoTop[res], 154, kInfoTop[res] + 82};
    // The commands, tabs and orders show with the information panel; a
    // sub-page shows alone. Nothing covers the minimap or leaves the panel.
    for (const std::vector<int>& together : {std::vector<int>{0, 1, 2}, std::vector<int>{3}}) {
      std::vector<std::pair<std::string, Box>> shown;
      for (int set : together)
        for (int e = 0; e < kSetCounts[set]; ++e)
          shown.push_back({std::to_string(set) + "/" + std::to_string(e), Button(set, e, res)});
      for (size_t i = 0; i < shown.size(); ++i) {
        const auto& [what, b] = shown[i];
        EXPECT_TRUE(b.left >= 0 && b.right <= 160 && b.top > kMinimapBottom && b.bottom <= kScreenH[res])
            << what << " at resolution " << res;
        if (together.size() > 1) EXPECT_FALSE(b.Meets(info)) << what << " covers the information panel at " << res;
        for (size_t j = i + 1; j < shown.size(); ++j)
          EXPECT_FALSE(b.Meets(shown[j].second)) << what << " meets " << shown[j].first << " at " << res;
      }
    }
  }
}

TEST_F(SamplePanelData, TextsAndReferencesThePanelReads) {
  data::CExternalStrings strings(script_.GetString());
  for (int n : {1,  2,  20, 21, 28, 29, 41, 42, 60,  66,  67,  68,  69,  70,  71,
                72, 73, 74, 75, 76, 94, 95, 96, 121, 143, 144, 145, 150, 900, 901}) {
    std::string text;
    EXPECT_TRUE(strings.GetString(n, text) && !text.empty()) << "external string " << n;
  }
  std::string text;
  ASSERT_TRUE(strings.GetString(900, text));
  EXPECT_EQ(text, "Inconnu");
  for (int n = 0; n <= 13; ++n)
    if (n != 7) EXPECT_NE(script_.FindRefRecord(n), nullptr) << "reference " << n;
  const ui::GuiRefRecord* network = script_.FindRefRecord(13);
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(network->kind, ui::GuiRefRecord::kNumber);
  EXPECT_EQ(network->number, 1);  // network play offered
  // Reference 3 names the script whose first text is the help document.
  const ui::GuiRefRecord* help = script_.FindRefRecord(3);
  ASSERT_TRUE(help && help->text);
  ui::CGuiScript helpScript(*help->text);
  ASSERT_EQ(helpScript.Load(dir_), 1);
  ASSERT_GE(helpScript.GetTextCount(), 1);
  EXPECT_TRUE(helpScript.GetText(0)->body && !helpScript.GetText(0)->body->empty());
}

// Not a golden: a picture of the layout to look at, written beside the tests.
TEST_F(SamplePanelData, WritesAPictureOfThePanelAtEachResolution) {
  testsupport::HeadlessScreen screen(platform::Mode565(1024, 768));  // the buffers are clipped to the screen
  PixelFormat_SetDepth(16);
  PixelFormat_Apply();
  for (int res = 0; res < 3; ++res) {
    const int h = kScreenH[res];
    for (bool subPage : {false, true}) {
      ui::SkinBackBuffer b;
      ASSERT_EQ(b.CreateSurfaces(160, h), 2);
      auto draw = [&](const std::string& name, int x, int y) {
        CWskImage image;
        if (!Load(name, image)) return;
        b.DrawImage(image, x, y);
      };
      auto centred = [&](const std::string& name, const Box& box) {
        const WskFrameInfo info = Size(name);
        draw(name, box.left + (box.right - box.left - info.width) / 2,
             box.top + (box.bottom - box.top - info.height) / 2);
      };
      draw("ItfFond" + std::to_string(res), 0, 0);
      draw("ItfMapC", 7, 7);
      draw("MapTest", 9, 9);
      draw("ItfSldV", 139, 7);
      draw("ItfSldH", 7, 139);
      if (!subPage) {
        draw("ItfHBox", 6, kInfoTop[res]);
        const char* button[3] = {"ItfBt1U", "ItfBt2U", "ItfBt3U"};
        for (int set = 0; set < 3; ++set)
          for (int e = 0; e < kSetCounts[set]; ++e) {
            const Box box = Button(set, e, res);
            draw(button[set], box.left, box.top);
            centred(set == 0 ? Icon(0, e) : paths_[4] + Icon(set, e), box);
          }
      } else {
        for (int e = 0; e < kSetCounts[3]; ++e) {
          const Box box = Button(3, e, res);
          draw("ItfBt6U", box.left, box.top);
          if (e >= 18) centred(Icon(3, e), box);
        }
      }
      const std::string file = "sample-panel-" + std::to_string(res) + (subPage ? "-page" : "") + ".tga";
      EXPECT_TRUE(platform::WriteTga(file, platform::ToRgb(b.DisplayView()))) << file;
    }
  }
  // Every picture the panel names, in rows.
  ui::SkinBackBuffer atlas;
  ASSERT_EQ(atlas.CreateSurfaces(640, 480), 2);
  int x = 4, y = 4, rowHeight = 0;
  for (const std::string& name : PictureNames()) {
    CWskImage image;
    if (!Load(name, image) || name.rfind("ItfSld", 0) == 0 || name == "ItfMapC" || name == "MapTest") continue;
    WskFrameInfo info{};
    image.GetFrameInfo(&info);
    if (x + info.width > 636) x = 4, y += rowHeight + 4, rowHeight = 0;
    atlas.DrawImage(image, x, y);
    x += info.width + 4;
    rowHeight = std::max(rowHeight, int(info.height));
  }
  EXPECT_TRUE(platform::WriteTga("sample-panel-pictures.tga", platform::ToRgb(atlas.DisplayView())));
}

}  // namespace
