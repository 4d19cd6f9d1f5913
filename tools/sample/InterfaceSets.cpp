#include "tools/sample/InterfaceSets.h"

#include <array>
#include <cstdio>
#include <string>

namespace sample {

namespace {

using Set = data::CGuiScriptWriter::ButtonSet;
using Entry = data::CGuiScriptWriter::ButtonEntry;
using Text = data::CGuiScriptWriter::StyledText;
using glyph::Glyph;

// Where the sets sit, per resolution (640 x 480, 800 x 600, 1024 x 768).
// The minimap and its bars end at 154 and the information panel (82 high)
// starts at 187, 247 or 327: the command row goes between them, the tabs and
// the orders below the information panel. A building or spell page hides
// the commands, the information panel, the tabs and the orders, so its grid
// takes their place below the minimap.
constexpr std::array<unsigned, 3> kCommandsY = {159, 189, 229};
constexpr std::array<unsigned, 3> kTabsY = {272, 362, 486};
constexpr unsigned kOrdersBelowTabs = 28;
constexpr std::array<unsigned, 3> kSubPageY = {159, 189, 229};

struct Button {
  const char* section;
  const char* icon;
  const char* tip;
  Glyph glyph;
};

const Button kCommands[4] = {
    {"MENU", "ItfIc02", "Menu du jeu", Glyph::Menu},
    {"MESSAGES", "ItfIc03", "Discussion", Glyph::Chat},
    {"MON_CLAN", "ItfIc04", "Mon clan", Glyph::Clan},
    {"AUTRES_CLANS", "ItfIc05", "Les autres clans", Glyph::Clans},
};

const Button kTabs[4] = {
    {"CIVIL", "TabCivil", "Ordres civils", Glyph::Civil},
    {"CORPS_A_CORPS", "TabMelee", "Combat au corps \xE0 corps", Glyph::Melee},
    {"DISTANCE", "TabTir", "Combat \xE0 distance", Glyph::Ranged},
    {"MAGIE", "TabMagie", "Magie", Glyph::Magic},
};

const Button kOrders[19] = {
    {"MOVE", "OrdMove", "Avancer", Glyph::Move},
    {"STOP", "OrdStop", "Arr\xEAter", Glyph::Stop},
    {"WORKIN", "OrdWkIn", "Travailler dans", Glyph::WorkIn},
    {"BUILD", "OrdBuild", "Construire", Glyph::Build},
    {"HUNT", "OrdHunt", "Chasser", Glyph::Hunt},
    {"FISHFOR", "OrdFish",
     "P\xEA"
     "cher",
     Glyph::Fish},
    {"WORKOUT", "OrdWkOut", "Exploiter", Glyph::WorkOut},
    {"REPAIR", "OrdRep", "R\xE9parer", Glyph::Repair},
    {"SUBMIT", "OrdSubm", "Soumettre", Glyph::Submit},
    {"ATTACK", "OrdAtk", "Attaquer", Glyph::Attack},
    {"SELL", "OrdSell", "Vendre", Glyph::Sell},
    {"TRANSPORT", "OrdCarry", "Transporter", Glyph::Carry},
    {"KEEP", "OrdKeep", "Garder", Glyph::Keep},
    {"DISSOLVE", "OrdDiss", "Dissoudre la formation", Glyph::Dissolve},
    {"JOIN", "OrdJoin", "Rejoindre la formation", Glyph::Join},
    {"SPLIT", "OrdSplit", "Quitter la formation", Glyph::Split},
    {"SORT", "OrdSort", "Trier", Glyph::Sort},
    {"CHOOSE", "OrdChoos", "Choisir", Glyph::Choose},
    {"LAND", "OrdLand", "Accoster", Glyph::Land},
};

// The sub-page's own buttons: previous, next, abort.
const Button kPageButtons[3] = {
    {"PEUPLE", "ItfBtPP",
     "Page pr\xE9"
     "c\xE9"
     "dente",
     Glyph::Previous},
    {"PEUPLE", "ItfBtNP", "Page suivante", Glyph::Next},
    {"PEUPLES", "ItfBtAbo", "Abandonner", Glyph::Abort},
};

Entry MakeEntry(const std::string& section, int pos, const std::string& icon, const std::string& tooltip) {
  Entry e;
  e.section = section;
  e.pos = pos;
  e.icon = icon;
  e.tooltip = tooltip;
  return e;
}

// `count` buttons, `perRow` to a row, `dx` and `dy` apart from (x0, 0).
template <size_t N>
Set Grid(const char* name, std::array<unsigned, 3> y, const Button (&buttons)[N], unsigned x0, unsigned dx,
         unsigned perRow, unsigned dy) {
  Set s;
  s.name = name;
  s.max = static_cast<int>(N);
  s.y = y;
  for (unsigned i = 0; i < N; ++i) {
    s.points.push_back({x0 + dx * (i % perRow), dy * (i / perRow)});
    s.entries.push_back(MakeEntry(buttons[i].section, static_cast<int>(i), buttons[i].icon, buttons[i].tip));
  }
  return s;
}

std::array<unsigned, 3> Below(std::array<unsigned, 3> y, unsigned by) { return {y[0] + by, y[1] + by, y[2] + by}; }

// Eighteen building or spell squares of 42 x 42, three to a row, then the
// previous, next and abort buttons on the row below.
Set Construction() {
  Set s;
  s.name = "CONSTRUCTION";
  s.max = 21;
  s.y = kSubPageY;
  for (unsigned k = 0; k < 21; ++k) s.points.push_back({10 + 48 * (k % 3), 44 * (k / 3)});
  for (unsigned k = 0; k < 18; ++k)
    s.entries.push_back(MakeEntry("BAT", static_cast<int>(k), "", "B\xE2timent ou sort"));
  for (unsigned k = 0; k < 3; ++k) {
    const Button& b = kPageButtons[k];
    s.entries.push_back(MakeEntry(b.section, static_cast<int>(18 + k), b.icon, b.tip));
  }
  return s;
}

Text Styled(const std::string& face, unsigned size, const std::string& style, std::vector<std::string> lines) {
  Text t;
  t.colours = {{255, 255, 255}, {230, 200, 90}, {150, 200, 255}};
  t.fontFace = face;
  t.fontSize = size;
  t.fontStyle = style;
  t.inter = 2;
  t.color = 0;
  t.room = 4;
  t.bodyLines = std::move(lines);
  return t;
}

bool WriteScript(const std::filesystem::path& path, const std::vector<Text>& texts) {
  data::CGuiScriptWriter w;
  if (!w.AddStyledTexts(0, texts) || !w.Write(path)) {
    std::fprintf(stderr, "orlo-sample: %s: %s\n", path.c_str(), w.LastError().c_str());
    return false;
  }
  return true;
}

}  // namespace

std::vector<data::CGuiScriptWriter::ButtonSet> SampleButtonSets() {
  // Commands 32 x 23 and tabs 32 x 25 in one row of four; orders 32 x 32,
  // four to a row.
  return {Grid("COMMANDES", kCommandsY, kCommands, 8, 37, 4, 0), Grid("TABS_ORDRES", kTabsY, kTabs, 8, 37, 4, 0),
          Grid("ORDRES", Below(kTabsY, kOrdersBelowTabs), kOrders, 8, 37, 4, 36), Construction()};
}

std::vector<PanelIcon> SamplePanelIcons() {
  std::vector<PanelIcon> icons;
  for (const Button& b : kCommands) icons.push_back({0, b.icon, b.glyph});
  for (const Button& b : kTabs) icons.push_back({1, b.icon, b.glyph});
  for (const Button& b : kOrders) icons.push_back({2, b.icon, b.glyph});
  for (const Button& b : kPageButtons) icons.push_back({3, b.icon, b.glyph});
  return icons;
}

std::vector<data::CGuiScriptWriter::StyledText> SampleStyledTexts() {
  return {Styled("Arial", 10, "NORMAL", {"Bienvenue dans Orlo.<EOL>"})};
}

bool WriteCompanionScripts(const std::filesystem::path& system) {
  const Text help = Styled("Arial", 9, "NORMAL",
                           {"S\xE9lectionnez vos gens d'un clic, puis choisissez un ordre.<EOL>",
                            "Les onglets changent la page des ordres.<EOL>"});
  const Text credits =
      Styled("Times New Roman", 14, "BOLD", {"Orlo<EOL>", "<EOL>", "Programmation et dessins engendr\xE9s<EOL>"});
  return WriteScript(system / "PANNEAU.CFG", {help}) && WriteScript(system / "CREDITS.CFG", {credits});
}

}  // namespace sample
