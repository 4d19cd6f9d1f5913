#pragma once
// Dialog templates of the game's own resources: for each dialog its id, its
// size and caption, and its items (control id, class, caption, position and
// size), all in template units. Template units become pixels through the
// dialog base units (MapDialogRect); at the design metrics one unit is one
// pixel. Each module that owns dialogs registers its tables with a static
// DialogTemplateRegistrar.

#include <string>
#include <vector>

#include "platform/video/Geometry.h"

namespace ui {

// Classes of template items.
enum class DialogItemClass { Static, Button, Edit, ListBox, ScrollBar };

struct DialogItem {
  int id = 0;
  DialogItemClass kind = DialogItemClass::Static;
  std::string caption;  // "_n" for external string n
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::vector<DialogItem> items;
};

// Horizontal and vertical base units: a rectangle in template units maps to
// left * x / 4, top * y / 8, ... pixels (truncated).
struct DialogBaseUnits {
  int x = 4;
  int y = 8;
};
DialogBaseUnits GetDialogBaseUnits();
// Tests use other metrics to exercise the scaling.
void SetDialogBaseUnits(DialogBaseUnits units);
platform::Rect MapDialogRect(const platform::Rect& units);

// Null when no template of that id is registered.
const DialogTemplate* FindDialogTemplate(int id);
// False when the id is taken already (the first registration stays).
bool RegisterDialogTemplate(const DialogTemplate& t);

struct DialogTemplateRegistrar {
  explicit DialogTemplateRegistrar(const DialogTemplate& t) { RegisterDialogTemplate(t); }
};

}  // namespace ui
