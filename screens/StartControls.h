#pragma once
// Controls that several start screens share: the notes box, the folder
// line, the map file list (an icon that tells the first map of a campaign
// from other maps) and the games list. Each set-up takes the dialog's back
// buffer and gives the control its look.
//
// A games list is confined to its start folder: ".." never leads above it,
// so a player can only browse, and delete, the maps below it.

#include <string>
#include <string_view>

#include "ui/SkinFileList.h"
#include "ui/SkinImage.h"
#include "ui/SkinListVariants.h"

namespace screens {

class CStartNotesBox : public ui::CSkinTextList {
 public:
  static constexpr int kUpperArrowTop = 5;
  static constexpr int kGamesListArrowTop = 4;  // the games lists' notes box

  // 0 when the box cannot be attached. `text` (may be null) is shown first.
  int Setup(ui::SkinBackBuffer* buffer, const char* text, int upperArrowTop = kUpperArrowTop);
  // The same with external string `number` as first text (none for 0).
  int SetupByIndex(ui::SkinBackBuffer* buffer, int number);

 private:
  int SetupLook(ui::SkinBackBuffer* buffer, int upperArrowTop);
};

class CStartFolderBox : public ui::CSkinImageLabel {
 public:
  int Setup(ui::SkinBackBuffer* buffer);
};

// The folder line on "StrtIBox" with an overlay of the caller's choice.
class CStartFolderBox2 : public ui::CSkinImageLabel {
 public:
  int Setup(ui::SkinBackBuffer* buffer, std::string_view overlay);
};

// A path to a file as the game builds it: the folder, a backslash unless
// the folder ends with a separator, then the name.
std::string JoinGamePath(std::string_view folder, std::string_view name);

// The roots of a list confined to `startFolder` (a native folder, or one
// with a Windows-form tail as the front end builds it).
std::vector<ui::FileListRoot> ConfinedRoots(std::string_view startFolder);

class CMapFileList : public ui::CSkinFileList {
 public:
  explicit CMapFileList(int campaign) : campaign_(campaign) {}

  // Map rows get the icon of GUI-script reference 12 when the map's header
  // marks the first map of a campaign (left out when the list takes no
  // campaign maps), else reference 11.
  int AddFile(std::string_view name, std::string_view icon) override;
  int GetCampaignFlag() const { return campaign_; }

 private:
  int campaign_;
};

class CStartGamesList : public CMapFileList {
 public:
  CStartGamesList() : CMapFileList(1) {}

  // `patterns`: extensions separated by "|". 0 when the list cannot be attached.
  int Setup(ui::SkinBackBuffer* buffer, CStartFolderBox* folderBox, std::string_view startFolder,
            std::string_view patterns);
};

// A plain file list of one extension: its file rows keep the plain icon.
class CStartGamesList2 : public ui::CSkinFileList {
 public:
  int Setup(ui::SkinBackBuffer* buffer, std::string_view startFolder, std::string_view extension);
};

}  // namespace screens
