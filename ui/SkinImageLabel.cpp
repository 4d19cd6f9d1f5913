/*
 * Lays out an overlay image and a caption as one group over a base image. The setters only store
 * the overlay, margins, font and flags; Draw works out both positions afresh from the current
 * sizes, paints the base image through CSkinImage, then the text, then the overlay, and presents
 * the result once.
 */
#include "data/ExternalStrings.h"
#include "ui/SkinImage.h"

namespace ui {

CSkinImageLabel::CSkinImageLabel() { SetTypeCode(skintype::kImageLabel); }

// Takes the overlay name before the bitmap name, the reverse of Create, which swaps them in its
// call.
int CSkinImageLabel::Attach(SkinBackBuffer* backBuffer, std::string_view overlayName, std::string_view bitmapName) {
  CSkinImage::Attach(backBuffer, bitmapName);
  SetOverlayBitmap(overlayName, 0);
  return 1;
}

int CSkinImageLabel::Create(std::string_view text, const platform::Rect& rect, platform::Window* parent, int id,
                            SkinBackBuffer* backBuffer, std::string_view bitmapName, std::string_view overlayName) {
  if (!CSkinCtrl::Create(text, rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, overlayName, bitmapName);
}

int CSkinImageLabel::CreateByIndex(int number, const platform::Rect& rect, platform::Window* parent, int id,
                                   SkinBackBuffer* backBuffer, std::string_view bitmapName,
                                   std::string_view overlayName) {
  std::string text;
  // Without a string table the caption is empty, and Draw then treats the control as an overlay
  // alone.
  if (auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  return Create(text, rect, parent, id, backBuffer, bitmapName, overlayName);
}

void CSkinImageLabel::SetTextColor(platform::ColorRef c, int redraw) {
  colour_ = c;
  if (redraw) Draw(1);
}

// An unchanged name skips the load but still redraws on request, unlike SetBitmap.
void CSkinImageLabel::SetOverlayBitmap(std::string_view name, int redraw) {
  if (name != overlayName_) {
    // Has to come before the new name is stored, because it clears overlayName_.
    FreeOverlay();
    overlayName_ = std::string(name);
    if (!name.empty()) {
      overlay_ = std::make_unique<CWskImage>();
      LoadBitmap(name, overlay_.get());
    }
  }
  if (redraw) Draw(1);
}

void CSkinImageLabel::FreeOverlay() {
  overlay_.reset();
  overlayName_.clear();
}

void CSkinImageLabel::Draw(int present) {
  CSkinImage::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;
  // Without a loaded overlay both sizes stay 0, and the same formulas then place the text alone.
  int W = 0, H = 0;
  if (overlay_ && overlay_->IsLoaded()) {
    WskFrameInfo info;
    overlay_->GetFrameInfo(&info);
    W = info.width;
    H = info.height;
  }
  const platform::Rect r = GetRectInParent();
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  int ox = L, oy = T;
  // With no caption the overlay is centred both ways, and flags and margins are not used.
  if (Caption().empty()) {
    ox = L + (R - L - W) / 2;
    oy = T + (B - T - H) / 2;
  } else {
    const platform::Size ts = TextSize(font_, Caption());
    const int TW = ts.width, TH = ts.height;
    int tx = L, ty = T;
    if (flags_ & kStacked) {
      // The stack is centred in height whatever the vertical flags say, with textMargin_.y as the
      // gap. For a height of 100, an overlay of 40, text of 16 and a gap of 4, the overlay starts
      // at 20 and the text at 64.
      oy = T + (B - T - H - TH - textMargin_.y) / 2;
      ty = oy + H + textMargin_.y;
      if (flags_ & align::kHCenter) {
        ox = L + (R - L - W) / 2;
        tx = L + (R - L - TW) / 2;
      } else if (flags_ & align::kRight) {
        // The wider of the two keeps its margin to the edge and the narrower is centred on it.
        // With R 200, a text margin of 10, text 80 wide and an overlay of 40, the text starts at
        // 110 and the overlay at 130.
        if (TW >= W) {
          tx = R - textMargin_.x - TW;
          ox = tx + (TW - W) / 2;
        } else {
          ox = R - imageMargin_.x - W;
          tx = ox + (W - TW) / 2;
        }
      } else if (TW >= W) {
        tx = L + textMargin_.x;
        ox = tx + (TW - W) / 2;
      } else {
        ox = L + imageMargin_.x;
        tx = ox + (W - TW) / 2;
      }
    } else {
      if (flags_ & align::kVCenter) {
        ty = T + (B - T - TH) / 2;
        oy = T + (B - T - H) / 2;
      } else if (flags_ & align::kBottom) {
        // The taller part sits on its bottom margin and the other is centred against it.
        if (TH >= H) {
          ty = B - textMargin_.y - TH;
          oy = ty + (TH - H) / 2;
        } else {
          oy = B - imageMargin_.y - H;
          ty = oy + (H - TH) / 2;
        }
      }
      // The group's width includes both margins. With R 200, overlay 32, text 60, image margin 4
      // and text margin 6 it is 102: the overlay starts at 98, the text at 136, and the 4 is left
      // over at the right edge.
      const int group = W + TW + imageMargin_.x + textMargin_.x;
      if (!(flags_ & kTextFirst)) {
        ox = (flags_ & align::kRight) ? R - group : L + imageMargin_.x;
        tx = ox + W + textMargin_.x;
      } else if (flags_ & align::kRight) {
        tx = R - group;
        ox = tx + TW + imageMargin_.x;
      } else if ((flags_ & align::kHCenter) && W == 0) {
        tx = L + textMargin_.x + (R - L - 2 * textMargin_.x - TW) / 2;
        ox = tx + TW + imageMargin_.x;
      } else {
        tx = L + textMargin_.x;
        ox = tx + TW + imageMargin_.x;
      }
    }
    platform::Canvas canvas = TextCanvas(*BackBuffer(), font_, colour_);
    canvas.TextOut({tx, ty}, Caption());
  }
  // Painted after the text, so the overlay covers it where the two overlap.
  if (overlay_) DrawImage(*overlay_, ox, oy, true);
  if (present) BlitToParent();
}

}  // namespace ui
