// Pose tables, frame counts, footprints, the mask grid, depth keys and the
// small geometry helpers.

#include <gtest/gtest.h>

#include "data/Footprint.h"
#include "data/Geometry.h"
#include "data/MaskGrid.h"
#include "data/PathNodePool.h"
#include "data/Pose.h"
#include "tests/data/TypeTableTestUtil.h"

using typetest::Cfg;
using typetest::LoadCfg;

TEST(Poses, KindsDirectionsAndSlots) {
  // Several poses borrow another pose's slot: pose 97 (kind 12) lands on slot 9, the slot of pose
  // 9, and pose 200 (kind 22, direction 2) on slot 3. Poses 238 to 240 and -1 give 0 for kind,
  // direction and slot.
  const std::tuple<int, int, int, int> rows[] = {
      // pose, kind, direction, slot
      {0, 0, 0, 0},      {1, 1, 0, 1},      {8, 1, 7, 8},      {9, 2, 0, 9},     {17, 3, 7, 17},   {18, 3, 1, 18},
      {19, 3, 0, 18},    {23, 3, 2, 22},    {31, 3, 6, 30},    {32, 3, 0, 32},   {33, 4, 0, 33},   {96, 11, 7, 96},
      {97, 12, 0, 9},    {112, 13, 7, 16},  {121, 15, 0, 73},  {136, 16, 7, 80}, {137, 17, 0, 41}, {152, 18, 7, 48},
      {153, 19, 0, 153}, {160, 19, 0, 160}, {181, 19, 0, 181}, {182, 20, 0, 1},  {200, 22, 2, 3},  {206, 23, 0, 206},
      {213, 23, 7, 213}, {214, 24, 0, 1},   {222, 25, 0, 222}, {237, 26, 7, 8},  {238, 0, 0, 0},   {239, 0, 0, 0},
      {240, 0, 0, 0},    {-1, 0, 0, 0}};
  for (const auto& [pose, kind, dir, slot] : rows) {
    SCOPED_TRACE(pose);
    EXPECT_EQ(PoseKind(pose), kind);
    EXPECT_EQ(PoseDirection(pose), dir);
    EXPECT_EQ(PoseToSlot(pose), slot);
  }
}

TEST(Poses, FrameCountTable) {
  // The 40 given here returns below as the frame count of type 2 in pose 129; type 1, which this
  // text does not define, gets 0 there.
  auto t = LoadCfg(Cfg("TYPE_OBJET: SAUVAGE TYPE: CREATURE_002 NOM: B RACINE: B DELAY_ASSOMER: 40"));
  Pose_BuildFrameTable(t->table.get());
  const PoseFrameTable* f = Pose_GetFrameTable();
  ASSERT_NE(f, nullptr);
  const std::tuple<int, int, int> rows[] = {
      // type, pose, frames
      {1, 1, 8},     {2, 1, 11},   {60, 1, 11},  {1, 206, 8},  {60, 9, 16},  {2, 9, 11},   {2, 17, 1},
      {2, 33, 10},   {2, 65, 10},  {2, 41, 16},  {2, 137, 16}, {2, 145, 16}, {2, 49, 15},  {2, 57, 20},
      {2, 81, 22},   {2, 89, 250}, {2, 97, 17},  {2, 113, 17}, {2, 121, 18}, {2, 129, 40}, {1, 129, 0},
      {60, 129, 11}, {71, 0, 11},  {2, 153, 11}, {5, 0, 11},   {72, 1, 1},   {2, 238, 1}};
  for (const auto& [type, pose, frames] : rows) EXPECT_EQ(f->Get(type, pose), frames) << type << "/" << pose;
  for (int type = 0; type < kFrameTypes; ++type) EXPECT_EQ(f->Get(type, 0), 11);
  // The table is shared by the free functions, so f must not be read past this call.
  Pose_FreeFrameTable();
  EXPECT_EQ(Pose_GetFrameTable(), nullptr);
}

TEST(Poses, ShortValueLists) {
  ShortListHead head;
  auto* b = new ShortListNode{7, nullptr};
  head.next = new ShortListNode{5, b};
  // The nodes are linked by hand, so the count has to be set by hand too.
  head.count = 2;
  EXPECT_EQ(List_RemoveAt(&head, 0), 5);
  EXPECT_EQ(head.count, 1);
  ASSERT_EQ(head.next, b);
  EXPECT_EQ(List_RemoveAt(&head, 3), 0);  // no such node
  // A returned 0 could also be a stored value; the unchanged count is what shows that nothing was
  // removed.
  EXPECT_EQ(head.count, 1);
  // Takes the first node, not the head, which lives on the stack.
  List_Free(head.next);
}

TEST(Geometry, Helpers) {
  // Sums wrap within 0 to 7, for negative steps too: 7 + 3 = 10 gives 2, and 0 - 1 gives 7.
  const std::tuple<int, int, int> dirs[] = {{7, 3, 2}, {0, -1, 7}, {0, -8, 0}, {7, 8, 7}, {4, 4, 0}};
  for (const auto& [a, b, r] : dirs) EXPECT_EQ(Dir8_Add(a, b), r);
  int dx, dy;
  // The result is the larger of the two distances: |1 - 4| = 3 goes to dx, and |9 - 2| = 7 is
  // returned.
  EXPECT_EQ(Math_AbsDelta(1, 9, 4, 2, dx, dy), 7);
  EXPECT_EQ(dx, 3);
  EXPECT_EQ(Math_DistanceSquared(0, 0, 3, 4), 25);
  EXPECT_DOUBLE_EQ(Math_Distance(0, 0, 3, 4), 5.0);
  int a = 5, b = 2;
  Math_SortPair(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 5);
}

TEST(Geometry, DepthKeys) {
  Tri_BuildTable();
  // Entry n holds n(n + 1) / 2. The product here is 2530542720, too big for a signed int, hence
  // the unsigned literals.
  EXPECT_EQ(Tri_At(50304), 50304u * 50305u / 2);
  EXPECT_EQ(Tri_At(50305), 0u);
  // These keys fit n(n + 1) / 2 - y with n = 32767 - x + y: (32766, 1) has n = 2 and gives 3 - 1 =
  // 2. An x above 32767, a negative y, or 32767 - x = 50305, one past the table's last entry,
  // gives 0.
  const std::tuple<int, int, uint32_t> rows[] = {{32767, 0, 0}, {32767, 1, 0},  {32766, 0, 1}, {32766, 1, 2},
                                                 {32768, 0, 0}, {32767, -1, 0}, {-17538, 0, 0}};
  for (const auto& [x, y, key] : rows) EXPECT_EQ(Tri_PairIndex(x, y), key) << x << "," << y;
  // Past the table's end the keys keep growing along anti-diagonals.
  const uint32_t last = Tri_PairIndex(32767 - 50304, 0);
  const uint32_t beyond = Tri_PairIndex(32767 - 50304, 10);
  EXPECT_GT(beyond, last);
  // Here n is 100608, whose triangular number is above 5 billion, so the key stops at the 32-bit
  // maximum instead of wrapping round to a small one.
  EXPECT_EQ(Tri_PairIndex(32767 - 50304, 50304), UINT32_MAX);
}

TEST(Geometry, MaskGridAndPathPool) {
  // The grid is shared state, so start from an empty one.
  Mask_Clear();
  // Side 2 at (10, 20) covers columns 10 to 11 and rows 20 to 21; the two 999s do not move it.
  Mask_FillSquare(1, 999, 999, 2, 10, 20);
  EXPECT_EQ(Mask_TestSquare(1, 11, 21), 1);
  EXPECT_EQ(Mask_TestSquare(1, 12, 20), 0);
  EXPECT_EQ(Mask_At(10, 20), 1);
  // Squares reaching past the grid are cut at its edge.
  Mask_FillSquare(3, 0, 0, 10, 124, -5);
  // The square spans columns 124 to 133 and rows -5 to 4, of which 124 to 127 and 0 to 4 remain.
  EXPECT_EQ(Mask_At(127, 0), 3);
  // Cells outside the grid count as unset, so a square hanging over a corner is judged by its
  // inner cells alone.
  EXPECT_EQ(Mask_TestSquare(4, 126, 126), 0);
  EXPECT_EQ(Mask_TestSquare(4, -2, -2), 0);
  // Side 0 covers no cell, so the answer is 0 although (10, 20) itself is set.
  EXPECT_EQ(Mask_TestSquare(0, 10, 20), 0);
  Mask_Clear();
  EXPECT_EQ(Mask_At(10, 20), 0);
  PathPool_Alloc();
  // Pages run from 0 to 511; an index past them gives null, as does each lookup once the pool is
  // freed.
  ASSERT_NE(PathPool_Page(511), nullptr);
  EXPECT_EQ(PathPool_Page(511)[4095], 0);
  EXPECT_EQ(PathPool_Page(512), nullptr);
  PathPool_Free();
  EXPECT_EQ(PathPool_Page(0), nullptr);
}

TEST(Footprints, RecordsSizesAndCells) {
  auto t =
      LoadCfg(Cfg("DIM: 2 TYPE: VATELIER NOM: A RACINE: A DEFINE_ACTION_CYCLE NBRETAPE: -3 ETAPE: 1 FRAME: "
                  "GENERIQUE4 ENDDEF TYPE: CHENE NOM: C RACINE: C DIM: 3\n"
                  "DEFINEGENERIQUE GENERIQUE4 G.WSK ENDDEF"));
  CFootprintTable fp(t->table.get());
  // 3 wide, 2 high, anchor (-1, -1), only the middle of the first row covered
  const int8_t cells[6] = {0, 1, 0, 0, 0, 0};
  fp.Set(106, 153, 3, 2, -1, -1, cells);
  const auto* r = fp.Get(106, 153);
  ASSERT_NE(r, nullptr);
  // Cells are stored row by row. The covered one is column 1, row 0, so with the anchor added it
  // lies at (0, -1), and this box includes its right and bottom edges.
  EXPECT_EQ((std::array<int, 4>{r->left, r->top, r->right, r->bottom}), (std::array<int, 4>{0, -1, 0, -1}));
  int l, tp, rt, b;
  // Unlike the record, GetRect returns right and bottom one past the last covered cell.
  fp.GetRect(106, 153, l, tp, rt, b);
  EXPECT_EQ((std::array<int, 4>{l, tp, rt, b}), (std::array<int, 4>{0, -1, 1, 0}));
  // Step 154 names generic sprite 4: its own slot (605).
  EXPECT_EQ(fp.Get(106, 154), nullptr);
  const int8_t door[4] = {2, 5, 3, 0};
  fp.Set(106, 154, 2, 2, 4, 5, door);
  EXPECT_NE(fp.Get(106, 154), fp.Get(106, 153));
  EXPECT_EQ(fp.GetCellKind(106, 154, 0, 0, false), 2);
  // With the flag set a 2 reads as 0; a 1 still reads as 1, as the hull in the next test shows.
  EXPECT_EQ(fp.GetCellKind(106, 154, 0, 0, true), 0);
  EXPECT_EQ(fp.GetCellKind(106, 154, 1, 0, false), 0);  // a taken reach cell
  EXPECT_EQ(fp.GetCellKind(106, 154, 2, 0, false), 0);
  EXPECT_EQ(fp.GetCellKind(106, 154, -1, 0, false), 0);
  EXPECT_EQ(fp.GetCell(106, 154, 1, 0), 5);
  int x = 1, y = 0;
  // Takes a cell within the footprint and returns a position with the anchor added. Cell (1, 0)
  // holds 5 and is passed over, so the 2 at (0, 0) wins: (4, 5).
  fp.FindNearestCell(106, 154, x, y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 5);
  // Turns the 5 back into a 2, so the search from (1, 0) now finds that very cell: 4 + 1 = 5.
  fp.ResetMarks(106, 154);
  EXPECT_EQ(fp.GetCell(106, 154, 1, 0), 2);
  x = 1, y = 0;
  fp.FindNearestCell(106, 154, x, y);
  EXPECT_EQ(x, 5);
  // Sizes: creatures and (with the flag) trees from DIM:, goods 1, boats 8.
  struct Size {
    int type, pose;
    bool tree;
    int w, h;
  };
  // Type 106 answers from the record set above, while 107 has none and falls back to 1 by 1.
  const Size sizes[] = {{1, 1, false, 2, 2},  {455, 153, true, 3, 3}, {455, 153, false, 1, 1}, {531, 0, false, 1, 1},
                        {60, 3, false, 8, 8}, {71, 200, false, 8, 8}, {106, 153, false, 3, 2}, {107, 153, false, 1, 1}};
  for (const Size& s : sizes) {
    int w, h;
    fp.GetSize(s.type, s.pose, w, h, s.tree);
    EXPECT_EQ(w, s.w) << s.type;
    EXPECT_EQ(h, s.h) << s.type;
  }
  fp.GetRect(531, 0, l, tp, rt, b);
  EXPECT_EQ((std::array<int, 4>{l, tp, rt, b}), (std::array<int, 4>{0, 0, 1, 1}));
  fp.GetRect(1, 1, l, tp, rt, b);
  EXPECT_EQ((std::array<int, 4>{l, tp, rt, b}), (std::array<int, 4>{0, 0, 2, 2}));
  fp.GetRect(320, 153, l, tp, rt, b);
  // Without a record the rectangle is empty, since right and bottom are exclusive, even though
  // GetSize falls back to 1 by 1 for such a type.
  EXPECT_EQ((std::array<int, 4>{l, tp, rt, b}), (std::array<int, 4>{1, 1, 1, 1}));
  fp.GetAnchor(320, 153, x, y);
  EXPECT_EQ(x, 0);
  fp.FindNearestCell(320, 153, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(fp.GetCells(320, 153), nullptr);
  fp.Set(106, 153, 3, 2, 0, 0, nullptr);  // null cells: nothing changes
  EXPECT_EQ(fp.Get(106, 153)->anchorX, -1);
}

TEST(Footprints, BoatsByDirectionAndEmptyBoxes) {
  CFootprintTable fp(nullptr);
  const int8_t hull[4] = {1, 1, 1, 1};
  fp.Set(60, 1, 2, 2, 0, 0, hull);  // pose 1: direction 0
  EXPECT_NE(fp.Get(60, 1), nullptr);
  // Boat records are kept by direction: poses 1 and 9 both face direction 0 and share one, while
  // pose 2 faces direction 1 and has none.
  EXPECT_EQ(fp.Get(60, 9), fp.Get(60, 1));  // walking the same way
  EXPECT_EQ(fp.Get(60, 2), nullptr);
  int l, t, r, b;
  fp.GetRect(60, 1, l, t, r, b);
  // A boat's rectangle stays 8 by 8 whatever the record says; the 2 by 2 hull does not shrink it.
  EXPECT_EQ((std::array<int, 4>{l, t, r, b}), (std::array<int, 4>{0, 0, 8, 8}));
  const int8_t none[2] = {0, 0};
  fp.Set(700, 0, 2, 1, 3, 4, none);
  fp.GetRect(700, 0, l, t, r, b);
  EXPECT_EQ(l, r);  // an empty rectangle at the anchor
  EXPECT_EQ(t, b);
  fp.Set(5000, 0, 1, 1, 0, 0, hull);  // no slot for such a sprite id
  EXPECT_EQ(fp.Get(5000, 0), nullptr);
  int w = 0, h = 0;
  Footprint_GetSize(60, 1, w, h, false);  // before the table exists
  EXPECT_EQ(w, 8);
  // The free functions work on one shared table, which must exist before Footprint_Set can store a
  // record that Footprint_Get finds.
  Footprint_Init(nullptr);
  ASSERT_NE(Footprint_Table(), nullptr);
  Footprint_Set(60, 1, 2, 2, 0, 0, hull);
  EXPECT_NE(Footprint_Get(60, 9), nullptr);
  EXPECT_EQ(Footprint_GetCellKind(60, 1, 1, 1, true), 1);
  Footprint_Free();
  EXPECT_EQ(Footprint_Get(60, 9), nullptr);
  EXPECT_EQ(Footprint_Table(), nullptr);
}
