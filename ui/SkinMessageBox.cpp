/*
 * Shows a modal box whose size follows from its text and style. The constructors copy the text and
 * frame name and bind the three controls to their template ids; OnInitDialog then fills the
 * controls, measures the text, lays out the box and paints it into the back buffer. That order
 * matters, because DrawFrame measures the label and the buttons that CreateControls has set up. A
 * click comes back through OnControlCommand, which turns button and style into the result that
 * ends the dialog.
 */
#include "ui/SkinMessageBox.h"

#include <algorithm>

#include "data/ExternalStrings.h"
#include "platform/window/WindowSystem.h"

namespace ui {

namespace {
// A static inside the function is built on first use, so the registrar below gets a finished
// template during static initialization, and DrawFrame can read the same one later.
const DialogTemplate& MessageBoxTemplate() {
  static const DialogTemplate t{kMessageBoxTemplate,
                                "",
                                0,
                                0,
                                398,
                                109,
                                {
                                    DialogItem{CSkinMessageBox::kLabelId, DialogItemClass::Static, "", 16, 12, 366, 40},
                                    DialogItem{CSkinMessageBox::kYesId, DialogItemClass::Static, "YES", 96, 68, 80, 24},
                                    DialogItem{CSkinMessageBox::kNoId, DialogItemClass::Static, "NO", 206, 68, 80, 24},
                                }};
  return t;
}
const DialogTemplateRegistrar kRegistrar(MessageBoxTemplate());

// Captions (external strings) of the buttons by style.
constexpr int kStrOk = 23, kStrCancel = 22, kStrRetry = 24, kStrYes = 25, kStrNo = 26;

// Gives an empty string when no string table is there, so callers need no check of their own.
std::string ExternalString(int number) {
  std::string text;
  if (auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  return text;
}

// An image that is not loaded counts as 0 by 0; DrawFrame takes that size as the sign that there
// is no tile.
platform::Size ImageSize(const CWskImage& image) {
  if (!image.IsLoaded()) return {};
  WskFrameInfo info;
  image.GetFrameInfo(&info);
  return {info.width, info.height};
}
}  // namespace

CSkinMessageBox::CSkinMessageBox(platform::Window* parent, std::string_view text, int style, std::string_view frameName)
    : CMenuDialog(kMessageBoxTemplate, parent), text_(text), frame_(frameName), style_(style) {
  Bind();
}

// The number is looked up here, once; from then on the box works on its own copy of the text, as
// with the other constructor.
CSkinMessageBox::CSkinMessageBox(platform::Window* parent, int number, int style, std::string_view frameName)
    : CMenuDialog(kMessageBoxTemplate, parent), text_(ExternalString(number)), frame_(frameName), style_(style) {
  Bind();
}

void CSkinMessageBox::Bind() {
  BindItem(kYesId, &yes);
  BindItem(kNoId, &no);
  BindItem(kLabelId, &label);
}

// The result 0 stands for a style without a meaning for this button; OnControlCommand then leaves
// the box open.
int CSkinMessageBox::YesResult(int style) {
  switch (style) {
    case kOk:
    case kOkCancel:
      return kIdOk;
    case kYesNo:
      return 6;  // IDYES
    case kRetryCancel:
      return 4;  // IDRETRY
    default:
      return 0;
  }
}

// kOk falls to the default because its second button is hidden and must not end the box.
int CSkinMessageBox::NoResult(int style) {
  switch (style) {
    case kOkCancel:
    case kRetryCancel:
      return kIdCancel;
    case kYesNo:
      return 7;  // IDNO
    default:
      return 0;
  }
}

int CSkinMessageBox::OnInitDialog() {
  CSkinDialog::OnInitDialog();  // not the menu dialog's: no tooltips
  ScaleToDesign(1);
  CreateControls();
  DrawFrame();
  CenterInRect();
  // Saved only now, when DrawFrame has created the surfaces and painted the frame, so that the
  // stored background includes it.
  if (SkinBackBuffer* b = BackBufferPtr()) b->SaveBackground();
  // Yes/No enables neither of the two, and Retry/Cancel only the cancel side.
  EnableOK(style_ == kOk || style_ == kOkCancel);
  EnableCancel(style_ == kOkCancel || style_ == kRetryCancel);
  return 1;
}

void CSkinMessageBox::CreateControls() {
  SkinBackBuffer* b = BackBufferPtr();
  label.Attach(b, "Arial", 14, false, true, 0x0000FF, align::kHCenter | align::kVCenter);
  label.SetLineSpacing(6);
  for (CSkinTextButton* button : {&yes, &no}) {
    button->Attach(b, "MenBt3U", "MenBt3D");
    button->CreateFont("Arial", 12, false, true);
    button->SetTextColor(0x0000FF);
    button->SetPressedTextColor(0x0000FF);
    button->SetTextFlags(align::kHCenter | align::kVCenter);
  }
  int yesText = 0, noText = 0;
  switch (style_) {
    case kOk:
      yesText = kStrOk;
      break;
    case kOkCancel:
      yesText = kStrOk, noText = kStrCancel;
      break;
    case kYesNo:
      yesText = kStrYes, noText = kStrNo;
      break;
    case kRetryCancel:
      yesText = kStrRetry, noText = kStrCancel;
      break;
    default:
      break;  // the template's captions stay
  }
  // Naming the base class calls its SetText directly, past any override in the button's class.
  if (yesText) yes.CSkinCtrl::SetText(ExternalString(yesText), 0, 0);
  if (noText) no.CSkinCtrl::SetText(ExternalString(noText), 0, 0);
  // With one button the second stays bound and added, only hidden; DrawFrame leaves it out of the
  // row.
  if (style_ == kOk) no.Show(0, 0, 0);
  // Must be set before DrawFrame runs, since the box is sized from this text.
  label.SetText(text_, 0, 0);
  AddControl(&yes);
  AddControl(&no);
  AddControl(&label);
}

void CSkinMessageBox::DrawFrame() {
  const int buttons = style_ == kOk ? 1 : 2;
  platform::Size text = label.MeasureText();
  text.width += 32;
  const platform::Size button{yes.ClientRect().Width(), yes.ClientRect().Height()};
  // Each button counts with 32 pixels of room: two buttons of 80 need 224, that is 192 for the row
  // with its gap and 16 at each side.
  const int needW = std::max(text.width, buttons * (button.width + 32));
  // The 56 are 16 above the text, 24 between text and buttons and 16 below them, matching the
  // offsets used in the layout further down.
  const int needH = text.height + button.height + 56;

  platform::Size screen{640, 480};
  if (auto* system = platform::WindowSystem::Current()) screen = system->ScreenSize();
  CWskImage tile;
  LoadBitmap(frame_, &tile);
  const platform::Size t = ImageSize(tile);
  int columns = 0, rows = 0;
  // Rounds up to whole tiles: a need of 250 by 130 with tiles of 64 gives 4 columns and 3 rows, a
  // box of 256 by 192. At least one tile is used, even if it is larger than the screen.
  if (t.width > 0 && t.height > 0) {
    // A text too large for the screen is cut by a box of the screen's size.
    columns = std::clamp((needW + t.width - 1) / t.width, 1, std::max(screen.width / t.width, 1));
    rows = std::clamp((needH + t.height - 1) / t.height, 1, std::max(screen.height / t.height, 1));
    box_ = {columns * t.width, rows * t.height};
  } else {
    // Without a tile the box is the template's size, or the text's when larger.
    const DialogTemplate& tpl = MessageBoxTemplate();
    const platform::Rect m = MapDialogRect({0, 0, tpl.cx, tpl.cy});
    // The upper limit is raised to the template's size where the screen is smaller, because
    // std::clamp needs a lower limit that does not exceed the upper one.
    box_ = {std::clamp(needW, m.Width(), std::max(screen.width, m.Width())),
            std::clamp(needH, m.Height(), std::max(screen.height, m.Height()))};
  }
  Move(platform::Rect::FromSize((screen.width - box_.width) / 2, (screen.height - box_.height) / 2, box_.width,
                                box_.height),
       false);

  // Rounding to tiles leaves spare height, which is split evenly: a need of 130 in a box of 192
  // starts at 31.
  const int top = (box_.height - needH) / 2;
  label.Move(platform::Rect::FromSize((box_.width - text.width) / 2, top + 16, text.width, text.height), false);
  label.UpdateClientRect();
  const int by = top + 40 + text.height;
  if (buttons == 1) {
    yes.Move(platform::Rect::FromSize((box_.width - button.width) / 2, by, button.width, button.height), false);
  } else {
    // Centres both buttons and the gap of 32: in a box of 256 with buttons of 80, the first starts
    // at 32 and the second at 144.
    const int x = (box_.width - 2 * button.width - 32) / 2;
    yes.Move(platform::Rect::FromSize(x, by, button.width, button.height), false);
    no.Move(platform::Rect::FromSize(x + button.width + 32, by, button.width, button.height), false);
  }
  yes.UpdateClientRect();
  no.UpdateClientRect();

  SkinBackBuffer* b = BackBufferPtr();
  if (!b) return;
  // The surface width is rounded up to an even number: 255 becomes 256, and 256 stays.
  b->CreateSurfaces((box_.width + 1) & ~1, box_.height + 1);
  b->SetClipRect(0, 0, box_.width, box_.height);
  // Zero columns means no tile was loaded; the frame pieces are placed by tile cells, so they are
  // left out too.
  if (columns == 0) return;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) DrawImage(tile, i * t.width, j * t.height);
  // A piece that does not load is skipped, and the plain tile under it stays visible.
  auto piece = [&](const char* suffix, auto place) {
    CWskImage image;
    LoadBitmap(frame_ + suffix, &image);
    if (image.IsLoaded()) place(image, ImageSize(image));
  };
  piece("TL", [&](CWskImage& im, platform::Size) { DrawImage(im, 0, 0); });
  piece("TR", [&](CWskImage& im, platform::Size) { DrawImage(im, (columns - 1) * t.width, 0); });
  piece("BL", [&](CWskImage& im, platform::Size) { DrawImage(im, 0, (rows - 1) * t.height); });
  piece("BR", [&](CWskImage& im, platform::Size) { DrawImage(im, (columns - 1) * t.width, (rows - 1) * t.height); });
  // Edges fill only the cells between the corners, so a box of one or two columns gets none.
  piece("T", [&](CWskImage& im, platform::Size) {
    for (int i = 1; i <= columns - 2; ++i) DrawImage(im, i * t.width, 0);
  });
  // Set against the lower edge by its own height: with 3 rows of 64, a piece 20 high is drawn at
  // 172. The right edge does the same with its width.
  piece("B", [&](CWskImage& im, platform::Size s) {
    for (int i = 1; i <= columns - 2; ++i) DrawImage(im, i * t.width, rows * t.height - s.height);
  });
  piece("L", [&](CWskImage& im, platform::Size) {
    for (int j = 1; j <= rows - 2; ++j) DrawImage(im, 0, j * t.height);
  });
  piece("R", [&](CWskImage& im, platform::Size s) {
    for (int j = 1; j <= rows - 2; ++j) DrawImage(im, columns * t.width - s.width, j * t.height);
  });
}

// Reports the command as handled only if it ended the box; other ids give 0 and false.
bool CSkinMessageBox::OnControlCommand(int id, int) {
  const int result = id == kYesId ? YesResult(style_) : id == kNoId ? NoResult(style_) : 0;
  if (result) EndDialog(result);
  return result != 0;
}

}  // namespace ui
