#pragma once
// A menu dialog made from a template with one control of each kind of the
// first half of the toolkit: an image, four labels, an image label, a push
// button, a check box, a radio group and an auto-repeat button. It records
// the commands it receives.

#include <vector>

#include "tests/ui/SkinFixtures.h"
#include "ui/MenuDialog.h"
#include "ui/SkinButton.h"
#include "ui/SkinImage.h"

namespace skintest {

constexpr int kTestTemplate = 9001;
enum TestIds {
  kImage = 100,
  kLabelLeft = 101,
  kLabelCentre = 102,
  kLabelRight = 103,
  kLabelLines = 104,
  kPlate = 105,
  kPush = 110,
  kCheck = 111,
  kRadio1 = 112,
  kRadio2 = 113,
  kRadio3 = 114,
  kRepeat = 115,
};

// Registers the template and fills `archive` with the dialog's skins.
void PrepareTestDialog(MemoryArchive& archive);
// The strings the template's captions use.
std::vector<std::pair<int, std::string>> TestStrings();

class CTestDialog : public ui::CMenuDialog {
 public:
  explicit CTestDialog(platform::Window* parent);

  int OnInitDialog() override;

  std::vector<int> commands;
  ui::CSkinImage image;
  ui::CSkinLabel labels[4];
  ui::CSkinImageLabel plate;
  ui::CSkinButton push;
  ui::CSkinCheckButton check;
  ui::CSkinTextRadio radios[3];
  ui::CSkinRepeatButton repeat;

 protected:
  bool OnControlCommand(int id, int code) override;
};

}  // namespace skintest
