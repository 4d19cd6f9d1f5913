#pragma once
// The options menu: five sliders (Music, SoundFX, Ambiance, GameSpeed,
// ScrollSpeed), the Stereo check and the three Resolution radios. It edits
// a copy of the options; a sound slider or the Stereo check sends the
// edited block to the main window at once (request 8), so the player hears
// the change. OK keeps the edit, Cancel the block as given; the runner
// applies the one or undoes the other.

#include <array>

#include "screens/GameMenu.h"
#include "shell/GameOptions.h"
#include "ui/SkinScrollBar.h"

namespace screens {

namespace options {
constexpr int kMusicLabel = 1151, kMusic = 1152, kSoundFxLabel = 1149, kSoundFx = 1150, kAmbianceLabel = 1157,
              kAmbiance = 1158, kStereo = 1159, kGameSpeedLabel = 1160, kGameSpeed = 1161, kScrollSpeedLabel = 1162,
              kScrollSpeed = 1163, kResolution0 = 2903;
constexpr int kSoundRequest = 8;
}  // namespace options

class COptionSlider : public ui::CSkinSlider {
 public:
  int Setup(ui::SkinBackBuffer* buffer);
};

// The text check and radios of the menu: 5 pixels between box and caption.
class COptionCheck : public ui::CSkinTextCheck {
 public:
  void SetGap(int gap) { gap_ = gap; }
};
class COptionRadio : public ui::CSkinTextRadio {
 public:
  void SetGap(int gap) { gap_ = gap; }
};

class COptionsDlg : public CInGameMenuDlg {
 public:
  explicit COptionsDlg(platform::Window* panel);
  int OnInitDialog() override;

  // Both blocks take the values; before the menu runs.
  void SetOptions(const CGameOptions& block);
  // The edited block after OK, else the block as given.
  void GetOptions(CGameOptions* block) const;
  const CGameOptions& Edited() const { return edited_; }

  COptionSlider& Slider(int id);
  COptionCheck& StereoCheck() { return stereo_; }
  COptionRadio& Radio(int i) { return radios_[static_cast<size_t>(i)]; }

 protected:
  bool OnControlCommand(int id, int code) override;
  void OnScroll(int id, bool vertical, int code, int position) override;

 private:
  void ReadControls();
  void SendSoundVolumes();

  ui::CSkinLabel title_;
  std::array<ui::CSkinLabel, 5> captions_;
  std::array<COptionSlider, 5> sliders_;
  COptionCheck stereo_;
  std::array<COptionRadio, 3> radios_;
  ui::CSkinTextButton ok_, cancel_;
  CGameOptions given_, edited_;
  int confirmed_ = 0;
};

}  // namespace screens
