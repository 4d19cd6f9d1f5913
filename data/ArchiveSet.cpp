/*
 * Keeps numbered archives open in two slots that a table fills from zoom level and season, plus an
 * extra slot outside that table. Select asks the table for each slot's number and goes through
 * OpenSlot and OpenArchive where the mounted number differs; the Find methods look up the slot
 * through the same table, with the zoom level and season of the last successful Select. One global
 * set serves the program, and ArchiveSet_Get gives null until ArchiveSet_Create has run.
 */
#include "data/ArchiveSet.h"

#include <cstdio>

#include "data/DataFolders.h"
#include "data/MessageBoxes.h"
#include "data/Vaultix.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

namespace {

std::unique_ptr<CArchiveSet> g_archiveSet;

bool ValidSelection(int zoomLevel, int season) {
  return zoomLevel >= 0 && zoomLevel <= 2 && season >= 0 && season <= 1;
}

}  // namespace

CArchiveSet::CArchiveSet() = default;

CArchiveSet::~CArchiveSet() {
  CloseAll();
  CloseArchive(kExtraSlot);
}

int CArchiveSet::TableNumber(int zoomLevel, int season, int slot) {
  if (!ValidSelection(zoomLevel, season)) return kNone;
  if (slot == 0) return 0;
  if (slot == 1) return zoomLevel == 0 ? 1 : kNone;
  return kNone;
}

std::string CArchiveSet::ArchivePath(int archiveNumber) {
  char name[16];
  std::snprintf(name, sizeof name, "ORLO%02d.BIG", archiveNumber);
  return GetInstallFolder() + name;
}

std::shared_ptr<CVaultix>* CArchiveSet::SlotObject(int slot) {
  if (slot >= 0 && slot < kSlotCount) return &archives_[slot];
  if (slot == kExtraSlot) return &extra_;
  return nullptr;
}

int CArchiveSet::Select(int zoomLevel, int season) {
  if (!ValidSelection(zoomLevel, season)) return 0;
  bool first = zoomLevel_ < 0 || season_ < 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    int number = TableNumber(zoomLevel, season, slot);
    // Going from zoom level 0 to 1 leaves slot 1 mounted, so a return to level 0 need not open it
    // again.
    if (number == kNone) continue;
    if (first || number != mounted_[slot] || !archives_[slot]) {
      // A failure here leaves this slot empty.
      if (!OpenSlot(slot, zoomLevel, season)) return 0;
    }
  }
  zoomLevel_ = zoomLevel;
  season_ = season;
  return 1;
}

int CArchiveSet::OpenSlot(int slot, int zoomLevel, int season) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  int number = TableNumber(zoomLevel, season, slot);
  if (number == kNone) return ValidSelection(zoomLevel, season) ? 1 : 0;  // the table leaves this slot as it is
  CloseArchive(slot);
  if (!OpenArchive(number, slot)) return 0;
  // OpenArchive resets this number through CloseArchive, so it is recorded after success. An
  // archive placed by calling OpenArchive directly keeps kNone and is reopened by the next Select.
  mounted_[slot] = number;
  return 1;
}

int CArchiveSet::OpenExtra(int archiveNumber) {
  if (archiveNumber < 0 || archiveNumber > 1) return 0;
  CloseArchive(kExtraSlot);
  return OpenArchive(archiveNumber, kExtraSlot);
}

int CArchiveSet::OpenArchive(int archiveNumber, int slot) {
  std::shared_ptr<CVaultix>* object = SlotObject(slot);
  if (!object || archiveNumber < 0 || archiveNumber > 99) return 0;
  CloseArchive(slot);
  auto archive = std::make_shared<CVaultix>(kVaultixVersion);
  std::string path = ArchivePath(archiveNumber);
  int code = archive->OpenArchive(platform::ResolveAnyPath(path));
  if (code != kVaultixOk) {
    std::string error;
    CVaultix::GetErrorText(code, &error);
    Msg_ShowText(kMbOk | kMbIconError, "Fatal error", "\"" + path + "\"\n" + error);
    App_RequestExit();
    return 0;
  }
  *object = std::move(archive);
  return 1;
}

void CArchiveSet::CloseArchive(int slot) {
  std::shared_ptr<CVaultix>* object = SlotObject(slot);
  if (!object) return;
  if (*object) (*object)->CloseArchive();
  object->reset();
  // An empty slot mounts nothing: the next Select must open it again.
  if (slot >= 0 && slot < kSlotCount) mounted_[slot] = kNone;
}

void CArchiveSet::CloseAll() {
  for (int slot = 0; slot < kSlotCount; ++slot) CloseArchive(slot);
}

std::shared_ptr<CVaultix> CArchiveSet::FindArchiveShared(int archiveNumber) const {
  // Before the first Select the table answers kNone for both slots, so a search for kNone would
  // otherwise match slot 0.
  if (archiveNumber == kNone) return nullptr;
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (TableNumber(zoomLevel_, season_, slot) == archiveNumber) return archives_[slot];
  return nullptr;
}

// The pointer is borrowed: it lasts only while the slot or another shared holder keeps the
// archive.
CVaultix* CArchiveSet::FindArchive(int archiveNumber) const { return FindArchiveShared(archiveNumber).get(); }

int GetGraphicsArchive(int zoomLevel, int season) {
  if (zoomLevel < -1 || zoomLevel > 2 || season < -1 || season > 1) return 0;
  return zoomLevel == 0 ? 1 : 0;
}

CArchiveSet* ArchiveSet_Get() { return g_archiveSet.get(); }

int ArchiveSet_Create() {
  ArchiveSet_Destroy();
  // The small installation has no archive of the largest sprites.
  auto setupType = platform::Registry::GetDword(platform::kGameKey, "SetupType");
  // A missing value counts like a nonzero one and gives zoom level 0.
  int zoomLevel = setupType && *setupType == 0 ? 1 : 0;
  g_archiveSet = std::make_unique<CArchiveSet>();
  return g_archiveSet->Select(zoomLevel, 0);
}

void ArchiveSet_Destroy() {
  if (!g_archiveSet) return;
  g_archiveSet->CloseArchive(0);
  g_archiveSet->CloseArchive(1);
  g_archiveSet->CloseAll();
  // The destructor closes the extra slot, which CloseAll leaves open.
  g_archiveSet.reset();
}
