// Which panel the main window makes.
#include "screens/InterfaceWnd.h"
#include "shell/InterfacePanel.h"

namespace {

// Chooses which panel a window gets: the factory kept in this function-local static if one is set,
// otherwise the panel from MakeInterfaceWnd.
InterfacePanelFactory& Factory() {
  static InterfacePanelFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<IInterfacePanel> MakeInterfacePanel(CGameWnd* owner, int resolution, int mapWidth, int mapHeight,
                                                    int side) {
  if (Factory()) return Factory()(owner, resolution, mapWidth, mapHeight, side);
  return MakeInterfaceWnd(owner, resolution, mapWidth, mapHeight, side);
}

InterfacePanelFactory SetInterfacePanelFactory(InterfacePanelFactory factory) {
  // Moved out before the new one goes in, so the caller can put it back later.
  InterfacePanelFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}
