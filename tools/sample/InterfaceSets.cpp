#include "tools/sample/InterfaceSets.h"

#include <cstdio>
#include <string>

namespace sample {

namespace {

using Set = data::CGuiScriptWriter::ButtonSet;
using Entry = data::CGuiScriptWriter::ButtonEntry;
using Text = data::CGuiScriptWriter::StyledText;

Entry MakeEntry(const std::string& section, int pos, const std::string& icon, const std::string& tooltip) {
  Entry e;
  e.section = section;
  e.pos = pos;
  if (!icon.empty()) e.icon = icon;
  if (!tooltip.empty()) e.tooltip = tooltip;
  return e;
}

// Four command buttons of 32 x 23 along the top of the 160-pixel panel.
Set Commands() {
  Set s;
  s.name = "COMMANDES";
  s.max = 4;
  s.y = {0, 0, 0};
  const char* sections[4] = {"MENU", "MESSAGES", "MON_CLAN", "AUTRES_CLANS"};
  const char* tips[4] = {"Menu du jeu", "Discussion", "Mon clan", "Les autres clans"};
  for (unsigned i = 0; i < 4; ++i) {
    s.points.push_back({8 + 37 * i, 4});
    s.entries.push_back(MakeEntry(sections[i], static_cast<int>(i), "ItfIc0" + std::to_string(2 + i), tips[i]));
  }
  return s;
}

// Four page tabs of 32 x 25 under the minimap; one Y per resolution.
Set Tabs() {
  Set s;
  s.name = "TABS_ORDRES";
  s.max = 4;
  s.y = {196, 236, 300};
  const char* sections[4] = {"CIVIL", "CORPS_A_CORPS", "DISTANCE", "MAGIE"};
  const char* icons[4] = {"TabCivil", "TabMelee", "TabTir", "TabMagie"};
  const char* tips[4] = {"Ordres civils", "Combat au corps \xE0 corps", "Combat \xE0 distance", "Magie"};
  for (unsigned i = 0; i < 4; ++i) {
    s.points.push_back({8 + 37 * i, 0});
    s.entries.push_back(MakeEntry(sections[i], static_cast<int>(i), icons[i], tips[i]));
  }
  return s;
}

// Nineteen order buttons of 32 x 32, four to a row.
Set Orders() {
  Set s;
  s.name = "ORDRES";
  s.max = 19;
  s.y = {232, 272, 336};
  struct Order {
    const char* section;
    const char* icon;
    const char* tip;
  };
  const Order orders[19] = {
      {"MOVE", "OrdMove", "Avancer"},
      {"STOP", "OrdStop", "Arr\xEAter"},
      {"WORKIN", "OrdWkIn", "Travailler dans"},
      {"BUILD", "OrdBuild", "Construire"},
      {"HUNT", "OrdHunt", "Chasser"},
      {"FISHFOR", "OrdFish",
       "P\xEA"
       "cher"},
      {"WORKOUT", "OrdWkOut", "Exploiter"},
      {"REPAIR", "OrdRep", "R\xE9parer"},
      {"SUBMIT", "OrdSubm", "Soumettre"},
      {"ATTACK", "OrdAtk", "Attaquer"},
      {"SELL", "OrdSell", "Vendre"},
      {"TRANSPORT", "OrdCarry", "Transporter"},
      {"KEEP", "OrdKeep", "Garder"},
      {"DISSOLVE", "OrdDiss", "Dissoudre la formation"},
      {"JOIN", "OrdJoin", "Rejoindre la formation"},
      {"SPLIT", "OrdSplit", "Quitter la formation"},
      {"SORT", "OrdSort", "Trier"},
      {"CHOOSE", "OrdChoos", "Choisir"},
      {"LAND", "OrdLand", "Accoster"},
  };
  for (unsigned j = 0; j < 19; ++j) {
    s.points.push_back({8 + 37 * (j % 4), 36 * (j / 4)});
    s.entries.push_back(MakeEntry(orders[j].section, static_cast<int>(j), orders[j].icon, orders[j].tip));
  }
  return s;
}

// Eighteen building or spell slots of 42 x 42, three to a row, then the
// previous, next and abort buttons of the page.
Set Construction() {
  Set s;
  s.name = "CONSTRUCTION";
  s.max = 21;
  s.y = {150, 200, 260};
  for (unsigned k = 0; k < 18; ++k) {
    s.points.push_back({10 + 47 * (k % 3), 44 * (k / 3)});
    s.entries.push_back(MakeEntry("BAT", static_cast<int>(k), "", ""));
  }
  for (unsigned k = 0; k < 3; ++k) {
    s.points.push_back({10 + 47 * k, 264});
    s.entries.push_back(MakeEntry(k == 2 ? "PEUPLES" : "PEUPLE", static_cast<int>(18 + k), "", ""));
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
  return {Commands(), Tabs(), Orders(), Construction()};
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
