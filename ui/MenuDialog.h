#pragma once
// The skinned dialog of every menu, start screen, in-game menu and message
// box. It keeps the skinned controls placed on it (not owned) and repaints
// any rectangle from the saved background plus the controls that meet it,
// so a menu is composed once and then redrawn only where something changes.
// It adds radio groups, tooltips for its controls, centring in a rectangle,
// Enter and Escape permissions and the result block that screens fill.
//
// A derived screen: binds its template items (BindItem) in its constructor,
// overrides OnInitDialog (base first, then Attach and AddControl/AddToGroup
// its controls, SetBackgroundImage, EnableCancel/EnableOK), and handles
// its buttons in OnControlCommand, which runs after the group update.

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ui/SkinCtrl.h"
#include "ui/SkinDialog.h"
#include "ui/SkinToolTip.h"

namespace ui {

// Group kinds: 0 and 1 hold text radio buttons, 2 and 3 icon radio buttons.
struct RadioGroup {
  int kind = 0;
  std::vector<CSkinCtrl*> members;
};

// The result block that the screens fill and their callers read.
struct MenuResultBlock {
  int accepted = 0;
  platform::Rect centreRect;
  int mapWidth = 0;
  int mapHeight = 0;
  int playerCount = 0;
};

// The messages of a map's scenario, one per line (installed by the world
// layer); a single space when there are none.
using ScenarioTextReader = std::function<std::string(const std::filesystem::path&)>;
void SetScenarioTextReader(ScenarioTextReader reader);

class CMenuDialog : public CSkinDialog, public ISkinToolHost {
 public:
  CMenuDialog(int templateId, platform::Window* parent);
  ~CMenuDialog() override;

  // Modal run; the dialog is not deleted afterwards. Returns the result
  // (the id of the button that ended it; 2 = back or cancel; -1 when it
  // could not be made).
  int DoModal();
  // Modeless; not in the open-dialog list and not auto-deleted.
  int Create(platform::Window* parent) override;

  int OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void EnableCancel(int flag) { cancelAllowed_ = flag; }
  void EnableOK(int flag) { okAllowed_ = flag; }
  void SetCenterRect(const platform::Rect& r) { result_.centreRect = r; }
  void CenterInRect();

  // Controls and groups.
  int AddControl(CSkinCtrl* control);
  RadioGroup* AddGroup(int kind);
  void AddToGroup(RadioGroup* group, CSkinCtrl* control);
  void FreeControls() { controls_.clear(); }
  void FreeGroups() { groups_.clear(); }
  const std::vector<CSkinCtrl*>& Controls() const { return controls_; }

  // Painting.
  virtual void DrawControlsInRect(const platform::Rect& paint);
  virtual void RedrawArea(const platform::Rect& paint);
  virtual void SetBackgroundImage(std::string_view name);
  int LoadBitmap(std::string_view name, CWskImage* image);

  // The tooltip text that a control's tool shows; null for a window that
  // is not a listed skinned control.
  const std::string* TooltipTextFor(const platform::Window* tool) const;
  // Shows the tooltips of the listed controls (an own tooltip of a control
  // first); the tip window belongs to the dialog.
  void OnToolEvent(CSkinCtrl& tool, uint32_t message, platform::Point screen) override;
  const CSkinTipWindow& TipWindow() const { return tip_; }

  // Quick read of a map file's header and player records.
  bool ReadScenarioPlayers(const std::filesystem::path& path);

  MenuResultBlock& Result() { return result_; }
  const std::string& ScenarioDescription() const { return scenario_; }
  // Two words for derived screens (a timer id, a flag).
  uint32_t timerWord = 0;
  int flagWord = 0;

 protected:
  // A command from the control `id` (FindChild(id) is the sender); the
  // group update has run. Returns true when handled.
  virtual bool OnControlCommand(int id, int code);
  // Commands from controls update the radio groups and the edit fields,
  // then go to OnControlCommand.
  void OnCommand(int id, int code) override;
  void OnPaint() override { RedrawArea(BeginPaint()); }
  void OnClose() override;
  bool OnSetCursor() override { return true; }                             // the game's own cursor stays
  void OnMouseMove(platform::Point, KeyFlags) override { tip_.Cancel(); }  // off the tools
  void OnDestroy() override;

 private:
  platform::Window* parent_;
  int cancelAllowed_ = 0;
  int okAllowed_ = 0;
  std::vector<CSkinCtrl*> controls_;
  std::deque<RadioGroup> groups_;  // stable: groups are handed out by pointer
  MenuResultBlock result_;
  std::string scenario_;
  CSkinTipWindow tip_;
};

}  // namespace ui
