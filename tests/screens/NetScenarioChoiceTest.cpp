// The scenario choice of a network game: a map's notes without its
// description, unreadable maps, maps with more players than a lobby holds,
// the choice and back.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "screens/ScenarioChoiceDlg.h"
#include "tests/screens/NetScreenFixture.h"
#include "tests/support/TempDir.h"
#include "ui/MenuDialog.h"

namespace {

using screens::CScenarioDlg;

class NetScenarioChoice : public ::testing::Test, public screentest::NetScreenFixture {
 protected:
  NetScenarioChoice() {
    const auto folder = temp.path() / "Custom";
    std::filesystem::create_directories(folder);
    // The three files cover the three outcomes: Coast has three players and is accepted, Huge has
    // nine, one more than a lobby holds, and broken.ter is two bytes that cannot be read as a map.
    platform::WriteWholeFile(folder / "Coast.ter", screentest::MapBytes(64, 48, {0, 1, 2}, 0));
    platform::WriteWholeFile(folder / "Huge.ter", screentest::MapBytes(96, 96, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0));
    platform::WriteWholeFile(folder / "broken.ter", std::vector<uint8_t>{'n', 'o'});
    // The reader gives every map a description, so its absence from the notes shows that this
    // screen leaves it out. The reader is global, hence the reset in the destructor.
    ui::SetScenarioTextReader([](const std::filesystem::path&) { return std::string("Prenez la tour"); });
  }
  ~NetScenarioChoice() override { ui::SetScenarioTextReader(nullptr); }
  // The mixed separators are deliberate input: GetPath has to return this folder text unchanged
  // with the file name behind it.
  std::string StartFolder() const { return temp.path().string() + "/Custom\\"; }
  // Clicks the row showing `text`.
  void ClickRow(const CScenarioDlg& d, const std::string& text) {
    for (int i = 0; i < d.games.GetCount(); ++i) {
      std::string row;
      d.games.GetText(i, row);
      // The click lands 4 pixels into row i, counted from a first row that starts at 20. If no row
      // has the text nothing is clicked, and only the expectations of a later step notice.
      if (row == text) Click(d.games.ClientToScreen(platform::Point{40, 20 + i * d.games.GetRowPitch() + 4}));
    }
  }
  std::string Notes(const CScenarioDlg& d) const {
    std::string all;
    for (int i = 0; i < d.notes.GetCount(); ++i) all += d.notes.GetItem(i)->text + "|";
    return all;
  }
  testsupport::TempDir temp;
};

TEST_F(NetScenarioChoice, ShowsNotesRefusesHugeMapsAndHandsBackTheChoice) {
  CScenarioDlg d(nullptr, nullptr, StartFolder(), "ter");
  // Each step acts, and the following one checks the outcome, so the dialog has handled the click
  // before its notes are read.
  const int result = RunModal(d, {[&] { ClickRow(d, "broken.ter"); },
                                  [&] {
                                    EXPECT_EQ(Notes(d), "broken.ter|Impossible de lire cette carte.|");
                                    ClickRow(d, "Huge.ter");
                                  },
                                  [&] { ClickCentre(d.ok); },  // nine players: not for a lobby
                                  [&] {
                                    // The OK on the nine-player map must have left the dialog
                                    // open.
                                    EXPECT_TRUE(d.IsCreated());
                                    ClickRow(d, "Coast.ter");
                                  },
                                  [&] {
                                    // No description in this screen's notes.
                                    EXPECT_EQ(Notes(d), "Coast.ter|Carte : 64 x 48|Joueurs : 3|");
                                    ClickCentre(d.ok);
                                  }});
  EXPECT_EQ(result, ui::kIdOk);
  std::string file, path;
  ASSERT_EQ(d.GetFileName(file), 1);
  EXPECT_EQ(file, "Coast.ter");
  ASSERT_EQ(d.GetPath(path), 1);
  EXPECT_EQ(path, StartFolder() + "Coast.ter");

  CScenarioDlg back(nullptr, nullptr, StartFolder(), "ter");
  // Escape cancels, and after a cancel neither getter may report a choice.
  EXPECT_EQ(RunModal(back, {[&] { screen.video().PressKey(platform::vk::kEscape); }}), ui::kIdCancel);
  EXPECT_EQ(back.GetFileName(file), 0);
  EXPECT_EQ(back.GetPath(path), 0);
}

}  // namespace
