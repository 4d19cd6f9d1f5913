#pragma once
// The world's sprite cache: one table per band of type ids, a slot per pose
// group, loaded images kept with a use count.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CWskImage;

struct SpriteCacheEntry {
  SpriteCacheEntry();
  ~SpriteCacheEntry();
  SpriteCacheEntry(SpriteCacheEntry&&) noexcept;
  SpriteCacheEntry& operator=(SpriteCacheEntry&&) noexcept;

  uint16_t uses = 0;
  uint8_t key = 0;  // keyed bands only
  std::unique_ptr<CWskImage> image;
};

class CSpriteCache {
 public:
  CSpriteCache();
  ~CSpriteCache();

  // Called with an image just before the cache frees it (the drawing
  // surface drops it first when it is the current sprite).
  void SetBeforeFree(std::function<void(CWskImage*)> f) { beforeFree_ = std::move(f); }
  void SetCustomCount(int n) { customCount_ = n; }

  // The entry of (type, slot, key); none outside the bands. In a keyed band
  // a miss appends an entry when `append` is set.
  SpriteCacheEntry* Find(int type, int slot, int key, bool append);
  // Frees the entry's image (count 0).
  void FreeImage(SpriteCacheEntry* entry);
  void Flush();
  int CountImages() const;
  // Whether a type has a cache band and its slot count (1 for per-type bands).
  static int SlotsOf(int type);

 private:
  struct Band {
    int first = 0, last = -1, slots = 1;
    bool keyed = false, perType = true;
    // (type - first) * slots + slot; each a chain whose entry 0 is the
    // table's own (key 0).
    std::vector<std::vector<SpriteCacheEntry>> cells;
  };
  Band* BandOf(int type);
  const Band* BandOfConst(int type) const;
  std::vector<Band> bands_;
  Band custom_{886, 885, 1, false, true, {}};
  int customCount_ = 0;
  std::function<void(CWskImage*)> beforeFree_;
};
