// The arithmetic and bookkeeping of the skinned list and its text and log
// variants: visible rows, paging, top index, thumb, insertion order,
// deletion, and indexes that do not exist.

#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/SkinFixtures.h"
#include "ui/SkinListVariants.h"

namespace {

// A list with `visible` rows (row gap 2) and `count` items "0", "1", ...
template <class List = ui::CSkinListBox>
struct ListFixture {
  // Lays the list out twice, because the row pitch depends on the font and is known only after a
  // first layout. The second rectangle then holds exactly the wanted rows: at a pitch of 17, six
  // rows take 6 * 17 - 2 = 100, the last one needing no gap. The 2 must stay equal to the row gap
  // set above it.
  explicit ListFixture(int visible, int count = 0) {
    buffer.CreateSurfaces(200, 200);
    list.Attach(&buffer, "", "", "", "", "", "", "");
    list.CreateFont("Arial", 8, false, false);
    list.SetRowGap(2);
    list.SetRowsRect({0, 0, 100, 100});
    list.UpdateLayout(0);
    const int pitch = list.GetRowPitch();
    list.SetRowsRect({0, 0, 100, visible * pitch - 2});
    list.SetThumbTrack({100, 0, 112, 110});  // no thumb image: travel 110
    list.UpdateLayout(0);
    for (int i = 0; i < count; ++i) list.AddItem(std::to_string(i), {}, ui::kListColour, ui::kListColour, 0);
  }
  // Declared before the list, which is given its address: members are destroyed in reverse order,
  // so the buffer outlives the list.
  ui::SkinBackBuffer buffer;
  List list;
};

// N rows need n * (height + gap) - gap, so the number that fits is (usable + gap) / (height + gap)
// rounded down. For 188 that is 202 / 29 = 6, for 189 it is 203 / 29 = 7.
TEST(ListBox, VisibleRowsCountTheLastRowWithoutItsGap) {
  struct Case {
    int usable, rowHeight, gap, want;
  };
  const Case cases[] = {
      {200, 15, 14, 7},  // 200 / 29 = 6, and 7 * 29 - 14 = 189 fits
      {188, 15, 14, 6},  // 189 does not
      {189, 15, 14, 7}, {100, 20, 0, 5}, {19, 20, 0, 0},
      {0, 15, 2, 0},    {50, 0, 0, 0},  // no pitch: no rows rather than a division by zero
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::CSkinListBox::VisibleRowsFor(c.usable, c.rowHeight, c.gap), c.want)
        << c.usable << " / " << c.rowHeight << " + " << c.gap;
}

TEST(ListBox, PagingKeepsOneRowOfTheView) {
  ListFixture<> f(6, 20);
  auto& l = f.list;
  ASSERT_EQ(l.GetVisibleRows(), 6);
  std::vector<int> tops;
  for (int i = 0; i < 4; ++i) {
    l.PageDown(0, 0);
    tops.push_back(l.GetTopIndex());
  }
  // A page is the six visible rows less one, so the top moves by 5. The third step would reach 15
  // but stops at 20 - 6 = 14, the last top that fills the view.
  EXPECT_EQ(tops, (std::vector<int>{5, 10, 14, 14}));
  EXPECT_EQ(l.GetThumbOffset().y, 110);
  l.PageUp(0, 0);
  EXPECT_EQ(l.GetTopIndex(), 9);
  // The thumb travels in proportion to the top index, in whole pixels: 110 * 9 / 14 = 70.
  EXPECT_EQ(l.GetThumbOffset().y, 110 * 9 / 14);
  l.LineDown(0, 0);
  EXPECT_EQ(l.GetTopIndex(), 10);
  for (int i = 0; i < 12; ++i) l.LineUp(0, 0);
  EXPECT_EQ(l.GetTopIndex(), 0);
}

TEST(ListBox, TopIndexEnsureVisibleAndCentre) {
  struct Case {
    int count, set, want;
  };
  // The top is held between 0 and count less visible rows: 4 items fit the view and force 0, 20
  // items allow 14 at most.
  for (const Case& c : {Case{4, 3, 0}, Case{20, 3, 3}, Case{20, 17, 14}, Case{20, -5, 0}}) {
    ListFixture<> f(6, c.count);
    f.list.SetTopIndex(c.set);
    EXPECT_EQ(f.list.GetTopIndex(), c.want) << c.count << " items, top " << c.set;
  }
  ListFixture<> f(6, 20);
  // Item 12 is below the view and becomes its last row: 12 - 6 + 1 = 7. Item 3 is then above the
  // view and becomes its first row.
  EXPECT_EQ(f.list.EnsureVisible(12), 7);
  EXPECT_EQ(f.list.EnsureVisible(3), 3);
  f.list.SetCurSel(18, 0);
  // Half a view above 18 is 15, past the last full view at 14; above 1 it would be negative and
  // stops at 0.
  EXPECT_EQ(f.list.CentreSelection(), 14);
  f.list.SetCurSel(1, 0);
  EXPECT_EQ(f.list.CentreSelection(), 0);
}

TEST(ListBox, SortedInsertion) {
  // Style bit 1 keeps the rows sorted, Z to A; bit 2 with it turns the order
  // to A to Z; bit 2 alone sorts nothing. Equal texts go before the rows
  // already there.
  struct Case {
    int style;
    std::vector<std::string> add, want;
  };
  const Case cases[] = {
      {0, {"b", "c", "a"}, {"b", "c", "a"}},           {1, {"b", "c", "a"}, {"c", "b", "a"}},
      {3, {"b", "c", "a"}, {"a", "b", "c"}},           {2, {"b", "c", "a"}, {"b", "c", "a"}},
      {1, {"b", "c", "A", "a"}, {"c", "b", "a", "A"}}, {3, {"b", "c", "A", "a"}, {"a", "A", "b", "c"}},
  };
  // In the mixed-case rows "A" and "a" count as equal, so the "a" added later lands before "A" in
  // both sort directions.
  for (const Case& c : cases) {
    ListFixture<> f(6);
    f.list.SetStyle(c.style);
    for (const std::string& t : c.add) f.list.AddItem(t, {}, ui::kListColour, ui::kListColour, 0);
    std::vector<std::string> got(c.add.size());
    for (size_t i = 0; i < got.size(); ++i) f.list.GetText(static_cast<int>(i), got[i]);
    EXPECT_EQ(got, c.want) << "style " << c.style;
  }
}

TEST(ListBox, SelectionFollowsItsItem) {
  ListFixture<> f(6, 10);
  auto& l = f.list;
  // SetCurSel returns the selection it replaces, -1 for none.
  EXPECT_EQ(l.SetCurSel(5, 0), -1);
  // Taking out row 2 moves the selected "5" from row 5 to row 4; the selection must follow the
  // item, not keep the row.
  l.DeleteString(2, 0);  // above the selection
  EXPECT_EQ(l.GetCurSel(), 4);
  std::string text;
  l.GetText(4, text);
  EXPECT_EQ(text, "5");
  l.InsertItem(0, "new", {}, ui::kListColour, ui::kListColour, 0);
  EXPECT_EQ(l.GetCurSel(), 5);
  l.DeleteString(5, 0);  // the selection itself
  EXPECT_EQ(l.GetCurSel(), -1);
  EXPECT_EQ(l.GetCount(), 9);
  // Deleting near the end pulls the view back so that it stays full.
  l.SetTopIndex(3);
  // With 9 items 3 is the last top that fills six rows. With 8 left it is 2.
  l.DeleteString(8, 0);
  EXPECT_EQ(l.GetTopIndex(), 2);
}

TEST(ListBox, IndexesThatDoNotExistChangeNothing) {
  ListFixture<> f(6, 3);
  auto& l = f.list;
  std::string text = "kept";
  uint32_t data = 7;
  // Covers one below the first index, one past the last, and values far out on both sides.
  for (int bad : {-1, 3, 1000, -1000}) {
    EXPECT_EQ(l.GetText(bad, text), 0);
    EXPECT_EQ(l.SetItemText(bad, "x"), 0);
    EXPECT_EQ(l.SetItemData(bad, 1), 0);
    EXPECT_EQ(l.GetItemData(bad, data), 0);
    EXPECT_EQ(l.SetItemIcon(bad, "Icon"), 0);
    EXPECT_EQ(l.ClearItemIcon(bad), 0);
    EXPECT_EQ(l.SetItemColor(bad, 1), 0);
    EXPECT_EQ(l.GetItemColor(bad), l.GetTextColor());
    EXPECT_EQ(l.GetItem(bad), nullptr);
    // DeleteString answers with the number of items, so 3 means that nothing was removed.
    EXPECT_EQ(l.DeleteString(bad, 0), 3);
  }
  EXPECT_EQ(l.SetCurSel(3, 0), -1);
  EXPECT_EQ(l.SetCurSel(-7, 0), -1);
  EXPECT_EQ(l.GetCurSel(), -1);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(data, 7u);
  EXPECT_EQ(l.FindString(nullptr), -1);
  EXPECT_EQ(l.FindString("1"), 1);
  EXPECT_EQ(l.InsertItem(99, "end", {}, ui::kListColour, ui::kListColour, 0), 3);  // appends
}

TEST(ListBox, MissingIconDoesNotWidenTheColumn) {
  // Must exist before the rows are added, since the icons are looked up by name in it.
  skintest::MemoryArchive archive;
  archive.Add("Icon", skintest::BoxImage(14, 30, {1, 1, 1}, {2, 2, 2}));
  ListFixture<> f(6);
  const int before = f.list.GetRowHeight();
  f.list.AddItem("a", "Absent", ui::kListColour, ui::kListColour, 0);
  // The row height is worked out by the layout, so it has to run again before the height is read.
  f.list.UpdateLayout(0);
  EXPECT_EQ(f.list.GetRowHeight(), before);
  f.list.AddItem("b", "Icon", ui::kListColour, ui::kListColour, 0);
  f.list.UpdateLayout(0);
  EXPECT_EQ(f.list.GetRowHeight(), 30);
}

// A newline ends a row and does not start another, so "b\n" adds no empty row at the end while
// "\n" alone gives one. The list starts with two items, which shows that the new text replaces the
// old, even when it is empty or null.
TEST(TextList, OneRowPerLine) {
  struct Case {
    const char* text;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"a\n\nb\n", {"a", "", "b"}}, {"one", {"one"}}, {"", {}}, {nullptr, {}}, {"\n", {""}},
  };
  for (const Case& c : cases) {
    ListFixture<ui::CSkinTextList> f(6, 2);
    f.list.SetText(c.text, 0);
    std::vector<std::string> rows(static_cast<size_t>(f.list.GetCount()));
    for (int i = 0; i < f.list.GetCount(); ++i) f.list.GetText(i, rows[static_cast<size_t>(i)]);
    EXPECT_EQ(rows, c.rows) << (c.text ? c.text : "(null)");
  }
}

TEST(TextList, IndexedTextIsCutToItsBuffer) {
  const std::string longText(9000, 'x');
  skintest::ScopedStrings strings({{40, longText}});
  ListFixture<ui::CSkinTextList> f(6);
  f.list.SetTextByIndex(40, 0);
  std::string row;
  ASSERT_EQ(f.list.GetText(0, row), 1);
  // 8191 characters and the closing zero fill a buffer of 8192.
  EXPECT_EQ(row.size(), 8191u);
}

TEST(LogList, KeepsItsLimitAndTheNewestInView) {
  ListFixture<ui::CSkinLogList> f(6);
  auto& log = f.list;
  log.SetNoSelect(1);
  for (int i = 1; i <= 65; ++i) log.AddLineFormatDefault("line %d", i);
  EXPECT_EQ(log.GetCount(), 64);
  std::string first, last;
  log.GetText(0, first);
  log.GetText(63, last);
  EXPECT_EQ(first, "line 2");
  EXPECT_EQ(last, "line 65");
  EXPECT_EQ(log.GetTopIndex(), 58);
  // A limit above the current count removes nothing.
  log.TrimTo(100);
  EXPECT_EQ(log.GetCount(), 64);
  log.TrimTo(10);
  EXPECT_EQ(log.GetCount(), 10);
  log.GetText(0, first);
  // Trimming takes the oldest lines: the ten left are 56 to 65.
  EXPECT_EQ(first, "line 56");
  // A formatted line longer than its buffer is cut.
  log.AddLineFormatDefault("%s", std::string(600, 'y').c_str());
  log.GetText(log.GetCount() - 1, last);
  // 511 characters and the closing zero make 512.
  EXPECT_EQ(last.size(), 511u);
}

}  // namespace
