#pragma once
// A menu dialog made from a template with the scrolling controls of the
// toolkit: a horizontal slider with arrows, a horizontal scroll bar, a list
// with a selection and a rich list. It records every notification it
// receives, in order.

#include <ostream>
#include <vector>

#include "tests/ui/SkinFixtures.h"
#include "ui/MenuDialog.h"
#include "ui/RichText.h"
#include "ui/SkinListVariants.h"
#include "ui/SkinScrollBar.h"

namespace skintest {

constexpr int kListTemplate = 9002;
enum ListIds { kSliderId = 200, kScrollId = 201, kListId = 202, kRichId = 203 };

// One notification: the message, the control id, the code and the
// position (scroll messages only).
struct Note {
  uint32_t message = 0;
  int id = 0;
  int code = 0;
  int pos = 0;
  friend bool operator==(const Note&, const Note&) = default;
};
void PrintTo(const Note& n, std::ostream* os);

// Registers the template and fills `archive` with the dialog's skins
// (also the message box's: "TstTil" and its frame pieces, "MenBt3U/D").
void PrepareListDialog(MemoryArchive& archive);
std::vector<std::pair<int, std::string>> ListStrings();
// The rich text of the dialog's rich list.
void FillDocument(ui::CRichText& document);

class CListDialog : public ui::CMenuDialog {
 public:
  explicit CListDialog(platform::Window* parent);

  int OnInitDialog() override;

  std::vector<Note> notes;
  ui::CSkinSlider slider;
  ui::CSkinScrollBar scroll;
  ui::CSkinListBox list;
  ui::CSkinRichList rich;
  ui::CRichText document{"Skins\\"};

 protected:
  bool OnControlCommand(int id, int code) override;
  void OnScroll(int id, bool vertical, int code, int position) override;
};

}  // namespace skintest
