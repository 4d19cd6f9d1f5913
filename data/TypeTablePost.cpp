// Work done after the last word of Creature.cfg, and the shell's start-up
// call that loads the file.

#include <string>

#include "data/MessageBoxes.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/ProcessContext.h"

using namespace typedb;

// Finishes the type table after parsing and gives start-up its way to load it.
// LoadTypeTableAtStartup tests that the file opens, builds the table and runs Parse, which ends in
// PostProcess. That step closes the stream, derives resource slots from the item rows, copies the
// shore group records and then builds the category lists.
void CTypeTable::PostProcess() {
  CloseStream();
  DeriveResourceSlots();
  CopyShoreBuildings();
  BuildCategoryLists();
}

void CTypeTable::DeriveResourceSlots() {
  TypeTableShared& s = *shared_;
  for (auto& slot : s.resourceSlots) slot = ResourceSlot{};
  int lastParam = 0;
  bool anyRaw = false;
  for (int row = 0; row < kItemCodeCount; ++row) {
    const ItemKindDef& r = s.items[row];
    if (r.category == kBrut) {
      const int p = r.aiParam;
      if (p >= 0 && p < kResourceSlots) {
        s.resourceSlots[p] = ResourceSlot{uint8_t(row), r.aiImportance, uint8_t(p)};
      } else if (p >= kResourceSlots) {
        Warn("DEF_OBJ_TYPE:", "IA_PARAM" + std::to_string(p) + " of item " + std::to_string(row) +
                                  " is no resource slot (0-15), refused");
      }
      // The last kBrut row in table order sets the slot count below, so a final param of 7 gives 8
      // slots.
      lastParam = p;
      anyRaw = true;
    }
    // 100 is the default of both index fields, so a row left at it does not overwrite its
    // category's entry.
    if (r.upgradeProgressionIndex != 100 && r.upgradeCategory >= 1 && r.upgradeCategory <= 6)
      s.upgradeProgressionIndex[r.upgradeCategory] = r.upgradeProgressionIndex;
    if (r.upgradeValueIndex != 100 && r.upgradeCategory >= 1 && r.upgradeCategory <= 6)
      s.upgradeValueIndex[r.upgradeCategory] = r.upgradeValueIndex;
  }
  int count = anyRaw ? lastParam + 1 : 1;
  if (count > kResourceSlots) count = kResourceSlots;  // the slot table has 16 entries
  if (count < 0) count = 0;
  s.resourceCount = count;
  for (int j = 0; j < count; ++j) {
    const int row = s.resourceSlots[j].itemRow;
    if (row != 0xFF && row > 0 && row < kItemCodeCount) s.items[row].resourceSlot = uint8_t(j);
  }
}

void CTypeTable::CopyShoreBuildings() {
  if (objects_.empty()) return;
  for (int g = 0; g < 8; ++g) {
    const int first = kFirstShoreGroup + 8 * g;
    for (int k = 1; k <= 7; ++k) {
      // For g = 1, first is 254 and records 255-261 are replaced, so whatever the file gave them
      // is lost.
      objects_[first + k - kFirstObject] = objects_[first - kFirstObject];
      shared_->editorFlags[first + k] = 0;
    }
  }
}

std::unique_ptr<CTypeTable> LoadTypeTableAtStartup(const std::filesystem::path& installFolder) {
  auto resolved = platform::ResolvePath(installFolder, "System\\Creature.cfg");
  std::filesystem::path path = resolved ? *resolved : installFolder / "System" / "Creature.cfg";
  platform::File probe;
  if (!resolved || !probe.Open(path, platform::FileMode::Read)) {
    Msg_Box(kMbOk, "Can't open %s", path.string().c_str());
    App_RequestExit();
    return nullptr;
  }
  probe.Close();
  auto table = std::make_unique<CTypeTable>(path);
  table->Parse();
  return table;
}

// The hook holds a plain pointer, so the owner of the table must keep it alive while it is
// installed.
void TypeTable_SetInstance(CTypeTable* table) { platform::EditHooks().typeTable = table; }
CTypeTable* TypeTable_Instance() { return platform::Hooks().typeTable; }
