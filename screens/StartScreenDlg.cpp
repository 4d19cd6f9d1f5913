/*
 * Starts the start screens in a common way and dresses their buttons and titles. OnInitDialog runs
 * the base start first, then scales, names the background and, when the flag given to the
 * constructor is nonzero, presents at once. The Setup functions work on the caller's control and
 * back buffer; the two button sizes differ only in their picture names.
 */
#include "screens/StartScreenDlg.h"

namespace screens {

namespace {
constexpr int kDesignKind = 1;  // scaled to the screen as the start screens are
constexpr int kButtonTextFlags = ui::align::kHCenter | ui::align::kVCenter;
constexpr int kTitleTextFlags = ui::align::kHCenter | ui::align::kVCenter | ui::align::kShadow;

void SetupStartButton(ui::CSkinTextButton& button, ui::SkinBackBuffer* buffer, const char* up, const char* down) {
  button.Attach(buffer, up, down);
  button.CreateFont("Arial", 18, false, true);
  button.SetTextColor(kStartRed);
  button.SetPressedTextColor(kStartRed);
  button.SetTextFlags(kButtonTextFlags);
}
}  // namespace

CStartScreenDlg::CStartScreenDlg(int templateId, platform::Window* parent, int present)
    : ui::CMenuDialog(templateId, parent), present_(present) {}

int CStartScreenDlg::OnInitDialog() {
  ui::CMenuDialog::OnInitDialog();
  ScaleToDesign(kDesignKind);
  SetBackgroundImage("StrtFond");
  ui::SkinBackBuffer* b = BackBufferPtr();
  if (present_ && b) {
    // The clip is widened to the whole client area for this one present, then put back so later
    // drawing keeps its former bounds.
    const int x0 = b->clipLeft, y0 = b->clipTop, x1 = b->clipRight, y1 = b->clipBottom;
    const platform::Rect c = ClientRect();
    b->SetClipRect(0, 0, c.Width(), c.Height());
    b->PresentRect(*this);
    b->SetClipRect(x0, y0, x1, y1);
  }
  return 1;
}

void SetupLargeStartButton(ui::CSkinTextButton& button, ui::SkinBackBuffer* buffer) {
  SetupStartButton(button, buffer, "StrtBt1U", "StrtBt1D");
}

void SetupSmallStartButton(ui::CSkinTextButton& button, ui::SkinBackBuffer* buffer) {
  SetupStartButton(button, buffer, "StrtBt2U", "StrtBt2D");
}

void SetupStartTitle(ui::CSkinLabel& label, ui::SkinBackBuffer* buffer) {
  label.Attach(buffer, "Arial", 28, false, true, kStartOrange, kTitleTextFlags);
}

}  // namespace screens
