// The System\ text files of the sample install: the GUI script INTERF.CFG
// with its paths, references and the numbered interface texts, the order and
// message table SCR_MSG.CFG, and the creature crossing table
// OrloGenetic.gen. Each file is read back with the game's readers; any
// warning fails the step.
//
// Texts are French in Windows-1252, as the game's data is.
//
// Creature types are those of the sample Creature.cfg: ids 1 to 4
// (CREATURE_001 .. CREATURE_004: worker, fighter, caster, wolf).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/ExternalStrings.h"
#include "data/GeneticTable.h"
#include "data/GeneticTableWriter.h"
#include "data/GuiScriptWriter.h"
#include "data/InterfaceMsgTable.h"
#include "data/MsgTableWriter.h"
#include "platform/Log.h"
#include "tools/sample/InterfaceSets.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"
#include "ui/GuiScript.h"

namespace {

constexpr int kFirstSampleCreature = 1;
constexpr int kSampleCreatureCount = 4;

// Numbered interface texts used so far ('|' is a new line; %-conversions are
// filled by the game through its safe formatter).
const std::vector<std::pair<int, std::string>> kStrings = {
    // The save menu's question before a saved game is replaced.
    {0, "La partie %s existe d\xE9j\xE0. La remplacer ?"},
    {1, "Voulez-vous vraiment quitter la partie ?"},
    {2, "Supprimer la partie %s ?"},
    {3, "Annuler"},
    {4, "Quitter"},
    {5, "Poste de travail"},
    {6,
     "La connexion \xE0 la partie a \xE9"
     "chou\xE9."},
    {7, "La partie a refus\xE9 votre demande."},
    {8, "Connexion \xE0 la partie|%s..."},
    {9, "%s (h\xF4te : %s)"},
    {10,
     "La session r\xE9seau est termin\xE9"
     "e."},
    {11, "Ordinateur"},
    {12, "Veuillez patienter..."},
    {13, "En attente des autres joueurs..."},
    {15, "La liaison avec l'h\xF4te est perdue."},
    {16, "La partie ne peut pas commencer."},
    {17, "Carte : %d x %d|Joueurs : %d (pr\xE9sents : %d, places libres : %d)"},
    {19, "Fermer"},
    {20,
     "Page pr\xE9"
     "c\xE9"
     "dente"},
    {21, "Page suivante"},
    // The in-game menus' buttons and captions.
    {22, "Annuler"},
    {23, "OK"},
    {24,
     "R\xE9"
     "essayer"},
    {25, "Oui"},
    {26, "Non"},
    {28, "%s|Carte : %d x %d|Joueurs : %d|%s"},
    {29, "%s|Impossible de lire cette carte."},
    {41, "Abandonner"},
    {42, "Abandonner le sort"},
    {44, "Proposer la paix"},
    // The start screens' buttons and titles.
    {46, "Options"},
    {47, "Effets sonores"},
    {48, "Musique"},
    {49, "640 x 480"},
    {50, "800 x 600"},
    {51, "1024 x 768"},
    {52, "Ambiance"},
    {53,
     "St\xE9"
     "r\xE9o"},
    {54, "Vitesse du jeu"},
    {55,
     "Vitesse de d\xE9"
     "filement"},
    {56, "Retour"},
    {57, "Objectifs de la mission"},
    {58, "Sauvegarder la partie"},
    {59, "Charger une partie"},
    {60, "Aide"},
    {61, "Quitter la partie"},
    {62, "Retour au jeu"},
    {63, "Aide du jeu"},
    {66, "Campagne"},
    {67,
     "Parties personnalis\xE9"
     "es"},
    {68, "Un joueur"},
    {69, "Multijoueur"},
    {70, "Configuration"},
    {71, "Lisez-moi"},
    {72,
     "Cr\xE9"
     "dits"},
    {73, "Introduction"},
    {74, "Quitter"},
    {75, "Supprimer"},
    {76, "Jouer"},
    // The network screens.
    {77, "Lancer"},
    {78, "Message :"},
    {80, "Choix du sc\xE9nario"},
    {81, "Actualiser"},
    {82, "Rejoindre"},
    {83, "Parties en r\xE9seau"},
    {84,
     "Cr\xE9"
     "er une partie"},
    {94,
     "Parties personnalis\xE9"
     "es"},
    {95, "Retour"},
    {96, "Autres parties"},
    {100, "Nom :"},
    {101, "Charger une partie"},
    {138, "Sauvegarder"},
    {121, "Le monde"},
    {141, "Aucun lecteur de documents n'est install\xE9."},
    {142, "Impossible d'ouvrir le document."},
    {143, "Impossible de lancer le programme."},
    {144, "Dossier des parties introuvable."},
    {145, "Carte sans nom"},
    {147, "TCP/IP"},  // the provider of kind 3 (144 + kind)
    {150, "Le jeu en r\xE9seau n'est pas disponible dans cette version."},
    {151, "Carte : %d x %d|Joueurs : %d sur %d (places libres : %d)|%s"},
    {153, "Impossible d'ouvrir la connexion."},
    // Neutral stand-ins: the title of a type without a name, the text of a
    // raw material without one.
    {900, "Inconnu"},
    {901, "mati\xE8re inconnue"},
};

// Folder paths: 0 is the bitmap prefix of every skin (archive members);
// 1 to 4 are subfolders below it.
const std::vector<std::pair<int, std::string>> kPaths = {
    {0, "Interface\\"},  // the image folder
    {1, "Info\\"},       // information panel pictures
    {2, "Objets\\"},     // object pictures
    {3, "Icones\\"},     // type icons
    {4, "Ordres\\"},     // order and tab icons
    {5, "Aide\\"},       // help document
    {6, "Aide\\"},       // second document
    {7, "Outils\\"},     // the document viewer
    {8, "Outils\\"},     // the outside program
    {9, "Campagne\\"},   // disc games
    {10, "Campagne\\"},  // disc games under the install folder
    {11, "Custom\\"},    // custom and saved games
};

const std::vector<data::CGuiScriptWriter::Reference> kReferences = {
    {0, false, "Diplomatie", 0},
    {1, false, "Message :", 0},
    {2, false, "CREDITS.CFG", 0},
    {3, false, "PANNEAU.CFG", 0},
    {4, false, "aide.html", 0},
    {5, false, "lisezmoi.html", 0},
    {6, false, "_USE_DEFAULT_", 0},
    {8, false, "orlo-setup", 0},
    {9, false, "ter", 0},
    {10, false, "cam", 0},
    {11, false, "IcoCarte", 0},
    {12, false, "IcoCamp", 0},
    {13, true, "", 1},  // network play offered
};

// Order panel texts, by order code: cursor shape, then the order's text.
struct OrderText {
  const char* name;
  const char* cursor;
  const char* text;
};
const OrderText kOrders[] = {
    {"AVANCER", "CurMove", "Avancer"},
    {"STOP", "CurStop", "Arr\xEAter"},
    {"CONSTRUIRE", "CurBuild", "Construire"},
    {"ATTAQUER", "CurAttack", "Attaquer"},
    {"GARDER", "CurGuard", "Garder"},
    {"EXPLOITER", "CurWork", "Exploiter"},
    {"REPARER", "CurRepair", "R\xE9parer"},
    {"TRANSPORTER", "CurCarry", "Transporter"},
    {"TRAVAILLER_DANS", "CurWorkIn", "Travailler dans"},
    {"FORMATION_JOINDRE", "CurJoin", "Rejoindre la formation"},
    {"FORMATION_EXTRAIRE", "CurSplit", "Quitter la formation"},
    {"ACCOSTER", "CurLand", "Accoster"},
    {"EMBARQUER", "CurBoard", "Embarquer"},
    {"CHASSER", "CurHunt", "Chasser"},
    {"PECHER", "CurFish",
     "P\xEA"
     "cher"},
    {"ALLER_DANS", "CurEnter", "Entrer"},
    {"SOUMETTRE", "CurSubmit", "Soumettre"},
    {"FORMATION_DISSOUDRE", "CurDissolve", "Dissoudre la formation"},
    {"LANCER_SORT", "CurSpell", "Lancer un sort"},
};

// General messages: voice number and text.
// Message 0 (an attack off screen) sounds the alarm horn.
const std::pair<int, const char*> kGeneral[16] = {
    {sample::ids::kHornVoice, "Vous \xEAtes attaqu\xE9 !"},
    {2, "Un b\xE2timent est termin\xE9."},
    {3, "Votre clan a une nouvelle capitale."},
    {4,
     "Une cr\xE9"
     "ature est n\xE9"
     "e."},
    {5, "Les r\xE9serves sont pleines."},
    {6,
     "Un sort a \xE9t\xE9 d\xE9"
     "couvert."},
    {7, "L'hiver arrive."},
    {8, "%s a quitt\xE9 la partie."},
    {9, "L'\xE9t\xE9 revient."},
    {10, "Un bateau est pr\xEAt."},
    {11, "Un clan s'est soumis."},
    {12, "%s accepte votre alliance."},
    {13, "%s refuse votre alliance."},
    {14, "Objectif atteint !"},
    {15, "Objectif manqu\xE9."},
    {16,
     "La partie est sauvegard\xE9"
     "e."},
};

std::string CreatureName(int id) {
  char name[16];
  std::snprintf(name, sizeof name, "CREATURE_%03d", id <= 32 ? id : id + 1);
  return name;
}

bool WriteInterfaceScript(const std::filesystem::path& path) {
  data::CGuiScriptWriter w;
  bool sets = true;
  for (const auto& set : sample::SampleButtonSets()) sets &= w.AddButtonSet(set);
  if (!sets || !w.AddStyledTexts(0, sample::SampleStyledTexts()) || !w.AddStrings(kStrings) || !w.AddPaths(kPaths) ||
      !w.AddReferences(kReferences) || !w.Write(path)) {
    std::fprintf(stderr, "orlo-sample: %s: %s\n", path.c_str(), w.LastError().c_str());
    return false;
  }
  return true;
}

bool WriteMessageTable(const std::filesystem::path& path) {
  data::CMsgTableWriter w;
  bool ok = true;
  w.Comment("Textes de l'interface : ordres, constructions et messages");
  w.Section("AUCUNE_SELECTION");
  ok &= w.Entry("DEFAUT", "CurNormal", "Aucune s\xE9lection");
  ok &= w.Entry("CREATURE", "CurNormal",
                "Cr\xE9"
                "ature");
  ok &= w.Entry("BATIMENT", "CurNormal", "B\xE2timent");
  w.Section("ORDRE_DEFAUT");
  for (const OrderText& o : kOrders) ok &= w.Entry(o.name, o.cursor, o.text);
  w.Section("ORDRE_INTERFACE");
  for (const OrderText& o : kOrders) {
    const std::string cursor = o.cursor;
    ok &= w.Entry(std::string(o.name) + "(1)", cursor + " " + cursor + "2", o.text);
    ok &= w.Entry(std::string(o.name) + "(2)", cursor + "No " + cursor + "No2",
                  std::string(o.text) + " (impossible ici)");
  }
  w.Section("CONSTRUIRE");
  const char* items[kSampleCreatureCount] = {"__", "EP", "MA", "__"};  // the items Creature.cfg gives them
  const char* texts[kSampleCreatureCount] = {"Former un ouvrier",
                                             ("Former un guerrier \xE0 l'\xE9p\xE9"
                                              "e"),
                                             "Former un mage", "\xC9lever un animal"};
  for (int i = 0; i < kSampleCreatureCount; ++i)
    ok &= w.Entry(CreatureName(kFirstSampleCreature + i) + "(" + items[i] + ")", "", texts[i]);
  w.Section("GENERAL");
  for (int n = 0; n < 16; ++n) ok &= w.Entry(std::to_string(n), std::to_string(kGeneral[n].first), kGeneral[n].second);
  if (!ok || !w.Write(path)) {
    std::fprintf(stderr, "orlo-sample: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// Each parent row favours its own type; the animal (type 4) breeds true.
data::CGeneticTable SampleCrossings() {
  data::CGeneticTable t;
  t.Resize(kSampleCreatureCount, kSampleCreatureCount);
  for (int r = 1; r <= kSampleCreatureCount; ++r) {
    for (int e = 0; e < kSampleCreatureCount; ++e) {
      const int child = kFirstSampleCreature + e;
      uint16_t weight = child == r ? 6 : 2;
      if ((r == 4) != (child == 4)) weight = 0;
      // The nursery's parents, a worker and a fighter, always have a fighter.
      if (r == sample::ids::kWorker || r == sample::ids::kFighter) weight = e == 1 ? 5 : 0;
      t.Row(r)[e] = {static_cast<uint16_t>(child), weight};
    }
  }
  return t;
}

// Reads the three files back as the game does; false on any warning.
bool Verify(const std::filesystem::path& root) {
  int warnings = 0;
  auto old = platform::SetLogSink([&](platform::LogLevel level, std::string_view text) {
    if (level != platform::LogLevel::Info) {
      ++warnings;
      std::fprintf(stderr, "orlo-sample: %.*s\n", static_cast<int>(text.size()), text.data());
    }
  });
  ui::CGuiScript script("INTERF.CFG");
  bool ok = script.Load(root) == 1;
  data::CExternalStrings strings(script.GetString());
  ok &= strings.EntryCount() == static_cast<int>(kStrings.size());
  for (const auto& ref : kReferences) ok &= script.FindRefRecord(ref.idx) != nullptr;
  for (int set = 0; set < ui::CGuiScript::kSetCount; ++set) ok &= script.GetButtonSet(set) != nullptr;
  ok &= script.GetTextCount() == 1;

  data::MsgTableNames names;
  names.typeName = [](int id) -> std::string_view {
    static std::string name;
    name = id == 0 ? "INERTE_OBET" : CreatureName(id);
    return name;
  };
  names.itemShortName = [](int code) -> std::string_view {
    static const char* kCodes[] = {"__", "MA", "EP", "HC", "CT", "RO", "AR"};
    return code >= 0 && code < 7 ? kCodes[code] : "";
  };
  data::CInterfaceMsgTable table;
  table.Load(root, names);
  ok &= table.BuildCount() == kSampleCreatureCount && !table.GetGeneralText(15).empty() &&
        !table.GetDefaultOrderText(35).empty();

  data::CGeneticTable crossings;
  ok &= data::Genetic_ReadFile(root / "System" / "OrloGenetic.gen", crossings) &&
        crossings.RowCount() == kSampleCreatureCount;
  platform::SetLogSink(old);
  return ok && warnings == 0;
}

const sample::SampleStepRegistrar kTexts("text tables", sample::kOrderTexts, [](const sample::SampleContext& ctx) {
  const auto system = ctx.root / "System";
  std::error_code ec;
  std::filesystem::create_directories(system, ec);
  if (!WriteInterfaceScript(system / "INTERF.CFG") || !WriteMessageTable(system / "SCR_MSG.CFG") ||
      !data::Genetic_WriteFile(system / "OrloGenetic.gen", SampleCrossings()) ||
      !sample::WriteCompanionScripts(system)) {
    return false;
  }
  if (!Verify(ctx.root)) {
    std::fprintf(stderr, "orlo-sample: the text tables do not read back cleanly\n");
    return false;
  }
  return true;
});

}  // namespace
