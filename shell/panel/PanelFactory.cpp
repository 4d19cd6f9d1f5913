// Which panel the main window makes.
#include "shell/InterfacePanel.h"
#include "shell/panel/BarePanel.h"

namespace {

InterfacePanelFactory& Factory() {
  static InterfacePanelFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<IInterfacePanel> MakeInterfacePanel(CGameWnd* owner, int resolution, int mapWidth, int mapHeight,
                                                    int side) {
  if (Factory()) return Factory()(owner, resolution, mapWidth, mapHeight, side);
  // The stand-in until the real panel is wired.
  return std::make_unique<CBarePanel>(owner, resolution);
}

InterfacePanelFactory SetInterfacePanelFactory(InterfacePanelFactory factory) {
  InterfacePanelFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}
