// Mana: what a clan's caster draws from the magic around it each frame, the
// per-block counts of magic sources a map keeps, and the spell sprites.
#include <algorithm>
#include <string>

#include "data/ArchiveSet.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "gfx/WskImage.h"
#include "world/GameMap.h"

namespace {
// Magic-source channels of a block.
enum Channel { kSea = 0, kForest = 1, kMarsh = 2, kMountain = 3 };
// The clan's switches are kept sea, forest, mountain, marsh.
constexpr Channel kSwitchChannel[4] = {kSea, kForest, kMountain, kMarsh};
// Ground class of sub-cell codes 0-7.
constexpr int kCodeClass[8] = {0, 1, 3, 1, 1, 2, 2, 1};
}  // namespace

void CGameMap::RegenerateMana(int index) {
  CClan* clan = GetClan(index);
  if (!clan || !clan->special) return;
  const CGameObject* member = clan->special;
  uint16_t average[4] = {0, 0, 0, 0};
  SumLayerAround(member->x, member->y, average);
  int32_t gain = 0;
  if (HasCapability(member, 4)) {
    for (int k = 0; k < 4; ++k)
      if (clan->magicSwitches[size_t(k)]) gain += average[kSwitchChannel[k]] + 1;
  } else if (clan->generalMagic) {
    gain = average[0] + average[1] + average[2] + average[3] + 4;
  }
  // The limits are the spell table's: a world without one knows no mana.
  const CSpellTable* table = GetSpellTable();
  if (!table) return;
  // A clan may know as many spells as the power list holds.
  clan->spellCount = uint8_t(std::min(table->PowerCount(), 255));
  const int64_t mana = int64_t(clan->mana) + int64_t(gain) * clan->manaRate + table->MinManaGain();
  clan->mana = int32_t(std::min<int64_t>(mana, table->MaxMana()));
}

void CGameMap::CountMagicSources() {
  ColumnGrid<MagicCell>* layer = MagicLayer();
  if (!layer) return;
  const CTypeTable* types = TypeTable_Instance();
  auto bump = [](MagicCell& cell, int channel) {
    uint16_t& n = cell.channel[size_t(channel)];
    if (n < 255) ++n;
  };
  for (int bx = 0; bx < GetMagicColumns(); ++bx)
    for (int by = 0; by < GetMagicRows(); ++by) {
      if (!layer->Contains(bx, by)) continue;
      MagicCell& cell = layer->At(bx, by);
      cell.channel.fill(0);
      for (int y = 16 * by; y < 16 * by + 16; ++y)
        for (int x = 16 * bx; x < 16 * bx + 16; ++x) {
          const int code = GetSubCellCode(x, y);
          const int cls = code >= 0 && code < 8 ? kCodeClass[code] : 0;
          if (cls == 2) bump(cell, kSea);
          if (cls == 3) bump(cell, kMarsh);
          CGameObject* o = nullptr;
          FindObjectInSquare(x, y, 1, &o, 0, 1, 1, 0);
          if (!o || (o->type >= 106 && o->type <= 314) || !types) continue;
          const auto* def = types->Object(o->type);
          switch (def ? def->magicTerrain : 0) {
            case 1:
              bump(cell, kSea);
              break;
            case 2:
              bump(cell, kForest);
              break;
            case 3:
              bump(cell, kMountain);
              break;
            case 4:
              bump(cell, kMarsh);
              break;
            default:
              break;
          }
        }
    }
}

void CGameMap::LoadSpellSprites(int load) {
  for (auto& image : spellImages_) image.reset();
  spellImagesTried_ = 0;
  for (std::string& name : spellImageNames_) name.clear();
  if (!load) return;
  ++spellSpriteLoads_;
  const CSpellTable* table = GetSpellTable();
  const CTypeTable* types = TypeTable_Instance();
  if (table) spellImageNames_[0] = table->AuraAnim();
  if (types)
    for (size_t k = 0; k < 4; ++k) spellImageNames_[k + 1] = types->EmblemName(int(k));
  spellImageZoom_ = Z();
}

CWskImage* CGameMap::SpellSprite(int which) {
  if (which < 0 || which >= 5) return nullptr;
  const size_t i = size_t(which);
  // Read when first drawn: art a map never shows is never asked for.
  if (!(spellImagesTried_ & (1u << i)) && !spellImageNames_[i].empty()) {
    spellImagesTried_ |= 1u << i;
    const int z = spellImageZoom_;
    auto image =
        std::make_unique<CWskImage>(GetGraphicsArchive(z, 0), std::to_string(z) + "N" + spellImageNames_[i], 0);
    if (image->IsLoaded()) spellImages_[i] = std::move(image);
  }
  return spellImages_[i].get();
}
