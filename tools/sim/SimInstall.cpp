// Loading the install for a headless run, as a map start does.
#include "tools/sim/SimInstall.h"

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "gfx/Affiche.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "world/ClanColours.h"

namespace sim {

namespace {

// What a run cannot do without, in the order a map start reads them. The
// archives are among them: footprints are learned from the engine images,
// so a world without them would walk differently. The palette only colours
// pictures: without one the clans keep the built-in colours.
constexpr const char* kRequired[] = {"System\\Creature.cfg", "System\\IndexTable.bin", "ORLO00.BIG"};

}  // namespace

std::filesystem::path SimInstall::RegisteredFolder() {
  // The game's own lookup: the App Paths entry, else the WIN.INI fallback.
  if (auto path = platform::Registry::GetString(platform::kAppPathKey, "Path")) return *path;
  return platform::GetProfileString("ZELT_ZUZIRIV_CONFIG", "ZELT_ZUZIRIV_Repertoire", "");
}

SimInstall::SimInstall() = default;
SimInstall::~SimInstall() { Restore(); }

bool SimInstall::Load(const std::filesystem::path& folder, std::string* error) {
  Restore();
  const auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  folder_ = folder.empty() ? RegisteredFolder() : folder;
  if (folder_.empty()) return fail("no install folder is registered: run orlo-sample or give --install");
  if (!platform::DirectoryExists(folder_)) return fail(folder_.string() + ": no such install folder");
  for (const char* name : kRequired) {
    const auto path = platform::ResolvePath(folder_, name);
    if (!path || !platform::FileExists(*path)) return fail(folder_.string() + ": the install has no " + name);
  }
  const auto typesPath = platform::ResolvePath(folder_, "System\\Creature.cfg");
  types_ = std::make_unique<CTypeTable>(*typesPath);
  // Only the first type reader of a process gets the object tables; one
  // made beside a living reader would run the world without buildings.
  if (!types_->Object(typedb::kFirstObject)) {
    types_.reset();
    return fail(folder_.string() + ": cannot read its types while another type table is alive in this process");
  }
  types_->Parse();

  previousTypes_ = TypeTable_Instance();
  previousFolder_ = GetInstallFolder();
  hadArchives_ = ArchiveSet_Get() != nullptr;
  installed_ = true;
  TypeTable_SetInstance(types_.get());
  Footprint_Free();
  Footprint_Init(types_.get());
  Pose_FreeFrameTable();
  Pose_BuildFrameTable(types_.get());
  // The game keeps its folder with a trailing separator.
  SetInstallFolder(folder_.string() + "/");
  if (!ArchiveSet_Create()) return fail(folder_.string() + ": the archives cannot be opened");
  // As the game reads it: after the types (it shares their tables), its
  // animations counted in the archives. Without one no spell is cast.
  const auto spells = platform::ResolvePath(folder_, "System\\ScriptMagie.cfg");
  if (spells && platform::FileExists(*spells)) {
    Gfx_InstallSpellFrameCounter();
    spells_ = std::make_unique<CSpellTable>(*spells);
  }
  std::string why;
  const auto palette = platform::ResolvePath(folder_, "System\\GamPal.pal");
  if (palette && platform::FileExists(*palette) && !LoadClanColours(GetInstallFolder(), &why))
    return fail(folder_.string() + ": " + why);
  return true;
}

void SimInstall::Restore() {
  if (!installed_) return;
  installed_ = false;
  spells_.reset();
  ArchiveSet_Destroy();
  SetInstallFolder(previousFolder_);
  if (hadArchives_) ArchiveSet_Create();
  TypeTable_SetInstance(previousTypes_);
  Footprint_Free();
  Pose_FreeFrameTable();
  if (previousTypes_) {
    Footprint_Init(previousTypes_);
    Pose_BuildFrameTable(previousTypes_);
  }
  types_.reset();
}

}  // namespace sim
