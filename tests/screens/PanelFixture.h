#pragma once
// Fixtures of the interface panel's tests: a headless 640 x 480 screen, the
// panel's skins made by our writer, an install whose System\Interf.cfg is
// written by our GUI-script writer, a type table made in memory (workers
// that build 19 and 3 building types, a fighter, an archer, a boat), a
// spell table of twenty spells, a world with those objects, and a parent
// window that records the requests and commands it receives.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GuiScriptWriter.h"
#include "screens/InterfaceWnd.h"
#include "shell/ShellGlobals.h"
#include "tests/platform/HeadlessScreen.h"
#include "tests/support/TempDir.h"
#include "tests/ui/SkinFixtures.h"

class CGameMap;
class CGameObject;
class CSpellTable;
class CTypeTable;

namespace paneltest {

// Types of the fixture.
constexpr int kWorker = 1, kFighter = 2, kMason = 3, kApprentice = 4, kArcher = 5, kBoat = 60;
// The worker builds types 106-124; the apprentice the same but 107; the
// mason 106 and 125-126.
constexpr int kWorkerBuildings = 19, kMasonBuildings = 3;
// Building 106 needs wood (its text "Bois", 12 units of raw work); 107
// needs a raw material without a text.
constexpr int kWoodBuilding = 106, kNamelessMaterialBuilding = 107, kWoodWork = 12;
constexpr int kSpellCount = 20;
// The cast button's icon for every spell, and its colour.
inline const skintest::Colour kCastIconColour{250, 20, 200};

// A window that keeps what the panel sends it.
class RecordingParent : public platform::Window {
 public:
  struct Request {
    int code;
    intptr_t argument;
  };
  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
  void Clear() {
    requests.clear();
    commands.clear();
  }
  std::vector<Request> requests;
  std::vector<int> commands;
  // Runs while a request arrives (before it is recorded).
  std::function<void(int code)> onRequest;
};

// The four button sets the panel reads (19 order entries, 21 page entries).
std::vector<data::CGuiScriptWriter::ButtonSet> PanelButtonSets();

class PanelFixture {
 public:
  // `references`: which of the GUI-script references 0, 1 and 3 exist.
  explicit PanelFixture(bool withReferences = true);
  ~PanelFixture();
  PanelFixture(const PanelFixture&) = delete;
  PanelFixture& operator=(const PanelFixture&) = delete;

  // Makes and creates the panel (single player unless `network`).
  CInterfaceWnd& MakePanel(bool network = false);
  // Objects of the world (clan 0).
  CGameObject* Place(int type);
  // Selects these objects and gives the selection to the panel.
  void Select(const std::vector<CGameObject*>& objects);
  // A pixel of the panel's surface.
  uint16_t Pixel(int x, int y) const;
  uint16_t Colour(skintest::Colour c) const;
  // Clicks the centre of a control of the panel.
  void Click(const platform::Window& w);

  testsupport::HeadlessScreen screen;
  testsupport::TempDir install;
  skintest::MemoryArchive archive;
  std::unique_ptr<skintest::ScopedStrings> strings;
  ShellContext shell;
  ShellContext* previousShell = nullptr;
  std::unique_ptr<CTypeTable> types;
  CTypeTable* previousTypes = nullptr;
  std::string previousFolder;
  std::unique_ptr<CSpellTable> spells;
  std::unique_ptr<CGameMap> world;
  RecordingParent parent;
  std::unique_ptr<CInterfaceWnd> panel;
  void* session = nullptr;

 private:
  int placeX_ = 10;
};

}  // namespace paneltest
