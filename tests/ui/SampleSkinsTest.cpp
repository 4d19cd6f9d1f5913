// The sample data set: its GUI script reads cleanly with every button set,
// and every skin name the toolkit and the screens build loads from archive 0.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/Vaultix.h"
#include "gfx/WskImage.h"
#include "tests/support/SampleArchiveReader.h"
#include "tests/support/SampleSet.h"
#include "ui/GuiScript.h"
#include "ui/SkinCtrl.h"

namespace {

using testsupport::ReadFromSampleArchive;

// Takes the route a running screen would: INTERF.CFG is loaded first, its path 0 becomes the
// bitmap prefix, and each name is then loaded through a control out of ORLO00.BIG. Three pieces of
// shared state carry this: the prefix, the member reader and the global archive pointer. All must
// be set before the first LoadBitmap, and all are reset at the end so that later tests do not see
// them.
TEST(SampleSkins, EverySkinNameLoadsFromArchiveZero) {
  const std::filesystem::path sampleDir = testsupport::SampleSet();
  ASSERT_FALSE(sampleDir.empty());

  ui::CGuiScript script("INTERF.CFG");
  ASSERT_EQ(script.Load(sampleDir), 1);
  const int counts[4] = {4, 4, 19, 21};  // what the interface panel reads of each set
  for (int set = 0; set < 4; ++set) {
    ASSERT_NE(script.GetButtonSet(set), nullptr) << set;
    // A set may have room for more buttons than are read, so this is a lower bound and only the
    // first counts[set] entries are checked below.
    EXPECT_GE(script.GetSetCapacity(set), counts[set]);
    for (int e = 0; e < counts[set]; ++e) {
      uint32_t x = 0, y = 0;
      EXPECT_TRUE(script.GetButtonPoint(set, e, x, y)) << set << "/" << e;
      // The largest x that passes is 128, since 128 + 32 = 160.
      EXPECT_LE(x + 32, 160u) << set << "/" << e;
    }
  }
  for (const char* name : {"PANNEAU.CFG", "CREDITS.CFG"}) {
    ui::CGuiScript other(name);
    ASSERT_EQ(other.Load(sampleDir), 1) << name;
    EXPECT_GE(other.GetTextCount(), 1) << name;
  }
  // Fatal because the pointer is dereferenced in the next statement.
  ASSERT_NE(script.FindPath(0), nullptr);
  ui::SkinCtrl_SetBitmapPrefix(*script.FindPath(0));

  CVaultix archive(kVaultixVersion);
  ASSERT_EQ(archive.OpenArchive(sampleDir / "ORLO00.BIG"), kVaultixOk);
  // The global points at a local object. From here on only EXPECT is used, so a name that fails
  // cannot return early and leave the pointer dangling.
  testsupport::g_sampleArchive = &archive;
  const WskMemberReader previous = CWskImage::GetMemberReader();
  CWskImage::SetMemberReader(ReadFromSampleArchive);
  std::vector<std::string> names = {"MenFond1", "StrtFond", "IDlgFond", "MBFond",   "ItfFond0", "ItfFond1",
                                    "ItfFond2", "MenBox2",  "MenBox3",  "StrtBox1", "StrtBox3", "StrtBox5",
                                    "StrtEBox", "StrtCBox", "ItfHBox",  "ItfBt3UH", "ItfBt3DH", "MBTil1"};
  // Three areas, two elements and two states give 12 names, the first being MenChkU.
  for (const char* area : {"Men", "Strt", "IDlg"})
    for (const char* element : {"Chk", "Rad"})
      for (char state : {'U', 'D'}) names.push_back(ui::SkinCtrl_StateName(std::string(area) + element, state));
  for (const char* button : {"MenBt1", "MenBt3", "MenBt6", "StrtBt1", "StrtBt3", "IDlgBt1", "IDlgClo", "ItfBt1",
                             "ItfBt2", "ItfBt3", "ItfBt6", "MBBt1"})
    for (char state : {'U', 'D'}) names.push_back(ui::SkinCtrl_StateName(button, state));
  // The scrolling controls, the file list's icons and the message box's frame.
  for (const char* name : {"ItfSldV",  "MenSld1",  "StrtBox2", "StrtIc02", "StrtIc03", "StrtIc08", "StrtIc09",
                           "StrtIc10", "StrtIc11", "StrtIc12", "StrtIc13", "StrtIc15", "StrtIc16", "MBTil1TL",
                           "MBTil1T",  "MBTil1TR", "MBTil1L",  "MBTil1R",  "MBTil1BL", "MBTil1B",  "MBTil1BR"})
    names.push_back(name);
  for (const char* twoState :
       {"ItfThbV", "ItfThbH", "ItfArVS", "ItfArVA", "ItfArHS", "ItfArHA", "StrtThb", "StrtArU", "StrtArD"})
    for (char state : {'U', 'D'}) names.push_back(ui::SkinCtrl_StateName(twoState, state));
  // Image and control are new for each name, so IsLoaded cannot report a picture left by the name
  // before.
  for (const std::string& name : names) {
    CWskImage image;
    ui::CSkinCtrl ctrl;
    EXPECT_EQ(ctrl.LoadBitmap(name, &image), 1);
    EXPECT_TRUE(image.IsLoaded()) << name;
  }
  CWskImage::SetMemberReader(previous);
  testsupport::g_sampleArchive = nullptr;
  ui::SkinCtrl_SetBitmapPrefix("");
}

}  // namespace
