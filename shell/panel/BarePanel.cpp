// The stand-in interface panel.
#include "shell/panel/BarePanel.h"

#include <filesystem>

#include "data/InterfaceMsgTable.h"
#include "gfx/Cursor.h"
#include "platform/MessageBox.h"
#include "shell/GameWnd.h"
#include "shell/ShellGlobals.h"
#include "ui/SkinCtrl.h"
#include "ui/SkinMessageBox.h"

namespace {

constexpr platform::Size kCursorBox{32, 32};
constexpr int kCursorPeriodMs = 40;

std::vector<std::string>& Sequence() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace

CBarePanel::CBarePanel(CGameWnd* owner, int resolution) : owner_(owner), resolution_(resolution) {
  // Made as the panel makes it: the default shape is the first word of the
  // first no-selection entry.
  const std::string shape(data::InterfaceMsgTable().GetNoSelectionName(0));
  // The image folder is the toolkit's bitmap prefix, which path reference 0 gives.
  std::string folder = ui::SkinCtrl_GetBitmapPrefix();
  if (folder.empty()) folder = Shell().pathRefs[0];
  cursor_ = std::make_unique<CCursor>(owner, kCursorBox, shape, folder, kCursorPeriodMs);
}

CBarePanel::~CBarePanel() = default;

void CBarePanel::Count(const char* name) { Sequence().emplace_back(name); }

int CBarePanel::Calls(std::string_view name) {
  int n = 0;
  for (const std::string& s : Sequence()) n += s == name;
  return n;
}

const std::vector<std::string>& CBarePanel::CallSequence() { return Sequence(); }

void CBarePanel::ResetCalls() { Sequence().clear(); }

void CBarePanel::SetMapName(const std::string& path) {
  // The map's name is its file name without folder and extension; data
  // paths may come with either separator.
  std::string name = path;
  if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  mapName_ = name;
}

bool CBarePanel::AskQuit() {
  // A second question while one is open (a close during the box) is not asked.
  if (asking_ || !owner_) return false;
  asking_ = true;
  const bool single = !owner_->HasSession();
  if (single) owner_->Send(gamemsg::kRequest, 3, 0);
  ui::CSkinMessageBox box(owner_, kQuitString, ui::CSkinMessageBox::kYesNo, "MBTil1");
  const int answer = box.DoModal();
  if (single) owner_->Send(gamemsg::kRequest, 4, 0);
  asking_ = false;
  return answer == static_cast<int>(platform::MbResult::Yes);
}

void CBarePanel::OnCommand(int id, int code) {
  if (id != kQuitCommand) {
    Count("OnCommand");
    return;
  }
  (void)code;
  // Posted: the quit destroys the window, and with it this panel, which is
  // still answering the command.
  if (AskQuit()) owner_->Post(gamemsg::kRequest, 18, 0);
}

int CBarePanel::RunDialog(int id, int arg) {
  (void)arg;
  if (id == kQuitDialog) return AskQuit() ? 1 : 0;
  Count("RunDialog");
  return 0;
}
