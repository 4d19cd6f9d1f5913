/*
 * Shows a centred picture with one line of text over it and redraws when the text, colour or font
 * changes. Show creates the window on first use, which leads to OnInitDialog for placing and
 * loading the picture. Redraw composes the back buffer through Layout, then copies it to the
 * window. The setters store their value first, so a later drawing picks it up even when no redraw
 * was asked for.
 */
#include "screens/WaitWnd.h"

#include "data/ExternalStrings.h"
#include "platform/text/TextDraw.h"
#include "platform/window/WindowSystem.h"
#include "ui/DialogTemplate.h"
#include "ui/SkinImage.h"

namespace screens {

namespace {

// No controls; the start-up gives the window its pixel size.
const ui::DialogTemplateRegistrar kRegistrar(ui::DialogTemplate{wait::kTemplate, "", 0, 0, 341, 221, {}});

// Without a string table the text stays empty, and Layout then draws no text.
std::string ExternalText(int number) {
  std::string text;
  if (auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  return text;
}

}  // namespace

CWaitWnd::CWaitWnd() : ui::CSkinDialog(wait::kTemplate, nullptr, 0, 0, 0, false) {}

CWaitWnd::CWaitWnd(std::string_view text, platform::ColorRef colour) : CWaitWnd() {
  text_ = std::string(text);
  colour_ = colour;
}

CWaitWnd::CWaitWnd(int externalString, platform::ColorRef colour) : CWaitWnd(ExternalText(externalString), colour) {}

int CWaitWnd::Show(platform::Window* parent) {
  if (!IsCreated() && !CreateFromTemplate(parent)) return 0;
  // Qualified because this class's own Show hides the base one by name.
  platform::Window::Show(true);
  Redraw();
  return 1;
}

int CWaitWnd::OnInitDialog() {
  // Centred on the screen before the buffers take the client size.
  platform::Size screen{wait::kWidth, wait::kHeight};
  // On a 1024 x 768 screen left is 256 and top 204; with no window system the default size gives
  // 0, 0.
  if (auto* system = platform::WindowSystem::Current()) screen = system->ScreenSize();
  const int left = (screen.width - wait::kWidth) / 2;
  const int top = (screen.height - wait::kHeight) / 2;
  Move({left, top, left + wait::kWidth, top + wait::kHeight}, false);
  ui::CSkinDialog::OnInitDialog();
  LoadImageFile(Background(), wait::kPicture);
  Redraw();
  return 1;
}

void CWaitWnd::SetText(std::string_view text, bool redraw) {
  text_ = std::string(text);
  if (redraw) Redraw();
}

void CWaitWnd::SetText(int externalString, bool redraw) { SetText(ExternalText(externalString), redraw); }

void CWaitWnd::SetTextColor(platform::ColorRef colour, bool redraw) {
  colour_ = colour;
  if (redraw) Redraw();
}

void CWaitWnd::SetFont(std::string_view face, int size, bool italic, bool bold) {
  auto font = std::make_unique<ui::SkinFont>();
  font->Create(face, size, italic, bold, 0);  // out-of-range sizes give height 0
  // The old font is replaced only once the new one has been set up.
  font_ = std::move(font);
  Redraw();
}

void CWaitWnd::Layout() {
  ui::SkinBackBuffer* buffer = BackBufferPtr();
  if (!buffer) return;
  // The base layout comes first, so the text lands on top of it.
  ui::CSkinDialog::Layout();
  if (text_.empty()) return;
  // Without a chosen font the template's own face draws the text.
  static const ui::SkinFont fallback = [] {
    ui::SkinFont f;
    f.Create("MS Sans Serif", 8, false, false, 0);
    return f;
  }();
  platform::Canvas canvas = ui::TextCanvas(*buffer, font_ ? *font_ : fallback, colour_);
  platform::Rect r = ClientRect();
  canvas.DrawText(text_, r, platform::dt::kCenter | platform::dt::kVCenter | platform::dt::kSingleLine);
}

void CWaitWnd::Redraw() {
  // Lets the setters run before the window or its buffer exists.
  if (!IsCreated() || !BackBufferPtr()) return;
  Layout();
  BlitBackBuffer();
}

}  // namespace screens
