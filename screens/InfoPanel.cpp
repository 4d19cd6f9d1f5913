/*
 * Turns the selected world object into the values the information panel shows, leaving the
 * painting to Draw. UpdateSelection picks a layout with InfoPanel_ChooseLayout, then Compute fills
 * a fresh InfoPanelValues through the Fill helpers and the world's queries. Layout has to succeed
 * first, because Compute returns plain defaults until a world is stored. shown_, latch_ and the
 * two time stamps together decide whether a lost object lingers or the panel empties. shown_ is a
 * plain pointer, so ReleaseShownObject has to drop it when the object goes away.
 */
#include "screens/InfoPanel.h"

#include <cstdlib>

#include "data/ExternalStrings.h"
#include "data/TypeTable.h"
#include "platform/Clock.h"
#include "platform/text/Font.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/GameObject.h"

namespace {

constexpr int kRawMaterialCategory = 7;
constexpr int kItemIconBase = 782;
constexpr int kCastOrder = 35;

// The range test comes first, so the type table is asked for a creature kind only for types 0 to
// 59.
bool IsCreatureKindBelow2(const CTypeQueries* types, const CGameObject* o) {
  return o && o->type >= 0 && o->type < 60 && types && types->GetCreatureKind(o->type) < 2;
}

}  // namespace

const std::array<int, 83>& InfoPanel_OrderIconTable() {
  static const std::array<int, 83> table = [] {
    std::array<int, 83> t{};
    // Codes 1, 23, 27, 28 and 39 are in neither list below, so they also keep button 0.
    t.fill(0);  // 43..82 and the codes of button 0
    for (int c : {0, 14, 15, 26, 31, 36, 37, 38, 40, 41, 42}) t[size_t(c)] = -1;
    const std::pair<int, int> pairs[] = {{2, 1},  {16, 2},  {19, 2},  {3, 3},   {29, 4},  {30, 5},  {7, 6},
                                         {8, 6},  {9, 6},   {13, 6},  {18, 6},  {20, 6},  {10, 7},  {33, 8},
                                         {4, 9},  {5, 9},   {11, 9},  {24, 9},  {32, 10}, {12, 11}, {17, 11},
                                         {6, 12}, {34, 13}, {21, 14}, {22, 15}, {35, 16}, {25, 18}};
    for (auto [code, index] : pairs) t[size_t(code)] = index;
    return t;
  }();
  return table;
}

// The numeric type range is tested before any table query. Types in the gaps (72-105, 315-319) and
// above 530 give kInfoNothing, as does a null table, so any other result proves that both pointers
// are set.
int InfoPanel_ChooseLayout(const CTypeQueries* types, const CGameObject* object) {
  if (!object || !types) return kInfoNothing;
  const int t = int16_t(object->type);
  if (t >= 0 && t < 60) {
    switch (types->GetCreatureKind(t)) {
      case 0:
      case 1:
        return kInfoCreature;
      case 2:
        return kInfoDomestic;
      case 3:
        return kInfoWild;
      case 4:
        return kInfoFighter;
      default:
        return kInfoNothing;
    }
  }
  if (t >= 320 && t <= 530) return types->HasResourceManagement(t) ? kInfoManagedResource : kInfoResource;
  if (t >= 60 && t <= 71) return kInfoBoat;
  if (t >= 106 && t <= 314) {
    // Mobile types of this range borrow the boat layout, although ComputeBoatStats leaves their
    // four statistics at -1.
    if (types->IsMobile(t)) return kInfoBoat;
    // The answer depends on the pose, so one building can change layout while its type stays the
    // same.
    return types->StepProduces(t, object->pose) ? kInfoProducingBuilding : kInfoBuilding;
  }
  return kInfoNothing;
}

int Font_PointsToHeight(int points) {
  const int64_t product = int64_t(points) * platform::kLogPixelsY;
  // Adding half the divisor to the magnitude rounds halves away from zero for both signs. At 96
  // pixels per inch, 10 points give 960, then 996 / 72 = 13, so the result is -13.
  const int64_t rounded = product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72);
  return -int(rounded);
}

int InfoPanel_MarkCount(int attitude) {
  // Division truncates towards zero: -450 gives 2 marks, 1000 is cut from 5 to 3, and 150 gives 0
  // but is raised to 1 by its remainder. Only an attitude of exactly 0 has no mark.
  int count = std::abs(attitude / 200);
  if (count > 3) count = 3;
  if (count == 0 && attitude % 200 != 0) count = 1;
  return count;
}

// Starts with the built-in order table, so order icons resolve even if SetOrderIconTable is never
// called.
CInfoPanel::CInfoPanel() {
  const auto& table = InfoPanel_OrderIconTable();
  orderIcons_.assign(table.begin(), table.end());
}

CInfoPanel::~CInfoPanel() = default;

int CInfoPanel::Layout(const platform::Rect& rect, platform::Window* parent, int id, ui::SkinBackBuffer* backBuffer,
                       std::string_view bitmapName, CGameMap* world, int playerClanIndex, int allianceFlag) {
  // On failure nothing below runs: the world stays unset and no picture is loaded.
  if (!ui::CSkinImage::Create(rect, parent, id, backBuffer, bitmapName)) return 0;
  world_ = world;
  playerClanIndex_ = playerClanIndex;
  allianceFlag_ = allianceFlag;
  // Kept as a pointer because GetRelation recognises the player's own clan by comparing addresses.
  playerClan_ = world ? world->GetClan(playerClanIndex) : nullptr;
  LoadPicture("ROBarVie", lifeFrame_);
  LoadPicture("ROBarMana", manaFrame_);
  LoadBitmap("IDlgLanR", &lanceUp_);
  LoadBitmap("IDlgLanR", &lanceDown_);
  LoadBitmap("IDlgRamo", &branch_);
  const char* icons[6] = {"ROMart", "ROEpee", "ROFlec", "ROArmu", "ROMagi", "ROAnti"};
  for (int i = 0; i < 6; ++i) LoadPicture(icons[i], statIcons_[size_t(i)]);
  // The bar's fill area is the frame less 2 pixels in each direction. A frame that did not load
  // reports zero size, and the clamp turns the resulting -2 into 0.
  const auto inner = [](const CWskImage& frame) {
    WskFrameInfo info{};
    if (frame.IsLoaded()) frame.GetFrameInfo(&info);
    return platform::Size{std::max(0, int(info.width) - 2), std::max(0, int(info.height) - 2)};
  };
  lifeInner_ = inner(lifeFrame_);
  manaInner_ = inner(manaFrame_);
  // Starts the empty period now, so the wait for the season summary counts from here.
  emptyTime_ = platform::TickCount();
  return 1;
}

void CInfoPanel::SetTitleFont(std::string_view face, int size, int italic, int bold) {
  titleFont_.Create(face, size, italic != 0, bold != 0);
}
void CInfoPanel::SetValueFont(std::string_view face, int size, int italic, int bold) {
  valueFont_.Create(face, size, italic != 0, bold != 0);
}
void CInfoPanel::SetStatFont(std::string_view face, int size, int italic, int bold) {
  statFont_.Create(face, size, italic != 0, bold != 0);
}

// Copies the entries, so the caller's array need not outlive the call. A null table or a count of
// 0 or less leaves no entries, and FillAction then reports -1 for every order code.
void CInfoPanel::SetOrderIconTable(const int* table, int count) {
  orderIcons_.clear();
  if (table && count > 0) orderIcons_.assign(table, table + count);
}

// Discards earlier names and sets the valid index range, so it must run before SetRoleName, which
// ignores an index outside that range.
void CInfoPanel::AllocRoleNames(int count) { roleNames_.assign(size_t(std::max(0, count)), std::string()); }

// "BtnGuard" would be stored as "RolGuard"; a name of three characters or fewer leaves just "Rol".
void CInfoPanel::SetRoleName(int index, std::string_view iconName) {
  if (index < 0 || index >= int(roleNames_.size())) return;
  // "Rol" + the button icon's name from its fourth character on.
  roleNames_[size_t(index)] = "Rol" + std::string(iconName.size() > 3 ? iconName.substr(3) : std::string_view());
}

const std::string& CInfoPanel::RoleName(int i) const {
  // Static, so the reference returned for a bad index stays valid after the call.
  static const std::string none;
  return i >= 0 && i < int(roleNames_.size()) ? roleNames_[size_t(i)] : none;
}

const CClan* CInfoPanel::ClanOf(const CGameObject* object) const {
  // Clan number 255 marks an object without a clan.
  if (!world_ || !object || object->clan == 255) return nullptr;
  return world_->GetClan(object->clan);
}

int CInfoPanel::GetRelation(const CClan* clan, int& count) const {
  if (!clan || clan == playerClan_) {
    // A count of -1 means there is no relation to show, unlike 0, which is a neutral foreign clan.
    count = -1;
    return 0;
  }
  // Reads the other clan's hostility towards the player, not the reverse. A missing relation
  // record counts as 0.
  const ClanRelation* r = clan->relations ? clan->relations->At(playerClanIndex_) : nullptr;
  const int v = r ? int(r->hostility) : 0;
  count = InfoPanel_MarkCount(v);
  return v;
}

// Without a clan the defaults stay, with hasClan false. A clan that was found also proves world_
// is set, which the loop below relies on.
void CInfoPanel::FillClan(InfoPanelValues& v, const CGameObject* object) const {
  const CClan* clan = ClanOf(object);
  if (!clan) return;
  v.hasClan = true;
  v.blazon = clan->byte2;
  v.renown = int(clan->renown);
  v.clanColour = clan->colour;
  v.attitude = GetRelation(clan, v.marks);
  v.alliance = 0;
  if (allianceFlag_) {
    // The alliance table is keyed by clan index, so the index is recovered by comparing pointers
    // over the first 32 clans.
    for (int i = 0; i < 32; ++i)
      if (world_->GetClan(i) == clan) {
        v.alliance = alliances_[size_t(i)];
        break;
      }
  }
}

void CInfoPanel::FillAction(InfoPanelValues& v, CGameObject* object) const {
  const CTypeQueries* types = TypeTable_Instance();
  // A carried raw material takes precedence over the current order as the action picture: item 10
  // gives icon 792 with actionIsItem 1. The order button below is filled in either case.
  if (types && types->GetItemCategory(object->carriedItem) == kRawMaterialCategory) {
    v.actionIcon = object->carriedItem + kItemIconBase;
    v.actionIsItem = 1;
  } else {
    v.actionIcon = world_->GetCurrentOrderKind(object);
    v.actionIsItem = 0;
  }
  const int code = world_->GetCurrentOrderCode(object);
  v.orderIcon = code >= 0 && code < int(orderIcons_.size()) ? orderIcons_[size_t(code)] : -1;
}

void CInfoPanel::FillYield(InfoPanelValues& v, int type) const {
  const CTypeQueries* types = TypeTable_Instance();
  const int r = types ? types->GetCreatureResourceType(type) : 0;
  // A null type table yields 0 here, so the branch can use the pointer without another test.
  if (r != 0) {
    int step = 0;
    v.yieldTotal = types->GetTotalRawWork(r);
    v.yieldItem = types->FindRawMaterialStep(r, 153, step) + kItemIconBase;
  } else {
    v.yieldTotal = 0;
    v.yieldItem = -1;
  }
}

void CInfoPanel::ComputeBoatStats(InfoPanelValues& v, CGameObject* boat) const {
  // Set before the range test, so mobile types outside 60-71 also end with -1 for both.
  v.magic = v.antiMagic = -1;
  const int t = boat->type;
  if (t >= 60 && t <= 71) {
    const CTypeQueries* types = TypeTable_Instance();
    const CClan* clan = ClanOf(boat);
    int sum = 0, n = 0;
    // Only passengers of creature kind 0 or 1 that have capability 2 count towards the average.
    for (CGameObject* p : boat->passengers)
      if (IsCreatureKindBelow2(types, p) && world_->HasCapability(p, 2)) {
        sum += world_->GetCreatureStat(p, 2);
        ++n;
      }
    const int upgrade = clan ? clan->upgrades[2] : 0;
    // Average of the passengers plus the clan's upgrade, rounded down once: stats 10 and 15 with
    // upgrade 2 give (25 + 4) / 2 = 14. With no such passenger the result is -1, which also avoids
    // dividing by zero.
    v.ranged = n ? (sum + n * upgrade) / n : -1;
    // The magic values come from the clan's special creature, not from the passengers, and only
    // while the boat itself may be given the cast order.
    if (world_->IsOrderAllowed(kCastOrder, boat, 0) && clan && clan->special) {
      if (world_->HasCapability(clan->special, 4)) v.magic = world_->GetCreatureStat(clan->special, 4);
      if (world_->HasCapability(clan->special, 5)) v.antiMagic = world_->GetCreatureStat(clan->special, 5);
    }
    v.armour = world_->GetCreatureStat(boat, 3);
  } else {
    v.ranged = -1;
    v.armour = -1;
  }
}

// Reads v.magic and v.antiMagic, so ComputeBoatStats must have filled v first. One matching
// passenger is enough, since the mana belongs to the clan; -1 means no clan or no match.
int CInfoPanel::BoatMana(CGameObject* boat, const InfoPanelValues& v) const {
  const CTypeQueries* types = TypeTable_Instance();
  const CClan* clan = ClanOf(boat);
  if (!clan) return -1;
  for (CGameObject* p : boat->passengers) {
    if (!IsCreatureKindBelow2(types, p)) continue;
    if (v.magic >= 0 && world_->HasCapability(p, 4) && world_->IsOrderAllowed(kCastOrder, p, 0)) return clan->mana;
    if (v.antiMagic >= 0 && world_->HasCapability(p, 5)) return clan->mana;
  }
  return -1;
}

void CInfoPanel::ComputeSummary(InfoPanelValues& v) const {
  v.season = world_ ? world_->GetSeason() : 0;
  // Every 80 units of the clock advance the number, which starts at 1: 79 gives 1, 80 gives 2 and
  // 170 gives 3. Without a world it is 1.
  v.number = (world_ ? world_->SeasonClock()[2] : 0) / 80 + 1;
}

// Works on a new value set and leaves the panel's state alone. Fields a layout does not touch keep
// their defaults, mostly -1 for not shown. The null test here is what lets the helpers dereference
// the object and world_ freely.
InfoPanelValues CInfoPanel::Compute(int layout, CGameObject* object) const {
  InfoPanelValues v;
  if (!object || !world_) return v;
  const CTypeQueries* types = TypeTable_Instance();
  const int t = object->type;
  switch (layout) {
    case kInfoCreature: {
      FillClan(v, object);
      v.life = object->life;
      FillAction(v, object);
      v.stats[0] = world_->GetCreatureStat(object, 0);
      v.stats[3] = world_->GetCreatureStat(object, 3);
      // Statistics 0 and 3 are read for every creature; the others stay at -1 unless the creature
      // has the matching capability, and 4 also needs the cast order to be allowed.
      if (world_->HasCapability(object, 1)) v.stats[1] = world_->GetCreatureStat(object, 1);
      if (world_->HasCapability(object, 2)) v.stats[2] = world_->GetCreatureStat(object, 2);
      if (world_->HasCapability(object, 4) && world_->IsOrderAllowed(kCastOrder, object, 0))
        v.stats[4] = world_->GetCreatureStat(object, 4);
      if (world_->HasCapability(object, 5)) v.stats[5] = world_->GetCreatureStat(object, 5);
      const CClan* clan = ClanOf(object);
      v.mana = clan && (world_->HasCapability(object, 4) || world_->HasCapability(object, 5)) ? clan->mana : -1;
      break;
    }
    case kInfoResource: {
      // Types that are life reservoirs keep their work progress in life, the others in the second
      // state byte.
      const int progress = types && types->IsLifeReservoir(t) ? object->life : object->secondBar;
      v.progress = progress;
      v.remaining = types ? types->GetRemainingWork(t, progress) : 0;
      v.total = types ? types->GetTotalRawWork(t) : 0;
      break;
    }
    case kInfoManagedResource:
      break;
    case kInfoBuilding:
    case kInfoProducingBuilding:
      FillClan(v, object);
      v.life = object->life;
      v.producing = types && types->StepProduces(t, object->pose) ? 1 : 0;
      if (layout == kInfoProducingBuilding) {
        // The building's work progress is its second state byte.
        v.progress = object->secondBar;
        v.hasWorkers = world_->CountWorkers(object) > 0 ? 1 : 0;
      }
      break;
    case kInfoBoat: {
      FillClan(v, object);
      v.life = object->life;
      ComputeBoatStats(v, object);
      const CClan* clan = ClanOf(object);
      if (world_->IsOrderAllowed(kCastOrder, object, 0) && clan && clan->special &&
          (world_->HasCapability(clan->special, 4) || world_->HasCapability(clan->special, 5))) {
        // The mana is taken from the special creature's own clan record, and is -1 when that
        // creature has no clan.
        const CClan* own = ClanOf(clan->special);
        v.mana = own ? own->mana : -1;
      }
      break;
    }
    case kInfoDomestic:
      FillClan(v, object);
      v.life = object->life;
      FillAction(v, object);
      FillYield(v, t);
      break;
    case kInfoWild:
      v.life = object->life;
      FillYield(v, t);
      break;
    case kInfoFighter:
      v.life = object->life;
      FillYield(v, t);
      v.attackSum = world_->GetCreatureStat(object, 2) + world_->GetCreatureStat(object, 1);
      break;
    default:
      break;
  }
  return v;
}

void CInfoPanel::UpdateSelection(CGameObject* object, int redraw, int blit) {
  used_ = true;
  const CTypeQueries* types = TypeTable_Instance();
  const int layout = InfoPanel_ChooseLayout(types, object);
  // An object the panel cannot describe is treated exactly like no object, so it can start the
  // linger too.
  if (layout == kInfoNothing) object = nullptr;
  summaryShown_ = false;
  layout_ = layout;
  if (object) {
    // A non-null object here implies a non-null type table, because InfoPanel_ChooseLayout would
    // otherwise have returned kInfoNothing.
    const char* name = types->GetTypeName(object->type, false);
    if (name && *name) {
      title_ = name;
    } else {
      // The unnamed type's title is ours, in the interface's texts.
      const std::string* text =
          data::ExternalStrings() ? data::ExternalStrings()->Find(kInfoUnnamedTitleString) : nullptr;
      title_ = text ? *text : std::string("?");
    }
    latch_ = false;
    // Remembered apart from layout_, which becomes kInfoNothing when the object is lost; the
    // linger test below needs the layout that was last shown.
    layoutWhenShown_ = layout;
    shown_ = object;
    shownType_ = object->type;
    values_ = Compute(layout, object);
  } else if (shown_ && (layoutWhenShown_ == kInfoCreature || layoutWhenShown_ == kInfoBoat ||
                        layoutWhenShown_ == kInfoDomestic)) {
    // Title, values and shown_ are kept so the lost object can still be drawn. Another empty call
    // during the linger restarts its time.
    latch_ = true;
    lostTime_ = platform::TickCount();
  } else {
    // Other layouts, such as buildings and resources, are cleared at once, and the empty period
    // starts here.
    title_.clear();
    shown_ = nullptr;
    latch_ = false;
    emptyTime_ = platform::TickCount();
  }
  if (redraw) Draw(blit);
}

void CInfoPanel::ReleaseShownObject() {
  latch_ = true;
  shown_ = nullptr;
  layout_ = kInfoNothing;
  // Backdating makes the linger look already over. The unsigned subtraction may wrap: at tick 500
  // the stored value wraps round, yet 500 minus it is still 2000.
  lostTime_ = platform::TickCount() - kLingerMs;
}
