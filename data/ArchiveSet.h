#pragma once
// The one set of mounted archives ("ORLO%02d.BIG" in the install folder),
// chosen by zoom level (0-2) and season (0 summer, 1 winter). Archive 0 holds
// the data of every zoom level; archive 1 the sprites of zoom level 0, mounted
// only while that zoom level is in use. A failed mount shows a "Fatal error"
// box and asks the application to end.

#include <memory>
#include <string>

class CVaultix;

class CArchiveSet {
 public:
  static constexpr int kSlotCount = 2;
  static constexpr int kExtraSlot = 2;  // the slot of OpenExtra
  static constexpr int kNone = -1;

  CArchiveSet();
  ~CArchiveSet();
  CArchiveSet(const CArchiveSet&) = delete;
  CArchiveSet& operator=(const CArchiveSet&) = delete;

  // 1 on success; 0 for arguments out of range or an archive that fails to
  // open (zoom level and season then stay as they were).
  int Select(int zoomLevel, int season);
  int SetZoomLevel(int zoomLevel) { return Select(zoomLevel, season_); }
  int SetSeason(int season) { return Select(zoomLevel_, season); }
  // The names the shell and the world use for the same two changes.
  int SetInstallType(int zoomLevel) { return SetZoomLevel(zoomLevel); }
  int SetVariant(int season) { return SetSeason(season); }

  int OpenSlot(int slot, int zoomLevel, int season);
  int OpenExtra(int archiveNumber);
  int OpenArchive(int archiveNumber, int slot);
  void CloseArchive(int slot);
  void CloseAll();

  // The mounted archive that the current zoom level and season give that
  // number; null when none does.
  CVaultix* FindArchive(int archiveNumber) const;
  // The same, shared: a reader keeps its archive alive across a re-mount.
  std::shared_ptr<CVaultix> FindArchiveShared(int archiveNumber) const;
  CVaultix* ExtraArchive() const { return extra_.get(); }

  int MountedNumber(int slot) const { return slot >= 0 && slot < kSlotCount ? mounted_[slot] : kNone; }
  int ZoomLevel() const { return zoomLevel_; }
  int Season() const { return season_; }

  // The archive number that the table gives a slot, or kNone.
  static int TableNumber(int zoomLevel, int season, int slot);
  // The full path of an archive: the install folder, then "ORLO%02d.BIG".
  static std::string ArchivePath(int archiveNumber);

 private:
  std::shared_ptr<CVaultix>* SlotObject(int slot);

  int mounted_[kSlotCount] = {kNone, kNone};
  std::shared_ptr<CVaultix> archives_[kSlotCount];
  std::shared_ptr<CVaultix> extra_;
  int zoomLevel_ = -1;
  int season_ = -1;
};

// The archive number that holds the sprites of a zoom level (-1 none) and
// season (-1 either); 0 for arguments out of range.
int GetGraphicsArchive(int zoomLevel, int season);

// The global set: null before start-up and after exit.
CArchiveSet* ArchiveSet_Get();
// Makes the set at start-up: reads "SetupType" under the game's key (0: the
// small installation, whose largest zoom level is 1) and selects season 0.
// The result of the selection is returned; a failed mount has already shown
// its box and asked for the exit.
int ArchiveSet_Create();
// At exit: closes both slots and every archive, deletes the set, clears the global.
void ArchiveSet_Destroy();
