// The network start screens on the sample data set, compared with their
// golden pictures: the connection screen, the session list showing a game
// of a host on 127.0.0.1, and the host lobby with two players; and the
// texts and skins those screens name.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/ExternalStrings.h"
#include "data/MapFilePeek.h"
#include "data/Vaultix.h"
#include "gfx/WskImage.h"
#include "screens/ConnectionDlg.h"
#include "screens/HostLobbyDlg.h"
#include "screens/SessionListDlg.h"
#include "screens/WaitWnd.h"
#include "tests/net/SessionFixture.h"
#include "tests/screens/StartScreenFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/SampleArchiveReader.h"
#include "tests/support/SampleSet.h"
#include "ui/GuiScript.h"
#include "ui/SkinCtrl.h"

namespace {

using testsupport::ReadFromSampleArchive;

// Puts the sample data set in place of process-wide state for the length of one test: the bitmap
// prefix, the external strings, the archive pointer and the image member reader. TearDown puts the
// former reader back and clears the other three.
class NetSampleScreens : public ::testing::Test {
 protected:
  NetSampleScreens() : screen_(platform::Mode565(800, 600)), archive_(kVaultixVersion), script_("INTERF.CFG") {}

  // The script is loaded first because the bitmap prefix and the external strings are both taken
  // from it. A failed ASSERT leaves SetUp at once, and gtest then skips the test body, so a
  // missing data set shows up as a setup failure.
  void SetUp() override {
    dir_ = testsupport::SampleSet();
    ASSERT_FALSE(dir_.empty());
    ASSERT_EQ(script_.Load(dir_), 1);
    ASSERT_NE(script_.FindPath(0), nullptr);
    ui::SkinCtrl_SetBitmapPrefix(*script_.FindPath(0));
    data::SetExternalStrings(std::make_unique<data::CExternalStrings>(script_.GetString()));
    ASSERT_EQ(archive_.OpenArchive(dir_ / "ORLO00.BIG"), kVaultixOk);
    // The pointer is set before the sample reader is installed, and TearDown clears it only after
    // the former reader is back. The sample reader is thus never installed while the pointer is
    // null.
    testsupport::g_sampleArchive = &archive_;
    previous_ = CWskImage::GetMemberReader();
    CWskImage::SetMemberReader(ReadFromSampleArchive);
  }
  void TearDown() override {
    CWskImage::SetMemberReader(previous_);
    testsupport::g_sampleArchive = nullptr;
    data::SetExternalStrings(nullptr);
    ui::SkinCtrl_SetBitmapPrefix("");
  }
  platform::RgbImage Shot() {
    screen_.system().Present();
    return screen_.system().Screenshot();
  }
  // Runs `dialog` polling the sessions on every idle pass; each step once
  // its condition holds, then the shot, then the dialog ends.
  platform::RgbImage RunAndShoot(ui::CMenuDialog& dialog, std::vector<std::function<bool()>> steps,
                                 const std::vector<CGameSession*>& sessions) {
    platform::RgbImage shot;
    size_t next = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The handler captures locals of this function by reference, so it has to be removed again
    // before the function returns.
    screen_.system().SetIdleHandler([&] {
      for (CGameSession* s : sessions) s->Poll();
      for (nettest::Node* n : nodes_) n->Pump();
      // Ending with 99 makes the EXPECT_EQ on DoModal fail, so a condition that never comes true
      // ends the test after ten seconds instead of hanging it. The returned picture is then still
      // empty.
      if (std::chrono::steady_clock::now() > until) return dialog.EndDialog(99);
      // At most one step is tried on each pass, and the shot waits for a later pass than the last
      // step. Two steps give a shot on the third pass at the earliest; an empty list gives it on
      // the first.
      if (next < steps.size()) {
        if (steps[next]()) ++next;
        return;
      }
      shot = Shot();
      dialog.EndDialog(98);
    });
    EXPECT_EQ(dialog.DoModal(), 98);
    screen_.system().SetIdleHandler(nullptr);
    return shot;
  }
  static void ExpectGolden(const char* name, const platform::RgbImage& shot) {
    testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/screens/golden") / name, shot);
  }

  testsupport::HeadlessScreen screen_;
  CVaultix archive_;
  ui::CGuiScript script_;
  std::filesystem::path dir_;
  WskMemberReader previous_ = nullptr;
  std::vector<nettest::Node*> nodes_;
};

TEST_F(NetSampleScreens, TextsAndSkinsOfTheNetworkScreensArePresent) {
  for (int n : {6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 17,  22,  23,  28, 29,
                56, 69, 77, 78, 80, 81, 82, 83, 84, 95, 100, 147, 151, 153})
    EXPECT_NE(data::ExternalStrings()->Find(n), nullptr) << n;
  EXPECT_EQ(*data::ExternalStrings()->Find(144 + kProviderTcpIp), "TCP/IP");
  struct Skin {
    std::string name;
    int w, h;
  };
  std::vector<Skin> skins = {{std::string(screens::wait::kPicture), 512, 360},
                             {"StrtSltU", 328, 23},
                             {"StrtMBox", 494, 35},
                             {"StrtBox5", 494, 99},
                             {"StrtCBox", 697, 244},
                             {"StrtBox3", 335, 303},
                             {"StrtBt3U", 160, 32}};
  // This adds eleven icons, StrtIc17 to StrtIc27. StrtIc04 is added by hand because to_string
  // would give "4" without the leading zero.
  for (int n = 17; n <= 27; ++n) skins.push_back({"StrtIc" + std::to_string(n), 16, 16});
  skins.push_back({"StrtIc04", 16, 16});
  for (const Skin& s : skins) {
    CWskImage image;
    ui::CSkinCtrl ctrl;
    ctrl.LoadBitmap(s.name, &image);
    // Fatal, since the frame size can only be compared for an image that was loaded.
    ASSERT_TRUE(image.IsLoaded()) << s.name;
    WskFrameInfo info;
    image.GetFrameInfo(&info);
    EXPECT_EQ(info.width, s.w) << s.name;
    EXPECT_EQ(info.height, s.h) << s.name;
  }
}

TEST_F(NetSampleScreens, ConnectionAndSessionListLookLikeTheirGoldenPictures) {
  CGameSession session(nettest::TestApp(), nettest::LocalSettings());
  screens::CConnectionDlg connection(&session, "Bert", nullptr, 1);
  // With no steps and no sessions the picture is taken on the first idle pass.
  ExpectGolden("NetConnection.tga", RunAndShoot(connection, {}, {}));

  nettest::Node host("Anna");
  ASSERT_EQ(host.session.CreateSession("Coast", "Anna", 4, 64, 48, "Une baie"), 1);
  // nodes_ holds plain pointers and owns nothing. The host is a local of this test, so the list is
  // emptied before the host goes out of scope.
  nodes_ = {&host};
  // The providers have to be listed before Link() is used, because a session that was never asked
  // for them has no link.
  session.EnumServiceProviders();
  session.Link()->SetTcpAddress("127.0.0.1", host.session.Link()->DiscoveryPort());
  // Both ends run on this one thread, so the client's link polls the host whenever it idles;
  // otherwise the host could not answer during such a wait.
  session.Link()->SetIdleHook([&] { host.session.Poll(); });
  screens::CSessionListDlg list(&session, "Bert", kProviderTcpIp, nullptr, 1);
  // The step fails until the search has found exactly one game, then selects its row so that the
  // picture shows the list with a selection.
  const platform::RgbImage shot = RunAndShoot(list, {[&] {
                                                if (list.games.GetCount() != 1) return false;
                                                list.games.SetCurSel(0, 1);
                                                return true;
                                              }},
                                              {&session});
  ExpectGolden("NetSessionList.tga", shot);
  nodes_.clear();
}

TEST_F(NetSampleScreens, HostLobbyWithTwoPlayersLooksLikeItsGoldenPicture) {
  CGameSession session(nettest::TestApp(), nettest::LocalSettings());
  session.EnumServiceProviders();
  std::string name = "Anna";
  session.InitConnection(kProviderTcpIp, nullptr, &name);
  // The first sample map of the custom folder (by name) that a lobby holds.
  std::vector<std::filesystem::path> maps;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "Custom"))
    if (entry.path().extension() == ".ter") maps.push_back(entry.path());
  // directory_iterator gives entries in no fixed order. Sorting makes the choice of map, and with
  // it the golden picture, the same on each run.
  std::sort(maps.begin(), maps.end());
  std::string map;
  for (const auto& m : maps) {
    data::MapPlayersPeek peek;
    // map.empty() keeps the first match and spares the later files a read. At least two players
    // are needed for Anna and Bert, and eight is the most a lobby holds.
    if (map.empty() && data::MapFile_PeekPlayers(m, peek) && peek.playerCount >= 2 && peek.playerCount <= 8)
      map = m.string();
  }
  ASSERT_FALSE(map.empty()) << "no network map in the sample set";
  screens::CHostLobbyDlg lobby("Coast", map, "Anna", &session, nullptr);
  // Declared outside the step so that Bert lives until the shot is taken, and after the session so
  // that he is destroyed first: his idle hook refers to that session.
  std::unique_ptr<nettest::Node> bert;
  const platform::RgbImage shot =
      RunAndShoot(lobby,
                  {[&] {
                     bert = std::make_unique<nettest::Node>("Bert");
                     // The join runs inside the host's own idle handler, so nobody else polls the
                     // host meanwhile. The hook does it while Bert waits for the answer.
                     bert->session.Link()->SetIdleHook([&] { session.Poll(); });
                     nodes_ = {bert.get()};
                     // Any result other than 1 makes the step run again on the next pass, with a
                     // fresh node in place of the old one.
                     return bert->session.JoinAddress("127.0.0.1", session.Link()->GamePort()) == 1;
                   },
                   [&] { return lobby.Model().Row(1).text == "Bert"; }},
                  {&session});
  nodes_.clear();
  ExpectGolden("NetHostLobby.tga", shot);
}

}  // namespace
