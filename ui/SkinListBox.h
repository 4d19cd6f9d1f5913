#pragma once
// Skinned list: rows of text, each with an optional icon, inside a
// background picture, with up and down arrows and a draggable thumb drawn
// from images. The parent hears a command (OnCommand) with the control id
// and the code: 1 when the mouse selected another row, 2 for a double click
// on a row. Scrolling sends nothing, and
// changes made through the operations are never reported.
//
// Every index taken from a caller is checked: a bad one changes nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/SkinImage.h"

namespace ui {

// The list's own colour, in an item's colour fields.
constexpr platform::ColorRef kListColour = 0xFF000000;

namespace lbn {
constexpr int kSelChange = 1;
constexpr int kDblClk = 2;
}  // namespace lbn

struct SkinListItem {
  std::string text;
  std::unique_ptr<CWskImage> icon;
  int selected = 0;
  platform::ColorRef colour = kListColour;
  platform::ColorRef selColour = kListColour;
  uint32_t data = 0;
};

// ASCII case-insensitive comparison in the manner of lstrcmpi: <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);

class CSkinListBox : public CSkinImage {
 public:
  static constexpr uint32_t kTimerId = 256;
  static constexpr uint32_t kPeriodMs = 100;
  static constexpr int kSorted = 0x01;     // style: keep rows sorted, Z to A
  static constexpr int kAscending = 0x02;  // style with kSorted: A to Z instead

  CSkinListBox();
  ~CSkinListBox() override;

  // Set-up.
  int Attach(SkinBackBuffer* backBuffer, std::string_view background, std::string_view thumbUp,
             std::string_view firstUp, std::string_view secondUp, std::string_view thumbDown,
             std::string_view firstDown, std::string_view secondDown);
  int Create(const platform::Rect& rect, platform::Window* parent, int id, SkinBackBuffer* backBuffer,
             std::string_view background, std::string_view thumbUp, std::string_view firstUp, std::string_view secondUp,
             std::string_view thumbDown, std::string_view firstDown, std::string_view secondDown);
  void CreateFont(std::string_view face, int points, bool italic, bool bold) {
    font_.Create(face, points, italic, bold, fontRow_);
  }
  void GetFont(std::string& face, int& points, bool& bold, bool& italic) const {
    font_.Get(face, points, bold, italic);
  }
  const SkinFont& Font() const { return font_; }
  void SetTextColor(platform::ColorRef c) { colour_ = c; }
  platform::ColorRef GetTextColor() const { return colour_; }
  void SetSelTextColor(platform::ColorRef c) { selColour_ = c; }
  platform::ColorRef GetSelTextColor() const { return selColour_; }
  void SetStyle(int style) { style_ = style; }
  int GetStyle() const { return style_; }
  void SetRowsRect(const platform::Rect& r) { rows_ = r; }
  void SetRowOffsets(int x, int y, int iconGap) { xOffset_ = x, yOffset_ = y, iconGap_ = iconGap; }
  void SetRowGap(int gap) { rowGap_ = gap; }
  void SetArrowPositions(platform::Point first, platform::Point second);
  void SetThumbTrack(const platform::Rect& r) { track_ = r; }
  void UpdateLayout(int redraw);
  // The arithmetic of UpdateLayout: rows that fit a usable height.
  static int VisibleRowsFor(int usableHeight, int rowHeight, int rowGap);
  void StartScrollTimer();
  void SetNoSelect(int flag) { noSelect_ = flag; }
  const CWskImage& GetThumbImage() const { return thumbUp_; }
  const CWskImage& GetFirstArrowImage() const { return firstUp_; }
  const CWskImage& GetSecondArrowImage() const { return secondUp_; }

  // Items.
  int AddItem(std::string_view text, std::string_view icon, platform::ColorRef colour, platform::ColorRef selColour,
              int redraw);
  int AddItemByIndex(int number, std::string_view icon, platform::ColorRef colour, platform::ColorRef selColour,
                     int redraw);
  int InsertItem(int index, std::string_view text, std::string_view icon, platform::ColorRef colour,
                 platform::ColorRef selColour, int redraw);
  int InsertItemByIndex(int index, int number, std::string_view icon, platform::ColorRef colour,
                        platform::ColorRef selColour, int redraw);
  int DeleteItem(SkinListItem* item, int redraw);
  int DeleteString(int index, int redraw) { return DeleteItem(GetItem(index), redraw); }
  void ResetContent(int redraw);
  int SetItemText(int index, std::string_view text);
  int SetItemIcon(int index, std::string_view icon);
  int ClearItemIcon(int index);
  int SetItemColor(int index, platform::ColorRef c);
  int SetItemSelColor(int index, platform::ColorRef c);
  platform::ColorRef GetItemColor(int index) const;
  platform::ColorRef GetItemSelColor(int index) const;
  int SetItemData(int index, uint32_t value);
  int GetItemData(int index, uint32_t& value) const;
  int GetText(int index, std::string& out) const;
  SkinListItem* GetItem(int index) const;
  int IndexOfItem(const SkinListItem* item) const;
  int FindString(const char* text) const;
  int FindStringNoCase(const char* text) const;
  int GetCount() const { return count_; }

  // Selection and scrolling.
  int GetCurSel() const { return sel_; }
  int SetCurSel(int index, int redraw);
  int GetTopIndex() const { return top_; }
  int GetVisibleRows() const { return visibleRows_; }
  int GetRowHeight() const { return rowHeight_; }
  int GetRowPitch() const { return rowHeight_ + rowGap_; }
  int GetThumbTravel() const { return travel_; }
  platform::Point GetThumbOffset() const { return thumbOffset_; }
  bool IsItemVisible(int index) const { return index >= top_ && index < top_ + visibleRows_; }
  int SetTopIndex(int index);
  int EnsureVisible(int index);
  int CentreSelection();
  virtual int LineDown(int redraw, int present);
  virtual int LineUp(int redraw, int present);
  virtual int PageUp(int redraw, int present);
  virtual int PageDown(int redraw, int present);
  virtual void UpdateThumbFromTop();
  virtual void UpdateTopFromThumb();
  int HitThumb(platform::Point p) const;

  void Draw(int present) override;
  virtual void DrawItem(const SkinListItem& item, int row);
  void DrawThumb();
  void DrawArrows();

 protected:
  // The events call the list's handlers below, then relay to the tooltips.
  void OnMouseDown(platform::Point p, KeyFlags flags) override;
  void OnMouseUp(platform::Point p, KeyFlags flags) override;
  void OnMouseMove(platform::Point p, KeyFlags flags) override;
  void OnMouseDoubleClick(platform::Point p, KeyFlags flags) override;
  void OnTimer(uint32_t id) override { OnTimerTick(id); }
  void OnDestroy() override;
  // Mouse and timer handling, for the lists that build on it.
  virtual void OnButtonDown(platform::Point p);
  virtual void OnButtonUp(platform::Point p);
  virtual void OnMove(platform::Point p);
  virtual void OnDoubleClick(platform::Point p);
  virtual void OnTimerTick(uint32_t id);
  // Thumb track and arrows of a press (steps 2 and 3).
  void PressTrackOrArrows(platform::Point p);
  // Whether a page forward can move (the rich list counts in pixels).
  virtual bool CanPageDown() const { return top_ + visibleRows_ < count_; }
  // The row under a point of the rows area, or -1.
  int RowAt(platform::Point p) const;
  // The parent hears a command with `code`.
  void Notify(int code);
  // Marks the item at `index` as the selection (the old one unmarked).
  void MarkSelection(int index);
  // The text of an item as drawn: start x and the row rectangle in the parent.
  platform::Rect RowRect(int row) const;
  void DrawItemText(const SkinListItem& item, int row, std::string_view text);
  void EndPaging();
  platform::Point CursorInClient() const;

  std::vector<std::unique_ptr<SkinListItem>> items_;  // display order
  platform::Rect rows_, track_;
  platform::Size thumbSize_;
  int travel_ = 0;
  platform::Point thumbOffset_;
  platform::Point anchor_;
  platform::Rect firstRect_, secondRect_;
  int rowWidth_ = 0, rowHeight_ = 0;
  int xOffset_ = 0, yOffset_ = 0, iconGap_ = 0;
  int iconWidth_ = 0, minRowHeight_ = 0, rowGap_ = 0;
  SkinFont font_;
  int fontRow_ = 0;
  platform::ColorRef colour_ = 0, selColour_ = 0xFFFFFF;
  int style_ = 0;
  CWskImage thumbUp_, thumbDown_, firstUp_, firstDown_, secondUp_, secondDown_;
  int count_ = 0, hasIcons_ = 0, sel_ = -1, top_ = 0, visibleRows_ = 0;
  int rowPressed_ = 0, firstHeld_ = 0, secondHeld_ = 0, pagingUp_ = 0, pagingDown_ = 0, dragging_ = 0;
  int repeatTimer_ = 0, repeatTicks_ = 0, noSelect_ = 0;

 private:
  std::unique_ptr<SkinListItem> MakeItem(std::string_view text, std::string_view icon, platform::ColorRef colour,
                                         platform::ColorRef selColour);
  void Recount(const SkinListItem* selected);
};

}  // namespace ui
