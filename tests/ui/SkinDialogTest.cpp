// The dialog bases: back-buffer size, image names, the open-dialog list,
// scaling to the design metrics, keys, centring, the map-header read and
// rectangle-wise repainting.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "tests/ui/TestDialog.h"
#include "ui/DialogTemplate.h"

namespace {

using namespace skintest;

// Builds dialogs from registered templates and checks how they size, scale, centre, pass on keys
// and repaint. This helper registers a new template of a given size for each call, while the other
// tests use the common test dialog. Tests read positions from the child windows, pixels from the
// back buffer or the surface, and image requests from the memory archive. The dialog base units
// are global state and are put back after each test.
int SizedTemplate(int cx, int cy) {
  // The counter lives across calls, so no id is registered twice by this helper.
  static int next = 9100;
  ui::DialogTemplate t;
  t.id = next++;
  t.cx = cx;
  t.cy = cy;
  // The four numbers are x, y, width and height: 10, 20, 30, 40 becomes the rectangle 10, 20, 40,
  // 60 at base units of 4 by 8.
  t.items = {ui::DialogItem{1, ui::DialogItemClass::Static, "", 10, 20, 30, 40},
             ui::DialogItem{2, ui::DialogItemClass::Button, "", 3, 5, 7, 9}};
  EXPECT_TRUE(ui::RegisterDialogTemplate(t));
  return t.id;
}

class SkinDialogFixture : public ::testing::Test {
 protected:
  SkinDialogFixture() : strings_(TestStrings()) { PrepareTestDialog(archive_); }
  // One test enlarges the base units. With 4 by 8 restored, a dialog unit is one pixel again,
  // which the sizes expected elsewhere rely on.
  ~SkinDialogFixture() override { ui::SetDialogBaseUnits({4, 8}); }
  testsupport::HeadlessScreen screen_;
  MemoryArchive archive_;
  ScopedStrings strings_;
};

// An odd width is rounded up and an even one kept: 639 gives 640 and 640 stays. The height is
// always cy + 1, so 479 gives 480.
TEST_F(SkinDialogFixture, BackBufferIsEvenWideAndOneLineTaller) {
  struct Case {
    int cx, cy, w, h;
  } cases[] = {{639, 479, 640, 480}, {640, 480, 640, 481}, {1, 1, 2, 2}};
  for (const Case& c : cases) {
    ui::CSkinDialog dialog(SizedTemplate(c.cx, c.cy), nullptr, 0, 0, 0, false);
    ASSERT_EQ(dialog.Create(nullptr), 1);
    EXPECT_EQ(dialog.BackBufferPtr()->Width(), c.w);
    EXPECT_EQ(dialog.BackBufferPtr()->Height(), c.h);
  }
}

TEST_F(SkinDialogFixture, ImageNamesGetTheExtensionOnce) {
  ui::CSkinDialog dialog(kTestTemplate, nullptr, 0, 0, 0, false);
  CWskImage image;
  // The extension is recognised in capitals too, and the name is then passed on as written.
  dialog.LoadImageFile(image, "TstFond.WSK");
  EXPECT_EQ(archive_.LastName(), "Skins\\TstFond.WSK");
  EXPECT_TRUE(image.IsLoaded());
  dialog.LoadImageFile(image, "TstImg");
  EXPECT_EQ(archive_.LastName(), "Skins\\TstImg.wsk");
  // The count is taken first because an empty name must not reach the archive at all, and LastName
  // alone could not show that.
  const int reads = archive_.Reads();
  dialog.LoadImageFile(image, "");
  EXPECT_EQ(archive_.Reads(), reads);
}

TEST_F(SkinDialogFixture, DestroyingEveryListedDialogInOneWalk) {
  for (int i = 0; i < 3; ++i) {
    // Allocated with new and never deleted here, since Destroy deletes the object.
    auto* d = new ui::CSkinDialog(kTestTemplate, nullptr, 0, 0, 0, true);
    ASSERT_EQ(d->Create(nullptr), 1);
  }
  // A dialog that was never made modeless is not listed.
  ui::CSkinDialog other(kTestTemplate, nullptr, 0, 0, 0, false);
  EXPECT_EQ(ui::OpenDialogList::Count(), 3);
  int visited = 0;
  for (ui::OpenDialogList::Entry* e = ui::OpenDialogList::Head(); e;) {
    ui::CSkinDialog* d = e->dialog;
    d->Destroy();  // deletes itself and unlinks `e`
    ++visited;
    // The entry is read after its dialog has gone, so an unlinked entry has to stay readable and
    // keep its next pointer for this walk to work.
    e = e->next;
  }
  EXPECT_EQ(visited, 3);
  EXPECT_EQ(ui::OpenDialogList::Count(), 0);
}

TEST_F(SkinDialogFixture, ScalingToTheDesignMetrics) {
  const int id = SizedTemplate(100, 80);
  {
    // Design metrics for kind 1: nothing moves.
    ui::CSkinDialog d(id, nullptr, 0, 0, 0, false);
    ASSERT_EQ(d.Create(nullptr), 1);
    d.ScaleToDesign(1);
    EXPECT_EQ(d.FindChild(1)->WindowRect(), (platform::Rect{10, 20, 40, 60}));
    d.ScaleToDesign(0);  // 1.5 by 1.625
    // The top is 20 * 1.625 = 32.5, cut to 32, and the bottom 60 * 1.625 = 97.5, cut to 97.
    EXPECT_EQ(d.FindChild(1)->WindowRect(), (platform::Rect{15, 32, 60, 97}));
    EXPECT_EQ(d.ClientRect(), (platform::Rect{0, 0, 150, 130}));
  }
  {
    // A display whose dialog units are larger: kind 1 brings the pixels back to the units.
    ui::SetDialogBaseUnits({6, 12});
    ui::CSkinDialog d(id, nullptr, 0, 0, 0, false);
    ASSERT_EQ(d.Create(nullptr), 1);
    // Units of 6 by 12 enlarge both axes by 1.5: 10 becomes 15 and 20 becomes 30.
    EXPECT_EQ(d.FindChild(1)->WindowRect(), (platform::Rect{15, 30, 60, 90}));
    d.ScaleToDesign(1);
    EXPECT_EQ(d.FindChild(1)->WindowRect(), (platform::Rect{10, 20, 40, 60}));
    // Products truncate: 4.5 px became 4, and 4 * 2/3 becomes 2.
    EXPECT_EQ(d.FindChild(2)->WindowRect(), (platform::Rect{2, 4, 9, 13}));
  }
}

TEST_F(SkinDialogFixture, KeysOfAModelessDialogAreNotConsumed) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  // This dialog has no owner to hand keys to, and still neither Escape nor Return closes or hides
  // it.
  dialog.Send(platform::msg::kKeyDown, platform::vk::kEscape);
  dialog.Send(platform::msg::kKeyDown, platform::vk::kReturn);
  EXPECT_TRUE(dialog.IsCreated());
  EXPECT_TRUE(dialog.IsShown());
  // WM_CLOSE destroys a modeless menu dialog.
  dialog.Send(platform::msg::kClose);
  EXPECT_FALSE(dialog.IsCreated());
}

TEST_F(SkinDialogFixture, CentringInARectangle) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  const platform::Rect before = dialog.ScreenRect();
  // With no centre rectangle set, the call leaves the dialog where it is.
  dialog.CenterInRect();
  EXPECT_EQ(dialog.ScreenRect(), before);
  dialog.SetCenterRect({0, 0, 400, 300});
  dialog.CenterInRect();
  // The dialog is 200 x 140, so it lands at (400 - 200) / 2 = 100 and (300 - 140) / 2 = 80.
  EXPECT_EQ(dialog.ScreenRect(), (platform::Rect{100, 80, 300, 220}));
}

TEST_F(SkinDialogFixture, RepaintingARectangleThatMeetsNoControl) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  ui::SkinBackBuffer& b = *dialog.BackBufferPtr();
  const platform::Rect image = dialog.image.GetRectInParent();
  b.DisplayView().Row(150 - 20)[190] = 0x1234;                  // free area
  b.DisplayView().Row(image.top + 1)[image.left + 1] = 0x1234;  // under the image, outside the repaint
  // Only the first marker, at (190, 130), lies inside this rectangle. It must give way to the
  // background and the second must survive, which shows that the repaint stays within its bounds.
  dialog.RedrawArea({180, 125, 195, 135});
  EXPECT_EQ(b.DisplayView().Row(130)[190], b.BackgroundView().Row(130)[190]);
  EXPECT_EQ(b.DisplayView().Row(image.top + 1)[image.left + 1], 0x1234);
  // RedrawArea also presents: the window's surface holds the restored pixel without a pump.
  EXPECT_EQ(dialog.Surface()->At(190, 130), b.BackgroundView().Row(130)[190]);
}

TEST_F(SkinDialogFixture, TooltipsOfListedControls) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  dialog.push.SetTooltipByIndex(21, 0);
  ASSERT_NE(dialog.TooltipTextFor(&dialog.push), nullptr);
  EXPECT_EQ(*dialog.TooltipTextFor(&dialog.push), "Centre");
  EXPECT_EQ(dialog.push.GetTooltipNumber(), 21);
  // The dialog itself is not among the controls with a tooltip, so the lookup gives null.
  EXPECT_EQ(dialog.TooltipTextFor(&dialog), nullptr);
  dialog.check.SetTooltipText("Case", 1);
  ASSERT_NE(dialog.check.OwnTooltip(), nullptr);
  EXPECT_EQ(dialog.check.OwnTooltip()->text, "Case");
}

// A map header with `records` object records (owner byte at 30).
std::vector<uint8_t> MapFile(const std::vector<uint8_t>& owners, uint32_t sizeField = 0) {
  std::vector<uint8_t> bytes(940, 0);
  std::memcpy(bytes.data(), "QOLT", 4);
  bytes[6] = 64;
  bytes[8] = 32;
  // A sizeField of 0 stands for the true size, 52 bytes per record, so five owners give 260.
  // Another value is written as it is, whatever the records take up.
  const uint32_t size = sizeField ? sizeField : static_cast<uint32_t>(owners.size() * 52);
  // The records follow the 940 header bytes directly, so the offset equals the header's length.
  const uint32_t offset = 940;
  std::memcpy(&bytes[60], &size, 4);
  std::memcpy(&bytes[64], &offset, 4);
  for (uint8_t o : owners) {
    std::vector<uint8_t> record(52, 0);
    record[30] = o;
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

TEST_F(SkinDialogFixture, MapHeaderRead) {
  testsupport::TempDir dir;
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    const auto path = dir.path() / name;
    EXPECT_TRUE(platform::WriteWholeFile(path, bytes));
    return path;
  };
  CTestDialog dialog(nullptr);
  EXPECT_TRUE(dialog.ReadScenarioPlayers(write("a.ter", MapFile({0, 3, 3, 16, 200}))));
  // Five records give two players, so the count is not the number of records.
  EXPECT_EQ(dialog.Result().playerCount, 2);
  EXPECT_EQ(dialog.Result().mapWidth, 64);
  EXPECT_EQ(dialog.Result().mapHeight, 32);
  // The description bytes in this header are all zero, and the dialog reports a single space for
  // them.
  EXPECT_EQ(dialog.ScenarioDescription(), " ");
  // The damaged files are the peek's tests (tests/data); the dialog keeps its result.
  std::vector<uint8_t> bad = MapFile({1});
  bad[0] = 'X';
  EXPECT_FALSE(dialog.ReadScenarioPlayers(write("b.ter", bad)));
  EXPECT_EQ(dialog.Result().playerCount, 2);
}

}  // namespace

namespace {

// Records each key-down and still hands every message to the default handling, so it otherwise
// behaves as a plain window.
struct KeyOwner : platform::Window {
  std::vector<platform::WParam> keys;
  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == platform::msg::kKeyDown) keys.push_back(wParam);
    return DefaultProc(message, wParam, lParam);
  }
};

TEST_F(SkinDialogFixture, KeysOfAModelessDialogReachItsOwner) {
  // Declared before the dialog, so the owner outlives the window it owns.
  KeyOwner owner;
  ASSERT_TRUE(owner.Create(nullptr, {0, 0, 320, 200}, platform::ws::kPopup | platform::ws::kVisible));
  CTestDialog dialog(&owner);
  ASSERT_EQ(dialog.Create(&owner), 1);
  dialog.push.Send(platform::msg::kKeyDown, 'M');  // from a control, through the dialog
  dialog.Send(platform::msg::kKeyDown, platform::vk::kEscape);
  EXPECT_EQ(owner.keys, (std::vector<platform::WParam>{'M', platform::vk::kEscape}));
  EXPECT_TRUE(dialog.IsShown());
}

// Keeps only a reference to the window, which must outlive this object, and remembers the
// rectangle it was asked to paint.
struct PaintedLabel : ui::IDlgPaintable {
  explicit PaintedLabel(const platform::Window& w) : window(w) {}
  const platform::Window& PaintWindow() const override { return window; }
  void Paint(platform::Canvas& dc, const platform::Rect& rect) override {
    painted = rect;
    dc.Fill(rect, platform::Rgb(255, 0, 0));
  }
  const platform::Window& window;
  platform::Rect painted;
};

TEST_F(SkinDialogFixture, DialogKitPaintingGoesIntoTheBackBuffer) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  ui::SkinBackBuffer& b = *dialog.BackBufferPtr();
  PaintedLabel label(dialog.repeat);
  EXPECT_EQ(dialog.PaintLabel(label), 1);
  // The rectangle handed to Paint is in the dialog's coordinates, the same ones the back buffer
  // uses.
  EXPECT_EQ(label.painted, dialog.repeat.GetRectInParent());
  const platform::Rect r = label.painted;
  EXPECT_EQ(b.DisplayView().Row(r.top)[r.left], platform::PackPixel(b.DisplayView().format, 255, 0, 0));

  // A pressed button shows its down image centred and the overlay moved by the shift.
  CWskImage up, down, overlay;
  dialog.LoadImageFile(up, "TstBtU");
  dialog.LoadImageFile(down, "TstBtD");
  dialog.LoadImageFile(overlay, "TstMark");
  const platform::Rect p = dialog.push.GetRectInParent();  // 40 x 16; the mark is 8 x 8
  dialog.DrawButton(up, down, overlay, dialog.push, false, 2);
  // Centring puts the mark at (40 - 8) / 2 = 16 across and (16 - 8) / 2 = 4 down. Pressed with a
  // shift of 2 it starts at 18 and 6, so in both cases the row just above has to differ.
  const uint16_t markUp = b.DisplayView().Row(p.top + 4)[p.left + 16];
  EXPECT_NE(markUp, b.DisplayView().Row(p.top + 3)[p.left + 16]);
  dialog.DrawButton(up, down, overlay, dialog.push, true, 2);
  EXPECT_EQ(b.DisplayView().Row(p.top + 6)[p.left + 18], markUp);
  EXPECT_NE(b.DisplayView().Row(p.top + 5)[p.left + 18], markUp);
  // Nothing for a hidden window.
  dialog.push.Show(0, 0, 0);
  // The marker is set after hiding, so only DrawToggle could overwrite it.
  b.DisplayView().Row(p.top + 6)[p.left + 18] = 0x1234;
  dialog.DrawToggle(up, down, dialog.push, false);
  EXPECT_EQ(b.DisplayView().Row(p.top + 6)[p.left + 18], 0x1234);
}

}  // namespace
