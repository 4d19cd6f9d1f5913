// The text entry field: typing, the caret keys and a click edit the text;
// Shift selections, double clicks and Ctrl shortcuts change nothing; Enter
// released alone ends the entry with one notification; the text stops at
// the right edge; each change redraws the field through the dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/Keys.h"
#include "tests/support/Golden.h"
#include "tests/ui/SkinFixtures.h"
#include "ui/DialogTemplate.h"
#include "ui/MenuDialog.h"
#include "ui/SkinEdit.h"

namespace {

using namespace skintest;
namespace vk = platform::vk;

// Template number and item id used by the tests below; the dialog reports the Enter notification
// under kFieldId and the edit's updates under ui::kEditChildId.
constexpr int kEditTemplate = 9105;
constexpr int kFieldId = 1143;

// Hosts the one field under test and records each control command as an id and code pair, which
// Count later searches.
class CEditDialog : public ui::CMenuDialog {
 public:
  // BindItem runs in the constructor body, where field is already constructed, so its address can
  // be handed over before Create.
  CEditDialog() : CMenuDialog(kEditTemplate, nullptr) { BindItem(kFieldId, &field); }
  int OnInitDialog() override {
    CMenuDialog::OnInitDialog();
    SetBackgroundImage("TstFond");
    ui::SkinBackBuffer* b = BackBufferPtr();
    // The qualified name picks the CSkinTextButton version of CreateFont; the plain call on the
    // next line is looked up from CSkinEdit.
    field.CSkinTextButton::CreateFont("Arial", 10, false, true);
    field.CreateFont("Arial", 10, false, true);
    field.SetTextColor(0xFFFF);
    // The layout test relies on this 6 and on the 9 of the padding below: it expects the caption
    // frame to be wider than 6 + 18.
    field.SetEditOffset(6, 0);
    field.SetCaptionPadding({0, 9});
    attached = field.Attach(b, "TstBox3", ui::kEditChildId);
    AddControl(&field);
    return 1;
  }
  std::vector<std::pair<int, int>> commands;
  ui::CSkinEdit field;
  // Stays -1 until OnInitDialog has run, so Open's check for 1 also fails when initialisation
  // never got that far.
  int attached = -1;

 protected:
  bool OnControlCommand(int id, int code) override {
    commands.emplace_back(id, code);
    return true;
  }
};

class SkinEditFixture : public ::testing::Test {
 protected:
  SkinEditFixture() : screen_(platform::Mode565(320, 200)), strings_({}) {
    // gtest builds a new fixture for each test while the registered template stays, so it is
    // registered only when it cannot be found.
    if (!ui::FindDialogTemplate(kEditTemplate))
      ui::RegisterDialogTemplate(
          ui::DialogTemplate{kEditTemplate,
                             "",
                             10,
                             10,
                             240,
                             60,
                             {ui::DialogItem{kFieldId, ui::DialogItemClass::Button, "Nom", 10, 20, 200, 22}}});
    // Both pictures must be in the archive before Open, because OnInitDialog names them. Their
    // sizes equal the template's: 240 x 60 for the dialog, 200 x 22 for the field.
    archive_.Add("TstFond", BoxImage(240, 60, {30, 40, 90}, {200, 200, 220}));
    archive_.Add("TstBox3", BoxImage(200, 22, {60, 50, 30}, {220, 180, 40}));
  }
  // Returns void because the ASSERT macros leave the function with a plain return.
  void Open() {
    ASSERT_EQ(dialog_.Create(nullptr), 1);
    ASSERT_EQ(dialog_.attached, 1);
    dialog_.field.SetFocus();
    screen_.Pump();
    // Drops whatever creation and focus may have reported, so that counts start from zero.
    dialog_.commands.clear();
  }
  int Count(int id, int code) const {
    int n = 0;
    // The && binds tighter than +=, so each command adds 1 when both id and code match and 0
    // otherwise.
    for (const auto& c : dialog_.commands) n += c.first == id && c.second == code;
    return n;
  }
  std::string Text() const { return dialog_.field.EditBox().EditText(); }
  void Hold(uint32_t key, bool down) { screen_.video().Key(key, down); }

  // Members are destroyed in reverse order: the dialog goes first, while the strings, the images
  // and the screen it uses still exist.
  testsupport::HeadlessScreen screen_;
  MemoryArchive archive_;
  ScopedStrings strings_;
  CEditDialog dialog_;
};

// One scripted step: a key held down or let go, a press and release, or text.
struct Step {
  // Down, Up and Press read key; Type reads text.
  enum Kind { Down, Up, Press, Type } kind;
  uint32_t key = 0;
  std::string text;
};
Step Dn(uint32_t key) { return {Step::Down, key, {}}; }
Step Rel(uint32_t key) { return {Step::Up, key, {}}; }
Step Hit(uint32_t key) { return {Step::Press, key, {}}; }
Step Txt(const char* text) { return {Step::Type, 0, text}; }

TEST_F(SkinEditFixture, KeyTable) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* text;
    int entered;  // 0x602 notifications
  };
  // The caret row traced: "abc", Left puts the caret before c, Backspace leaves "ac", Home and
  // Delete leave "c", Right and X give "cX", End and Y give "cXY". In the Ctrl row the v typed
  // under Ctrl is dropped and Left does not move the caret, so the final c lands behind "ab".
  const Case cases[] = {
      {"typing", {Txt("Nord")}, "Nord", 0},
      {"Enter alone", {Txt("ab"), Hit(vk::kReturn)}, "ab", 1},
      {"Shift+Enter", {Dn(vk::kShift), Hit(vk::kReturn), Rel(vk::kShift)}, "", 0},
      {"Ctrl+Enter", {Dn(vk::kControl), Hit(vk::kReturn), Rel(vk::kControl)}, "", 0},
      {"Ctrl+V and Ctrl+C",
       {Txt("ab"), Dn(vk::kControl), Dn('V'), Txt("v"), Rel('V'), Hit('C'), Hit(vk::kLeft), Rel(vk::kControl),
        Txt("c")},
       "abc",
       0},
      {"Shift+arrows",
       {Txt("abcd"), Dn(vk::kShift), Hit(vk::kLeft), Hit(vk::kHome), Rel(vk::kShift), Txt("X")},
       "abcdX",
       0},
      {"caret keys and deletion",
       {Txt("abc"), Hit(vk::kLeft), Txt("\b"), Hit(vk::kHome), Hit(vk::kDelete), Hit(vk::kRight), Txt("X"),
        Hit(vk::kEnd), Txt("Y")},
       "cXY",
       0},
      {"Backspace at the start and Delete at the end",
       {Txt("ab"), Hit(vk::kDelete), Hit(vk::kHome), Txt("\b")},
       "ab",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one dialog, so the text of the row before is emptied here. On the first row
    // this runs before the dialog is created.
    dialog_.field.SetEditText("", 1);
    if (!dialog_.IsCreated()) Open();
    // Cleared after the text was emptied, so that a notification from that change is not counted
    // for this row.
    dialog_.commands.clear();
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::Down:
          Hold(s.key, true);
          break;
        case Step::Up:
          Hold(s.key, false);
          break;
        case Step::Press:
          screen_.video().PressKey(s.key);
          break;
        case Step::Type:
          screen_.video().Type(s.text);
          break;
      }
      // Pumping after each step has it handled before the next one changes the key state.
      screen_.Pump();
    }
    EXPECT_EQ(Text(), c.text);
    // The two rows that expect an empty text type nothing, so the check below demands that they
    // send no update; the other rows need at least one.
    EXPECT_EQ(Count(kFieldId, ui::en::kEntered), c.entered);
    // Every change told the dialog, which redrew the field.
    EXPECT_EQ(Count(ui::kEditChildId, ui::en::kUpdate) > 0, std::string(c.text) != "");
  }
}

TEST_F(SkinEditFixture, LayoutPlacesTheEditRightOfTheCaptionAndMovesItAlong) {
  Open();
  const platform::Rect frame = dialog_.field.GetRectInParent();
  const platform::Rect edit = dialog_.field.EditBox().WindowRect();
  EXPECT_EQ(frame.left, 10);
  EXPECT_EQ(edit.left, frame.right);  // caption + padding + offset
  // The edit ends where the template item does: left 10 + width 200.
  EXPECT_EQ(edit.right, 210);
  // 6 is the edit offset and 18 twice the padding of 9; the frame must exceed their sum, so the
  // caption text has to add width of its own.
  EXPECT_GT(frame.Width(), 6 + 18);
  dialog_.field.MoveTo(20, 30, 1);
  const platform::Rect moved = dialog_.field.GetRectInParent();
  EXPECT_EQ(moved.left, 20);
  EXPECT_EQ(dialog_.field.EditBox().WindowRect().left, moved.right);
  EXPECT_EQ(dialog_.field.EditBox().WindowRect().top, 30);
  EXPECT_EQ(dialog_.field.EditBox().WindowRect().Width(), edit.Width());
}

TEST_F(SkinEditFixture, TypingStopsAtTheRightEdgeAndAClickPlacesTheCaret) {
  Open();
  // Far more wide letters than a field of 200 pixels can show, so the limit is certain to be met.
  screen_.video().Type(std::string(200, 'W'));
  screen_.Pump();
  const std::string full = Text();
  ASSERT_FALSE(full.empty());
  EXPECT_LT(full.size(), 200u);
  // Together the two checks pin the limit: the text fits, and one more W would not, so typing
  // stopped neither late nor early.
  EXPECT_TRUE(dialog_.field.EditBox().Fits(full));
  EXPECT_FALSE(dialog_.field.EditBox().Fits(full + "W"));

  dialog_.field.SetEditText("abcdef", 1);
  // Clicks are given in screen coordinates, hence ScreenRect and not the WindowRect of the layout
  // test.
  const platform::Rect edit = dialog_.field.EditBox().ScreenRect();
  // Shift held: the click is swallowed, the caret stays at the end.
  Hold(vk::kShift, true);
  screen_.video().Click({edit.left, edit.top + 5});
  screen_.Pump();
  Hold(vk::kShift, false);
  screen_.Pump();
  EXPECT_EQ(dialog_.field.EditBox().Caret(), 6);
  screen_.clock().Advance(1000);  // not a double click, which is ignored
  screen_.video().Click({edit.left, edit.top + 5});
  screen_.Pump();
  EXPECT_EQ(dialog_.field.EditBox().Caret(), 0);
  // The X shows that the click moved the place of insertion, not just the number that Caret
  // returns.
  screen_.video().Type("X");
  screen_.Pump();
  EXPECT_EQ(Text(), "Xabcdef");

  // Filled beforehand to show that an empty field returns 0 and still overwrites the caller's
  // string.
  std::string out = "keep";
  dialog_.field.SetEditText("", 1);
  EXPECT_EQ(dialog_.field.GetEditText(out), 0);
  EXPECT_EQ(out, "");
}

// A shorter text leaves no trace of the longer one: the field looks as if
// it had been given the short text at once.
TEST_F(SkinEditFixture, ANewTextRedrawsWithoutTracesOfTheOld) {
  Open();
  // The caption frame and the edit lie side by side; the union catches traces left in either.
  const platform::Rect field = dialog_.field.ScreenRect().Union(dialog_.field.EditBox().ScreenRect());
  auto shot = [&] {
    // Pending redraws must be handled and presented before the screenshot, or it would show the
    // earlier text.
    screen_.Pump();
    screen_.system().Present();
    return testsupport::CropRgb(screen_.system().Screenshot(), field);
  };
  dialog_.field.SetEditText("i", 1);
  const platform::RgbImage fresh = shot();
  dialog_.field.SetEditText("WWWWWWWW", 1);
  const platform::RgbImage wide = shot();
  // Proves that the picture follows the text; without this the equality below could hold for a
  // field that never redraws.
  EXPECT_NE(wide.rgb, fresh.rgb);
  dialog_.field.SetEditText("i", 1);
  EXPECT_EQ(shot().rgb, fresh.rgb);
  // Typing and deleting back ends where it began too.
  screen_.video().Type("WW\b\b");
  EXPECT_EQ(shot().rgb, fresh.rgb);
}

}  // namespace
