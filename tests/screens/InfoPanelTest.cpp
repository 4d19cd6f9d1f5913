// The information panel: layout by type band, relation marks, the order
// icons, the linger and summary timings on the manual clock, and the
// pictures (blazon, bars) it draws into the interface's back buffer.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ExternalStrings.h"
#include "data/TypeQueries.h"
#include "data/TypeTable.h"
#include "gfx/PixelFormat.h"
#include "gfx/WskWriter.h"
#include "screens/InfoPanel.h"
#include "tests/platform/HeadlessScreen.h"
#include "tests/support/WorldInstall.h"
#include "ui/SkinCtrl.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/WorldBuilder.h"

namespace {

using namespace typedb;

// A type table made in memory: creatures of every kind, a mobile
// building, a producing one and a managed resource.
class BandTypes : public CTypeQueries {
 public:
  // Both tables get their full size before Obj is first used, so the references it hands out, such
  // as works, stay valid while the entries are filled.
  BandTypes() {
    creatures_.resize(60);
    const uint8_t kinds[] = {0, kComplexe, kKindNone, kDomestique, kSauvage, kSauvageCombatant, kVolant, kMarine};
    // The kind sits above the two lowest bits of kindFlags. The array is indexed by creature id:
    // id 3 gets kDomestique, and entry 0 is only a filler since the loop starts at 1.
    for (int id = 1; id < 8; ++id) creatures_[size_t(id)].kindFlags = uint8_t(kinds[id] << 2);
    objects_.resize(kLastObject - kFirstObject + 1);
    Obj(200).mobile = 1;
    ObjectTypeDef& works = Obj(201);
    works.name = "WORKS";
    // Two steps, of which only the second produces. The layout test gives type 201 pose 153 and
    // then 154, and expects the producing layout for 154 alone.
    CycleStep idle, producing;
    producing.flags |= kStepProduction;
    works.steps = {idle, producing};
    // The stock is empty until emplaced, so this must come before its stages are sized.
    works.stock.emplace();
    works.stock->stages.resize(1);
    // This flag is what separates 400, a managed resource, from 320, a plain one, in the layout
    // test.
    Obj(400).flags = 8;
  }
  // There is no range check: the id must lie from kFirstObject to kLastObject, both included.
  ObjectTypeDef& Obj(int id) { return objects_[size_t(id - kFirstObject)]; }
};

TEST(InfoPanelLayout, ChosenByTypeBandAndKind) {
  BandTypes types;
  // The types sit on both sides of the band edges, such as 71 and 72, 105 and 106, 314 and 315,
  // 319 and 320, 530 and 531. Type 200 lies in the building band but gets the boat layout because
  // it is mobile.
  struct Case {
    int type, pose, layout;
  } cases[] = {
      {1, 0, kInfoCreature},
      {2, 0, kInfoCreature},
      {3, 0, kInfoDomestic},
      {4, 0, kInfoWild},
      {5, 0, kInfoFighter},
      {6, 0, kInfoNothing},
      {7, 0, kInfoNothing},
      {60, 0, kInfoBoat},
      {71, 0, kInfoBoat},
      {72, 0, kInfoNothing},
      {105, 0, kInfoNothing},
      {106, 153, kInfoBuilding},
      {200, 153, kInfoBoat},
      {201, 153, kInfoBuilding},
      {201, 154, kInfoProducingBuilding},
      {314, 153, kInfoBuilding},
      {315, 0, kInfoNothing},
      {319, 0, kInfoNothing},
      {320, 0, kInfoResource},
      {400, 0, kInfoManagedResource},
      {530, 0, kInfoResource},
      {531, 0, kInfoNothing},
      {-3, 0, kInfoNothing},
  };
  for (const Case& c : cases) {
    CGameObject o;
    o.type = int16_t(c.type);
    o.pose = uint16_t(c.pose);
    EXPECT_EQ(InfoPanel_ChooseLayout(&types, &o), c.layout) << c.type << " pose " << c.pose;
  }
  // With nothing selected there is no object to read, and the answer must still be the empty
  // layout.
  EXPECT_EQ(InfoPanel_ChooseLayout(&types, nullptr), kInfoNothing);
}

TEST(InfoPanelRelation, MarksByAttitude) {
  struct Case {
    // The sign does not matter for the count: -250 gives one mark like 200, and -400 gives two
    // like 401. Only 0 gives none.
    int attitude, marks;
  } cases[] = {{199, 1}, {200, 1}, {401, 2}, {600, 3}, {5000, 3}, {-250, 1}, {-400, 2}, {0, 0}};
  CInfoPanel panel;
  CClan other;
  // A clan may have no relations table yet, and the loop below writes to its entry 0.
  if (!other.relations) other.relations = std::make_unique<CClanTable>();
  for (const Case& c : cases) {
    // The fraction points away from zero, so only truncation gives the expected number: -250.75
    // must become -250, where rounding down or to the nearest would give -251.
    other.relations->At(0)->hostility = float(c.attitude) + (c.attitude < 0 ? -0.75f : 0.75f);  // truncated
    // Starts at a value no case expects, so a count left unwritten is noticed even where 0 marks
    // are due.
    int count = 99;
    EXPECT_EQ(panel.GetRelation(&other, count), c.attitude);
    EXPECT_EQ(count, c.marks) << c.attitude;
    EXPECT_EQ(InfoPanel_MarkCount(c.attitude), c.marks);
  }
}

TEST(InfoPanelTables, OrderIconsRoleNamesAndBarArithmetic) {
  // Maps an order code to the index of its icon, with -1 for no icon. Several codes may share one
  // icon: 1, 43 and 82 all give 0.
  const auto& t = InfoPanel_OrderIconTable();
  const std::map<int, int> expected = {{0, -1},  {1, 0},   {2, 1},   {3, 3},   {4, 9},   {6, 12},  {7, 6},
                                       {10, 7},  {14, -1}, {16, 2},  {21, 14}, {22, 15}, {25, 18}, {33, 8},
                                       {34, 13}, {35, 16}, {42, -1}, {43, 0},  {82, 0}};
  for (auto [code, index] : expected) EXPECT_EQ(t[size_t(code)], index) << code;
  CInfoPanel panel;
  panel.AllocRoleNames(19);
  panel.SetRoleName(4, "ItfAttaque");
  panel.SetRoleName(19, "ItfNone");
  // The leading "Itf" of the stored name is replaced by "Rol".
  EXPECT_EQ(panel.RoleName(4), "RolAttaque");
  EXPECT_EQ(panel.RoleName(19), "");
  EXPECT_EQ(InfoPanel_BarFill(255, 48), 48);
  EXPECT_EQ(InfoPanel_BarFill(0, 48), 0);
  // 128 * 48 / 255 is 24.09, cut to 24.
  EXPECT_EQ(InfoPanel_BarFill(128, 48), 24);
  // 50 * 30 / 100 = 15: half the mana fills half of a bar 30 high.
  EXPECT_EQ(InfoPanel_ManaFill(50, 30, 100), 15);
  EXPECT_EQ(InfoPanel_ManaFill(50, 30, 0), 0);  // no maximum: no fill
  // Points times 96 / 72, rounded to the nearest and negated: 8 points are 10.67, so -11, and 10
  // points are 13.33, so -13.
  for (auto [points, height] : std::vector<std::pair<int, int>>{{8, -11}, {10, -13}, {11, -15}, {12, -16}, {0, 0}})
    EXPECT_EQ(Font_PointsToHeight(points), height) << points;
}

// A picture of one colour w x h, served from memory under "Skins\".
std::vector<uint8_t> Plain(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  WskFileData file;
  file.filePalette = true;
  file.palette.assign(768, 0);
  // Colour 1 takes bytes 3 to 5 of the palette, stored blue, green, red. Every pixel uses index 1,
  // so the picture has this colour throughout.
  file.palette[3] = b, file.palette[4] = g, file.palette[5] = r;
  std::vector<uint8_t> indices(size_t(w) * size_t(h), 1), levels(indices.size(), 31);
  file.frames.push_back(Wsk_MakeFrame8(w, h, indices, levels, 0, 0, false));
  return Wsk_Write(file);
}

// Points to the picture map of the running fixture and owns nothing. The member reader is a plain
// function and cannot carry the map itself.
std::map<std::string, std::vector<uint8_t>>* g_members = nullptr;

// Looks the picture up by its exact name, prefix and extension included. Without a fixture, for an
// archive other than 0 or for an unknown name it returns false and leaves out as it was.
bool ReadMember(int archive, std::string_view name, std::vector<uint8_t>& out) {
  if (!g_members || archive != 0) return false;
  auto it = g_members->find(std::string(name));
  if (it == g_members->end()) return false;
  out = it->second;
  return true;
}

// Lays a real panel over a small world and an off-screen buffer, with one-colour pictures so that
// a single pixel tells which picture was drawn. Tests call LayOut themselves because the alliance
// flag differs between them.
class InfoPanelOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size of the panel rectangle used in LayOut: 158 - 10 by 92 - 10.
    members_["Skins\\ItfHBox.wsk"] = Plain(148, 82, 0, 0, 255);
    members_["Skins\\ROBarVie.wsk"] = Plain(50, 6, 255, 255, 255);
    members_["Skins\\ROBarMana.wsk"] = Plain(6, 30, 255, 255, 255);
    // Two blazons only, in different colours: number 0 as the fallback and number 5 as one that is
    // found.
    members_["Skins\\Blaz00S.wsk"] = Plain(13, 16, 255, 0, 255);
    members_["Skins\\Blaz05S.wsk"] = Plain(13, 16, 0, 255, 255);
    members_["Skins\\IDlgRamo.wsk"] = Plain(6, 6, 255, 255, 0);
    members_["Skins\\IDlgLanR.wsk"] = Plain(6, 6, 255, 0, 0);
    g_members = &members_;
    // The reader is shared by all images, so the previous one is kept for TearDown to put back.
    previousReader_ = CWskImage::GetMemberReader();
    CWskImage::SetMemberReader(&ReadMember);
    ui::SkinCtrl_SetBitmapPrefix("Skins\\");
    data::SetExternalStrings(
        std::make_unique<data::CExternalStrings>("STRING: 121 \"Season\"\nSTRING: 900 \"Unknown thing\"\n"));

    world_ = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr);
    CWorldBuilder b(*world_);
    // The last argument is the clan: the creature and the building belong to clan 0, the panel's
    // own, and the other creature to clan 1.
    creature_ = b.Place(testsupport::WorldInstall::kSmallCreature, 12, 12, 4, 0);
    other_ = b.Place(testsupport::WorldInstall::kSmallCreature, 20, 12, 4, 1);
    building_ = b.Place(testsupport::WorldInstall::kBuilding, 30, 30, 153, 0);
    // When this fails the test body is skipped, but TearDown still runs and puts the shared state
    // back.
    ASSERT_TRUE(creature_ && other_ && building_);
    ASSERT_TRUE(parent_.Create(nullptr, {0, 0, 300, 200}, platform::ws::kVisible));
    buffer_.CreateSurfaces(300, 200);
  }
  void TearDown() override {
    data::SetExternalStrings(nullptr);
    ui::SkinCtrl_SetBitmapPrefix("");
    CWskImage::SetMemberReader(previousReader_);
    // Cleared before members_ is destroyed, so no later read can follow a dead pointer.
    g_members = nullptr;
  }
  void LayOut(int allianceFlag) {
    ASSERT_EQ(panel_.Layout({10, 10, 158, 92}, &parent_, 1400, &buffer_, "ItfHBox", world_.get(), 0, allianceFlag), 1);
    panel_.SetTitleFont("Arial", 10, 0, 0);
    panel_.SetValueFont("Arial", 11, 0, 0);
    panel_.SetStatFont("Small Fonts", 8, 0, 0);
  }
  // A pixel of the back buffer at panel coordinates.
  uint16_t At(int x, int y) const { return buffer_.DisplayView().Row(y + 10)[x + 10]; }
  // Packed in the buffer's own format, so comparisons do not depend on how its 16 bits are
  // divided.
  uint16_t Colour(int r, int g, int b) const { return platform::PackPixel(buffer_.DisplayView().format, r, g, b); }
  void Advance(uint32_t ms) { screen_.clock().Advance(ms); }

  // Members are destroyed in reverse order: panel, buffer and window go before the world they
  // show, and the screen goes last.
  testsupport::HeadlessScreen screen_;
  testsupport::WorldInstall install_;
  std::map<std::string, std::vector<uint8_t>> members_;
  WskMemberReader previousReader_ = nullptr;
  std::unique_ptr<CGameMap> world_;
  // Owned by the world; the tests only borrow them.
  CGameObject *creature_ = nullptr, *other_ = nullptr, *building_ = nullptr;
  platform::Window parent_;
  ui::SkinBackBuffer buffer_;
  CInfoPanel panel_;
};

TEST_F(InfoPanelOnScreen, ACreatureLingersABuildingClearsThenTheSummary) {
  LayOut(0);
  panel_.UpdateSelection(creature_, 1, 1);
  EXPECT_EQ(panel_.GetLayout(), kInfoCreature);
  EXPECT_EQ(panel_.GetTitle(), install_.Types().GetTypeName(creature_->type, false));
  EXPECT_FALSE(panel_.GetTitle().empty());
  // Shows that the linger counts from the loss of the selection: the 2 s below start after these
  // 100 ms, not at the first display.
  Advance(100);
  panel_.UpdateSelection(nullptr, 1, 1);
  EXPECT_EQ(panel_.GetLayout(), kInfoNothing);
  EXPECT_TRUE(panel_.IsLatched());
  // While it lingers the panel reports no layout, yet it still holds the object it shows.
  EXPECT_EQ(panel_.GetShownObject(), creature_);
  Advance(2000);
  panel_.Redraw(0, 1);
  EXPECT_TRUE(panel_.IsLatched());  // 2 s exactly: still shown
  Advance(1);
  panel_.Redraw(0, 1);
  EXPECT_FALSE(panel_.IsLatched());
  EXPECT_EQ(panel_.GetShownObject(), nullptr);
  EXPECT_EQ(panel_.GetTitle(), "");
  // The wait for the summary starts again when the panel empties, so it needs its own 2 s and 1 ms
  // more.
  Advance(2000);
  panel_.Redraw(0, 1);
  EXPECT_FALSE(panel_.IsSummaryShown());
  Advance(1);
  panel_.Redraw(0, 1);
  EXPECT_TRUE(panel_.IsSummaryShown());
  EXPECT_EQ(panel_.GetTitle(), "Season");
  EXPECT_EQ(panel_.Values().number, world_->SeasonClock()[2] / 80 + 1);
  // The summary follows the season clock.
  world_->SeasonClock()[2] = 800;
  panel_.Redraw(0, 1);
  // 800 / 80 + 1 = 11.
  EXPECT_EQ(panel_.Values().number, 11);

  // A building goes at once; the summary follows 2 s later.
  panel_.UpdateSelection(building_, 1, 1);
  EXPECT_EQ(panel_.GetLayout(), kInfoBuilding);
  EXPECT_FALSE(panel_.IsSummaryShown());
  panel_.UpdateSelection(nullptr, 1, 1);
  EXPECT_FALSE(panel_.IsLatched());
  EXPECT_EQ(panel_.GetShownObject(), nullptr);
  Advance(2001);
  panel_.Redraw(0, 1);
  EXPECT_TRUE(panel_.IsSummaryShown());

  // Another object while a lost creature lingers shows at once.
  panel_.UpdateSelection(creature_, 1, 1);
  panel_.UpdateSelection(nullptr, 1, 1);
  ASSERT_TRUE(panel_.IsLatched());
  panel_.UpdateSelection(building_, 1, 1);
  // The clock has not moved since the creature was lost, so the new selection alone ended the
  // linger.
  EXPECT_FALSE(panel_.IsLatched());
  EXPECT_EQ(panel_.GetShownObject(), building_);

  // A dying object let go by the tick empties at the next redraw.
  panel_.UpdateSelection(creature_, 1, 1);
  panel_.ReleaseShownObject();
  // The pointer is dropped at once, since the object is about to go; the latch itself falls at the
  // next redraw, long before the 2 s are over.
  EXPECT_EQ(panel_.GetShownObject(), nullptr);
  Advance(1);
  panel_.Redraw(0, 1);
  EXPECT_FALSE(panel_.IsLatched());
}

TEST_F(InfoPanelOnScreen, NothingIsDrawnBeforeTheFirstSelection) {
  LayOut(0);
  panel_.Draw(1);
  panel_.Redraw(0, 1);
  EXPECT_EQ(panel_.FullDraws(), 0);
  // This point is the first inner pixel of the life bar, so a bar drawn too early would show here.
  EXPECT_EQ(At(7, 40), Colour(0, 0, 255));  // the background alone
}

TEST_F(InfoPanelOnScreen, RefreshRepaintsOnlyWhatChanged) {
  LayOut(0);
  creature_->life = 200;
  panel_.UpdateSelection(creature_, 1, 1);
  // Counted after the selection has painted everything; the same number at the end proves that the
  // later changes were drawn piece by piece.
  const int draws = panel_.FullDraws();
  // Marks in the life bar and the renown box: an unchanged frame keeps them.
  const uint16_t mark = 0x1234;
  buffer_.DisplayView().Row(50)[20] = mark;  // panel (10, 40): the life bar
  buffer_.DisplayView().Row(35)[40] = mark;  // panel (30, 25): the renown box
  panel_.Redraw(0, 1);
  EXPECT_EQ(At(10, 40), mark);
  EXPECT_EQ(At(30, 25), mark);
  // Only the life changes, so the mark in the bar must go while the one in the renown box stays.
  creature_->life = 100;
  panel_.Redraw(0, 1);
  EXPECT_NE(At(10, 40), mark);
  EXPECT_EQ(At(30, 25), mark);
  world_->GetClan(creature_->clan)->renown = 42.9f;
  panel_.Redraw(0, 1);
  // 42.9 is cut to 42, not rounded.
  EXPECT_EQ(panel_.Values().renown, 42);
  EXPECT_NE(At(30, 25), mark);
  EXPECT_EQ(panel_.FullDraws(), draws);
}

TEST_F(InfoPanelOnScreen, ValuesOfAnimalsAndResources) {
  LayOut(0);
  CWorldBuilder b(*world_);
  CGameObject* cow = b.Place(testsupport::WorldInstall::kAnimal, 40, 40, 4, 0);
  CGameObject* tree = b.Place(testsupport::WorldInstall::kTree, 50, 50, 153, CWorldBuilder::kWorldClan);
  ASSERT_TRUE(cow && tree);
  panel_.UpdateSelection(cow, 1, 1);
  EXPECT_EQ(panel_.GetLayout(), kInfoDomestic);
  EXPECT_TRUE(panel_.Values().hasClan);
  const CTypeQueries& types = install_.Types();
  // Secures the premise of the next two checks: the -1 and 0 must come from a type without
  // produce.
  ASSERT_EQ(types.GetCreatureResourceType(cow->type), 0);  // an animal without produce
  EXPECT_EQ(panel_.Values().yieldItem, -1);
  EXPECT_EQ(panel_.Values().yieldTotal, 0);
  panel_.UpdateSelection(tree, 1, 1);
  EXPECT_EQ(panel_.GetLayout(), kInfoResource);
  EXPECT_EQ(panel_.Values().total, types.GetTotalRawWork(tree->type));
  EXPECT_EQ(panel_.Values().remaining, types.GetRemainingWork(tree->type, tree->secondBar));
  // Off the tree: a resource is not kept on display.
  panel_.UpdateSelection(nullptr, 1, 1);
  EXPECT_FALSE(panel_.IsLatched());
  // A boat without passengers or clan: no ranged value, no clan part, no mana.
  CGameObject boat;
  boat.type = 60;
  panel_.UpdateSelection(&boat, 1, 1);
  EXPECT_EQ(panel_.GetLayout(), kInfoBoat);
  EXPECT_FALSE(panel_.Values().hasClan);
  EXPECT_EQ(panel_.Values().ranged, -1);
  EXPECT_EQ(panel_.Values().magic, -1);
  EXPECT_EQ(panel_.Values().mana, -1);
  panel_.UpdateSelection(nullptr, 1, 1);
  EXPECT_TRUE(panel_.IsLatched());  // a boat lingers like a creature
}

TEST_F(InfoPanelOnScreen, TitleAndRenownAreWritten) {
  LayOut(0);
  // Counts pixels of one colour in a box given in panel coordinates; the right and bottom edges
  // are not included.
  const auto count = [&](platform::Rect box, uint16_t pixel) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) n += At(x, y) == pixel;
    return n;
  };
  // The three bytes of the clan's entry in the shared colour table; the remainder keeps any clan
  // colour number inside the table.
  uint8_t* colour = &g_ClanColours[(world_->GetClan(creature_->clan)->colour % kClanColourCount) * 3];
  const std::array<uint8_t, 3> saved = {colour[0], colour[1], colour[2]};
  colour[0] = 0, colour[1] = 255, colour[2] = 0;  // green (blue, green, red)
  panel_.UpdateSelection(creature_, 1, 1);
  // Put back before the checks: UpdateSelection has already drawn with the green, and other tests
  // use the same table.
  std::copy(saved.begin(), saved.end(), colour);
  EXPECT_GT(count(CInfoPanel::kTitleBox, Colour(255, 255, 255)), 0);
  // The renown box in the clan's colour with the number in black.
  EXPECT_GT(count(CInfoPanel::kRenownBox, Colour(0, 255, 0)), 0);
  EXPECT_GT(count(CInfoPanel::kRenownBox, Colour(0, 0, 0)), 0);
  // Nothing left of the title once the panel empties.
  panel_.UpdateSelection(building_, 1, 1);
  // The building is selected first because it clears at once, while the creature would keep its
  // title for another 2 s.
  panel_.UpdateSelection(nullptr, 1, 1);
  EXPECT_EQ(count(CInfoPanel::kTitleBox, Colour(255, 255, 255)), 0);
}

TEST_F(InfoPanelOnScreen, UnnamedTypeGetsOurNeutralTitle) {
  LayOut(0);
  CGameObject unnamed;
  unnamed.type = 30;  // a creature id without a type
  panel_.UpdateSelection(&unnamed, 1, 1);
  EXPECT_EQ(panel_.GetLayout(), kInfoCreature);
  // Text 900 from SetUp stands in for the name; type 30 still lies in the creature band, so the
  // layout is unaffected.
  EXPECT_EQ(panel_.GetTitle(), "Unknown thing");
}

TEST_F(InfoPanelOnScreen, BlazonNumberOutsideTheSetShowsTheFirst) {
  LayOut(0);
  CClan* clan = world_->GetClan(creature_->clan);
  ASSERT_NE(clan, nullptr);
  for (auto [number, r, g, b] :
       std::vector<std::array<int, 4>>{{5, 0, 255, 255}, {40, 255, 0, 255}, {255, 255, 0, 255}}) {
    // This byte is the clan's blazon number; selecting the creature again makes the panel read and
    // draw it anew.
    clan->byte2 = uint8_t(number);
    panel_.UpdateSelection(creature_, 1, 1);
    // The values keep the number as stored, 40 or 255; only the drawing falls back to the first
    // picture.
    EXPECT_EQ(panel_.Values().blazon, number);
    EXPECT_EQ(At(8, 23), Colour(r, g, b)) << number;
  }
}

TEST_F(InfoPanelOnScreen, LifeBarFullAndEmpty) {
  LayOut(0);
  const uint16_t green = Colour(0, 128, 5), dark = Colour(128, 0, 5), frame = Colour(255, 255, 255);
  // The inner 48 x 4 starts at (7, 40).
  creature_->life = 255;
  panel_.UpdateSelection(creature_, 1, 1);
  EXPECT_EQ(At(7, 40), green);
  // The last inner pixel: a full bar fills 48 columns from 7 to 54 and 4 rows from 40 to 43, and
  // column 55 is frame again.
  EXPECT_EQ(At(54, 43), green);
  EXPECT_EQ(At(55, 40), frame);
  creature_->life = 0;
  panel_.Redraw(0, 1);
  // With no fill, column 7 is the gap that separates the two parts, so the dark red starts at 8.
  EXPECT_EQ(panel_.Values().life, 0);
  EXPECT_EQ(At(7, 40), frame);  // the unpainted column
  EXPECT_EQ(At(8, 40), dark);
  EXPECT_EQ(At(54, 43), dark);
  // Half: green, the gap, then dark red.
  creature_->life = 128;
  panel_.Redraw(0, 1);
  // 128 fills 24 columns, 7 to 30; column 31 is the gap and the dark red starts at 32.
  EXPECT_EQ(At(30, 41), green);
  EXPECT_EQ(At(31, 41), frame);
  EXPECT_EQ(At(32, 41), dark);
}

TEST_F(InfoPanelOnScreen, ZeroAttitudeShowsTheBranchOnlyForAnAlly) {
  CClan* theirs = world_->GetClan(other_->clan);
  ASSERT_NE(theirs, nullptr);
  if (!theirs->relations) theirs->relations = std::make_unique<CClanTable>();
  theirs->relations->At(0)->hostility = 0;
  const uint16_t branch = Colour(255, 255, 0);
  // The flag goes to Layout and allied to SetAlliance; the branch needs both, so each of the other
  // cases leaves one out.
  struct Case {
    int flag, allied;
    bool shown;
  } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}};
  for (const Case& c : cases) {
    // A new panel for each case, because the flag is only given at layout and an alliance set
    // earlier would stay.
    CInfoPanel panel;
    ASSERT_EQ(panel.Layout({10, 10, 158, 92}, &parent_, 1400, &buffer_, "ItfHBox", world_.get(), 0, c.flag), 1);
    panel.SetAlliance(other_->clan, c.allied);
    panel.UpdateSelection(other_, 1, 1);
    // The same in all three cases: the branch is a separate sign and does not count as a mark.
    EXPECT_EQ(panel.Values().marks, 0);
    EXPECT_EQ(At(70, 24) == branch, c.shown) << c.flag << " " << c.allied;
  }
  // Their own clan: no marks at all.
  CInfoPanel panel;
  ASSERT_EQ(panel.Layout({10, 10, 158, 92}, &parent_, 1400, &buffer_, "ItfHBox", world_.get(), 0, 1), 1);
  panel.UpdateSelection(creature_, 1, 1);
  // -1 means that no relation applies, unlike 0, which is a neutral attitude towards another clan.
  EXPECT_EQ(panel.Values().marks, -1);
  // A hostile clan: one lance mark for -250.
  theirs->relations->At(0)->hostility = -250;
  panel.UpdateSelection(other_, 1, 1);
  EXPECT_EQ(panel.Values().marks, 1);
  EXPECT_EQ(At(63, 23), Colour(255, 0, 0));
  // The place of a second lance, 8 pixels further right, stays empty.
  EXPECT_NE(At(71, 23), Colour(255, 0, 0));
}

}  // namespace
