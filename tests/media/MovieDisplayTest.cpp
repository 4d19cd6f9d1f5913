// The movie's display: the mode a movie's size asks for and its fall-back,
// the display's pixel format, a display of its own on the headless screen
// (pictures on screen at their times, Esc or a close ends the movie, the
// screen given back), a host's window left as it was, and the ring of
// decode targets.
#include <gtest/gtest.h>

#include <cmath>

#include "media/MovieAudioOut.h"
#include "media/MovieDisplay.h"
#include "media/MovieDisplayApi.h"
#include "media/MovieDisplayPlay.h"
#include "platform/File.h"
#include "platform/window/Keys.h"
#include "tests/media/MovieFixtures.h"
#include "tests/platform/HeadlessScreen.h"
#include "tests/support/TempDir.h"

namespace {

using namespace movie;

// Checks how a movie gets onto the screen, from the choice of mode to whole movies played on a
// display of their own. A display is given its size first, then a window, then its surfaces, and
// releasing the surfaces undoes what it set up. The tests run on a headless screen whose mode,
// windows and pixels can be read back, and the last one uses SDL's dummy drivers with real
// threads. Pictures seen on the screen are compared by hash with those the encoder's own decoder
// holds.
std::vector<platform::DisplayMode> Modes(std::initializer_list<std::pair<int, int>> sizes) {
  std::vector<platform::DisplayMode> out;
  for (auto [w, h] : sizes) out.push_back(platform::Mode565(w, h));
  return out;
}

TEST(MovieDisplayTest, DisplayModeForEachSize) {
  struct Case {
    int w, h;
    int dw, dh, x, y;
  };
  // The picture is centred in the chosen mode: 512 x 320 goes into 512 x 384, which leaves (384 -
  // 320) / 2 = 32 rows above it, and 900 x 700 in 1024 x 768 starts at 62, 34.
  for (const Case& c :
       {Case{640, 480, 640, 480, 0, 0}, Case{512, 320, 512, 384, 0, 32}, Case{640, 360, 640, 400, 0, 20},
        Case{320, 200, 320, 200, 0, 0}, Case{300, 220, 320, 240, 10, 10}, Case{400, 300, 400, 300, 0, 0},
        Case{720, 480, 800, 600, 40, 60}, Case{900, 700, 1024, 768, 62, 34}}) {
    const MovieDisplayPlacement p = Movie_DisplayFor(c.w, c.h);
    EXPECT_EQ(p.display, (platform::Size{c.dw, c.dh})) << c.w << "x" << c.h;
    EXPECT_EQ(p.at.x, c.x) << c.w;
    EXPECT_EQ(p.at.y, c.y) << c.w;
  }
}

TEST(MovieDisplayTest, PixelFormatDescriptions) {
  struct Case {
    int indexed;
    uint32_t r, g, b, a;
    bool ok;
    int bits, bytes, redShift, greenWidth;
    bool paletted;
  };
  // Shift and width come from the masks: 0xF800 begins at bit 11, and 0x07E0 has six bits. The
  // same 8-bit colour masks give 32 bits with an alpha mask and 24 without, and 15 bits still take
  // two bytes. A 4-bit palette or an empty green mask is refused.
  for (const Case& c :
       {Case{0, 0xF800, 0x07E0, 0x001F, 0, true, 16, 2, 11, 6, false},
        Case{0, 0x7C00, 0x03E0, 0x001F, 0, true, 15, 2, 10, 5, false},
        Case{0, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, true, 32, 4, 16, 8, false},
        Case{0, 0xFF0000, 0xFF00, 0xFF, 0, true, 24, 3, 16, 8, false}, Case{8, 0, 0, 0, 0, true, 8, 1, 0, 0, true},
        Case{4, 0, 0, 0, 0, false, 0, 0, 0, 0, false}, Case{0, 0xF800, 0, 0x001F, 0, false, 0, 0, 0, 0, false}}) {
    MoviePixelFormat f;
    ASSERT_EQ(Movie_DescribePixelFormat(c.indexed, c.r, c.g, c.b, c.a, &f), c.ok) << c.r;
    // A refused format makes no promise about f, so nothing in it is compared.
    if (!c.ok) continue;
    EXPECT_EQ(f.bits, c.bits);
    EXPECT_EQ(f.bytes, c.bytes);
    EXPECT_EQ(f.red.shift, c.redShift);
    EXPECT_EQ(f.green.width, c.greenWidth);
    EXPECT_EQ(f.paletted, c.paletted);
  }
}

TEST(MovieDisplayTest, OwnDisplaySetsTheModeAndGivesItBack) {
  struct Case {
    int w, h;
    std::vector<platform::DisplayMode> modes;
    int dw, dh, x, y;
  };
  const platform::DisplayMode desktop = platform::Mode565(1024, 768);
  for (const Case& c : {Case{640, 480, Modes({{640, 480}, {1024, 768}}), 640, 480, 0, 0},
                        Case{512, 320, Modes({{512, 384}, {1024, 768}}), 512, 384, 0, 32},
                        // The card refuses 800 x 600: 640 x 480, the picture at the corner.
                        Case{720, 480, Modes({{640, 480}, {1024, 768}}), 640, 480, 0, 0}}) {
    SCOPED_TRACE(c.w);
    // The display is declared after the screen and is therefore destroyed before it, also when an
    // ASSERT leaves the loop early.
    testsupport::HeadlessScreen screen(desktop, c.modes);
    CMovieDisplay d;
    ASSERT_EQ(d.SetDisplay(nullptr), 0);
    // A window cannot be made before the size is known, which is why SetSize has to come first.
    EXPECT_EQ(d.CreateDisplayWindow(nullptr), kMovieNoDisplaySize);
    d.SetSize(c.w, c.h, 16);
    ASSERT_EQ(d.CreateDisplayWindow(nullptr), 0);
    ASSERT_EQ(d.CreateFullScreenSurfaces(), 0);
    EXPECT_TRUE(d.ModeSetHere());
    EXPECT_EQ(screen.system().CurrentMode().width, c.dw);
    EXPECT_EQ(screen.system().CurrentMode().height, c.dh);
    // In the fall-back mode the picture is not centred: 720 columns on a 640 screen would start at
    // -40, so it begins at 0, 0.
    EXPECT_EQ(d.Destination().x, c.x);
    EXPECT_EQ(d.Destination().y, c.y);
    EXPECT_EQ(d.PixelBits(), 16);
    ASSERT_NE(d.Window(), nullptr);
    EXPECT_TRUE(d.Window()->Style() & platform::ws::kTopMost);
    EXPECT_EQ(d.Window()->ScreenRect(), (platform::Rect{0, 0, c.dw, c.dh}));
    // Releasing the surfaces also puts the desktop's mode back and removes the window that the
    // display made.
    EXPECT_EQ(d.ReleaseSurfaces(), 0);
    EXPECT_EQ(screen.system().CurrentMode(), desktop);
    EXPECT_TRUE(screen.system().TopLevels().empty());
  }
  // A 640-wide movie has no smaller fall-back.
  testsupport::HeadlessScreen screen(desktop, Modes({{1024, 768}}));
  CMovieDisplay d;
  d.SetSize(640, 480, 16);
  // The window is still made; the missing mode shows up when the surfaces are created.
  ASSERT_EQ(d.CreateDisplayWindow(nullptr), 0);
  EXPECT_EQ(d.CreateFullScreenSurfaces(), kMovieDisplayFailed);
}

TEST(MovieDisplayTest, HostWindowAndModeStayTheHosts) {
  testsupport::HeadlessScreen screen(platform::Mode555(800, 600));
  platform::Window host;
  ASSERT_TRUE(host.Create(nullptr, {0, 0, 800, 600}, platform::ws::kPopup | platform::ws::kVisible));
  CMovieDisplay d;
  d.SetSize(640, 480, 15);
  ASSERT_EQ(d.CreateDisplayWindow(&host), 0);
  // The host has already set the cooperative level. The surfaces made next must keep its 800 x 600
  // mode, although a movie of 640 x 480 would choose another one for itself.
  d.SetCooperativeLevelDone(true);
  ASSERT_EQ(d.CreateFullScreenSurfaces(), 0);
  EXPECT_FALSE(d.OwnsWindow());
  EXPECT_FALSE(d.ModeSetHere());
  // The depth is that of the host's 555 mode.
  EXPECT_EQ(d.PixelBits(), 15);
  EXPECT_EQ(screen.system().CurrentMode().width, 800);
  EXPECT_EQ(d.Present(nullptr, 640), kMovieNoArgument);
  EXPECT_EQ(d.ReleaseSurfaces(), 0);
  EXPECT_TRUE(host.IsCreated());
  EXPECT_EQ(screen.system().CurrentMode().width, 800);
}

TEST(MovieDisplayTest, PlainFunctionsOnAStandAloneObject) {
  testsupport::HeadlessScreen screen(platform::Mode565(640, 480));
  // A null handle is refused by every call.
  EXPECT_EQ(MovieDisplay_SetSize(nullptr, 640, 48, 16), kMovieNoArgument);
  EXPECT_EQ(MovieDisplay_CreateWindow(nullptr, nullptr), kMovieNoArgument);
  EXPECT_EQ(MovieDisplay_Present(nullptr, nullptr, 640), kMovieNoArgument);
  EXPECT_EQ(MovieDisplay_ReleaseSurfaces(nullptr), kMovieNoArgument);
  // This call returns a bit count and not a code, so a null handle gives 0.
  EXPECT_EQ(MovieDisplay_PixelBits(nullptr), 0);

  MovieDisplayHandle* d = MovieDisplay_Create();
  ASSERT_EQ(MovieDisplay_SetDisplay(d, nullptr), 0);
  ASSERT_EQ(MovieDisplay_SetSize(d, 320, 40, 16), 0);
  ASSERT_EQ(MovieDisplay_CreateWindow(d, nullptr), 0);
  ASSERT_EQ(MovieDisplay_CreateWindowedSurfaces(d), 0);
  EXPECT_EQ(MovieDisplay_PixelBits(d), 16);
  // Windowed: a window of the picture's size centred on the screen.
  ASSERT_EQ(screen.system().TopLevels().size(), 1u);
  // Centred on 640 x 480, the window starts at (640 - 320) / 2 = 160 and (480 - 40) / 2 = 220.
  EXPECT_EQ(screen.system().TopLevels()[0]->ScreenRect(), (platform::Rect{160, 220, 480, 260}));
  // The rows are 640 pixels apart although the movie is 320 wide: the last argument of Present is
  // the distance between rows in pixels, not the picture's width.
  const std::vector<uint16_t> picture(640 * 40, 0x07E0);
  EXPECT_EQ(MovieDisplay_Present(d, picture.data(), 640), 0);
  EXPECT_EQ(MovieDisplay_Flip(d), 0);
  {
    platform::FrameAccess frame = screen.system().LockFrame();
    // Row 230, column 200 lies inside the window, and row 210 lies above it and must stay black.
    EXPECT_EQ(frame.View().Row(230)[200], 0x07E0);
    EXPECT_EQ(frame.View().Row(210)[200], 0);
  }
  EXPECT_EQ(MovieDisplay_ReleaseSurfaces(d), 0);
  EXPECT_TRUE(screen.system().TopLevels().empty());
  MovieDisplay_Destroy(d);
}

class MovieOwnDisplayTest : public ::testing::Test {
 protected:
  // The fixture's pictures are 640 x 48 and are shown in the 640 x 400 mode, so that mode has to
  // be in the list. They are centred there, with the first row at (400 - 48) / 2 = 176.
  MovieOwnDisplayTest() : screen_(platform::Mode565(1024, 768), Modes({{640, 400}, {640, 480}, {1024, 768}})) {
    screen_.clock().SetDriverThread();
  }
  // Each call writes the same file again, so a test can have one such movie at a time.
  std::filesystem::path Movie(int pictures) {
    const auto p = dir_.path() / "own.zqs";
    EXPECT_TRUE(platform::WriteWholeFile(p, moviefixture::Make(pictures)));
    return p;
  }
  // The hash of the picture area of the screen.
  uint64_t ScreenPicture(platform::Point at) {
    platform::FrameAccess frame = screen_.system().LockFrame();
    const platform::PixelView v = frame.View();
    std::vector<uint16_t> rows;
    // Copies the rows one after another without the gaps a frame may have between them, because
    // the reference hashes are taken over pixels packed in this way.
    for (int y = 0; y < 48; ++y) rows.insert(rows.end(), v.Row(at.y + y) + at.x, v.Row(at.y + y) + at.x + 640);
    return moviefixture::Hash(rows.data(), rows.size());
  }
  testsupport::HeadlessScreen screen_;
  testsupport::TempDir dir_;
};

TEST_F(MovieOwnDisplayTest, PicturesReachTheScreenAtTheirTimes) {
  // Apart from picture 0 these are coded as changes to the picture before, so one that was skipped
  // or decoded wrongly would also spoil the hashes after it.
  const auto want = moviefixture::ReferenceHashes(30);
  std::vector<uint32_t> at;
  std::vector<uint64_t> seen;
  MovieSettings s;
  s.fullScreen = 1;
  // With dropping off, a late picture is still shown, and the count of 30 can be exact.
  s.dropLate = 0;
  MovieOwnDisplayRun run;
  ASSERT_EQ(Movie_PlayOnOwnDisplay(Movie(30), s, nullptr, &run,
                                   [&](int) {
                                     at.push_back(screen_.clock().NowMs());
                                     EXPECT_EQ(screen_.system().CurrentMode().height, 400);
                                     // The screen is read inside the callback, while this picture
                                     // is the one showing.
                                     seen.push_back(ScreenPicture({0, 176}));
                                   }),
            0);
  EXPECT_FALSE(run.stopped);
  EXPECT_EQ(run.counts.shown, 30);
  ASSERT_EQ(seen.size(), 30u);
  for (size_t k = 0; k < seen.size(); ++k) {
    EXPECT_EQ(seen[k], want[k]) << "picture " << k;
    // Times are counted from the first picture and rounded up one by one, so the rounding does not
    // add up: pictures 1, 2 and 3 come at 67, 134 and 200 ms.
    EXPECT_EQ(at[k] - at[0], uint32_t(std::ceil(k * 1000 / 15.0))) << "picture " << k;
  }
  // The screen is the desktop's again, the window gone.
  EXPECT_EQ(screen_.system().CurrentMode().width, 1024);
  EXPECT_TRUE(screen_.system().TopLevels().empty());
}

TEST_F(MovieOwnDisplayTest, EscOrACloseStopsTheMovie) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape);
    int shown = 0;
    MovieSettings s;
    MovieOwnDisplayRun run;
    ASSERT_EQ(Movie_PlayOnOwnDisplay(Movie(60), s, nullptr, &run,
                                     [&](int) {
                                       // The key or the close message is sent once, from within
                                       // the callback of the tenth picture, while the movie is
                                       // running.
                                       if (++shown != 10) return;
                                       if (escape)
                                         screen_.video().PressKey(platform::vk::kEscape);
                                       else
                                         screen_.system().TopLevels().back()->Post(platform::msg::kClose);
                                     }),
              0);
    EXPECT_TRUE(run.stopped);
    EXPECT_GE(run.counts.shown, 10);
    // Up to two more pictures may appear before the request takes effect.
    EXPECT_LE(run.counts.shown, 12);
    EXPECT_TRUE(screen_.system().TopLevels().empty());
  }
}

TEST_F(MovieOwnDisplayTest, DamagedMovieGivesItsCodeAndLeavesTheScreen) {
  const auto p = dir_.path() / "bad.zqs";
  // Twenty bytes are less than a header, so the movie is refused at the open. The mode and the
  // window list must then be as they were before.
  ASSERT_TRUE(platform::WriteWholeFile(p, std::vector<uint8_t>(20, 7)));
  EXPECT_LT(Movie_PlayOnOwnDisplay(p, MovieSettings{}, nullptr), 0);
  EXPECT_EQ(screen_.system().CurrentMode().width, 1024);
  EXPECT_TRUE(screen_.system().TopLevels().empty());
}

TEST_F(MovieOwnDisplayTest, RingAlternatesItsDecodeTargets) {
  for (int surfaces : {2, 3}) {
    std::vector<int> slots;
    MovieSettings s;
    s.surfaces = surfaces;
    // The result structure is optional, and null is passed for it here.
    ASSERT_EQ(Movie_PlayOnOwnDisplay(Movie(7), s, nullptr, nullptr, [&](int slot) { slots.push_back(slot); }), 0);
    // Picture k is decoded into slot (k + 1) modulo the number of surfaces: with three, picture 1
    // goes to slot 2 and picture 2 to slot 0.
    const std::vector<int> want =
        surfaces == 2 ? std::vector<int>{1, 0, 1, 0, 1, 0, 1} : std::vector<int>{1, 2, 0, 1, 2, 0, 1};
    EXPECT_EQ(slots, want) << surfaces;
  }
}

// The real screen and sound under SDL's dummy drivers, the player on its
// threads and the system clock: every picture reaches the screen in order.
TEST(MovieOwnDisplaySdlTest, ThreadsWithSoundOnTheDummyScreen) {
  // The last argument 0 keeps a driver already chosen in the environment. Both variables must be
  // set before SDL starts, as it reads them then.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto video = platform::CreateSdlVideo();
  ASSERT_NE(video, nullptr);
  platform::WindowSystem system(std::move(video));
  testsupport::TempDir dir;
  const auto path = dir.path() / "sdl.zqs";
  ASSERT_TRUE(platform::WriteWholeFile(path, moviefixture::Make(30, 48, 2)));
  CMovieAudioOut audio;
  ASSERT_TRUE(audio.Prepare());
  MovieSettings s;
  s.threaded = true;
  // On the system clock a busy machine can make pictures late, and dropping them would break the
  // count of 30.
  s.dropLate = 0;
  std::vector<int> slots;
  MovieOwnDisplayRun run;
  ASSERT_EQ(Movie_PlayOnOwnDisplay(path, s, &audio, &run, [&](int slot) { slots.push_back(slot); }), 0);
  EXPECT_FALSE(run.stopped);
  EXPECT_EQ(run.counts.shown, 30);
  ASSERT_EQ(slots.size(), 30u);
  // Two surfaces are in use here, so the slots alternate and each one is 1 minus the one before.
  for (size_t k = 1; k < slots.size(); ++k) EXPECT_EQ(slots[k], 1 - slots[k - 1]) << k;
  EXPECT_TRUE(system.TopLevels().empty());
}

}  // namespace
