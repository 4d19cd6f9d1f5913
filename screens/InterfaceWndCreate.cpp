// The panel's creation from the GUI script, its control list and radio
// groups, its painting and the tooltip texts of its controls.
#include <algorithm>
#include <cstdio>

#include "data/DataFolders.h"
#include "data/ExternalStrings.h"
#include "data/InterfaceMsgTable.h"
#include "data/MessageBoxes.h"
#include "data/SpellTable.h"
#include "gfx/Cursor.h"
#include "gfx/WskImage.h"
#include "screens/InterfaceWnd.h"
#include "screens/MiniMapWnd.h"
#include "shell/ShellGlobals.h"
#include "ui/GuiScript.h"
#include "ui/RichText.h"
#include "world/GameMap.h"

namespace {

// The three tables share one index, the resolution: 1 means an 800 by 600 screen with the
// information panel at 247.
constexpr int kScreenWidths[3] = {640, 800, 1024};
constexpr int kScreenHeights[3] = {480, 600, 768};
constexpr int kInfoTops[3] = {187, 247, 327};
constexpr int kCursorPeriodMs = 40;
constexpr int kBlazonLimit = 40;

// Numbers outside the tables go to the nearest end: -1 becomes 0 and 5 becomes 2. The lookups
// below rely on it.
int Clamp(int resolution) { return std::clamp(resolution, 0, 2); }

std::string OrEmpty(const std::optional<std::string>& t) { return t.value_or(std::string()); }

// Without a loaded string table the result is an empty text.
std::string External(int n) {
  std::string s;
  if (const data::CExternalStrings* strings = data::ExternalStrings()) strings->GetString(n, s);
  return s;
}

// Path reference n of the GUI script the main window read (empty: none).
std::string PathRef(int n) { return n >= 0 && n < int(Shell().pathRefs.size()) ? Shell().pathRefs[size_t(n)] : ""; }

}  // namespace

platform::Size CInterfaceWnd::ScreenSize(int resolution) {
  return {kScreenWidths[Clamp(resolution)], kScreenHeights[Clamp(resolution)]};
}

int CInterfaceWnd::InfoPanelTop(int resolution) { return kInfoTops[Clamp(resolution)]; }

CInterfaceWnd::CInterfaceWnd(int resolution, int mapWidth, int mapHeight, int side)
    : resolution_(Clamp(resolution)),
      mapWidth_(mapWidth),
      mapHeight_(mapHeight),
      side_(side),
      screen_(ScreenSize(resolution)) {
  // A negative slot is empty, and the building and spell handlers ignore clicks on it. Zero would
  // not do, as it is a valid position.
  slots_.fill(-1);
}

CInterfaceWnd::~CInterfaceWnd() {
  // The owned windows go in the panel's order: messages, clan information,
  // diplomacy, chat bar.
  windows_.messages.reset();
  windows_.clanInfo.reset();
  windows_.diplomacy.reset();
  windows_.chat.reset();
  cursor_.reset();
  // Done in the body, while the controls and the surface still exist; members are destroyed only
  // after it ends.
  if (IsCreated()) Destroy();
  world_ = nullptr;
}

// The lists hold plain pointers and own nothing, so clearing them only forgets the controls.
void CInterfaceWnd::OnDestroy() {
  tip_.Cancel();
  controls_.clear();
  groups_.clear();
}

// Returns false if the panel already exists or its window cannot be made. The steps depend on each
// other: the surface comes before the controls drawn on it, and the local player before the
// information panel and the blazon that use it.
bool CInterfaceWnd::Create(CGameMap* world, platform::Window* parent, void* session) {
  if (IsCreated()) return false;
  // At resolution 2 with side_ set this is 1024 - kWidth; a panel at the left starts at 0.
  panelX_ = side_ ? screen_.width - kWidth : 0;
  const platform::Rect rect{panelX_, 0, panelX_ + kWidth, screen_.height};
  if (!platform::Window::Create(parent, rect, platform::ws::kChild, {}, 0xFFFF)) return false;
  font_.Create("Times New Roman", 5, false, false, 0);
  world_ = world;
  parent_ = parent;
  // A session, whatever its contents, makes this a network game. The value must be set before the
  // controls are made, since the chat button and the information panel depend on it.
  network_ = session ? 1 : 0;
  // Controls draw in the panel's client coordinates, which are the screen's
  // with the panel at the left edge.
  surface_.CreateSurfaces(panelX_ + kWidth, screen_.height);
  surface_.SetClipRect(0, 0, kWidth, screen_.height);
  // How far the left and right edges of the map view move in from the screen's edges. They agree
  // with MapViewRect.
  mapOffsets_ = side_ ? std::array<int, 2>{0, -kWidth} : std::array<int, 2>{kWidth, 0};
  FindLocalPlayer();
  const CSpellTable* spells = Shell().spells;
  // One flag for each power; a missing table or a negative count gives an empty list.
  spellFlags_.assign(size_t(spells ? std::max(spells->PowerCount(), 0) : 0), 0);
  availableSpells_ = 0;
  DrawBackground();
  CreateMinimapAndBars();
  CreateInfoPanel();
  CreateButtons();
  CreateOwnedWindows(session);
  // Button 1 is the chat button, without use in single player. CreateCommandButtons has created it
  // by now.
  if (!network_) commands_[1].Enable(false);
  Show(true);
  Update();
  CreateCursor();
  // A name given through SetMapName before creation is kept; the external string only fills an
  // empty one.
  if (mapName_.empty()) mapName_ = External(145);
  return true;
}

// Takes the first clan whose low four bits of kind are zero: 0x20 qualifies, 0x21 does not. If
// there is none, the player number stays 0 and the record null, so users of localRecord_ must test
// it.
void CInterfaceWnd::FindLocalPlayer() {
  localPlayer_ = 0;
  localRecord_ = nullptr;
  if (!world_) return;
  for (int j = 0; j < 32; ++j) {
    const CClan* clan = world_->GetClan(j);
    if (clan && (clan->kind & 0x0F) == 0) {
      localPlayer_ = j;
      localRecord_ = clan;
      return;
    }
  }
}

void CInterfaceWnd::DrawBackground() {
  CWskImage image;
  const std::string name = "ItfFond" + std::to_string(resolution_);
  // A background that cannot be read leaves the panel as it is.
  if (image.Load(ui::SkinCtrl_BitmapPath(name), 0)) surface_.DrawImage(image, panelX_, 0);
  // Saved before the controls are created, so none of them is part of the stored picture.
  surface_.SaveBackground();
}

void CInterfaceWnd::CreateMinimapAndBars() {
  const platform::Rect map = platform::Rect::FromSize(panelX_ + 7, 7, 132, 132);
  const platform::Rect area{2, 2, 130, 130};
  // The map area lies 2 pixels inside the frame. With panelX_ at 0 the frame is 7 to 139 both ways
  // and the area 9 to 137, that is 128 pixels.
  minimapRect_ = platform::Rect::FromSize(map.left + area.left, map.top + area.top, area.Width(), area.Height());
  const platform::Point origin = ScreenRect().TopLeft();
  // Moves the area to screen coordinates. panelX_ is already part of map.left and of the window's
  // origin, so it is taken off once.
  minimapRect_ = minimapRect_.Offset(origin.x - panelX_, origin.y);
  if (minimap_) {
    minimap_->Create(map, this, kMinimapId, &surface_, "ItfMapC");
    minimap_->SetAlignFlags(ui::align::kBackground, 0);
    minimap_->SetViewRect(area);
  }
  // The bars are made even when there is no minimap; only the calls through minimap_ are skipped.
  vbar_.Create(platform::Rect::FromSize(panelX_ + 139, 7, 15, 132), this, kVerticalBarId, &surface_, "ItfSldV",
               "ItfThbVU", "ItfThbVD", "ItfArVSU", "ItfArVAU", "ItfArVSD", "ItfArVAD");
  vbar_.SetTrackRect({2, 16, 14, 116});
  vbar_.SetArrowPositions({2, 4}, {2, 120});
  vbar_.SetStyle(ui::CSkinScrollBar::kVertical);
  vbar_.SetAlignFlags(ui::align::kBackground, 0);
  // The range ends one page short of the map: a height of 256 gives 0 to 128, and at 128 the page
  // of 128 just reaches the bottom.
  vbar_.SetRange(0, mapHeight_ - 128, 0, 0);
  vbar_.SetPageSize(128);
  vbar_.SetLineStep(8);
  // The same bar turned on its side: the coordinates of the track and arrows are swapped, and the
  // range follows the map's width.
  hbar_.Create(platform::Rect::FromSize(panelX_ + 7, 139, 132, 15), this, kHorizontalBarId, &surface_, "ItfSldH",
               "ItfThbHU", "ItfThbHD", "ItfArHSU", "ItfArHAU", "ItfArHSD", "ItfArHAD");
  hbar_.SetTrackRect({16, 2, 116, 14});
  hbar_.SetArrowPositions({4, 2}, {120, 2});
  hbar_.SetStyle(0);
  hbar_.SetAlignFlags(ui::align::kBackground, 0);
  hbar_.SetRange(0, mapWidth_ - 128, 0, 0);
  hbar_.SetPageSize(128);
  hbar_.SetLineStep(8);
  if (minimap_) {
    minimap_->AttachVerticalBar(&vbar_);
    minimap_->AttachHorizontalBar(&hbar_);
  }
  AddControl(&vbar_);
  AddControl(&hbar_);
}

void CInterfaceWnd::CreateInfoPanel() {
  const platform::Rect r = platform::Rect::FromSize(panelX_ + 6, InfoPanelTop(resolution_), 148, 82);
  // The folder first: the layout loads the bar and statistic pictures.
  infoPanel_.SetPictureFolder(PathRef(1));
  // Needs the results of FindLocalPlayer and the network flag, both set earlier in Create.
  infoPanel_.Layout(r, this, kInfoPanelId, &surface_, "ItfHBox", world_, localPlayer_, network_);
  infoPanel_.SetTitleFont("Arial", 10, 0, 0);
  infoPanel_.SetValueFont("Arial", 11, 0, 0);
  infoPanel_.SetStatFont("Small Fonts", 8, 0, 0);
  const auto& icons = InfoPanel_OrderIconTable();
  infoPanel_.SetOrderIconTable(icons.data(), int(icons.size()));
  AddControl(&infoPanel_);
}

// The script gives one point for each button and three vertical shifts for each set, one per
// resolution. With a point of (10, 20) and shifts of 0, 120 and 288, resolution 1 puts the button
// at panelX_ + 10 and 140. The horizontal place does not depend on the resolution.
platform::Rect CInterfaceWnd::ButtonRect(const ui::CGuiScript& script, int set, int entry, platform::Size size) const {
  uint32_t x = 0, y = 0;
  script.GetButtonPoint(set, entry, x, y);
  int ys[3] = {0, 0, 0};
  script.GetSetValues(set, ys);
  return platform::Rect::FromSize(panelX_ + int(x), int(y) + ys[resolution_], size.width, size.height);
}

void CInterfaceWnd::CreateButtons() {
  ui::CGuiScript script("Interf.cfg");
  script.Load(GetInstallFolder());
  // Must come before the command buttons, because it builds the blazon name that one of them
  // shows.
  ReadReferences(script);
  CreateCommandButtons(script);
  CreateTabs(script);
  CreateOrders(script);
  CreatePageButtons(script);
  script.Close();
}

// Reads the help document through reference 3 and two help values through references 0 and 1. A
// missing reference is reported and its member stays as it was, so creation goes on.
void CInterfaceWnd::ReadReferences(const ui::CGuiScript& script) {
  int kind = 0, number = 0;
  std::string text;
  if (script.FindRef(3, kind, text, number)) {
    // The reference names a second script, either as text or as a number whose digits serve as the
    // name. Only the first text of that script is used.
    ui::CGuiScript second(kind == ui::GuiRefRecord::kNumber ? std::to_string(number) : text);
    if (second.Load(GetInstallFolder()) && second.GetTextCount() > 0) {
      const ui::GuiTextRecord* block = second.GetText(0);
      help_ = std::make_unique<ui::CRichText>(ui::SkinCtrl_GetBitmapPrefix());
      help_->SetText(*block, block->body.value_or(std::string()));
    }
    second.Close();
  } else {
    Msg_Error("Interf.cfg: ref #3 does not exist...");
  }
  // The lambda writes to its output only when the reference is found; kind, text and number are
  // scratch variables shared by the calls.
  const auto value = [&](int n, std::string& out) {
    if (!script.FindRef(n, kind, text, number)) {
      Msg_Error("Interf.cfg: ref #%d does not exist...", n);
      return;
    }
    out = kind == ui::GuiRefRecord::kNumber ? std::to_string(number) : text;
  };
  value(0, diplomacyHelp_);
  value(1, chatHelp_);
  // The blazon of the local clan; a colour number out of the pictures' range
  // shows the first.
  const unsigned colour = localRecord_ && localRecord_->byte2 < kBlazonLimit ? localRecord_->byte2 : 0u;
  char name[16];
  // Two digits with a leading zero: colour 7 gives Blaz07S, and a missing record gives Blaz00S.
  std::snprintf(name, sizeof name, "Blaz%02uS", colour);
  blazon_ = name;
}

void CInterfaceWnd::CreateCommandButtons(const ui::CGuiScript& script) {
  for (int i = 0; i < 4; ++i) {
    std::optional<std::string> icon, tip;
    script.GetButtonValue(0, i, icon);
    script.GetButtonText(0, i, tip);
    screens::CCaptionWidget& b = commands_[size_t(i)];
    // Ids count up from kMenuButton in the script's order, so moving an entry in the script
    // changes what its button does. Button 2 shows the clan's blazon instead of the script's icon.
    b.Create("", ButtonRect(script, 0, i, {32, 23}), this, kMenuButton + i, &surface_, "ItfBt1U", "ItfBt1D",
             i == 2 ? blazon_ : OrEmpty(icon), "");
    // The chat button's tooltip only where it can be used.
    if (i != 1 || network_) b.SetTooltipText(OrEmpty(tip), 0);
    b.SetBlink(0, 0, 0);
    AddControl(&b);
  }
  if (!network_) commands_[1].Show(0, 0, 0);
}

void CInterfaceWnd::CreateTabs(const ui::CGuiScript& script) {
  // Kind 2 makes RouteGroups treat the members as CSkinRadioButton, the class of the tabs. Another
  // kind below 2 would leave the old tab checked.
  ui::RadioGroup* group = AddGroup(2);
  const std::string folder = PathRef(4);
  for (int i = 0; i < 4; ++i) {
    std::optional<std::string> icon, tip;
    script.GetButtonValue(1, i, icon);
    script.GetButtonText(1, i, tip);
    const std::string picture = folder + OrEmpty(icon);
    ui::CSkinRadioButton& b = tabs_[size_t(i)];
    b.Create("", ButtonRect(script, 1, i, {32, 25}), this, kFirstTab + i, &surface_, "ItfBt2U", "ItfBt2D", picture,
             picture);
    b.SetTooltipText(OrEmpty(tip), 0);
    b.Show(0, 0, 0);
    AddToGroup(group, &b);
  }
  // Sets the starting tab directly, without OnCommand, so no page request goes to the main window.
  tabs_[0].SetCheck(1, 0, 0);
  currentPage_ = 0;
}

void CInterfaceWnd::CreateOrders(const ui::CGuiScript& script) {
  const std::string folder = PathRef(4);
  // The table of names gets its size before the loop fills it by order number.
  infoPanel_.AllocRoleNames(kOrderCount);
  for (int j = 0; j < kOrderCount; ++j) {
    std::optional<std::string> icon, tip;
    script.GetButtonValue(2, j, icon);
    script.GetButtonText(2, j, tip);
    const std::string name = OrEmpty(icon);
    const std::string picture = folder + name;
    ui::CSkinRadioButton2& b = orders_[size_t(j)];
    // Normal and highlighted looks both carry the order's icon.
    b.Create("", ButtonRect(script, 2, j, {32, 32}), this, kFirstOrder + j, &surface_, "ItfBt3U", "ItfBt3DH", picture,
             picture);
    b.AttachAlternate("ItfBt3UH", "ItfBt3DH");
    b.SetBitmaps(picture, picture, "", "", picture, picture, 0, 0);
    // The role name replaces the first three letters of the icon's name with Rol: OrdMove would
    // give RolMove. A name of three letters or fewer gives just Rol.
    infoPanel_.SetRoleName(j, "Rol" + (name.size() > 3 ? name.substr(3) : std::string()));
    b.SetTooltipText(OrEmpty(tip), 0);
    b.Show(0, 0, 0);
    // Orders are listed without a radio group, so RouteGroups does not clear them; the order
    // handler calls ReleaseActionButton for that.
    AddControl(&b);
  }
  // Comes after the loop, when all the order buttons exist.
  SetPage(0);
  ordersMode_ = 1;
}

// Building k and spell k share one rectangle and differ in their ids, so the two kinds must not be
// shown at the same time.
void CInterfaceWnd::CreatePageButtons(const ui::CGuiScript& script) {
  for (int k = 0; k < kSlotCount; ++k) {
    const platform::Rect r = ButtonRect(script, 3, k, {42, 42});
    buildings_[size_t(k)].Create("", r, this, kFirstBuilding + k, &surface_, "ItfBt6U", "ItfBt6D", "", "");
    spells_[size_t(k)].Create("", r, this, kFirstSpell + k, &surface_, "ItfBt6U", "ItfBt6D", "", "");
    buildings_[size_t(k)].Show(0, 0, 0);
    spells_[size_t(k)].Show(0, 0, 0);
    AddControl(&buildings_[size_t(k)]);
    AddControl(&spells_[size_t(k)]);
  }
  struct Extra {
    ui::CSkinIconButton* button;
    int id;
    const char* icon;
    int tip;
  };
  // The last number is the external string used as tooltip. The places of these three follow the
  // slots in set 3 of the script, at kSlotCount, kSlotCount + 1 and kSlotCount + 2, so the order
  // here matters.
  const Extra extras[3] = {
      {&previous_, kPrevious, "ItfBtPP", 20}, {&next_, kNext, "ItfBtNP", 21}, {&abort_, kAbort, "ItfBtAbo", 41}};
  for (int e = 0; e < 3; ++e) {
    ui::CSkinIconButton& b = *extras[e].button;
    b.Create("", ButtonRect(script, 3, kSlotCount + e, {42, 42}), this, extras[e].id, &surface_, "ItfBt6U", "ItfBt6D",
             extras[e].icon, extras[e].icon);
    b.SetTooltipText(External(extras[e].tip), 0);
    b.Show(0, 0, 0);
    AddControl(&b);
  }
}

void CInterfaceWnd::CreateCursor() {
  const std::string shape(data::InterfaceMsgTable().GetNoSelectionName(0));
  std::string folder = ui::SkinCtrl_GetBitmapPrefix();
  // Without a bitmap prefix the pictures come from the first path reference.
  if (folder.empty()) folder = PathRef(0);
  cursor_ = std::make_unique<CCursor>(parent_, platform::Size{32, 32}, shape, folder, kCursorPeriodMs);
}

void CInterfaceWnd::SetMapName(const std::string& path) {
  // Data paths come with either separator.
  std::string name = path;
  if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
  // The folders are already gone, so a dot in a folder name cuts nothing. Only the last dot
  // counts: maps/one.two.ter gives one.two, and a name without a dot stays whole.
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
  mapName_ = name;
}

// The order of adding is also the drawing order in PaintRect. The result is the number of
// controls, including the new one.
int CInterfaceWnd::AddControl(ui::CSkinCtrl* control) {
  controls_.push_back(control);
  return int(controls_.size());
}

// The pointer leads into groups_ itself. CreateTabs is done with it before another group is added.
ui::RadioGroup* CInterfaceWnd::AddGroup(int kind) {
  groups_.push_back(ui::RadioGroup{kind, {}});
  return &groups_.back();
}

// A null group still lists the control, so it is painted and can give its tooltip.
void CInterfaceWnd::AddToGroup(ui::RadioGroup* group, ui::CSkinCtrl* control) {
  if (group) group->members.push_back(control);
  AddControl(control);
}

void CInterfaceWnd::RemoveControl(ui::CSkinCtrl* control) {
  // Only a listed control: the count never drops for one that is not.
  const auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it != controls_.end()) controls_.erase(it);
}

// Undoes AddToGroup: the control leaves both lists, and a null group or an unlisted control does
// no harm.
void CInterfaceWnd::RemoveFromGroup(ui::RadioGroup* group, ui::CSkinCtrl* control) {
  if (group) {
    const auto it = std::find(group->members.begin(), group->members.end(), control);
    if (it != group->members.end()) group->members.erase(it);
  }
  RemoveControl(control);
}

// Repaints one part of the panel: the surface's own copy first, then the controls that touch the
// part, then the result goes to the window. Clip and zoom are changed for this and put back at the
// end, so an early return added in between would leave them changed.
void CInterfaceWnd::PaintRect(const platform::Rect& rect) {
  if (!surface_.HasSurfaces() || rect.IsEmpty()) return;
  const platform::Rect clip = surface_.ClipRect();
  const int zoom = surface_.zoomLevel;
  // Picks zoom 0, or the nearest allowed level: limits of 1 and 3 give 1.
  surface_.zoomLevel = std::clamp(0, surface_.lowestZoom, surface_.highestZoom);
  surface_.SetClipRect(rect);
  surface_.CopyRect(rect, 1);
  // Controls listed later are drawn over earlier ones where they overlap.
  for (ui::CSkinCtrl* c : controls_)
    if (c->GetRectInParent().Intersects(rect)) c->Draw(0);
  surface_.PresentRect(*this);
  surface_.zoomLevel = std::clamp(zoom, surface_.lowestZoom, surface_.highestZoom);
  surface_.SetClipRect(clip);
}

// Null means that the window is not a listed control, which differs from a listed control with an
// empty text.
const std::string* CInterfaceWnd::TooltipTextFor(const platform::Window* tool) const {
  for (const ui::CSkinCtrl* c : controls_)
    if (c == tool) return &c->GetTooltipText();
  return nullptr;
}

void CInterfaceWnd::OnToolEvent(ui::CSkinCtrl& tool, uint32_t message, platform::Point screen) {
  // Anything but a mouse move, such as a click, takes the tip away.
  if (message != platform::msg::kMouseMove) {
    tip_.Cancel();
    return;
  }
  // An active tooltip of the control's own wins over the text found through the list. If neither
  // exists, Hover gets an empty text.
  std::string text;
  if (const ui::SkinToolTip* own = tool.OwnTooltip(); own && own->active)
    text = own->text;
  else if (const std::string* t = TooltipTextFor(&tool))
    text = *t;
  tip_.Hover(&tool, screen, text, this);
}
