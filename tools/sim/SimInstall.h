#pragma once
// The install a map start reads, loaded for one run: the type table
// (System\Creature.cfg), the tile tables (System\IndexTable.bin), the clan
// colours (System\GamPal.pal, when there is one), the spell table
// (System\ScriptMagie.cfg, when there is one) and the archives. They are the process's
// while the object lives; what was installed before comes back after.
#include <filesystem>
#include <memory>
#include <string>

class CSpellTable;
class CTypeTable;

namespace sim {

class SimInstall {
 public:
  SimInstall();
  ~SimInstall();
  SimInstall(const SimInstall&) = delete;
  SimInstall& operator=(const SimInstall&) = delete;

  // `folder` empty: the folder the sample builder registered. False with
  // `error`, one line naming the folder and what is wrong.
  bool Load(const std::filesystem::path& folder, std::string* error);
  const std::filesystem::path& Folder() const { return folder_; }
  // The spells the world casts with; null when the install has none.
  CSpellTable* Spells() const { return spells_.get(); }

  // The folder the sample builder registered (the game's own lookup);
  // empty when none is.
  static std::filesystem::path RegisteredFolder();

 private:
  void Restore();

  std::filesystem::path folder_;
  std::unique_ptr<CTypeTable> types_;
  std::unique_ptr<CSpellTable> spells_;
  CTypeTable* previousTypes_ = nullptr;
  std::string previousFolder_;
  bool hadArchives_ = false;
  bool installed_ = false;
};

}  // namespace sim
