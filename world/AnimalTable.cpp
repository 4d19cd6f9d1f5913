// The species table of the wild animals: made with the world, tuned by
// System\Animaux.cfg, and the species tests the world's movement, fight and
// drawing code asks.
#include <algorithm>

#include "data/DataFolders.h"
#include "data/MessageBoxes.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "world/GameMap.h"

using animalcfg::Row;

namespace {
constexpr int kSeaBits = 0x60;
constexpr int kCreatureTypes = 60;
constexpr int kInvalidFileText = 58782;
constexpr int kKinds[3] = {typedb::kSauvage, typedb::kSauvageCombatant, typedb::kMarine};
}  // namespace

void CGameMap::InitAnimals() {
  animals_ = CAnimalTable{};
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return;
  // Only creature types have a kind: the map covers them, every other
  // number is refused like a type without a row.
  const int count = kCreatureTypes;
  animals_.rowOfType.assign(size_t(count), -1);
  // Wild kinds first, then fighting wild, then sea; each group by type.
  for (int g = 0; g < 3; ++g) {
    animals_.groupFirst[size_t(g)] = int32_t(animals_.rows.size());
    for (int t = 0; t < count; ++t) {
      if (types->GetCreatureKind(t) != kKinds[g]) continue;
      animals_.rowOfType[size_t(t)] = int16_t(animals_.rows.size());
      animals_.rows.push_back(animalcfg::DefaultRow(t));
      animals_.types.push_back(t);
    }
    animals_.groupCounts[size_t(g)] = int32_t(animals_.rows.size()) - animals_.groupFirst[size_t(g)];
  }
  ReadAnimalConfig();
}

void CGameMap::FreeAnimals() { animals_ = CAnimalTable{}; }

int CGameMap::ReadAnimalConfig() {
  const auto path = platform::ResolvePath(GetInstallFolder(), std::string("System\\Animaux.cfg"));
  std::vector<uint8_t> bytes;
  // No file: the defaults stay, without a word.
  if (!path || !platform::ReadWholeFile(*path, bytes)) return 1;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto rowOf = [&](int type) {
    return type < int(animals_.rowOfType.size()) ? int(animals_.rowOfType[size_t(type)]) : -1;
  };
  if (animalcfg::Parse(text, rowOf, animals_.rows) == animalcfg::ReadResult::kOk) return 1;
  Msg_ErrorId(kInvalidFileText);
  return 0;
}

int CGameMap::WriteAnimalConfig() {
  for (Row& r : animals_.rows)
    if (r[animalcfg::kTerrain] == 0) r[animalcfg::kTerrain] = 1;
  const CTypeTable* types = TypeTable_Instance();
  const auto nameOf = [&](int type) {
    const char* name = types ? types->GetTypeName(type, false) : nullptr;
    return std::string(name ? name : "");
  };
  const auto path = platform::ResolvePath(GetInstallFolder(), std::string("System\\Animaux.cfg"));
  return path && platform::WriteWholeFile(*path, animalcfg::Write(animals_.rows, nameOf)) ? 1 : 0;
}

const Row* CGameMap::AnimalRowOf(const CGameObject* object) const {
  if (!object || object->type >= 60) return nullptr;
  return animals_.RowOf(object->type);
}

int CGameMap::AnimalSize(const CGameObject* object) const { return AnimalSizeOfType(object->type); }

int CGameMap::AnimalSizeOfType(int type) const {
  const CTypeTable* types = TypeTable_Instance();
  return std::max(1, types ? types->GetDim(type) : 1);
}

bool CGameMap::IsSeaAnimal(const CGameObject* object) {
  const Row* r = AnimalRowOf(object);
  return r && ((*r)[animalcfg::kTerrain] & kSeaBits);
}

bool CGameMap::IsSeaMonster(const CGameObject* object) {
  const CTypeTable* types = TypeTable_Instance();
  return IsSeaAnimal(object) && types && types->GetCreatureKind(object->type) == typedb::kSauvageCombatant;
}

int CGameMap::IsSharkKind(CGameObject* object) {
  return IsSeaMonster(object) && (*AnimalRowOf(object))[animalcfg::kAttackKind] == 1;
}

int CGameMap::IsSerpentKind(CGameObject* object) {
  return IsSeaMonster(object) && (*AnimalRowOf(object))[animalcfg::kAttackKind] == 2;
}

int CGameMap::TerrainMaskAt(int x, int y, int size) {
  int mask = 0;
  for (int dy = 0; dy < size; ++dy)
    for (int dx = 0; dx < size; ++dx) {
      // Off the map is no terrain at all (not the default ground).
      if (x + dx < 0 || y + dy < 0 || x + dx >= GetMapWidth() || y + dy >= GetMapHeight()) continue;
      const int code = GetSubCellCode(x + dx, y + dy);
      mask |= code >= 1 && code <= 7 ? 1 << code : 1;
    }
  return mask;
}

int CGameMap::TerrainMatch(CGameObject* object, int mask) {
  const Row* r = animals_.RowOf(object ? object->type : -1);
  const int species = r ? (*r)[animalcfg::kTerrain] : 0;
  if (!(species & mask)) return 0;
  return (mask & ~species) == 0 ? 2 : 1;
}

int32_t CGameMap::DiveStart(const CGameObject* object) const {
  return object->id < animals_.diveStart.size() ? animals_.diveStart[object->id] : 0;
}

void CGameMap::SetDiveStart(const CGameObject* object, int32_t frame) {
  // Objects without an id do not dive (nothing to keep it by).
  if (object->id == 0xFFFF) return;
  if (object->id >= animals_.diveStart.size()) {
    if (frame == 0) return;
    animals_.diveStart.resize(size_t(object->id) + 1, 0);
  }
  animals_.diveStart[object->id] = frame;
}

void CGameMap::WalkAnimals(IStateVisitor& v) const {
  // Worlds without animal types walk as before.
  if (animals_.rows.empty()) return;
  v.BeginGroup("animals");
  v.BeginList("rows");
  for (const Row& r : animals_.rows)
    for (int32_t n : r) v.I32("", n);
  v.EndList();
  // By id: peers walk alike.
  v.BeginList("dives");
  for (size_t id = 0; id < animals_.diveStart.size(); ++id) {
    if (!animals_.diveStart[id]) continue;
    v.U16("id", uint32_t(id));
    v.I32("frame", animals_.diveStart[id]);
  }
  v.EndList();
  v.EndGroup();
}
