#pragma once
// Root of every skinned dialog. A dialog is made from a registered template
// (DialogTemplate.h), owns a back buffer the size of its client area and
// paints only from that buffer; its skinned controls draw into the same
// buffer. Derived families:
// - bind template items to control objects with BindItem before the window
//   is made, then in OnInitDialog call the base first and Attach the
//   controls to BackBufferPtr();
// - override Layout to draw their picture into the back buffer.
// The open-dialog list holds every dialog made modeless with Create, so the
// game shell can repaint or close them all.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/WskImage.h"
#include "platform/window/Canvas.h"
#include "platform/window/Window.h"
#include "ui/DialogTemplate.h"
#include "ui/SkinBackBuffer.h"
#include "ui/SkinWindow.h"

namespace ui {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

class CSkinDialog;

// An owner-drawn control of the dialog kit as the dialog paints it: its
// window, and its painting into a context on the back buffer within its
// rectangle (dialog coordinates).
class IDlgPaintable {
 public:
  virtual ~IDlgPaintable() = default;
  virtual const platform::Window& PaintWindow() const = 0;
  virtual void Paint(platform::Canvas& dc, const platform::Rect& rect) = 0;
};

// A doubly linked list of the open modeless dialogs. An entry unlinked by a
// dialog's destructor keeps its link to the next entry, so a walk that
// destroys the listed dialogs goes on from the entry just unlinked.
class OpenDialogList {
 public:
  struct Entry {
    CSkinDialog* dialog = nullptr;
    Entry* next = nullptr;
    Entry* prev = nullptr;
  };
  static Entry* Add(CSkinDialog* dialog);
  static void Remove(CSkinDialog* dialog);
  static Entry* Head();
  static int Count();
};

class CSkinDialog : public CSkinWindow {
 public:
  CSkinDialog(int templateId, platform::Window* parent, int red, int green, int blue, bool autoDelete);
  ~CSkinDialog() override;

  // Modeless: entered in the open-dialog list, then made from the template.
  virtual int Create(platform::Window* parent);

  int OnInitDialog() override;
  virtual void OnOK() {}  // Enter does not close a skinned dialog
  virtual void OnCancel();
  // Draws the dialog's picture into the back buffer.
  virtual void Layout();
  // Ends a modal run with `result` (EndDialog).
  void EndDialog(int result);

  // Images (dialog client coordinates).
  void LoadImageFile(CWskImage& image, std::string_view name);
  void SetBackground(std::string_view name);
  void DrawImage(const CWskImage& image, int x, int y);
  void DrawImageInControl(const CWskImage& image, const platform::Window& window, int flags, int dx, int dy);
  void DrawImagePart(const CWskImage& image, const platform::Window& window, int flags, int dx, int dy, int sx, int sy,
                     int w, int h);
  void BlitBackBuffer();

  // Owner-drawn controls of the dialog kit, painted into the back buffer
  // only (the dialog presents afterwards). 0 without a back buffer.
  int PaintLabel(IDlgPaintable& label);
  int PaintGauge(IDlgPaintable& gauge);
  // A button: up image and overlay centred; pressed: the down image
  // centred and the overlay moved right and down by `shift`. Nothing for a
  // hidden window.
  void DrawButton(const CWskImage& up, const CWskImage& down, const CWskImage& overlay, const platform::Window& button,
                  bool pressed, int shift);
  // A toggle: the up or the down image, centred.
  void DrawToggle(const CWskImage& up, const CWskImage& down, const platform::Window& control, bool pressed);

  // Scaling of a template laid out for the design metrics.
  void ScaleToDesign(int kind);
  void ScaleChildren(double xRatio, double yRatio);
  void ScaleChildrenTo(int width, int height);

  int TemplateId() const { return templateId_; }
  SkinBackBuffer* BackBufferPtr() const { return backBuffer_.get(); }
  CWskImage& Background() { return background_; }
  bool IsModal() const { return modal_ != 0; }
  platform::Window* ParentWindow() const { return parentWnd_; }

  void OnFinalMessage() override;

 protected:
  // The template item `id` becomes `control`'s window when the dialog is made.
  void BindItem(int id, platform::Window* control) { bound_[id] = control; }
  // Makes the window and its items from the template, then sends the
  // initialisation. False when there is no template or no window.
  bool CreateFromTemplate(platform::Window* owner);
  // A modal dialog takes Escape and Enter; a modeless one passes every key
  // to its owner, so the game keeps its key commands.
  bool OnKey(KeyAction action, uint32_t key, KeyFlags flags) override;
  platform::Window* KeyReceiver() const override;
  void OnPaint() override;
  bool OnEraseBackground() override { return true; }
  void OnDestroy() override;
  void SetModalFlag(int modal) { modal_ = modal; }
  void SetAutoDelete(bool on) { autoDelete_ = on; }
  const int* FillColour() const { return fill_; }

 private:
  int templateId_;
  std::unique_ptr<SkinBackBuffer> backBuffer_;
  CWskImage background_;
  int fill_[3];
  bool autoDelete_;
  int modal_ = 0;
  platform::Window* parentWnd_;
  std::map<int, platform::Window*> bound_;
  std::vector<std::unique_ptr<platform::Window>> plainItems_;
};

}  // namespace ui
