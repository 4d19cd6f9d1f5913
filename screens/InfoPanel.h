#pragma once
// The information panel of the in-game interface: a 148 x 82 box that
// describes the object under the pointer (name, clan, life, statistics,
// work, produce) or, with nothing there for a while, the season. The game
// tick drives it once a frame: UpdateSelection when the object changes,
// Redraw otherwise; a redraw repaints only the elements whose value moved.
// A creature, boat or domestic animal that leaves stays shown for 2 s
// (the latch); then, 2 s after the panel emptied, the season summary.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/WskImage.h"
#include "platform/window/Canvas.h"
#include "ui/SkinImage.h"

class CGameMap;
class CGameObject;
struct CClan;
class CTypeQueries;

enum InfoPanelLayout : int {
  kInfoCreature = 0,
  kInfoResource = 1,
  kInfoManagedResource = 2,
  kInfoBuilding = 3,
  kInfoProducingBuilding = 4,
  kInfoBoat = 5,
  kInfoDomestic = 6,
  kInfoWild = 7,
  kInfoFighter = 8,
  kInfoNothing = 9,
};

// The layout of an object (9 for none or one the panel does not describe).
int InfoPanel_ChooseLayout(const CTypeQueries* types, const CGameObject* object);
// Marks of an attitude towards the player's clan: |v / 200| up to 3, and
// one for a value that is not a multiple of 200.
int InfoPanel_MarkCount(int attitude);
// Filled width of a bar of inner width `width` for a value 0-255.
inline int InfoPanel_BarFill(int value, int width) { return value * width / 255; }
// Filled rows of the mana bar; none when the maximum is not positive.
inline int InfoPanel_ManaFill(int mana, int height, int maximum) { return maximum > 0 ? mana * height / maximum : 0; }
// The negative character height of a point size on the display (its
// logical inch), rounded as MulDiv rounds.
int Font_PointsToHeight(int points);
// Order code -> order-button index, -1 none (83 entries).
const std::array<int, 83>& InfoPanel_OrderIconTable();

// External string of the title of a type without a name.
inline constexpr int kInfoUnnamedTitleString = 900;
// External string of the season summary's title.
inline constexpr int kInfoSummaryTitleString = 121;

// What the panel shows; -1 for a value not shown.
struct InfoPanelValues {
  int blazon = -1, renown = 0, attitude = 0, marks = 0, alliance = 0, clanColour = -1;
  bool hasClan = false;
  int actionIcon = -1, actionIsItem = 0, orderIcon = -1;
  int life = 0, progress = -1;
  std::array<int, 6> stats{-1, -1, -1, -1, -1, -1};
  int producing = 0, hasWorkers = 0;
  int remaining = 0, total = 0;
  int mana = -1;
  int yieldItem = -1, yieldTotal = 0;
  int attackSum = 0;
  int ranged = -1, magic = -1, antiMagic = -1, armour = -1;
  int season = 0, number = 0;
};

class CInfoPanel : public ui::CSkinImage {
 public:
  static constexpr uint32_t kLingerMs = 2000;
  static constexpr platform::ColorRef kLifeColour = 0x058000, kProgressColour = 0x08C6FB, kManaColour = 0xFFFF50,
                                      kEmptyColour = 0x050080, kGrey = 0x808080, kWhite = 0xFFFFFF;

  CInfoPanel();
  ~CInfoPanel() override;

  int Layout(const platform::Rect& rect, platform::Window* parent, int id, ui::SkinBackBuffer* backBuffer,
             std::string_view bitmapName, CGameMap* world, int playerClanIndex, int allianceFlag);
  void SetTitleFont(std::string_view face, int size, int italic, int bold);
  void SetValueFont(std::string_view face, int size, int italic, int bold);
  void SetStatFont(std::string_view face, int size, int italic, int bold);
  void SetOrderIconTable(const int* table, int count);
  void AllocRoleNames(int count);
  void SetRoleName(int index, std::string_view iconName);
  // The pictures' folder (the GUI script's path 1), put before "RO..." names.
  void SetPictureFolder(std::string folder) { pictureFolder_ = std::move(folder); }

  void UpdateSelection(CGameObject* object, int redraw, int blit);
  void Redraw(int full, int blit);
  void Draw(int blit) override;
  int RefreshProgress();
  int GetRelation(const CClan* clan, int& count) const;
  // The game tick lets a dying or removed object go at once: the panel
  // empties at the next redraw.
  void ReleaseShownObject();

  // Alliance table: non-zero while the player's clan is allied with a clan index.
  void SetAlliance(int clanIndex, int value) {
    if (clanIndex >= 0 && clanIndex < 256) alliances_[size_t(clanIndex)] = value;
  }
  int GetAlliance(int clanIndex) const { return clanIndex >= 0 && clanIndex < 256 ? alliances_[size_t(clanIndex)] : 0; }

  // State, for the interface and tests.
  CGameObject* GetShownObject() const { return shown_; }
  int GetShownType() const { return shownType_; }
  int GetLayout() const { return layout_; }
  int GetLayoutWhenShown() const { return layoutWhenShown_; }
  bool IsLatched() const { return latch_; }
  bool IsSummaryShown() const { return summaryShown_; }
  const std::string& GetTitle() const { return title_; }
  const InfoPanelValues& Values() const { return values_; }
  const std::string& RoleName(int i) const;
  // The full draws and repaints so far.
  int FullDraws() const { return fullDraws_; }

  // Element boxes in panel coordinates.
  static constexpr platform::Rect kTitleBox{2, 2, 146, 16};
  static constexpr platform::Rect kBlazonBox{7, 22, 20, 44};
  static constexpr platform::Rect kRenownBox{24, 21, 58, 34};
  static constexpr platform::Rect kMarksBox{62, 22, 104, 36};
  static constexpr platform::Rect kOrderBox{98, 23, 118, 43};
  static constexpr platform::Rect kActionBox{121, 23, 141, 43};
  static constexpr platform::Point kLifeBar{6, 39}, kProgressBar{6, 72}, kManaBar{136, 45};
  static constexpr platform::Rect kCollectorBox{6, 50, 40, 68}, kCollectorClear{6, 50, 138, 68};
  static constexpr platform::Rect kResourceBox{2, 18, 74, 80};
  static constexpr platform::Rect kYieldBox{6, 54, 86, 72};
  static constexpr platform::Rect kFightBox{108, 57, 125, 69};

 private:
  // Clip to the panel and zoom 0 while the panel draws; both restored after.
  struct DrawScope {
    explicit DrawScope(CInfoPanel& panel);
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;
    ui::SkinBackBuffer* b;
    platform::Rect clip;
    int zoom = 0;
  };
  InfoPanelValues Compute(int layout, CGameObject* object) const;
  void FillClan(InfoPanelValues& v, const CGameObject* object) const;
  void FillAction(InfoPanelValues& v, CGameObject* object) const;
  void FillYield(InfoPanelValues& v, int type) const;
  void ComputeBoatStats(InfoPanelValues& v, CGameObject* boat) const;
  int BoatMana(CGameObject* boat, const InfoPanelValues& v) const;
  const CClan* ClanOf(const CGameObject* object) const;
  void ComputeSummary(InfoPanelValues& v) const;

  // Drawing (InfoPanelDraw.cpp); boxes in panel coordinates.
  platform::Rect ToParent(const platform::Rect& r) const;
  platform::Point ToParent(platform::Point p) const;
  void DrawLayout(int layout);
  void DrawTitle();
  void DrawClanPart(bool blazon, bool renown, bool marks);
  void DrawBar(platform::Point at, int value, platform::ColorRef colour, bool frame);
  void DrawManaBar(platform::Point at, int value, platform::ColorRef colour);
  void DrawActionIcon();
  void DrawOrderIcon();
  void DrawCreatureStats();
  void DrawBoatStats();
  void DrawCollector(int layout);
  void DrawResource(int layout);
  void DrawYield();
  void DrawFightStat();
  void DrawSummary();
  void RestoreRect(const platform::Rect& box);
  void FillRect(const platform::Rect& box, platform::ColorRef colour);
  void DrawPicture(CWskImage& image, const platform::Rect& box, bool centre);
  void DrawText(const ui::SkinFont& font, platform::ColorRef colour, std::string_view text, platform::Rect box,
                uint32_t format);
  platform::Size TextSizeOf(const ui::SkinFont& font, std::string_view text) const;
  // Loads a picture when its name changed; `cached` keeps the name.
  void LoadNamed(std::string& cached, const std::string& name, CWskImage& image);
  void LoadPicture(std::string_view name, CWskImage& image);
  std::string ItemPicture(int index, const char* suffix) const;

  // Incremental refreshers (InfoPanelRefresh.cpp); true when they repainted.
  bool RefreshClan(const InfoPanelValues& n);
  bool RefreshLife(const InfoPanelValues& n);
  bool RefreshAction(const InfoPanelValues& n);
  bool RefreshOrder(const InfoPanelValues& n);
  bool RefreshCreatureStats(const InfoPanelValues& n);
  bool RefreshMana(const InfoPanelValues& n);
  bool RefreshResource(const InfoPanelValues& n);
  bool RefreshBuilding(const InfoPanelValues& n, int layout);
  bool RefreshBoatStats(const InfoPanelValues& n);
  bool RefreshYield(const InfoPanelValues& n);
  bool RefreshFightStat(const InfoPanelValues& n);
  bool RefreshNothing(bool& fullAsked);

  CGameMap* world_ = nullptr;
  int playerClanIndex_ = 0;
  const CClan* playerClan_ = nullptr;
  ui::SkinFont titleFont_, valueFont_, statFont_;
  platform::ColorRef titleColour_ = kWhite, valueColour_ = kWhite, statColour_ = kWhite;
  std::string actionName_, itemName_, orderName_, seasonName_, collectorName_, yieldName_;
  int cachedBlazon_ = -1;
  CWskImage lifeFrame_, manaFrame_, lanceUp_, lanceDown_, branch_;
  std::array<CWskImage, 6> statIcons_;
  CWskImage actionImage_, orderImage_, itemImage_, blazonImage_, seasonImage_, collectorImage_, yieldImage_;
  platform::Size lifeInner_, manaInner_;
  std::string pictureFolder_;
  CGameObject* shown_ = nullptr;
  int shownType_ = 0;
  int layout_ = kInfoNothing;
  int layoutWhenShown_ = 10;
  uint32_t lostTime_ = 0;
  bool latch_ = false;
  bool used_ = false;  // false until the first UpdateSelection: Draw paints the background alone
  InfoPanelValues values_;
  std::string title_;
  uint32_t emptyTime_ = 0;
  bool summaryShown_ = false;
  std::vector<int> orderIcons_;
  std::vector<std::string> roleNames_;
  std::array<int, 256> alliances_{};
  int allianceFlag_ = 0;
  int fullDraws_ = 0;
};
