/*
 * Keeps the rows of a skinned list and holds the selection, scroll position and thumb in step as
 * rows come and go. The list owns its rows through pointers, so a row keeps its address while its
 * index shifts; inserting and deleting remember the selected row by address and let Recount find
 * its new index. UpdateLayout turns the font, icon and bitmap sizes into row and scroll measures,
 * and has to run again when one of these changes. The setters for a row's look redraw at once,
 * while the calls that add, remove or select rows leave that to the caller's redraw argument.
 */
#include "ui/SkinListBox.h"

#include <algorithm>
#include <cctype>

#include "data/ExternalStrings.h"

namespace ui {

namespace {
// An image that is not loaded counts as 0 by 0, so a missing one takes no room in the layout.
platform::Size ImageSize(const CWskImage& image) {
  if (!image.IsLoaded()) return {};
  WskFrameInfo info;
  image.GetFrameInfo(&info);
  return {info.width, info.height};
}

std::string ExternalString(int number) {
  std::string text;
  if (auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  return text;
}
}  // namespace

// Compares byte by byte, so "file10" sorts before "file9". When one text is the beginning of the
// other, the shorter comes first: "abc" against "ABCD" gives -1. The casts are needed because
// tolower is undefined for negative char values.
int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

CSkinListBox::CSkinListBox() { SetTypeCode(skintype::kListBox); }
CSkinListBox::~CSkinListBox() = default;

int CSkinListBox::Attach(SkinBackBuffer* backBuffer, std::string_view background, std::string_view thumbUp,
                         std::string_view firstUp, std::string_view secondUp, std::string_view thumbDown,
                         std::string_view firstDown, std::string_view secondDown) {
  CSkinImage::Attach(backBuffer, background);
  LoadBitmap(thumbUp, &thumbUp_);
  LoadBitmap(firstUp, &firstUp_);
  LoadBitmap(secondUp, &secondUp_);
  LoadBitmap(thumbDown, &thumbDown_);
  LoadBitmap(firstDown, &firstDown_);
  LoadBitmap(secondDown, &secondDown_);
  // The travel of the thumb is worked out from this size in UpdateLayout, so that has to follow
  // Attach.
  thumbSize_ = ImageSize(thumbUp_);
  return 1;
}

int CSkinListBox::Create(const platform::Rect& rect, platform::Window* parent, int id, SkinBackBuffer* backBuffer,
                         std::string_view background, std::string_view thumbUp, std::string_view firstUp,
                         std::string_view secondUp, std::string_view thumbDown, std::string_view firstDown,
                         std::string_view secondDown) {
  if (!CSkinCtrl::Create("", rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, background, thumbUp, firstUp, secondUp, thumbDown, firstDown, secondDown);
}

// Moves the arrows and keeps their sizes, while UpdateLayout sets the sizes and keeps the corners,
// so the two can be called in either order.
void CSkinListBox::SetArrowPositions(platform::Point first, platform::Point second) {
  firstRect_ = platform::Rect::FromSize(first.x, first.y, firstRect_.Width(), firstRect_.Height());
  secondRect_ = platform::Rect::FromSize(second.x, second.y, secondRect_.Width(), secondRect_.Height());
}

// With rows of 18 and a gap of 3 the pitch is 21. A height of 100 gives 4 rows, since five need 5
// * 21 - 3 = 102; a height of 102 gives 5.
int CSkinListBox::VisibleRowsFor(int usableHeight, int rowHeight, int rowGap) {
  const int pitch = rowHeight + rowGap;
  // Also keeps a pitch of 0 from reaching the division.
  if (pitch <= 0 || usableHeight <= 0) return 0;
  int rows = usableHeight / pitch;
  // The last row fits without its trailing gap.
  if (usableHeight >= (rows + 1) * pitch - rowGap) ++rows;
  return rows;
}

void CSkinListBox::UpdateLayout(int redraw) {
  if (!BackBuffer()) return;
  // TextSize takes the height from the font, so the sample text does not affect it. The row height
  // has to be known before the visible rows are counted.
  rowHeight_ = std::max(TextSize(font_, "01jg()[]pAMZ").height, minRowHeight_);
  visibleRows_ = VisibleRowsFor(rows_.Height() - 2 * yOffset_, rowHeight_, rowGap_);
  rowWidth_ = std::max(rows_.Width() - 2 * xOffset_, 0);
  // The distance the thumb can move: a track of 200 with a thumb of 20 leaves 180.
  travel_ = track_.Height() - thumbSize_.height;
  if (firstUp_.IsLoaded()) {
    const platform::Size s = ImageSize(firstUp_);
    firstRect_ = platform::Rect::FromSize(firstRect_.left, firstRect_.top, s.width, s.height);
  }
  if (secondUp_.IsLoaded()) {
    const platform::Size s = ImageSize(secondUp_);
    secondRect_ = platform::Rect::FromSize(secondRect_.left, secondRect_.top, s.width, s.height);
  }
  if (redraw) Draw(1);
}

void CSkinListBox::StartScrollTimer() {
  // repeatTimer_ is set only when the timer really started.
  if (IsCreated() && SetTimer(kTimerId, kPeriodMs)) repeatTimer_ = 1;
}

// Builds a row without putting it in the list, but already widens the icon column and the minimum
// row height for its icon. Both only grow here, and a taller icon changes rowHeight_ only at the
// next UpdateLayout.
std::unique_ptr<SkinListItem> CSkinListBox::MakeItem(std::string_view text, std::string_view icon,
                                                     platform::ColorRef colour, platform::ColorRef selColour) {
  auto item = std::make_unique<SkinListItem>();
  item->text = std::string(text);
  item->colour = colour;
  item->selColour = selColour;
  if (!icon.empty()) {
    item->icon = std::make_unique<CWskImage>();
    LoadBitmap(icon, item->icon.get());
    // A missing icon draws nothing and does not widen the column.
    const platform::Size s = ImageSize(*item->icon);
    iconWidth_ = std::max(iconWidth_, s.width);
    minRowHeight_ = std::max(minRowHeight_, s.height);
    hasIcons_ = 1;
  }
  return item;
}

// Has to follow each insertion or removal, because SetCurSel checks against count_ and sel_ is an
// index that may have shifted. Null means no selection. The thumb is placed last, from the new
// count.
void CSkinListBox::Recount(const SkinListItem* selected) {
  count_ = static_cast<int>(items_.size());
  sel_ = selected ? IndexOfItem(selected) : -1;
  UpdateThumbFromTop();
}

int CSkinListBox::AddItem(std::string_view text, std::string_view icon, platform::ColorRef colour,
                          platform::ColorRef selColour, int redraw) {
  auto item = MakeItem(text, icon, colour, selColour);
  const SkinListItem* selected = GetItem(sel_);
  size_t at = items_.size();
  // Finds the place for the new row only; rows already there are not sorted again. In ascending
  // order "c" added to "b", "d" stops at "d" and gets index 1. A text equal to an existing one
  // goes in front of it in both orders, and with no match the row goes to the end.
  if (style_ & kSorted) {
    const bool ascending = (style_ & kAscending) != 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      const int c = CompareNoCase(item->text, items_[i]->text);
      if (ascending ? c <= 0 : c >= 0) {
        at = i;
        break;
      }
    }
  }
  // Taken before the move, which leaves item empty; the returned index is looked up through it.
  SkinListItem* added = item.get();
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  Recount(selected);
  if (redraw) Draw(1);
  return IndexOfItem(added);
}

int CSkinListBox::AddItemByIndex(int number, std::string_view icon, platform::ColorRef colour,
                                 platform::ColorRef selColour, int redraw) {
  return AddItem(ExternalString(number), icon, colour, selColour, redraw);
}

int CSkinListBox::InsertItem(int index, std::string_view text, std::string_view icon, platform::ColorRef colour,
                             platform::ColorRef selColour, int redraw) {
  // An index outside the list, including one just past the end, falls back to AddItem and so to
  // the sort order. A valid index is used as given, even in a sorted list.
  if (!GetItem(index)) return AddItem(text, icon, colour, selColour, redraw);
  auto item = MakeItem(text, icon, colour, selColour);
  const SkinListItem* selected = GetItem(sel_);
  items_.insert(items_.begin() + index, std::move(item));
  Recount(selected);
  if (redraw) Draw(1);
  return index;
}

int CSkinListBox::InsertItemByIndex(int index, int number, std::string_view icon, platform::ColorRef colour,
                                    platform::ColorRef selColour, int redraw) {
  return InsertItem(index, ExternalString(number), icon, colour, selColour, redraw);
}

// A null row or one not in this list changes nothing and returns the present count.
int CSkinListBox::DeleteItem(SkinListItem* item, int redraw) {
  const int index = IndexOfItem(item);
  if (index < 0) return count_;
  const SkinListItem* selected = GetItem(sel_);
  // Deleting the selected row leaves nothing selected; no neighbour takes over. The pointer has to
  // be dropped before the erase destroys the row.
  if (selected == item) selected = nullptr;
  items_.erase(items_.begin() + index);
  const int n = static_cast<int>(items_.size());
  // Pulls the top row back so that no empty space opens at the bottom. With 5 visible rows and
  // top_ 7, going from 12 rows to 11 leaves 4 below the top, so top_ becomes 6. This comes before
  // Recount, which places the thumb from top_.
  if (n <= visibleRows_)
    top_ = 0;
  else if (n - top_ < visibleRows_)
    top_ = n - visibleRows_;
  Recount(selected);
  if (redraw) Draw(1);
  return count_;
}

// The icon column width and minimum row height keep the values they grew to with the old rows.
void CSkinListBox::ResetContent(int redraw) {
  items_.clear();
  sel_ = -1;
  top_ = 0;
  hasIcons_ = 0;
  count_ = 0;
  UpdateThumbFromTop();
  if (redraw) Draw(1);
}

// The row keeps its place, even in a sorted list.
int CSkinListBox::SetItemText(int index, std::string_view text) {
  SkinListItem* item = GetItem(index);
  if (!item) return 0;
  item->text = std::string(text);
  Draw(1);
  return 1;
}

int CSkinListBox::SetItemIcon(int index, std::string_view icon) {
  SkinListItem* item = GetItem(index);
  if (!item) return 0;
  item->icon = std::make_unique<CWskImage>();
  LoadBitmap(icon, item->icon.get());
  hasIcons_ = 1;
  Draw(1);
  return 1;
}

// Returns 1 for a row that had no icon, without a redraw. hasIcons_ stays set because other rows
// may still have one.
int CSkinListBox::ClearItemIcon(int index) {
  SkinListItem* item = GetItem(index);
  if (!item) return 0;
  if (item->icon) {
    item->icon.reset();
    Draw(1);
  }
  return 1;
}

int CSkinListBox::SetItemColor(int index, platform::ColorRef c) {
  SkinListItem* item = GetItem(index);
  if (!item) return 0;
  item->colour = c;
  Draw(1);
  return 1;
}

int CSkinListBox::SetItemSelColor(int index, platform::ColorRef c) {
  SkinListItem* item = GetItem(index);
  if (!item) return 0;
  item->selColour = c;
  Draw(1);
  return 1;
}

// kListColour in a row stands for the list's own colour, which is also the answer for an index
// outside the list.
platform::ColorRef CSkinListBox::GetItemColor(int index) const {
  const SkinListItem* item = GetItem(index);
  return item && item->colour != kListColour ? item->colour : colour_;
}

platform::ColorRef CSkinListBox::GetItemSelColor(int index) const {
  const SkinListItem* item = GetItem(index);
  return item && item->selColour != kListColour ? item->selColour : selColour_;
}

int CSkinListBox::SetItemData(int index, uint32_t value) {
  SkinListItem* item = GetItem(index);
  if (!item) return 0;
  item->data = value;
  return 1;
}

// A bad index returns 0 and leaves value as it was.
int CSkinListBox::GetItemData(int index, uint32_t& value) const {
  const SkinListItem* item = GetItem(index);
  if (!item) return 0;
  value = item->data;
  return 1;
}

int CSkinListBox::GetText(int index, std::string& out) const {
  const SkinListItem* item = GetItem(index);
  if (!item) return 0;
  out = item->text;
  return 1;
}

// Null for an index outside the list, so callers can pass sel_ while it is -1. The list still owns
// the row, and the pointer is good until that row is deleted or the list is reset.
SkinListItem* CSkinListBox::GetItem(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

int CSkinListBox::IndexOfItem(const SkinListItem* item) const {
  if (!item) return -1;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

// Matches the whole text with its case and returns the first row of several equal ones.
int CSkinListBox::FindString(const char* text) const {
  if (!text) return -1;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->text == text) return static_cast<int>(i);
  return -1;
}

int CSkinListBox::FindStringNoCase(const char* text) const {
  if (!text) return -1;
  for (size_t i = 0; i < items_.size(); ++i)
    if (CompareNoCase(items_[i]->text, text) == 0) return static_cast<int>(i);
  return -1;
}

// Returns the previous selection, so -1 means either a refused index or that nothing was selected
// before. Passing -1 clears the selection. The list does not scroll to the row, and selecting the
// same row again does not redraw.
int CSkinListBox::SetCurSel(int index, int redraw) {
  const int previous = sel_;
  if (index >= count_ || index < -1 || (index >= 0 && !GetItem(index))) return -1;
  MarkSelection(index);
  if (redraw && previous != sel_) Draw(1);
  return previous;
}

void CSkinListBox::MarkSelection(int index) {
  // The old mark is cleared first, so selecting the same row again leaves it marked; the other
  // order would unmark it.
  if (SkinListItem* old = GetItem(sel_)) old->selected = 0;
  SkinListItem* item = GetItem(index);
  if (item) item->selected = 1;
  sel_ = item ? index : -1;
}

}  // namespace ui
