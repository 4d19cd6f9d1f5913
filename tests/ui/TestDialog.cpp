/*
 * Builds the dialog that the tests click through, from a fixed template and generated skins.
 * PrepareTestDialog has to run before the dialog is created: it registers the template and stores
 * the pictures that OnInitDialog names. The constructor binds the controls to their template ids,
 * OnInitDialog attaches skins, fonts and colours and adds the controls to the dialog, and
 * OnControlCommand then records what they send. TestStrings has to be installed as well for the
 * numbered captions to resolve.
 */
#include "tests/ui/TestDialog.h"

#include "ui/DialogTemplate.h"

namespace skintest {

namespace {
using ui::DialogItem;
using ui::DialogItemClass;

// A caption of an underscore and a number takes the external string of that number: "_21" becomes
// "Centre" when TestStrings is installed.
const ui::DialogTemplate& Template() {
  static const ui::DialogTemplate t{
      kTestTemplate,
      "_20",
      20,
      20,
      200,
      140,
      {
          DialogItem{kImage, DialogItemClass::Static, "", 8, 8, 32, 32},
          DialogItem{kLabelLeft, DialogItemClass::Static, "Gauche", 48, 8, 66, 14},
          DialogItem{kLabelCentre, DialogItemClass::Static, "_21", 48, 24, 66, 14},
          DialogItem{kLabelRight, DialogItemClass::Static, "Droite", 120, 8, 72, 30},
          DialogItem{kLabelLines, DialogItemClass::Static, "Deux\nlignes", 120, 40, 72, 34},
          DialogItem{kPlate, DialogItemClass::Static, "_22", 8, 48, 100, 20},
          DialogItem{kPush, DialogItemClass::Button, "", 8, 76, 40, 16},
          DialogItem{kCheck, DialogItemClass::Button, "", 56, 76, 16, 16},
          DialogItem{kRadio1, DialogItemClass::Button, "Un", 80, 78, 60, 12},
          DialogItem{kRadio2, DialogItemClass::Button, "Deux", 80, 94, 60, 12},
          DialogItem{kRadio3, DialogItemClass::Button, "Trois", 80, 110, 60, 12},
          DialogItem{kRepeat, DialogItemClass::Button, "", 8, 100, 24, 16},
      }};
  return t;
}
}  // namespace

std::vector<std::pair<int, std::string>> TestStrings() { return {{20, "Essai"}, {21, "Centre"}, {22, "Plaque"}}; }

void PrepareTestDialog(MemoryArchive& a) {
  // The template stays registered from one test to the next, but the archive is new for each, so
  // the skins below are added on every call.
  if (!ui::FindDialogTemplate(kTestTemplate)) ui::RegisterDialogTemplate(Template());
  const Colour dark{30, 40, 90}, light{200, 200, 220}, green{40, 160, 60}, gold{220, 180, 40};
  // The backdrop is as large as the template's dialog, 200 x 140; a changed template size needs a
  // changed picture too.
  a.Add("TstFond", BoxImage(200, 140, dark, light));
  a.Add("TstImg", BoxImage(32, 32, green, light, 8));
  a.Add("TstPlate", BoxImage(100, 20, {90, 60, 30}, gold));
  a.Add("TstBtU", BoxImage(40, 16, {120, 120, 130}, light));
  a.Add("TstBtD", BoxImage(40, 16, {60, 60, 70}, gold));
  a.Add("TstBoxU", BoxImage(16, 16, {20, 20, 20}, light));
  a.Add("TstBoxD", BoxImage(16, 16, {20, 20, 20}, gold));
  a.Add("TstMark", BoxImage(8, 8, gold, gold));
  a.Add("TstRadU", BoxImage(10, 10, {20, 20, 20}, light));
  a.Add("TstRadD", BoxImage(10, 10, gold, light));
  a.Add("TstRepU", BoxImage(24, 16, {120, 40, 40}, light));
  a.Add("TstRepD", BoxImage(24, 16, {60, 20, 20}, gold));
}

CTestDialog::CTestDialog(platform::Window* parent) : CMenuDialog(kTestTemplate, parent) {
  BindItem(kImage, &image);
  // Relies on consecutive ids: kLabelLeft + 3 is kLabelLines. The radio loop below needs the same
  // of kRadio1 to kRadio3.
  for (int i = 0; i < 4; ++i) BindItem(kLabelLeft + i, &labels[i]);
  BindItem(kPlate, &plate);
  BindItem(kPush, &push);
  BindItem(kCheck, &check);
  for (int i = 0; i < 3; ++i) BindItem(kRadio1 + i, &radios[i]);
  BindItem(kRepeat, &repeat);
}

int CTestDialog::OnInitDialog() {
  CMenuDialog::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetBackgroundImage("TstFond");
  image.Attach(b, "TstImg");
  // Flags and colours are matched to the labels by index, in the order of their ids.
  const int flags[4] = {0, ui::align::kHCenter, ui::align::kRight | ui::align::kBottom,
                        ui::align::kShadow | ui::align::kVCenter | ui::align::kHCenter};
  const platform::ColorRef colours[4] = {0xFFFFFF, 0x40E0FF, 0xFFC080, 0xFFFFFF};
  for (int i = 0; i < 4; ++i) labels[i].Attach(b, "Arial", 8, false, i == 3, colours[i], flags[i]);
  plate.Attach(b, "", "TstPlate");
  plate.CreateFont("Arial", 8, false, true);
  plate.SetTextColor(0xFFFFFF, 0);
  plate.SetTextFlags(ui::CSkinImageLabel::kTextFirst | ui::align::kHCenter | ui::align::kVCenter);
  push.Attach(b, "TstBtU", "TstBtD");
  check.Attach(b, "TstBoxU", "TstBoxD", "", "TstMark");
  for (auto& r : radios) {
    r.Attach(b, "TstRadU", "TstRadD");
    r.CreateFont("Arial", 8, false, false);
    r.SetTextColor(0xFFFFFF);
    r.SetTextFlags(ui::align::kVCenter);
  }
  repeat.Attach(b, "TstRepU", "TstRepD");
  AddControl(&image);
  for (auto& l : labels) AddControl(&l);
  AddControl(&plate);
  AddControl(&push);
  AddControl(&check);
  ui::RadioGroup* group = AddGroup(0);
  for (auto& r : radios) AddToGroup(group, &r);
  // The group starts with its first radio checked, so a click on another one has a check to clear.
  radios[0].SetCheck(1, 0, 0);
  AddControl(&repeat);
  // Lets Escape end a modal run; a subclass that wants otherwise must switch it off after calling
  // this method.
  EnableCancel(1);
  return 1;
}

bool CTestDialog::OnControlCommand(int id, int) {
  // Only the id is kept, so tests compare plain lists of ids in the order of arrival.
  commands.push_back(id);
  return true;
}

}  // namespace skintest
