// The information panel's full draw and its elements. Every element box is
// in panel coordinates and converted to the parent's before use.
#include <algorithm>
#include <cstdio>

#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "gfx/PixelFormat.h"
#include "platform/text/TextDraw.h"
#include "screens/InfoPanel.h"
#include "world/GameMap.h"

namespace {

// Drops the first ".wsk" (lower case tried first, then upper case).
std::string WithoutExtension(std::string name) {
  // The cut runs from the match to the end of the string, so "Oak.WSK" becomes "Oak"; a mixed-case
  // "Oak.Wsk" matches neither search and stays whole.
  size_t at = name.find(".wsk");
  if (at == std::string::npos) at = name.find(".WSK");
  if (at != std::string::npos) name.erase(at);
  return name;
}

platform::Size SizeOf(const CWskImage& image) {
  // An image that is not loaded skips GetFrameInfo and reports a zero size, which DrawYield then
  // uses to place its text.
  WskFrameInfo info{};
  if (image.IsLoaded()) image.GetFrameInfo(&info);
  return {info.width, info.height};
}

}  // namespace

// Confines drawing to the panel while the scope lives: the old clip and zoom are saved, the clip
// becomes the panel's rectangle and the zoom becomes 0 or the nearest level the buffer allows.
// Without a back buffer b stays null and the destructor does nothing.
CInfoPanel::DrawScope::DrawScope(CInfoPanel& panel) : b(panel.BackBuffer()) {
  if (!b) return;
  clip = b->ClipRect();
  zoom = b->zoomLevel;
  const platform::Rect r = panel.GetRectInParent();
  b->SetClipRect(r.left, r.top, r.right, r.bottom);
  b->zoomLevel = std::clamp(0, b->lowestZoom, b->highestZoom);
}

CInfoPanel::DrawScope::~DrawScope() {
  if (!b) return;
  b->SetClipRect(clip.left, clip.top, clip.right, clip.bottom);
  b->zoomLevel = std::clamp(zoom, b->lowestZoom, b->highestZoom);
}

// With the panel at (10, 300), a box starting at (68, 22) starts at (78, 322) for the parent. The
// helpers below convert for themselves, so pass them panel coordinates or the offset is added
// twice.
platform::Rect CInfoPanel::ToParent(const platform::Rect& r) const {
  const platform::Rect me = GetRectInParent();
  return {r.left + me.left, r.top + me.top, r.right + me.left, r.bottom + me.top};
}

platform::Point CInfoPanel::ToParent(platform::Point p) const {
  const platform::Rect me = GetRectInParent();
  return {p.x + me.left, p.y + me.top};
}

void CInfoPanel::LoadPicture(std::string_view name, CWskImage& image) {
  LoadBitmap(pictureFolder_ + std::string(name), &image);
}

// Reloads the picture when its name changes. The name is stored before the load, so a picture that
// fails to load is not tried again until a different name comes. An empty name just frees the
// image.
void CInfoPanel::LoadNamed(std::string& cached, const std::string& name, CWskImage& image) {
  if (cached == name) return;
  cached = name;
  image.FreeData();
  if (!name.empty()) LoadPicture(name, image);
}

// Interface text "Oak.wsk" with suffix "SG" gives "OakSG". Without a type table or a text the
// result is empty, with no suffix added, so LoadNamed frees the old picture instead of looking for
// one called "SG".
std::string CInfoPanel::ItemPicture(int index, const char* suffix) const {
  std::string text;
  if (const CTypeQueries* types = TypeTable_Instance()) types->GetInterfaceText(index, text);
  if (text.empty()) return {};
  return WithoutExtension(text) + suffix;
}

void CInfoPanel::FillRect(const platform::Rect& box, platform::ColorRef colour) {
  ui::SkinBackBuffer* b = BackBuffer();
  // DrawBar counts on empty boxes being dropped: a fill one pixel short of the full width leaves
  // it a zero-width remainder.
  if (!b || box.IsEmpty()) return;
  platform::Canvas canvas(b->DisplayView(), {0, 0}, b->ClipRect());
  canvas.Fill(ToParent(box), colour);
}

void CInfoPanel::DrawPicture(CWskImage& image, const platform::Rect& box, bool centre) {
  ui::SkinBackBuffer* b = BackBuffer();
  if (!b || !image.IsLoaded()) return;
  const platform::Size s = SizeOf(image);
  const platform::Rect r = ToParent(box);
  // A 20-pixel picture in a 30-pixel box starts 5 pixels in. A larger picture gets a negative
  // offset and hangs over both sides, because the box does not clip it. Without centre just the
  // top left corner of the box matters.
  const int x = centre ? r.left + (r.Width() - s.width) / 2 : r.left;
  const int y = centre ? r.top + (r.Height() - s.height) / 2 : r.top;
  b->DrawImage(image, x, y);
}

platform::Size CInfoPanel::TextSizeOf(const ui::SkinFont& font, std::string_view text) const {
  return ui::TextSize(font, text);
}

void CInfoPanel::DrawText(const ui::SkinFont& font, platform::ColorRef colour, std::string_view text,
                          platform::Rect box, uint32_t format) {
  ui::SkinBackBuffer* b = BackBuffer();
  if (!b || text.empty() || !font.font) return;
  platform::Canvas canvas = ui::TextCanvas(*b, font, colour);
  canvas.SetClip(b->ClipRect());
  platform::Rect r = ToParent(box);
  canvas.DrawText(text, r, format | platform::dt::kNoPrefix);
}

// Erases an element before it is redrawn: the background is copied back and the panel's own
// picture is drawn over it, clipped to the box so that neighbouring elements survive. The previous
// clip and zoom return afterwards for the drawing that follows.
void CInfoPanel::RestoreRect(const platform::Rect& box) {
  ui::SkinBackBuffer* b = BackBuffer();
  if (!b || !b->HasSurfaces()) return;
  const platform::Rect r = ToParent(box);
  const platform::Rect saved = b->ClipRect();
  const int zoom = b->zoomLevel;
  b->SetClipRect(r.left, r.top, r.right, r.bottom);
  platform::Canvas canvas(b->DisplayView(), {0, 0}, r);
  canvas.CopyFrom({r.left, r.top}, b->BackgroundView(), r);
  if (image_.IsLoaded()) {
    const platform::Rect me = GetRectInParent();
    b->DrawImage(image_, me.left, me.top);
  }
  b->SetClipRect(saved.left, saved.top, saved.right, saved.bottom);
  b->zoomLevel = zoom;
}

// Paints from the cached values_ and computes nothing, so new values must be stored before the
// call. The base draw gets 0 and the one blit comes last, when the title and elements are in
// place.
void CInfoPanel::Draw(int blit) {
  ui::CSkinImage::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;
  if (used_) {
    ++fullDraws_;
    DrawScope scope(*this);
    DrawTitle();
    // While latch_ is set the panel goes on drawing layoutWhenShown_ from the old values;
    // RefreshNothing clears it once the linger time is over.
    DrawLayout(latch_ ? layoutWhenShown_ : layout_);
  }
  if (blit) BlitToParent();
}

void CInfoPanel::DrawTitle() {
  DrawText(titleFont_, titleColour_, title_, kTitleBox,
           platform::dt::kCenter | platform::dt::kVCenter | platform::dt::kSingleLine);
}

void CInfoPanel::DrawLayout(int layout) {
  const InfoPanelValues& v = values_;
  switch (layout) {
    case kInfoCreature:
      DrawBar(kLifeBar, v.life, kLifeColour, true);
      DrawClanPart(true, true, true);
      DrawActionIcon();
      DrawOrderIcon();
      DrawCreatureStats();
      // Negative mana means no bar; RefreshMana erases the bar on the same test.
      if (v.mana >= 0) DrawManaBar(kManaBar, v.mana, kManaColour);
      break;
    case kInfoResource:
    case kInfoManagedResource:
      DrawResource(layout);
      break;
    case kInfoBuilding:
      DrawBar(kLifeBar, v.life, kLifeColour, true);
      DrawClanPart(true, true, true);
      DrawCollector(layout);
      break;
    case kInfoProducingBuilding:
      DrawBar(kLifeBar, v.life, kLifeColour, true);
      DrawClanPart(true, true, true);
      DrawBar(kProgressBar, v.progress, kProgressColour, true);
      DrawCollector(layout);
      break;
    case kInfoBoat:
      DrawBar(kLifeBar, v.life, kLifeColour, true);
      DrawClanPart(true, true, true);
      DrawCollector(layout);
      DrawBoatStats();
      if (v.mana >= 0) DrawManaBar(kManaBar, v.mana, kManaColour);
      break;
    case kInfoDomestic:
      DrawBar(kLifeBar, v.life, kLifeColour, true);
      DrawClanPart(true, true, true);
      DrawActionIcon();
      DrawOrderIcon();
      DrawYield();
      break;
    case kInfoWild:
      DrawBar(kLifeBar, v.life, kLifeColour, true);
      DrawYield();
      break;
    case kInfoFighter:
      DrawBar(kLifeBar, v.life, kLifeColour, true);
      DrawYield();
      DrawFightStat();
      break;
    default:
      if (summaryShown_) DrawSummary();
      break;
  }
}

// With an inner width of 50 and a computed fill of 20, columns 1 to 20 right of at.x take the
// colour, column 21 is skipped and columns 22 to 50 take kEmptyColour.
void CInfoPanel::DrawBar(platform::Point at, int value, platform::ColorRef colour, bool frame) {
  ui::SkinBackBuffer* b = BackBuffer();
  if (!b) return;
  const platform::Point p = ToParent(at);
  if (frame && lifeFrame_.IsLoaded()) b->DrawImage(lifeFrame_, p.x, p.y);
  const int w = lifeInner_.width, h = lifeInner_.height;
  const int f = InfoPanel_BarFill(std::clamp(value, 0, 255), w);
  // The column between the two parts stays as the frame drew it.
  if (f != 0) FillRect({at.x + 1, at.y + 1, at.x + 1 + f, at.y + 1 + h}, colour);
  if (w - f > 0) FillRect({at.x + 2 + f, at.y + 1, at.x + 1 + w, at.y + 1 + h}, kEmptyColour);
}

// Fills upwards from the bottom. With an inner height of 40 and a fill of 10, rows 31 to 40 below
// at.y take the colour, row 30 is skipped and rows 1 to 29 take kEmptyColour.
void CInfoPanel::DrawManaBar(platform::Point at, int value, platform::ColorRef colour) {
  ui::SkinBackBuffer* b = BackBuffer();
  if (!b) return;
  const platform::Point p = ToParent(at);
  if (manaFrame_.IsLoaded()) b->DrawImage(manaFrame_, p.x, p.y);
  const int w = manaInner_.width, h = manaInner_.height;
  // A spell table without a maximum fills nothing rather than divide by it.
  const int a = std::clamp(InfoPanel_ManaFill(value, h, g_SpellMaxMana), 0, h);
  if (a > 0) FillRect({at.x + 1, at.y + 1 + h - a, at.x + 1 + w, at.y + 1 + h}, colour);
  if (h - a - 1 > 0) FillRect({at.x + 1, at.y + 1, at.x + 1 + w, at.y + 1 + h - a - 1}, kEmptyColour);
}

// The flags let RefreshClan repaint one part alone, while a full draw asks for all three. A
// negative clanColour or marks leaves its part out.
void CInfoPanel::DrawClanPart(bool blazon, bool renown, bool marks) {
  const InfoPanelValues& v = values_;
  if (!v.hasClan) return;
  if (blazon) {
    // An index outside 0 to 39 falls back to 0. Index 7 gives the name "Blaz07S", loaded without
    // pictureFolder_ and kept until the index changes.
    const int n = v.blazon >= 0 && v.blazon <= 39 ? v.blazon : 0;
    if (n != cachedBlazon_) {
      cachedBlazon_ = n;
      blazonImage_.FreeData();
      char name[16];
      std::snprintf(name, sizeof name, "Blaz%02uS", unsigned(n));
      LoadBitmap(name, &blazonImage_);
    }
    DrawPicture(blazonImage_, kBlazonBox, false);
  }
  if (renown && v.clanColour >= 0) {
    // Each colour takes three bytes, handed to Rgb in reverse order. The remainder keeps a colour
    // number past the end of the table inside it.
    const uint8_t* c = &g_ClanColours[size_t(v.clanColour % kClanColourCount) * 3];
    FillRect(kRenownBox, platform::Rgb(c[2], c[1], c[0]));
    DrawText(valueFont_, 0, std::to_string(v.renown), kRenownBox,
             platform::dt::kCenter | platform::dt::kVCenter | platform::dt::kSingleLine);
  }
  if (marks && v.marks >= 0) {
    // Attitude 0 shows the branch, if both alliance conditions hold. Otherwise there is one lance
    // per mark, 8 pixels apart, so the third spans x 78 to 86.
    if (v.attitude == 0) {
      if (allianceFlag_ && v.alliance) DrawPicture(branch_, {68, 22, 68 + 14, 36}, false);
    } else {
      CWskImage& lance = v.attitude > 0 ? lanceUp_ : lanceDown_;
      for (int i = 0; i < v.marks; ++i) DrawPicture(lance, {62 + 8 * i, 22, 62 + 8 * i + 8, 36}, false);
    }
  }
}

void CInfoPanel::DrawActionIcon() {
  const InfoPanelValues& v = values_;
  if (v.actionIcon < 0) return;
  LoadNamed(actionName_, ItemPicture(v.actionIcon, v.actionIsItem ? "S" : "SG"), actionImage_);
  DrawPicture(actionImage_, kActionBox, true);
}

void CInfoPanel::DrawOrderIcon() {
  const int i = values_.orderIcon;
  // An index outside roleNames_ draws nothing, so the restore in RefreshOrder is enough to remove
  // an old icon.
  if (i < 0 || i >= int(roleNames_.size())) return;
  LoadNamed(orderName_, roleNames_[size_t(i)], orderImage_);
  DrawPicture(orderImage_, kOrderBox, true);
}

void CInfoPanel::DrawCreatureStats() {
  const InfoPanelValues& v = values_;
  // Rows at 47 and 64, columns 44 pixels apart; stat k with its icon.
  const struct {
    int stat, icon, x, y;
    // Set for stats that are printed even when negative; the other cells stay blank then.
    bool always;
  } cells[] = {{0, 0, 6, 47, true},  {1, 1, 50, 47, false}, {4, 4, 94, 47, false},
               {2, 2, 6, 64, false}, {3, 3, 50, 64, true},  {5, 5, 94, 64, false}};
  for (const auto& c : cells) {
    const int value = v.stats[size_t(c.stat)];
    if (!c.always && value < 0) continue;
    DrawPicture(statIcons_[size_t(c.icon)], {c.x, c.y, c.x + 17, c.y + 12}, true);
    DrawText(statFont_, statColour_, std::to_string(value), {c.x + 19, c.y + 1, c.x + 44, c.y + 14},
             platform::dt::kLeft | platform::dt::kSingleLine);
  }
}

void CInfoPanel::DrawBoatStats() {
  const InfoPanelValues& v = values_;
  // Icons are named explicitly because these values come from separate fields, not from stats. A
  // negative value drops its own cell and the others keep their places.
  const struct {
    int value, icon, x, y;
  } cells[] = {{v.ranged, 2, 50, 47}, {v.magic, 4, 94, 47}, {v.armour, 3, 50, 64}, {v.antiMagic, 5, 94, 64}};
  for (const auto& c : cells) {
    if (c.value < 0) continue;
    DrawPicture(statIcons_[size_t(c.icon)], {c.x, c.y, c.x + 17, c.y + 12}, true);
    DrawText(statFont_, statColour_, std::to_string(c.value), {c.x + 19, c.y + 1, c.x + 44, c.y + 14},
             platform::dt::kLeft | platform::dt::kSingleLine);
  }
}

void CInfoPanel::DrawCollector(int layout) {
  std::string name;
  if (const CTypeQueries* types = TypeTable_Instance()) types->GetCollectorName(shownType_, name);
  name = WithoutExtension(name);
  if (name.empty()) return;
  // A boat takes the plain picture. A building needs producing for it, and kInfoProducingBuilding
  // needs workers too: producing without workers there still gives the "G" name.
  if (layout != kInfoBoat && (!values_.producing || (layout == kInfoProducingBuilding && !values_.hasWorkers)))
    name += "G";
  LoadNamed(collectorName_, name, collectorImage_);
  DrawPicture(collectorImage_, kCollectorBox, true);
}

void CInfoPanel::DrawResource(int layout) {
  const InfoPanelValues& v = values_;
  const CTypeQueries* types = TypeTable_Instance();
  int step = 0;
  // Without a type table the item is -1, and ItemPicture finds no table either, so the name is
  // empty and no picture is drawn.
  const int item = types ? types->FindRawMaterialStep(shownType_, 153, step) + 782 : -1;
  std::string name = ItemPicture(item, layout == kInfoResource && v.remaining == 0 ? "G" : "");
  LoadNamed(itemName_, name, itemImage_);
  DrawPicture(itemImage_, kResourceBox, true);
  // kInfoManagedResource shows its picture alone, without amounts.
  if (layout != kInfoResource) return;
  // The remaining amount in grey, then " / total" in white, centred as a pair.
  const std::string left = std::to_string(v.remaining), right = " / " + std::to_string(unsigned(v.total));
  const platform::Size a = TextSizeOf(valueFont_, left), b = TextSizeOf(valueFont_, right);
  const platform::Rect area{kResourceBox.right, kResourceBox.top, kResourceBox.right + 72, kResourceBox.bottom};
  // Widths of 20 and 30 leave 22 of the 72 pixels, so the pair starts 11 pixels in and the total
  // follows at 31.
  const int x = area.left + (area.Width() - a.width - b.width) / 2;
  const int y = area.top + (area.Height() - a.height) / 2;
  DrawText(valueFont_, kGrey, left, {x, y, x + a.width + 1, y + a.height}, platform::dt::kSingleLine);
  DrawText(valueFont_, kWhite, right, {x + a.width, y, x + a.width + b.width + 1, y + b.height},
           platform::dt::kSingleLine);
}

void CInfoPanel::DrawYield() {
  const InfoPanelValues& v = values_;
  if (v.yieldItem < 0) return;
  LoadNamed(yieldName_, ItemPicture(v.yieldItem, "G"), yieldImage_);
  // Measured after LoadNamed because the text position depends on the new picture's width. With no
  // picture the width is 0 and the text starts 16 pixels from the box's left edge.
  const platform::Size s = SizeOf(yieldImage_);
  const int top = kYieldBox.top + (kYieldBox.Height() - s.height) / 2;
  DrawPicture(yieldImage_, {kYieldBox.left, top, kYieldBox.left + s.width, top + s.height}, false);
  const std::string left = "0", right = " / " + std::to_string(unsigned(v.yieldTotal));
  const platform::Size a = TextSizeOf(valueFont_, left), b = TextSizeOf(valueFont_, right);
  const int x = kYieldBox.left + s.width + 16, y = kYieldBox.top + (kYieldBox.Height() - a.height) / 2;
  DrawText(valueFont_, kGrey, left, {x, y, x + a.width + 1, y + a.height}, platform::dt::kSingleLine);
  DrawText(valueFont_, kWhite, right, {x + a.width, y, x + a.width + b.width + 1, y + b.height},
           platform::dt::kSingleLine);
}

void CInfoPanel::DrawFightStat() {
  CWskImage& icon = statIcons_[1];
  DrawPicture(icon, kFightBox, true);
  const platform::Size s = SizeOf(icon);
  const std::string text = std::to_string(values_.attackSum);
  const platform::Size t = TextSizeOf(statFont_, text);
  // In a box 20 wide, a centred icon 12 wide runs from 4 to 16, and (20 + 12) / 2 gives that right
  // edge. The text starts 4 pixels later, at 20.
  const int iconRight = kFightBox.left + (kFightBox.Width() + s.width) / 2;
  const int y = kFightBox.top + (kFightBox.Height() - t.height) / 2;
  DrawText(statFont_, statColour_, text, {iconRight + 4, y, iconRight + 4 + t.width + 1, y + t.height},
           platform::dt::kSingleLine);
}

// Uses the same box and 72-pixel column as DrawResource, so RefreshNothing can clear it with
// kResourceArea.
void CInfoPanel::DrawSummary() {
  LoadNamed(seasonName_, values_.season ? "ROTSun" : "ROTSnow", seasonImage_);
  DrawPicture(seasonImage_, kResourceBox, true);
  const platform::Rect area{kResourceBox.right, kResourceBox.top, kResourceBox.right + 72, kResourceBox.bottom};
  DrawText(valueFont_, kWhite, std::to_string(values_.number), area,
           platform::dt::kCenter | platform::dt::kVCenter | platform::dt::kSingleLine);
}
