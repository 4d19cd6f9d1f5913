/*
 * Edits the game options on two copies, given_ and edited_. The kRows table drives the template,
 * the bindings, the starting positions and the reading back, so one row index means the same
 * slider throughout. Control events copy the controls into edited_, and the sound ones also send
 * that block to the top-level window. GetOptions picks a copy by confirmed_. SetOptions has to
 * come before OnInitDialog, which loads the controls from edited_.
 */
#include "screens/OptionsDlg.h"

#include "shell/GameWnd.h"
#include "ui/DialogTemplate.h"

namespace screens {

namespace {

using ui::DialogItem;
using ui::DialogItemClass;
using namespace options;

constexpr int kCaptionFlags = ui::align::kVCenter;
constexpr int kCheckFlags = ui::align::kRight | ui::align::kVCenter;
constexpr int kGap = 5;
constexpr int kRange = 255, kPage = 16;

// Sliders in screen order with their captions and the values they set.
struct SliderRow {
  int label, slider;
  const char* caption;
  // A pointer to member lets one loop read or write a different option for each row, as in
  // edited_.*kRows[i].field.
  int32_t CGameOptions::*field;
  int top;
};
// The row order fixes the indexes into captions_ and sliders_, so those arrays must keep the same
// length as this table.
constexpr std::array<SliderRow, 5> kRows = {{
    {kMusicLabel, kMusic, "_48", &CGameOptions::music, 44},
    {kSoundFxLabel, kSoundFx, "_47", &CGameOptions::soundFx, 84},
    {kAmbianceLabel, kAmbiance, "_52", &CGameOptions::ambiance, 124},
    {kGameSpeedLabel, kGameSpeed, "_54", &CGameOptions::gameSpeed, 192},
    {kScrollSpeedLabel, kScrollSpeed, "_55", &CGameOptions::scrollSpeed, 232},
}};

ui::DialogTemplate OptionsTemplate() {
  ui::DialogTemplate t{ingame::kOptionsTemplate, "", 0, 0, 320, 376, {}};
  t.items.push_back(DialogItem{ingame::kTitleId, DialogItemClass::Static, "_46", 10, 8, 300, 30});
  for (const SliderRow& r : kRows) {
    t.items.push_back(DialogItem{r.label, DialogItemClass::Static, r.caption, 20, r.top, 280, 17});
    // The slider starts where its caption ends: the music caption at 44 is 17 high, so its slider
    // sits at 61.
    t.items.push_back(DialogItem{r.slider, DialogItemClass::ScrollBar, "", 12, r.top + 17, 296, 16});
  }
  t.items.push_back(DialogItem{kStereo, DialogItemClass::Button, "_53", 20, 164, 200, 22});
  const char* radios[3] = {"_49", "_50", "_51"};
  // The ids must be consecutive: the radios get 2903, 2904 and 2905, at heights 272, 294 and 316.
  for (int i = 0; i < 3; ++i)
    t.items.push_back(DialogItem{kResolution0 + i, DialogItemClass::Button, radios[i], 20, 272 + 22 * i, 200, 20});
  t.items.push_back(DialogItem{ui::kIdOk, DialogItemClass::Button, "_23", 30, 340, 120, 28});
  t.items.push_back(DialogItem{ui::kIdCancel, DialogItemClass::Button, "_22", 170, 340, 120, 28});
  return t;
}

// kRows is constexpr, so it is ready when this static initialiser builds the template.
const ui::DialogTemplateRegistrar kRegistrar(OptionsTemplate());

// Takes the common button base so that the Stereo check and the radios share one look. The two
// text colours are equal, so pressing changes the image but not the caption's colour.
void SetupMenuToggle(ui::CSkinTextButton& t, ui::SkinBackBuffer* b) {
  t.Attach(b, "MenBt2U", "MenBt2D");
  t.CreateFont("Arial", 12, false, false);
  t.SetTextColor(ingame::kCaptionColour);
  t.SetPressedTextColor(ingame::kCaptionColour);
  t.SetTextFlags(kCheckFlags);
}

}  // namespace

int COptionSlider::Setup(ui::SkinBackBuffer* buffer) {
  Attach(buffer, "MenSld1", "ItfThbHU", "ItfThbHD", "ItfArHSU", "ItfArHAU", "ItfArHSD", "ItfArHAD");
  SetStyle(0);
  SetTrackRect({16, 2, 275, 14});
  SetArrowPositions({4, 2}, {280, 2});
  SetLineStep(1);
  return 1;
}

COptionsDlg::COptionsDlg(platform::Window* panel) : CInGameMenuDlg(ingame::kOptionsTemplate, panel) {
  BindItem(ingame::kTitleId, &title_);
  for (size_t i = 0; i < kRows.size(); ++i) {
    BindItem(kRows[i].label, &captions_[i]);
    BindItem(kRows[i].slider, &sliders_[i]);
  }
  BindItem(kStereo, &stereo_);
  for (int i = 0; i < 3; ++i) BindItem(kResolution0 + i, &radios_[static_cast<size_t>(i)]);
  BindItem(ui::kIdOk, &ok_);
  BindItem(ui::kIdCancel, &cancel_);
}

void COptionsDlg::SetOptions(const CGameOptions& block) { given_ = edited_ = block; }

void COptionsDlg::GetOptions(CGameOptions* block) const {
  if (block) *block = confirmed_ ? edited_ : given_;
}

COptionSlider& COptionsDlg::Slider(int id) {
  for (size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].slider == id) return sliders_[i];
  // A reference cannot be null, so an unknown id gives the first row's slider, music.
  return sliders_[0];
}

int COptionsDlg::OnInitDialog() {
  CInGameMenuDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetupMenuTitle(title_, b);
  AddControl(&title_);
  for (size_t i = 0; i < kRows.size(); ++i) {
    captions_[i].Attach(b, "Arial", 12, false, false, ingame::kCaptionColour, kCaptionFlags);
    sliders_[i].Setup(b);
    sliders_[i].SetRange(0, kRange, 0, 0);
    sliders_[i].SetPageSize(kPage);
    sliders_[i].SetPos(edited_.*kRows[i].field, 0, 0);
    AddControl(&captions_[i]);
    AddControl(&sliders_[i]);
  }
  SetupMenuToggle(stereo_, b);
  stereo_.SetGap(kGap);
  stereo_.SetCheck(edited_.stereo ? 1 : 0, 0, 0);
  AddControl(&stereo_);
  ui::RadioGroup* group = AddGroup(0);
  for (size_t i = 0; i < radios_.size(); ++i) {
    SetupMenuToggle(radios_[i], b);
    radios_[i].SetGap(kGap);
    // A Resolution outside 0-2 checks no radio.
    radios_[i].SetCheck(edited_.resolution == static_cast<int>(i) ? 1 : 0, 0, 0);
    AddToGroup(group, &radios_[i]);
  }
  SetupMenuButton(ok_, b, "MenBt3U", "MenBt3D");
  SetupMenuButton(cancel_, b, "MenBt3U", "MenBt3D");
  AddControl(&ok_);
  AddControl(&cancel_);
  EnableOK(1);
  EnableCancel(1);
  return 1;
}

void COptionsDlg::ReadControls() {
  // Reads all the sliders, not just the one that moved, so one call brings edited_ level with the
  // screen.
  for (size_t i = 0; i < kRows.size(); ++i) edited_.*kRows[i].field = sliders_[i].GetPos();
  edited_.stereo = stereo_.GetCheck() ? 1 : 0;
  // Only the first two radios are tested; anything else reads as 2.
  edited_.resolution = radios_[0].GetCheck() ? 0 : radios_[1].GetCheck() ? 1 : 2;
}

void COptionsDlg::SendSoundVolumes() {
  // The main window hears the change while the menu is open.
  platform::Window* owner = ParentWindow() ? ParentWindow()->TopLevel() : nullptr;
  // The receiver gets the address of edited_ itself, not a copy, so it may use the pointer only
  // while this dialog exists.
  if (owner) owner->Send(gamemsg::kRequest, kSoundRequest, reinterpret_cast<platform::LParam>(&edited_));
}

void COptionsDlg::OnScroll(int id, bool, int, int) {
  ReadControls();
  // The two speed sliders change edited_ but send nothing.
  if (id == kSoundFx || id == kMusic || id == kAmbiance) SendSoundVolumes();
}

bool COptionsDlg::OnControlCommand(int id, int code) {
  if (code != ui::bn::kClicked) return false;
  switch (id) {
    case kStereo:
      // The controls must be read first, because SendSoundVolumes sends edited_ as it stands.
      ReadControls();
      SendSoundVolumes();
      return true;
    case ui::kIdOk:
      ReadControls();
      confirmed_ = 1;
      EndDialog(ui::kIdOk);
      return true;
    case ui::kIdCancel:
      // The edits stay in edited_; clearing the flag is what makes GetOptions give the original
      // block.
      confirmed_ = 0;
      OnCancel();
      return true;
    default:
      return false;
  }
}

}  // namespace screens
