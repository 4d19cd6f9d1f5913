#pragma once
// A temporary install for world tests, made by our writers: System\Creature.cfg
// with creatures of size 1 and 2 at every speed class (and a domestic animal), building 106 with a two-slot store, a
// tree and goods 531, and both archives (ORLO00.BIG: zoom levels 1 and 2, ORLO01.BIG: zoom level 0) with the engine
// images of those types (the building's with its footprint block), the selection markers and the clan flags. The type
// table is read from it and installed with the footprint and pose tables, the install folder and the archive set for
// the install's lifetime. System\IndexTable.bin holds the standard tile tables.
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/TempDir.h"

class CTypeTable;

namespace testsupport {

class WorldInstall {
 public:
  // The emblem markers' file names (the small creature wears emblem 1).
  static inline const std::string kEmblems[4] = {"Emb1.wsk", "Emb1s.wsk", "Emb2.wsk", "Emb2s.wsk"};
  // The small creature's sprites play this sample on this frame.
  static constexpr int kFrameSound = 7, kFrameSoundFrame = 1;
  static constexpr int kSmallCreature = 1, kLargeCreature = 4, kAnimal = 5, kBuilding = 106, kTree = 455, kGoods = 531;
  // Walkers (people, not animals) by size class 1-2 and speed class 0-3.
  static constexpr int kWalker[2][4] = {{9, 1, 2, 3}, {6, 7, 8, 4}};
  // Small walkers whose speed class lies outside 0-3 (12, and -1).
  static constexpr int kFastOutOfRange = 10, kNegativeSpeed = 11;
  // A tree whose one cycle step comes round again every kTimedTreeDelay frames.
  static constexpr int kTimedTree = 456, kTimedTreeDelay = 10;

  WorldInstall();
  ~WorldInstall();
  WorldInstall(const WorldInstall&) = delete;
  WorldInstall& operator=(const WorldInstall&) = delete;

  const std::filesystem::path& Root() const { return dir_.path(); }
  CTypeTable& Types() { return *types_; }
  // The building's footprint as its engine image stores it (2 x 2 cells).
  static constexpr int kBuildingFootprintSize = 4;

 private:
  TempDir dir_;
  std::unique_ptr<CTypeTable> types_;
  CTypeTable* previous_ = nullptr;
  std::string previousFolder_;
};

}  // namespace testsupport
