/*
 * Builds a 240 by 128 dialog from four skinned scrolling controls drawn over plain generated
 * pictures, so that tests can predict every position in pixels. PrepareListDialog supplies the
 * template and pictures before the dialog is created, the constructor ties each control to its
 * template item, and OnInitDialog gives the controls their pictures, geometry and contents. The
 * two handlers then append what the controls report to one shared list in order of arrival.
 * Template rectangles, picture sizes and track rectangles describe the same layout and have to
 * change together.
 */
#include "tests/ui/ListDialog.h"

#include "ui/DialogTemplate.h"

namespace skintest {

namespace {
using ui::DialogItem;
using ui::DialogItemClass;

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The items leave 8 pixels around and between them: across the top, 8 + 120 + 8 + 96 + 8 = 240.
const ui::DialogTemplate& Template() {
  static const ui::DialogTemplate t{kListTemplate,
                                    "",
                                    8,
                                    8,
                                    240,
                                    128,
                                    {
                                        DialogItem{kSliderId, DialogItemClass::Static, "", 8, 8, 120, 16},
                                        DialogItem{kScrollId, DialogItemClass::Static, "", 136, 8, 96, 16},
                                        DialogItem{kListId, DialogItemClass::Static, "", 8, 32, 112, 88},
                                        DialogItem{kRichId, DialogItemClass::Static, "", 128, 32, 104, 88},
                                    }};
  return t;
}
}  // namespace

void PrintTo(const Note& n, std::ostream* os) {
  *os << "{msg " << n.message << ", id " << n.id << ", code " << n.code << ", pos " << n.pos << "}";
}

std::vector<std::pair<int, std::string>> ListStrings() {
  return {{22, "Annuler"}, {23, "OK"}, {24, "Encore"}, {25, "Oui"}, {26, "Non"}, {5, "Dossiers"}};
}

void PrepareListDialog(MemoryArchive& a) {
  // Each test brings a new archive, but an earlier test in the same process may already have
  // registered the template.
  if (!ui::FindDialogTemplate(kListTemplate)) ui::RegisterDialogTemplate(Template());
  const Colour dark{30, 40, 90}, light{200, 200, 220}, gold{220, 180, 40}, slate{70, 80, 100};
  a.Add("TstFond", BoxImage(240, 128, dark, light));
  a.Add("TstSldH", BoxImage(120, 16, slate, light));
  a.Add("TstSclH", BoxImage(96, 16, {50, 60, 70}, light));
  a.Add("TstThbU", BoxImage(12, 12, {160, 160, 170}, light));
  a.Add("TstThbD", BoxImage(12, 12, gold, light));
  // The letter added last tells the two pictures of an arrow apart: TstArU becomes TstArUU and
  // TstArUD. The names given to Attach must match these.
  for (const char* arrow : {"TstArL", "TstArR", "TstArU", "TstArD"}) {
    a.Add(std::string(arrow) + "U", BoxImage(12, 12, {120, 120, 130}, light, 4));
    a.Add(std::string(arrow) + "D", BoxImage(12, 12, gold, light, 4));
  }
  a.Add("TstLBox", BoxImage(112, 88, {20, 30, 50}, light));
  a.Add("TstRBox", BoxImage(104, 88, {40, 20, 30}, light));
  a.Add("TstGem", BoxImage(10, 10, {40, 200, 90}, gold));
  a.Add("TstTil", BoxImage(32, 32, {60, 50, 40}, {60, 50, 40}));
  // Corners are as large as the tile, and the edge pieces run 32 pixels along it. The message box
  // tests count in steps of 32, so another tile size breaks their expectations.
  for (const char* piece : {"TL", "TR", "BL", "BR"})
    a.Add(std::string("TstTil") + piece, BoxImage(32, 32, {90, 70, 50}, gold));
  for (const char* piece : {"T", "B"}) a.Add(std::string("TstTil") + piece, BoxImage(32, 6, gold, gold));
  for (const char* piece : {"L", "R"}) a.Add(std::string("TstTil") + piece, BoxImage(6, 32, gold, gold));
  // The message box tests take their minimum sizes from this 80 by 24 button.
  a.Add("MenBt3U", BoxImage(80, 24, {120, 120, 130}, light));
  a.Add("MenBt3D", BoxImage(80, 24, {60, 60, 70}, gold));
}

void FillDocument(ui::CRichText& document) {
  ui::GuiTextRecord style;
  // COLOR counts from 0 in this table, and a colour stays in force on later lines until another
  // tag changes it.
  style.colours = {0xFFFFFF, 0x40E0FF, 0x80FF80};
  style.fontFace = "Arial";
  style.fontSize = 8;
  style.inter = 2;
  style.room = 1;
  // Five EOL tags give six lines. Together they must stay taller than the 82 pixel view, or the
  // rich list has nothing to scroll.
  document.SetText(style,
                   "<JUSTIFY CENTER,0>[FONT \"Arial\",10,BOLD;COLOR 1]\"Objectifs\"<EOL>"
                   "[IMAGE \"TstGem\",CENTER]\" \"[FONT \"Arial\",8,NORMAL;COLOR 0]\"Prendre le fort\"<EOL>"
                   "[IMAGE \"TstGem\",CENTER]\" \"[COLOR 2]\"Garder le pont\"<EOL>"
                   "<JUSTIFY RIGHT,4>\"droite\"<EOL>"
                   "[TAB 30]\"tab\"[SPC 6;FONT ,8,ITALIC]\"penche\"<EOL>"
                   "\"Fin\"");
}

CListDialog::CListDialog(platform::Window* parent) : CMenuDialog(kListTemplate, parent) {
  BindItem(kSliderId, &slider);
  BindItem(kScrollId, &scroll);
  BindItem(kListId, &list);
  BindItem(kRichId, &rich);
}

int CListDialog::OnInitDialog() {
  CMenuDialog::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetBackgroundImage("TstFond");

  slider.Attach(b, "TstSldH", "TstThbU", "TstThbD", "TstArLU", "TstArRU", "TstArLD", "TstArRD");
  // The track is 92 wide and the thumb 12, which leaves 80. Position 40 of 100 puts the thumb at
  // 32, and a line step of 5 moves it by 4 pixels.
  slider.SetTrackRect({14, 2, 106, 14});  // travel 80
  slider.SetArrowPositions({1, 2}, {107, 2});
  slider.SetRange(0, 100, 0, 0);
  slider.SetLineStep(5);
  slider.SetPageSize(25);
  slider.SetPos(40, 0, 0);

  scroll.Attach(b, "TstSclH", "TstArLU", "TstArRU", "TstArLD", "TstArRD");
  scroll.SetStyle(0);
  scroll.SetArrowPositions({2, 2}, {82, 2});
  scroll.SetRange(0, 3, 0, 0);
  scroll.SetPos(1, 0, 0);

  // The order differs from the slider's: here the U pictures of thumb and arrows come first, then
  // the three D pictures, while the slider takes both thumb pictures before its arrows.
  list.Attach(b, "TstLBox", "TstThbU", "TstArUU", "TstArDU", "TstThbD", "TstArUD", "TstArDD");
  list.CreateFont("Arial", 8, false, false);
  list.SetTextColor(0xFFFFFF);
  list.SetSelTextColor(0x00FFFF);
  list.SetRowsRect({0, 0, 98, 88});
  list.SetRowOffsets(4, 4, 4);
  list.SetRowGap(2);
  list.SetThumbTrack({99, 15, 111, 73});  // travel 46
  list.SetArrowPositions({99, 2}, {99, 74});
  list.UpdateLayout(0);
  list.SetAlignFlags(ui::align::kBackground, 0);
  list.StartScrollTimer();
  for (int i = 1; i <= 12; ++i) list.AddItem("Ligne " + std::to_string(i), {}, ui::kListColour, ui::kListColour, 0);
  // The rows count from 0, so this selects "Ligne 3"; it has to follow the loop that adds them.
  list.SetCurSel(2, 0);

  rich.Attach(b, "TstRBox", "TstThbU", "TstArUU", "TstArDU", "TstThbD", "TstArUD", "TstArDD");
  rich.CreateFont("Arial", 8, false, false);
  rich.SetRowsRect({0, 0, 90, 88});
  // The two offsets of 3 reduce the height of 88 to the 82 pixel view the tests expect.
  rich.SetRowOffsets(3, 3, 0);
  rich.SetThumbTrack({91, 15, 103, 73});
  rich.SetArrowPositions({91, 2}, {91, 74});
  rich.UpdateLayout(0);
  rich.StartScrollTimer();
  rich.lineStep = 8;
  FillDocument(document);
  rich.SetDocument(&document, 0, 0);

  AddControl(&slider);
  AddControl(&scroll);
  AddControl(&list);
  AddControl(&rich);
  EnableCancel(1);
  return 1;
}

// An id that FindChild does not know is noted as 0, so a comparison with the expected control id
// fails.
void CListDialog::OnScroll(int id, bool vertical, int code, int position) {
  // The sender is one of the dialog's own controls.
  notes.push_back(
      {vertical ? platform::msg::kVScroll : platform::msg::kHScroll, FindChild(id) ? id : 0, code, position});
}

bool CListDialog::OnControlCommand(int id, int code) {
  // Commands carry no position; the 0 keeps the note equal to the one a test builds.
  notes.push_back({platform::msg::kCommand, id, code, 0});
  return true;
}

}  // namespace skintest
