/*
 * Keeps the registered dialog templates by id and scales rectangles from template units to pixels,
 * both through function-local statics, so registrars running during static initialisation find
 * them already constructed.
 */
#include "ui/DialogTemplate.h"

#include <map>

#include "platform/Log.h"

namespace ui {

namespace {
DialogBaseUnits& Units() {
  static DialogBaseUnits units;
  return units;
}
// Kept in id order; registrations come from static initialisers.
std::map<int, DialogTemplate>& Templates() {
  static std::map<int, DialogTemplate> templates;
  return templates;
}
}  // namespace

DialogBaseUnits GetDialogBaseUnits() { return Units(); }
void SetDialogBaseUnits(DialogBaseUnits units) {
  if (units.x > 0 && units.y > 0) Units() = units;
}

platform::Rect MapDialogRect(const platform::Rect& u) {
  // Multiplies before dividing to keep precision: with a base x of 6, left 3 gives 18 / 4 = 4.
  const DialogBaseUnits b = Units();
  return {u.left * b.x / 4, u.top * b.y / 8, u.right * b.x / 4, u.bottom * b.y / 8};
}

const DialogTemplate* FindDialogTemplate(int id) {
  // The returned pointer survives later registrations, since map nodes do not move.
  auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : &it->second;
}

bool RegisterDialogTemplate(const DialogTemplate& t) {
  if (!Templates().emplace(t.id, t).second) {
    platform::LogWarning("dialog template " + std::to_string(t.id) + " is registered twice");
    return false;
  }
  return true;
}

}  // namespace ui
