/*
 * Holds loaded sprite images in bands of consecutive type ids, each band a flat array of chains
 * indexed by type and slot. Find picks the band through BandOf, works out the chain and returns
 * its first entry or, in a keyed band, searches the chain by key. The constructor lays out the
 * fixed bands, while the band from id 886 up waits for a lookup that needs it. Flush and the
 * destructor release images through FreeImage, so the beforeFree_ callback sees each one while it
 * is still alive.
 */
#include "world/SpriteCache.h"

#include <iterator>

#include "gfx/WskImage.h"

// Defaulted here and not in the header because unique_ptr needs the complete CWskImage to destroy
// it.
SpriteCacheEntry::SpriteCacheEntry() = default;
SpriteCacheEntry::~SpriteCacheEntry() = default;
SpriteCacheEntry::SpriteCacheEntry(SpriteCacheEntry&&) noexcept = default;
SpriteCacheEntry& SpriteCacheEntry::operator=(SpriteCacheEntry&&) noexcept = default;

CSpriteCache::CSpriteCache() {
  // {first, last, slots per type, keyed, one entry per type}
  struct Spec {
    int first, last, slots;
    bool keyed, perType;
  };
  // {first, last, slots per type, keyed, one entry per type}
  const Spec specs[] = {
      {0, 59, 97, true, false},      // creatures, keyed by shown gear
      {60, 71, 97, false, false},    // boats, by direction + 1
      {72, 105, 9, false, false},    // oars, sails, wakes
      {106, 530, 29, false, false},  // buildings to inert objects: steps 153-181
      {701, 750, 17, true, false},   // spell effects, keyed by animation phase
      {762, 769, 1, false, false},   // clouds
      {770, 771, 9, false, false},   // waves
      {601, 670, 1, false, true},    // generic sprites
      {531, 550, 1, false, true},    // goods
      {551, 600, 1, false, true},    // generic objects
      {751, 760, 1, false, true},
  };
  bands_.reserve(std::size(specs));
  for (const Spec& sp : specs) {
    bands_.emplace_back();
    Band& b = bands_.back();
    b.first = sp.first;
    b.last = sp.last;
    b.slots = sp.slots;
    b.keyed = sp.keyed;
    b.perType = sp.perType;
  }
  for (Band& b : bands_) b.cells.resize(static_cast<size_t>((b.last - b.first + 1) * b.slots));
  for (Band& b : bands_)
    for (auto& chain : b.cells) chain.resize(1);
}

CSpriteCache::~CSpriteCache() { Flush(); }

CSpriteCache::Band* CSpriteCache::BandOf(int type) {
  for (Band& b : bands_)
    if (type >= b.first && type <= b.last) return &b;
  if (type >= 886 && customCount_ > 0) {
    // Made on first use when there are custom-object records.
    if (custom_.cells.empty()) {
      // The range comes from the count held at this moment, so SetCustomCount has to be called
      // first. A count of 3 gives ids 886 to 888.
      custom_.last = 885 + customCount_;
      custom_.cells.resize(static_cast<size_t>(customCount_));
      for (auto& chain : custom_.cells) chain.resize(1);
    }
    if (type <= custom_.last) return &custom_;
  }
  return nullptr;
}

const CSpriteCache::Band* CSpriteCache::BandOfConst(int type) const {
  return const_cast<CSpriteCache*>(this)->BandOf(type);
}

int CSpriteCache::SlotsOf(int type) {
  static const CSpriteCache probe;
  const Band* b = probe.BandOfConst(type);
  return b ? b->slots : 0;
}

SpriteCacheEntry* CSpriteCache::Find(int type, int slot, int key, bool append) {
  Band* b = BandOf(type);
  if (!b) return nullptr;
  if (b->perType) slot = 0;
  if (slot < 0 || slot >= b->slots) return nullptr;
  // Type 61, slot 5 in the boats band gives (61 - 60) * 97 + 5 = chain 102.
  auto& chain = b->cells[static_cast<size_t>((type - b->first) * b->slots + slot)];
  if (!b->keyed) return &chain[0];
  // Only the low 8 bits of the key are compared, so 256 finds the same entry as 0.
  for (auto& e : chain)
    if (e.key == static_cast<uint8_t>(key)) return &e;
  if (!append) return nullptr;
  SpriteCacheEntry e;
  e.key = static_cast<uint8_t>(key);
  // Growing the chain can move its entries, so a pointer from an earlier Find on this chain must
  // not be used after an append.
  chain.push_back(std::move(e));
  return &chain.back();
}

void CSpriteCache::FreeImage(SpriteCacheEntry* entry) {
  if (entry->image && beforeFree_) beforeFree_(entry->image.get());
  entry->image.reset();
  entry->uses = 0;
}

void CSpriteCache::Flush() {
  auto flushBand = [this](Band& b) {
    for (auto& chain : b.cells) {
      // Must come before the resize, which would destroy the images without calling beforeFree_.
      for (auto& e : chain) FreeImage(&e);
      // Keyed chains lose their allocated entries.
      chain.resize(chain.empty() ? 0 : 1);
      if (!chain.empty()) chain[0].key = 0;
    }
  };
  for (Band& b : bands_) flushBand(b);
  flushBand(custom_);
}

int CSpriteCache::CountImages() const {
  int n = 0;
  auto countBand = [&n](const Band& b) {
    for (const auto& chain : b.cells)
      for (const auto& e : chain)
        if (e.image) ++n;
  };
  for (const Band& b : bands_) countBand(b);
  countBand(custom_);
  return n;
}
