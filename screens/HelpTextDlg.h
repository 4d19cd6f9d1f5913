#pragma once
// The help-text menu: the panel's help document in a rich-text list, and
// Cancel. Ends with 2.

#include "screens/TextMenuDlg.h"
#include "ui/SkinListVariants.h"

namespace screens {

namespace helptext {
constexpr int kList = 1155;
constexpr int kLineStep = 16;
}  // namespace helptext

class CHelpTextList : public ui::CSkinRichList {
 public:
  // The list's look; the document (may be null: an empty list) is shown.
  int Setup(ui::SkinBackBuffer* buffer, const ui::CRichText* document);
};

class CHelpTextDlg : public CTextMenuDlg {
 public:
  // The document is the panel's; it outlives the menu.
  CHelpTextDlg(platform::Window* panel, const ui::CRichText* document);
  CHelpTextList& List() { return list_; }

 protected:
  ui::CSkinListBox& TextList() override { return list_; }
  void SetupList(ui::SkinBackBuffer* buffer) override { list_.Setup(buffer, document_); }

 private:
  const ui::CRichText* document_;
  CHelpTextList list_;
};

}  // namespace screens
