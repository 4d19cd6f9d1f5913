/*
 * Sets up a small but complete game environment for tests of the interface panel: skins, texts, an
 * install folder with its scripts, spells, types, a map and a parent window that records what the
 * panel sends. The constructor writes the script files first, then loads from them and swaps the
 * process-wide folder, shell context and type table for its own; the destructor undoes this in an
 * order that keeps each object alive while others point to it. A test calls MakePanel, places and
 * selects objects, then clicks windows and compares pixels of the panel's surface.
 */
#include "tests/screens/PanelFixture.h"

#include <cstdio>

#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "gfx/PixelFormat.h"
#include "platform/File.h"
#include "platform/window/WindowSystem.h"
#include "shell/GameWnd.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/WorldBuilder.h"

namespace paneltest {

namespace {

using skintest::BoxImage;
using skintest::Colour;
using Set = data::CGuiScriptWriter::ButtonSet;
using Entry = data::CGuiScriptWriter::ButtonEntry;

constexpr int kWood = 61, kNameless = 62, kTool = 20, kStone = 21, kSword = 2, kBow = 5;

// The type table of the fixture, made in memory.
class PanelTypes : public CTypeTable {
 public:
  // The path names a file that does not exist, so the table's contents come from the code below.
  // The arrays are sized first because the helpers index them without a check: creatures by id,
  // objects by id - kFirstObject.
  explicit PanelTypes(const std::filesystem::path& missing) : CTypeTable(missing) {
    using namespace typedb;
    if (creatures_.size() < 60) creatures_.resize(60);
    if (objects_.empty()) objects_.resize(kLastObject - kFirstObject + 1);
    Item(kWood).category = kBrut;
    Item(kWood).interfaceStrings[0] = "Bois";
    // No interface string is set here, which gives the panel a material without a name.
    Item(kNameless).category = kBrut;
    Item(kTool).category = kOutil;
    Item(kStone).category = kOutil;
    Item(kSword).category = kArmeNormal;
    Item(kBow).category = kArmeJet;
    Creature(kWorker, "Ouvrier", {kTool, kWood, kNameless});
    // The apprentice lacks kNameless, so only the worker carries the material of building 107.
    Creature(kApprentice, "Apprenti", {kTool, kWood});
    Creature(kMason, "Macon", {kStone, kWood});
    Creature(kFighter, "Guerrier", {kSword});
    Creature(kArcher, "Archer", {kBow});
    // Building 106 needs wood, 107 the nameless material, the rest tools.
    Building(kWoodBuilding, kWood);
    Building(kNamelessMaterialBuilding, kNameless);
    // Starts at 108 because 106 and 107 have their own materials above, and ends with type 105 +
    // kWorkerBuildings.
    for (int t = 108; t < 106 + kWorkerBuildings; ++t) Building(t, kTool);
    for (int t = 125; t < 125 + kMasonBuildings - 1; ++t) Building(t, kStone);
  }

 private:
  typedb::ItemKindDef& Item(int code) { return shared_->items[size_t(code)]; }
  // Fills the inventory from slot 0 in the order given and leaves the other slots alone. The list
  // must not be longer than the inventory, as nothing checks it.
  void Creature(int id, const char* name, std::initializer_list<int> items) {
    typedb::CreatureTypeDef& c = creatures_[size_t(id)];
    c.name = name;
    size_t i = 0;
    for (int item : items) c.inventory[i++] = uint8_t(item);
  }
  void Building(int id, int item) {
    typedb::ObjectTypeDef& o = objects_[size_t(id - typedb::kFirstObject)];
    char name[16];
    std::snprintf(name, sizeof name, "Bat%d", id);
    o.name = name;
    o.orderPanelName = "BatIcon";
    typedb::CycleStep need, done;
    need.item = int16_t(item);
    need.workValue = kWoodWork;
    done.flags |= typedb::kStepProduction;
    // Two steps in this order: one that takes the material and the work, then one flagged as
    // production.
    o.steps = {need, done};
  }
};

Entry MakeEntry(int pos, const std::string& icon, const std::string& tip) {
  Entry e;
  e.section = "MENU";
  e.pos = pos;
  // An empty icon or tip stays unset instead of being stored as an empty text. The CONSTRUCTION
  // buttons have neither.
  if (!icon.empty()) e.icon = icon;
  if (!tip.empty()) e.tooltip = tip;
  return e;
}

Set MakeSet(const char* name, int count, std::array<unsigned, 3> y, unsigned across, unsigned stepX, unsigned stepY,
            const std::function<Entry(int)>& entry) {
  Set s;
  s.name = name;
  s.max = count;
  s.y = y;
  for (int i = 0; i < count; ++i) {
    // Buttons fill rows of `across` from the left, starting at x = 6. Button 5 of ORDRES (4
    // across, steps 37 and 36) lies in column 1 of row 1, at 43, 36; button 7 of CONSTRUCTION (3
    // across, steps 47 and 42) at 53, 84. Points and entries are added together so that index i
    // means the same button in both.
    s.points.push_back({6 + stepX * (unsigned(i) % across), stepY * (unsigned(i) / across)});
    s.entries.push_back(entry(i));
  }
  return s;
}

struct Skin {
  const char* name;
  int w, h;
  Colour fill;
};

constexpr Colour kBronze{120, 80, 40}, kDark{30, 20, 10}, kLight{220, 190, 120}, kBlue{40, 60, 160};

// BatIcon is the picture that each building of PanelTypes names for the order panel.
const Skin kSkins[] = {
    {"ItfFond0", 160, 480, kBronze},  {"ItfMapC", 132, 132, kDark}, {"ItfSldV", 15, 132, kDark},
    {"ItfSldH", 132, 15, kDark},      {"ItfThbVU", 12, 20, kLight}, {"ItfThbVD", 12, 20, kLight},
    {"ItfThbHU", 20, 12, kLight},     {"ItfThbHD", 20, 12, kLight}, {"ItfArVSU", 11, 11, kLight},
    {"ItfArVAU", 11, 11, kLight},     {"ItfArVSD", 11, 11, kLight}, {"ItfArVAD", 11, 11, kLight},
    {"ItfArHSU", 11, 11, kLight},     {"ItfArHAU", 11, 11, kLight}, {"ItfArHSD", 11, 11, kLight},
    {"ItfArHAD", 11, 11, kLight},     {"ItfHBox", 148, 82, kDark},  {"ItfBt1U", 32, 23, kBlue},
    {"ItfBt1D", 32, 23, kDark},       {"ItfBt2U", 32, 25, kBlue},   {"ItfBt2D", 32, 25, kDark},
    {"ItfBt3U", 32, 32, kBlue},       {"ItfBt3UH", 32, 32, kLight}, {"ItfBt3DH", 32, 32, kDark},
    {"ItfBt6U", 42, 42, kBlue},       {"ItfBt6D", 42, 42, kDark},   {"ItfBtPP", 16, 16, kLight},
    {"ItfBtNP", 16, 16, kLight},      {"ItfBtAbo", 16, 16, kLight}, {"Blaz00S", 13, 16, {200, 0, 0}},
    {"Blaz05S", 13, 16, {0, 200, 0}}, {"BatIcon", 20, 20, kLight},  {"MBTil1", 32, 32, {80, 20, 20}},
    {"MenBt3U", 80, 24, kBlue},       {"MenBt3D", 80, 24, kDark},
};

}  // namespace

platform::LResult RecordingParent::OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) {
  if (message == gamemsg::kRequest) {
    // The callback runs before the request is stored, so it sees only the earlier requests in the
    // list.
    if (onRequest) onRequest(int(wParam));
    requests.push_back({int(wParam), intptr_t(lParam)});
    return 0;
  }
  if (message == platform::msg::kCommand) {
    commands.push_back(int(platform::LowWord(wParam)));
    return 0;
  }
  // Everything but requests and commands gets the normal window handling.
  return platform::Window::OnMessage(message, wParam, lParam);
}

// The same sets are written to INTERF.CFG by the constructor, so a test can take expected
// positions, icons and tips from here. ORDRES has four full rows and a last one of three buttons;
// CONSTRUCTION has seven rows of three.
std::vector<data::CGuiScriptWriter::ButtonSet> PanelButtonSets() {
  const char* commandIcons[4] = {"CmdMenu", "CmdChat", "CmdClan", "CmdDipl"};
  return {
      MakeSet("COMMANDES", 4, {150, 150, 150}, 4, 37, 0,
              [&](int i) { return MakeEntry(i, commandIcons[i], "Commande " + std::to_string(i)); }),
      MakeSet("TABS_ORDRES", 4, {180, 240, 300}, 4, 37, 0,
              [](int i) { return MakeEntry(i, "Tab" + std::to_string(i), "Page " + std::to_string(i)); }),
      MakeSet("ORDRES", 19, {270, 330, 400}, 4, 37, 36,
              [](int i) { return MakeEntry(i, "Ord" + std::to_string(i), "Ordre " + std::to_string(i)); }),
      MakeSet("CONSTRUCTION", 21, {180, 240, 300}, 3, 47, 42, [](int i) { return MakeEntry(i, "", ""); }),
  };
}

PanelFixture::PanelFixture(bool withReferences) : screen(platform::Mode565(640, 480)) {
  for (const Skin& s : kSkins) archive.Add(s.name, BoxImage(s.w, s.h, s.fill, {250, 230, 170}));
  for (const char* piece : {"TL", "TR", "BL", "BR", "T", "B", "L", "R"})
    archive.Add(std::string("MBTil1") + piece, BoxImage(8, 8, {80, 20, 20}, {250, 230, 170}));
  // Both colours are kCastIconColour, so a test can look for that one colour wherever it samples
  // the icon. The names are those of the ICON fields written below with SP added.
  for (int i = 0; i < kSpellCount; ++i)
    archive.Add("SORT" + std::to_string(i) + "SP", BoxImage(24, 24, kCastIconColour, kCastIconColour));
  // Text 20 is split because the "c" and "d" after \xE9 would be read as further hex digits.
  strings = std::make_unique<skintest::ScopedStrings>(std::vector<std::pair<int, std::string>>{
      {1, "Quitter le jeu ?"},
      {20,
       "Pr\xE9"
       "c\xE9"
       "dents"},
      {21, "Suivants"},
      {25, "Oui"},
      {26, "Non"},
      {41, "Annuler la construction"},
      {42, "Annuler le sort"},
      {145, "Sans nom"},
      {901, "Mati\xE8re inconnue"},
  });

  // The install: Interf.cfg and the help script.
  const std::filesystem::path system = install.path() / "System";
  std::filesystem::create_directories(system);
  data::CGuiScriptWriter w;
  for (const auto& set : PanelButtonSets()) w.AddButtonSet(set);
  // Reference 3 names the help script PANNEAU.CFG, which is written just below whether or not the
  // references are.
  if (withReferences) w.AddReferences({{0, false, "AideDiplo", 0}, {1, true, "", 7}, {3, false, "PANNEAU.CFG", 0}});
  w.Write(system / "INTERF.CFG");
  data::CGuiScriptWriter help;
  data::CGuiScriptWriter::StyledText text;
  text.colours = {{255, 255, 255}};
  text.bodyLines = {"Aide du panneau<EOL>"};
  help.AddStyledTexts(0, {text});
  help.Write(system / "PANNEAU.CFG");
  // Kept so that the destructor can put it back; the new folder is passed with its closing slash.
  previousFolder = GetInstallFolder();
  SetInstallFolder(install.path().string() + "/");

  // Spells: SORT0 .. SORT19, in that order of power.
  std::string cfg = "CREATION_DES_CREATURES\n";
  std::string list;
  // Types count from 1 while names and icons count from 0: the first spell is PROJECTILE_001 with
  // Sort0 and SORT0. The list repeats the types in the same order, which fixes their order of
  // power.
  for (int i = 0; i < kSpellCount; ++i) {
    char type[32];
    std::snprintf(type, sizeof type, "PROJECTILE_%03d", i + 1);
    cfg += std::string("TYPE: ") + type + " NOM: Sort" + std::to_string(i) + " RACINE: - ICON: SORT" +
           std::to_string(i) + "\n";
    list += std::string(" ") + type;
  }
  cfg += "LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT" + list + " END_LISTE_SORT MAX_MANA: 100\n";
  platform::WriteWholeFile(system / "ScriptMagie.cfg", cfg);
  // The table reads the file, so it is made only after the writing. The shell gets a plain
  // pointer, and the fixture keeps the table itself.
  spells = std::make_unique<CSpellTable>(system / "ScriptMagie.cfg");
  shell.spells = spells.get();
  previousShell = SetShellContext(&shell);

  types = std::make_unique<PanelTypes>(install.path() / "none.cfg");
  previousTypes = TypeTable_Instance();
  // The footprint and pose tables are both built from these types, and all three are in place
  // before the map is made.
  TypeTable_SetInstance(types.get());
  Footprint_Init(types.get());
  Pose_BuildFrameTable(types.get());

  world = std::make_unique<CGameMap>(128, 128, 0, nullptr, nullptr);
  parent.Create(nullptr, {0, 0, 640, 480}, platform::ws::kPopup | platform::ws::kVisible);
}

// The panel goes first because it was given the map and the parent. The map goes before the
// footprint and pose tables. The former type table and shell context are back before the members
// `types` and `spells` are destroyed, so no global is left pointing at them.
PanelFixture::~PanelFixture() {
  panel.reset();
  if (parent.IsCreated()) parent.Destroy();
  world.reset();
  Footprint_Free();
  Pose_FreeFrameTable();
  TypeTable_SetInstance(previousTypes);
  SetShellContext(previousShell);
  SetInstallFolder(previousFolder);
  screen.system().SetIdleHandler(nullptr);
}

CInterfaceWnd& PanelFixture::MakePanel(bool network) {
  // A panel from an earlier call is destroyed only after the new object is constructed, but before
  // the new one's Create.
  panel = std::make_unique<CInterfaceWnd>(0, 1024, 1024, 0);
  // For a network game the fixture's own address serves as the non-null pointer; otherwise null is
  // passed.
  panel->Create(world.get(), &parent, network ? static_cast<void*>(this) : nullptr);
  return *panel;
}

CGameObject* PanelFixture::Place(int type) {
  // Moves each object six cells on so that neighbours do not share a place. The column goes back
  // to 16 after passing 100: 94, 100, 106, 16. A test that places more than sixteen objects
  // therefore meets used columns again.
  placeX_ = placeX_ > 100 ? 16 : placeX_ + 6;
  return CWorldBuilder(*world).Place(type, placeX_, 40, type >= 106 ? 153 : 4, 0);
}

// Needs MakePanel first, as the panel is told of the selection at the end. For {a, b} the map gets
// b and then a, and its list reads a, b.
void PanelFixture::Select(const std::vector<CGameObject*>& objects) {
  world->ClearSelection();
  // The list puts new nodes at its head: the first wanted goes in last.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) world->SelectObject(*it);
  panel->SetSelection(&world->Selection());
}

// Coordinates count from the corner of the panel's own surface, not from the screen's.
uint16_t PanelFixture::Pixel(int x, int y) const { return panel->Surface().DisplayView().Row(y)[x]; }

// Packs the colour in the surface's own pixel format, so the result can be compared directly with
// Pixel().
uint16_t PanelFixture::Colour(skintest::Colour c) const {
  return platform::PackPixel(panel->Surface().DisplayView().format, c.r, c.g, c.b);
}

// Clicks the middle through the simulated mouse in screen coordinates, so the window system picks
// the receiver; a window lying on top would get the click.
void PanelFixture::Click(const platform::Window& w) {
  const platform::Rect r = w.ScreenRect();
  screen.video().Click({r.left + r.Width() / 2, r.top + r.Height() / 2});
}

}  // namespace paneltest
