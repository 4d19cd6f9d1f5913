/*
 * Gives the start screens' dialogs made-up pictures and texts and plays a user on them without a
 * display. The constructor fills the in-memory archive from a table of names and sizes. A modal
 * run leaves control to the dialog's own loop, and the test's steps get their turn through the
 * idle handler of the screen's window system, where they can click or look up an open box. That
 * handler belongs to the shared screen, so a run sets it and takes it off again.
 */
#include "tests/screens/StartScreenFixture.h"

#include "data/MapFilePeek.h"
#include "platform/ByteSpan.h"
#include "platform/window/WindowSystem.h"
#include "ui/SkinMessageBox.h"

namespace screentest {

namespace {

using skintest::BoxImage;
using skintest::Colour;

struct Skin {
  const char* name;
  int w, h;
  Colour fill;
};

constexpr Colour kBronze{120, 80, 40}, kDark{30, 20, 10}, kLight{220, 190, 120};

const Skin kSkins[] = {
    {"StrtFond", 800, 600, kBronze},
    {"StrtTitr", 378, 141, kLight},
    {"StrtBt1U", 416, 46, {90, 60, 30}},
    {"StrtBt1D", 416, 46, kDark},
    {"StrtBt2U", 172, 35, {90, 60, 30}},
    {"StrtBt2D", 172, 35, kDark},
    {"StrtBox1", 698, 303, kDark},
    {"StrtBox2", 698, 99, kDark},
    {"StrtBox3", 335, 303, kDark},
    {"StrtEBox", 698, 35, kDark},
    {"StrtIBox", 698, 35, kDark},
    {"StrtIc10", 16, 16, kLight},
    {"StrtIc02", 16, 16, kLight},
    {"StrtIc11", 16, 16, kLight},
    {"StrtIc08", 16, 16, kLight},
    {"StrtThbU", 18, 24, kLight},
    {"StrtThbD", 18, 24, kLight},
    {"StrtArUU", 16, 14, kLight},
    {"StrtArUD", 16, 14, kLight},
    {"StrtArDU", 16, 14, kLight},
    {"StrtArDD", 16, 14, kLight},
    {"IcoCarte", kPlainIconSize, kPlainIconSize, {40, 160, 40}},
    {"IcoCamp", kCampaignIconSize, kCampaignIconSize, {200, 40, 40}},
    {"MBTil1", 32, 32, {80, 20, 20}},
    {"MenBt3U", 80, 24, {90, 60, 30}},
    {"MenBt3D", 80, 24, kDark},
};

}  // namespace

// The header is laid down in zeros and its fields are then set at fixed offsets, with the object
// block right behind it. An owner becomes 30 zeros, the owner byte and zeros up to the record
// size; an empty list gives a bare header.
std::vector<uint8_t> MapBytes(int w, int h, const std::vector<uint8_t>& owners, uint16_t mark) {
  std::vector<uint8_t> bytes;
  platform::ByteWriter out(bytes);
  out.Text("QOLT");
  out.Zeros(data::kMapHeaderSize - 4);
  out.U16At(6, static_cast<uint16_t>(w));
  out.U16At(8, static_cast<uint16_t>(h));
  out.U32At(60, static_cast<uint32_t>(owners.size() * data::kMapObjectRecordSize));
  out.U32At(64, data::kMapHeaderSize);
  out.U16At(198, mark);
  for (uint8_t o : owners) {
    out.Zeros(30);
    out.U8(o);
    out.Zeros(data::kMapObjectRecordSize - 31);
  }
  return bytes;
}

// Literals are split after \xE9 because a hex escape swallows the hex digits that follow it, and
// both e and d are hex digits.
std::vector<std::pair<int, std::string>> StartStrings() {
  return {
      {2, "Supprimer la partie %s ?"},
      {23, "OK"},
      {25, "Oui"},
      {26, "Non"},
      {28, "%s|Carte : %d x %d|Joueurs : %d|%s"},
      {29, "%s|Impossible de lire cette carte."},
      {60, "Aide"},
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
      {94,
       "Parties personnalis\xE9"
       "es"},
      {95, "Retour"},
      {96, "Autres parties"},
  };
}

StartScreenFixture::StartScreenFixture() : screen(platform::Mode565(800, 600)), strings(StartStrings()) {
  for (const Skin& s : kSkins) archive.Add(s.name, BoxImage(s.w, s.h, s.fill, {250, 230, 170}));
  // The question box's frame pieces.
  for (const char* piece : {"TL", "TR", "BL", "BR", "T", "B", "L", "R"})
    archive.Add(std::string("MBTil1") + piece, BoxImage(8, 8, {80, 20, 20}, {250, 230, 170}));
}

StartScreenFixture::~StartScreenFixture() { screen.system().SetIdleHandler(nullptr); }

// Steps run on even idle passes: with two steps, passes 2 and 4 run them and pass 6 ends the
// dialog with 99.
int RunModalSteps(testsupport::HeadlessScreen& screen, ui::CMenuDialog& dialog,
                  std::vector<std::function<void()>> steps) {
  size_t next = 0;
  int idles = 0;
  screen.system().SetIdleHandler([&] {
    if (++idles % 2) return;
    if (next >= steps.size()) {
      dialog.EndDialog(99);
      return;
    }
    // The index moves on before the call, so a handler entered again from inside a step goes on
    // with the next one.
    steps[next++]();
    screen.clock().Advance(1000);  // no two clicks of different steps make a double click
  });
  const int result = dialog.DoModal();
  // The handler refers to this call's locals and must not outlive it.
  screen.system().SetIdleHandler(nullptr);
  return result;
}

int StartScreenFixture::RunModal(ui::CMenuDialog& dialog, std::vector<std::function<void()>> steps) {
  return RunModalSteps(screen, dialog, std::move(steps));
}

void StartScreenFixture::Click(platform::Point p) { screen.video().Click(p); }

void StartScreenFixture::ClickCentre(const platform::Window& w) {
  const platform::Rect r = w.ScreenRect();
  Click({r.left + r.Width() / 2, r.top + r.Height() / 2});
}

// The clock is not advanced between the clicks, unlike between two modal steps.
void StartScreenFixture::DoubleClick(platform::Point p) {
  screen.video().Click(p);
  screen.video().Click(p);
}

ui::CMenuDialog* StartScreenFixture::OpenMessageBox() {
  for (platform::Window* w : screen.system().TopLevels())
    if (auto* box = dynamic_cast<ui::CSkinMessageBox*>(w)) return box;
  return nullptr;
}

}  // namespace screentest
