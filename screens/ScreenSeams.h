#pragma once
// What the start screens ask of the game shell. The shell installs its
// implementation at start-up; tests install a fake. Without one the screens
// still run: map rows get no icon of their own.

#include <string>

namespace screens {

class IScreenShell {
 public:
  virtual ~IScreenShell() = default;
  // The icon of a map file row: GUI-script reference 12 for the first map
  // of a campaign, reference 11 for any other map; empty when missing.
  virtual std::string MapIconName(bool campaignStart) const = 0;
};

// Null until installed.
IScreenShell* ScreenShell();
// Installs `shell` (not owned); returns the previous one.
IScreenShell* SetScreenShell(IScreenShell* shell);

}  // namespace screens
